#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace fb {
class Database;
}

// The choices of the register report as the clerk made them. The period is required.
struct RegisterReportCondition
{
    int fromMonth = 0; // 1..12
    int fromYear = 0;
    int toMonth = 0;
    int toYear = 0;
    std::optional<QString> settlement; // NasmeCode
    QString settlementName;
    std::optional<int> kind;
    QString kindName;
    std::optional<int> status;
    QString statusName;
    bool termOnly = false; // "Само срочни документи"

    // The first day of the first month and the last day of the last (29 February in a leap year).
    QDate fromDate() const { return QDate(fromYear, fromMonth, 1); }
    QDate toDate() const { return QDate(toYear, toMonth, 1).addMonths(1).addDays(-1); }
};

// The report's condition as a statement tail with its bound values, and the
// description printed above the report.
struct RegisterReportQuery
{
    QString where; // " Where A.RID>0 AND (…) AND …", every value a parameter
    QString detailWhere; // the same bounds over the documents table where it has them
    QVariantHash parameters;
    QString description;
    // The list statement of the documents, with the columns printed (every column when
    // empty) and those the report needs.
    QString documentsSql(const QStringList &printed = {}) const;
};

RegisterReportQuery BuildRegisterReport(const RegisterReportCondition &condition);

// The documents of the report with, for each, its objects, its operator and the
// operator's representatives: five statements in all, however many documents.
// The details may hold documents and operators outside the list; they are looked up
// by the listed ones only.
struct RegisterReportData
{
    QStringList docFields;
    QList<QVariantList> docs;
    QStringList objectFields;
    QHash<int, QList<QVariantList>> objectsOfDoc;    // by document Id, the main object first
    QStringList operatorFields;
    QHash<int, QList<QVariantList>> operatorById;    // by operator Id (one row)
    QStringList representativeFields;
    QHash<int, QList<QVariantList>> representativesOf; // by operator Id
};

class RegisterReportStore
{
public:
    explicit RegisterReportStore(fb::Database &db);

    static QStringList statements();
    static QString regionsStatement();
    static QString settlementsStatement();
    static QString kindsStatement();
    static QString statusesStatement();

    // printed: the names the template prints (RtfTemplate::fieldNames()); each band then
    // reads only those of its columns and the ones the report needs, which prints the
    // same. Empty: every column.
    RegisterReportData read(const RegisterReportQuery &query, const QStringList &printed = {});
    // "ОБЩИНА <Owner>", or "ОБЩИНА Невъведена" when the administration has no name.
    QString ownerLine();

private:
    fb::Database &m_db;
};
