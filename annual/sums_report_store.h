#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace fb {
class Database;
class Query;
class Transaction;
}

// A report's statement with its bound values.
struct ReportStatement
{
    QString sql;
    QVariantHash parameters;
};

// Which annual sums the report of sums due lists.
enum class DutyStatus { All = 0, Due = 1, Paid = 2 };

// The statements of the annual sums' reports: documents without annual sums and the
// sums due with what was paid. Every value is bound.
class SumsReportStore
{
public:
    explicit SumsReportStore(fb::Database &db);

    static QStringList statements();
    static QString kindsStatement();
    static QString paymentsStatement();
    // Documents of a kind issued from a year on that have no annual sum.
    static ReportStatement docsWithoutSums(int fromYear, int kind);
    // The annual sums of the years from..to, of one kind when kind >= 0, by status.
    static ReportStatement dutiesOfYears(int fromYear, int toYear, int kind, DutyStatus status);
    // The title line of that list; an empty kind name is every kind.
    static QString dutiesTitle(int fromYear, int toYear, const QString &kindName, DutyStatus status);

    // "вид обект ... с наименование "..." ,място, улица N:номер, адрес" of an object; empty for 0.
    QString objectDescription(int mobjId);
    QString objectDescription(fb::Transaction &tr, int mobjId);
    // The same through a statement of objectStatement() prepared once, for a report that
    // describes the object of each of its rows.
    static QString objectDescription(fb::Query &objectQuery, int mobjId);
    static QString objectStatement();
    // The descriptions of many objects, read a few hundred at a time; an object that is
    // not found (or 0) has none.
    static QHash<int, QString> objectDescriptions(fb::Transaction &tr, const QList<int> &mobjIds);
    // The short legal forms of traders (ЕТ, ООД ...).
    static QStringList legalForms(fb::Transaction &tr);
    // A document's operator and its representative by their ids (parameter nId).
    static QString operatorStatement();
    static QString representativeStatement();

private:
    // The description of the object on the statement's current row.
    static QString describedObject(const fb::Query &q);

    fb::Database &m_db;
};
