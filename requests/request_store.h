#pragma once

#include "db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <optional>

// One request of the incoming register as its card shows it. A column that is
// NULL in the database is an empty optional (or an invalid QVariant / null date).
struct RequestRecord
{
    int runiq = 0;
    QVariant number;               // R_IN, invalid when NULL
    QDate date;                    // R_DATE, null when NULL
    std::optional<int> kind;       // REQKIND
    std::optional<int> omanagers;  // the operator
    std::optional<int> manager;    // the applicant
    std::optional<int> mobjId;     // the object
    std::optional<int> status;     // REQSTATUS
    std::optional<int> docId;      // DOCID
};

// A result row of a procedure or select, by upper-case column name.
using ResultRow = QVariantHash;

// The statements of a new request, of its entry card and of the issued-document
// search. Each call runs in a scope of its own: reads in a read scope, each write
// in one write scope committed before the call returns.
class RequestStore
{
public:
    explicit RequestStore(fb::Database &db);

    static QStringList statements();

    // The kinds of request (ID, NAME, TEMPLATE_RTF), in key order.
    QList<ResultRow> kinds();
    // The kinds of issued document a request can concern (0 to 4).
    static QString docKindsStatement();
    QString kindName(int kind);

    // Whether a request with this number and date is registered already.
    bool numberTaken(const QString &number, const QDate &date);
    // Inserts a new request (status 0 by the column's default); false when the number
    // and date were registered by another station meanwhile (the unique key refused it).
    bool insertRequest(int runiq, const QString &number, const QDate &date, int kind);
    // A request about an issued document, created by LOADR with that document's data;
    // false as above.
    bool loadRequest(int runiq, const QString &number, const QDate &date, int kind, int docId);

    // The request; empty when there is no such row.
    std::optional<RequestRecord> load(int runiq);

    // The writes of the card's editors; each throws when the request is gone.
    void setOperator(int runiq, int omanId);
    void setManager(int runiq, int managerId);
    void setObject(int runiq, int mobjId);
    void setNumber(int runiq, const QString &number, const QDate &date);

    // The section rows: empty when the procedure gives none.
    std::optional<ResultRow> operatorRow(int omanId);
    std::optional<ResultRow> managerRow(int managerId);
    std::optional<ResultRow> objectRow(int mobjId);
    // The first owner of the object, empty when it has none.
    std::optional<ResultRow> firstOwnerRow(int mobjId);
    // The documents to attach, after their list was brought to the kind's (LOADATTACHEDDOCS,
    // committed at once).
    QList<ResultRow> attachedDocs(int runiq, int kind);
    // The documents to attach as they are, without loading anything.
    QList<ResultRow> attachedDocsAsStored(int runiq);
    QList<ResultRow> fees(int runiq);
    // The municipality of the configuration; empty when none is entered.
    QString municipality();

private:
    bool insertOnce(const char *sql, const QVariantHash &values);
    std::optional<ResultRow> firstRow(const char *sql, const QString &param, int id);
    QList<ResultRow> rows(const char *sql, const QString &param, int id);
    void updateOne(const char *sql, int runiq, const QVariant &value);

    fb::Database &m_db;
};

// Whether a database error is the refusal of a second request with the same
// incoming number and date.
bool IsDuplicateRequestNumber(const fb::Error &e);
