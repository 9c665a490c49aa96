/*
 * Reads and writes requests and the rows around them through the fixed SQL texts below. Each
 * operation opens its own read or write scope, so no transaction spans two calls. Reads of related
 * rows go through firstRow or rows, which copy the columns into ResultRow values that outlive the
 * query. The two ways of adding a request share insertOnce, and the three reference updates share
 * updateOne.
 */
#include "request_store.h"

#include "db/field_table.h"
#include "db/fberror.h"

#include <QDateTime>

namespace {

const char kKinds[] = "Select * from ReqKind Order by Id";
const char kDocKinds[] = "Select * from KindDoc Where Id>-1 and Id<5 Order by Id";
const char kKindName[] = "Select Name From ReqKind Where Id=:pId";
const char kSelReq[] = "Select R_in,R_date from Request Where R_in=:pR_in and R_date=:pR_date";
const char kInsReq[] = "Insert Into Request(Runiq,R_in,R_date,ReqKind) Values(:pRuniq,:pR_in,:pR_date,:pReqKind)";
const char kLoadR[] = "Execute procedure LOADR(:NRUNIQ, :CR_IN, :DR_DATE, :NREQKIND, :NDOCID)";
const char kSelectRequest[] = "Select * from Request Where Runiq=:pRuniq";
const char kUpdOman[] = "Update Request set Omanagers=:pM where Runiq=:pRuniq";
const char kUpdMan[] = "Update Request set Manager=:pM where Runiq=:pRuniq";
const char kUpdMobj[] = "Update Request set Mobj_Id=:pM where Runiq=:pRuniq";
const char kUpdReq[] = "Update Request set R_In=:pR_in, R_date=:pR_date Where Runiq=:pRuniq";
const char kShowOmanagers[] = "Select * from ShowOmanagers(:pId)";
const char kViewManager[] = "Select * from ViewManager(:pId)";
const char kGetMyObj[] = "Select * from GetMyObj(:pId)";
const char kFirstOwner[] = "Select first 1 * from ShowObjOwnersMain(:pId)";
const char kLoadAttachedDocs[] = "Execute procedure LOADATTACHEDDOCS(:NRUNIQ, :NREQKIND)";
const char kGetAttachedDocs[] = "Select * from GetAttachedDocs(:pId)";
const char kFees[] = "Select * from AttachedTaxes Where Runiq=:pId Order by Id";
const char kOwner[] = "Select Owner from Cfg";

// The unique key of the incoming number and date (schema/050_integrity.sql).
const char kNumberDateKey[] = "UX_REQUEST_NUMBER_DATE";
// Firebird's codes of a duplicate value in a unique index or key.
constexpr long kNoDup = 335544349;
constexpr long kUniqueKeyViolation = 335544665;

// Dates are bound as midnight of their day, and an invalid date as an empty variant. Lookup,
// insert and update all use this, so they agree on the value for a given day.
QVariant day(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

// Keeps a null column apart from 0. A plain toInt() would turn a null kind into 0, which is a real
// kind with a template of its own.
std::optional<int> optionalInt(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toInt();
}

// Column names are put in upper case as keys, so whoever reads a row must look its values up in
// upper case.
ResultRow currentRow(const fb::Query &q)
{
    ResultRow row;
    for (int i = 0; i < q.columnCount(); ++i)
        row.insert(q.columnName(i).toUpper(), q.value(i));
    return row;
}

} // namespace

// Both tests are needed: the code tells that a value was refused, and the name of the key in the
// message tells which one. A clash on another key, such as the request's id, is therefore not
// taken for a duplicate number. Lock conflicts count as well when they name this key.
bool IsDuplicateRequestNumber(const fb::Error &e)
{
    const bool uniqueRefusal = e.gdsCode() == kNoDup || e.gdsCode() == kUniqueKeyViolation || e.isLockConflict();
    return uniqueRefusal && e.message().contains(QLatin1String(kNumberDateKey), Qt::CaseInsensitive);
}

// The list is kept by hand, so a new statement constant has to be added here to be included.
QStringList RequestStore::statements()
{
    QStringList out;
    for (const char *s : {kKinds, kDocKinds, kKindName, kSelReq, kInsReq, kLoadR, kSelectRequest, kUpdOman, kUpdMan,
                          kUpdMobj, kUpdReq, kShowOmanagers, kViewManager, kGetMyObj, kFirstOwner, kLoadAttachedDocs,
                          kGetAttachedDocs, kFees, kOwner})
        out << QString::fromUtf8(s);
    return out;
}

RequestStore::RequestStore(fb::Database &db) : m_db(db) {}

QString RequestStore::docKindsStatement()
{
    return QString::fromUtf8(kDocKinds);
}

QList<ResultRow> RequestStore::kinds()
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kKinds);
    q.exec();
    QList<ResultRow> out;
    while (q.next())
        out << currentRow(q);
    return out;
}

QString RequestStore::kindName(int kind)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kKindName);
    q.bind(QStringLiteral("pId"), kind);
    return q.execFirst() ? q.str(QStringLiteral("NAME")) : QString();
}

// The answer holds only for the moment of reading, since another station can take the number
// before the insert. The unique key decides in the end, through the result of insertOnce.
bool RequestStore::numberTaken(const QString &number, const QDate &date)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelReq);
    q.bind(QStringLiteral("pR_in"), number);
    q.bind(QStringLiteral("pR_date"), day(date));
    const bool found = q.execFirst();
    q.close();
    return found;
}

// Returns false only when the number and date are already taken; any other database error goes on
// to the caller. The keys of `values` must be the parameter names used in `sql`, which differ
// between the two callers.
bool RequestStore::insertOnce(const char *sql, const QVariantHash &values)
{
    try {
        fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
            fb::Query q(tr, sql);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                q.bind(it.key(), it.value());
            q.exec();
        });
    } catch (const fb::Error &e) {
        // The unique key refused a number and date that another request has: an answer, not a failure.
        if (IsDuplicateRequestNumber(e))
            return false;
        throw;
    }
    return true;
}

bool RequestStore::insertRequest(int runiq, const QString &number, const QDate &date, int kind)
{
    return insertOnce(kInsReq, {{QStringLiteral("pRuniq"), runiq},
                                {QStringLiteral("pR_in"), number},
                                {QStringLiteral("pR_date"), day(date)},
                                {QStringLiteral("pReqKind"), kind}});
}

// Takes the same values as insertRequest plus a document id, but hands them to the LOADR procedure
// instead of inserting the row directly. False again means that the number and date are taken.
bool RequestStore::loadRequest(int runiq, const QString &number, const QDate &date, int kind, int docId)
{
    return insertOnce(kLoadR, {{QStringLiteral("NRUNIQ"), runiq},
                               {QStringLiteral("CR_IN"), number},
                               {QStringLiteral("DR_DATE"), day(date)},
                               {QStringLiteral("NREQKIND"), kind},
                               {QStringLiteral("NDOCID"), docId}});
}

// Gives nothing both when no row matches and when more than one does. References that are null in
// the database stay empty optionals, which the printing code relies on to skip a section.
std::optional<RequestRecord> RequestStore::load(int runiq)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectRequest);
    q.bind(QStringLiteral("pRuniq"), runiq);
    if (!q.execFirst())
        return std::nullopt;
    RequestRecord r;
    r.runiq = q.toInt(QStringLiteral("RUNIQ"));
    r.number = q.value(QStringLiteral("R_IN"));
    r.date = q.value(QStringLiteral("R_DATE")).toDateTime().date();
    r.kind = optionalInt(q.value(QStringLiteral("REQKIND")));
    r.omanagers = optionalInt(q.value(QStringLiteral("OMANAGERS")));
    r.manager = optionalInt(q.value(QStringLiteral("MANAGER")));
    r.mobjId = optionalInt(q.value(QStringLiteral("MOBJ_ID")));
    r.status = optionalInt(q.value(QStringLiteral("REQSTATUS")));
    r.docId = optionalInt(q.value(QStringLiteral("DOCID")));
    // The fields are copied before this step because next() moves the query on to another row.
    const bool more = q.next();
    q.close();
    if (more)
        return std::nullopt; // the card shows one request or none
    return r;
}

// The statement must have exactly the parameters pM, the new value, and pRuniq, the request.
// requireUpdated looks at the executed query, so it has to follow exec() and stay inside the
// scope.
void RequestStore::updateOne(const char *sql, int runiq, const QVariant &value)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql);
        q.bind(QStringLiteral("pM"), value);
        q.bind(QStringLiteral("pRuniq"), runiq);
        q.exec();
        fb::requireUpdated(q);
    });
}

void RequestStore::setOperator(int runiq, int omanId)
{
    updateOne(kUpdOman, runiq, omanId);
}

void RequestStore::setManager(int runiq, int managerId)
{
    updateOne(kUpdMan, runiq, managerId);
}

void RequestStore::setObject(int runiq, int mobjId)
{
    updateOne(kUpdMobj, runiq, mobjId);
}

// Unlike the inserts, this does not turn a duplicate into a false result: the error reaches the
// caller, who can recognise it with IsDuplicateRequestNumber.
void RequestStore::setNumber(int runiq, const QString &number, const QDate &date)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kUpdReq);
        q.bind(QStringLiteral("pR_in"), number);
        q.setParameterCaption(QStringLiteral("pR_in"), QStringLiteral("Вх.номер"));
        q.bind(QStringLiteral("pR_date"), day(date));
        q.bind(QStringLiteral("pRuniq"), runiq);
        q.exec();
        fb::requireUpdated(q);
    });
}

// Takes the first row and ignores further ones, whereas load refuses a second row.
std::optional<ResultRow> RequestStore::firstRow(const char *sql, const QString &param, int id)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql);
    q.bind(param, id);
    if (!q.execFirst())
        return std::nullopt;
    ResultRow row = currentRow(q);
    q.close();
    return row;
}

// Reads the whole result before the read scope ends, so the list can be used without a
// transaction. No match gives an empty list.
QList<ResultRow> RequestStore::rows(const char *sql, const QString &param, int id)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql);
    q.bind(param, id);
    q.exec();
    QList<ResultRow> out;
    while (q.next())
        out << currentRow(q);
    return out;
}

std::optional<ResultRow> RequestStore::operatorRow(int omanId)
{
    return firstRow(kShowOmanagers, QStringLiteral("pId"), omanId);
}

std::optional<ResultRow> RequestStore::managerRow(int managerId)
{
    return firstRow(kViewManager, QStringLiteral("pId"), managerId);
}

std::optional<ResultRow> RequestStore::objectRow(int mobjId)
{
    return firstRow(kGetMyObj, QStringLiteral("pId"), mobjId);
}

// Takes the id of the object, not of an owner; which owner is first depends on the order in which
// the procedure returns them.
std::optional<ResultRow> RequestStore::firstOwnerRow(int mobjId)
{
    return firstRow(kFirstOwner, QStringLiteral("pId"), mobjId);
}

// This call writes: LOADATTACHEDDOCS runs for the request and its kind before the list is read.
// The reading comes after the write scope has ended, in a transaction of its own, and so sees what
// the procedure stored.
QList<ResultRow> RequestStore::attachedDocs(int runiq, int kind)
{
    // Committed at once: nothing stays pending while the card is open.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kLoadAttachedDocs);
        q.bind(QStringLiteral("NRUNIQ"), runiq);
        q.bind(QStringLiteral("NREQKIND"), kind);
        q.exec();
    });
    return attachedDocsAsStored(runiq);
}

QList<ResultRow> RequestStore::attachedDocsAsStored(int runiq)
{
    return rows(kGetAttachedDocs, QStringLiteral("pId"), runiq);
}

QList<ResultRow> RequestStore::fees(int runiq)
{
    return rows(kFees, QStringLiteral("pId"), runiq);
}

// Empty when the configuration has no row; the report's heading then prints "Невъведена" in its
// place.
QString RequestStore::municipality()
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kOwner);
    return q.execFirst() ? q.str(QStringLiteral("OWNER")) : QString();
}
