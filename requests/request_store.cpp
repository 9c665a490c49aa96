/*
 * Reads and writes requests and the rows that belong to them: operator, representative, object,
 * attached documents, fees and issued document. The SQL texts stand first, then one field table
 * for each kind of row, which maps columns to members; the methods join a text with a table inside
 * a read or a write scope. Writes that give a new request its number go through one wrapper, which
 * turns a refusal by the unique key into false and lets other errors pass. Several reads exist
 * twice, once with a scope of their own and once on the caller's transaction.
 */
#include "request_store.h"

#include "db/fberror.h"
#include "db/field_table.h"
#include "db/statement_texts.h"
#include "fee_table.h"
#include "object_fields.h"

#include <QDateTime>

namespace {

// Keeps the ids 0 to 4. The search for issued documents fills its list of kinds with this same
// text.
const char kDocKinds[] = "Select * from KindDoc Where Id>-1 and Id<5 Order by Id";
const char kKindName[] = "Select Name From ReqKind Where Id=:pId";
const char kSelReq[] = "Select R_in,R_date from Request Where R_in=:pR_in and R_date=:pR_date";
const char kLoadR[] = "Execute procedure LOADR(:NRUNIQ, :CR_IN, :DR_DATE, :NREQKIND, :NDOCID)";
// The star does not bring RDB$RECORD_VERSION, so it is named beside it for the version member of
// the row, and Firebird then wants the star qualified with the table.
const char kRequestsOfDoc[] = "Select Request.*, RDB$RECORD_VERSION from request Where DocId=:nDocId Order by Runiq";
// These three updates use the same parameter names, pM and pRuniq, because updateOne binds them by
// name whichever text it is given.
const char kUpdOman[] = "Update Request set Omanagers=:pM where Runiq=:pRuniq";
const char kUpdMan[] = "Update Request set Manager=:pM where Runiq=:pRuniq";
const char kUpdMobj[] = "Update Request set Mobj_Id=:pM where Runiq=:pRuniq";
const char kShowOmanagers[] = "Select * from ShowOmanagers(:pId)";
const char kViewManager[] = "Select * from ViewManager(:pId)";
const char kGetMyObj[] = "Select * from GetMyObj(:pId)";
const char kFirstOwner[] = "Select first 1 * from ShowObjOwnersMain(:pId)";
const char kLoadAttachedDocs[] = "Execute procedure LOADATTACHEDDOCS(:NRUNIQ, :NREQKIND)";
const char kGetAttachedDocs[] = "Select * from GetAttachedDocs(:pId)";
const char kFees[] = "Select AttachedTaxes.*, RDB$RECORD_VERSION from AttachedTaxes Where Runiq=:pId Order by Id";
// Ordered like kFees, so this is the same fee that heads the full list.
const char kFirstFee[] =
    "Select first 1 AttachedTaxes.*, RDB$RECORD_VERSION from AttachedTaxes Where Runiq=:pRuniq Order by Id";
const char kShowMyDoc[] = "Select * from ShowMyDoc(:n)";
const char kOwner[] = "Select Owner from Cfg";
const char kVerifyCode[] = "Select Kv_VerifyCode from Docs where Id=:pid";

// The unique key of the incoming number and date (schema/050_integrity.sql).
const char kNumberDateKey[] = "UX_REQUEST_NUMBER_DATE";
// Firebird's codes of a duplicate value in a unique index or key.
constexpr long kNoDup = 335544349;
constexpr long kUniqueKeyViolation = 335544665;

// A request as its card reads it; a new one writes its number, date and kind, and the
// number's editor its number and date. Its parts are chosen by kUpdOman, kUpdMan, kUpdMobj.
const fb::FieldTable<RequestRecord> &requestFields()
{
    using namespace fb;
    using R = RequestRecord;
    // Built at the first call and shared afterwards. The flags decide what each operation writes:
    // a Read column is never written through this table, so saving a number cannot put back an
    // operator, representative or object that was changed meanwhile, and the kind is fixed once
    // the request is inserted.
    static const FieldTable<R> table(
        QStringLiteral("Request"), QStringLiteral("RUNIQ"),
        {intField("RUNIQ", &R::runiq, 0, Read | Insert), rawField("R_IN", &R::number),
         dateField("R_DATE", &R::date), optionalField("REQKIND", &R::kind, Read | Insert),
         optionalField("OMANAGERS", &R::omanagers, Read), optionalField("MANAGER", &R::manager, Read),
         optionalField("MOBJ_ID", &R::mobjId, Read), optionalField("REQSTATUS", &R::status, Read),
         optionalField("DOCID", &R::docId, Read), versionField(&R::version)},
        {{QStringLiteral("R_IN"), QStringLiteral("Вх.номер")}});
    return table;
}

// The columns of each row, declared once; the tables are those of the procedures.
const fb::FieldTable<OperatorRow> &operatorFields()
{
    using namespace fb;
    using R = OperatorRow;
    // The optional members keep NULL apart from an empty text. The id has to be one of them,
    // because the cards take a row with a NULL id for an operator not entered.
    static const FieldTable<R> table(
        QStringLiteral("ShowOmanagers"), QStringLiteral("RID"),
        {optionalField("RID", &R::id, Read), optionalField("RONAME", &R::name, Read),
         textField("RNAMEORVID", &R::traderKind, false, Read), textField("RNAMEINIORVID", &R::traderKindShort, false, Read),
         textField("RONAMECOURTREG", &R::courtName, false, Read), textField("ROFDELO", &R::companyCase, false, Read),
         textField("ROBULSTAT", &R::bulstat, false, Read), textField("RODNOM", &R::taxNumber, false, Read),
         textField("ROREGIONNAME", &R::regionName, false, Read),
         textField("ROOBSTNAME", &R::municipalityName, false, Read),
         optionalField("RONASMENAME", &R::settlementName, Read), optionalField("RADDR_PKOD", &R::postalCode, Read),
         textField("RADDR_JK", &R::quarter, false, Read), optionalField("ROADDR", &R::street, Read),
         textField("RADDR_NUM", &R::streetNumber, false, Read), textField("RADDR_BLOK", &R::block, false, Read),
         textField("RADDR_VH", &R::entrance, false, Read), textField("RADDR_ET", &R::floor, false, Read),
         textField("RADDR_AP", &R::flat, false, Read), textField("RPHONE", &R::phone, false, Read),
         textField("RFAX", &R::fax, false, Read), textField("REMAIL", &R::email, false, Read)});
    return table;
}

const fb::FieldTable<ManagerRow> &managerFields()
{
    using namespace fb;
    using R = ManagerRow;
    // The EGN and the kind of person are optional because the card prints a word of its own when
    // they are NULL; as plain texts they could no longer be told from empty ones.
    static const FieldTable<R> table(
        QStringLiteral("ViewManager"), QStringLiteral("RID"),
        {optionalField("RID", &R::id, Read), textField("RONAME", &R::name, false, Read),
         optionalField("REGN", &R::egn, Read), optionalField("RKINDPERSONNAME", &R::kindName, Read),
         textField("ROREGIONNAME", &R::regionName, false, Read),
         textField("ROOBSTNAME", &R::municipalityName, false, Read),
         textField("RONASMENAME", &R::settlementName, false, Read),
         textField("RPOSTALCODE", &R::postalCode, false, Read), textField("ROADDR", &R::address, false, Read),
         textField("RPHONE", &R::phone, false, Read), textField("RFAX", &R::fax, false, Read),
         textField("REMAIL", &R::email, false, Read)});
    return table;
}

const fb::FieldTable<ObjectRow> &objectRowFields()
{
    using namespace fb;
    using R = ObjectRow;
    // The shared columns come first and those only GetMyObj is read for are appended, so a column
    // common to all object listings belongs in objectFields and not here. The toilet answer stays
    // optional, as NULL must not turn into a "НЕ".
    static const FieldTable<R> table(
        QStringLiteral("GetMyObj"), QStringLiteral("RID"),
        objectFields<R>()
            << QList<Field<R>>{textField("RPHONE", &R::phone, false, Read),
                               optionalField("RWORKTIME_AM", &R::workTimeAm, Read),
                               textField("RWORKTIME_PM", &R::workTimePm, false, Read),
                               optionalField("RNUM_ROOMS", &R::rooms, Read),
                               optionalField("RAREA_SALES", &R::areaSales, Read),
                               optionalField("RAREA_STORE", &R::areaStore, Read),
                               optionalField("RHASTOILET", &R::hasToilet, Read),
                               textField("RACTIVITY_SHORT", &R::activityShort, false, Read),
                               optionalField("RDIRECTOR_NAME", &R::directorName, Read),
                               textField("RDIRECTOR_EGN", &R::directorEgn, false, Read),
                               textField("RSNUM", &R::sanitaryPermitNum, false, Read),
                               textField("RSDATE", &R::sanitaryPermitDate, false, Read),
                               textField("RSPROBJNUM", &R::objectReportNum, false, Read),
                               textField("RSPROBJDATE", &R::objectReportDate, false, Read)});
    return table;
}

const fb::FieldTable<OwnerRow> &ownerFields()
{
    using namespace fb;
    using R = OwnerRow;
    // RID is named as the key but is not read into the row, so an OwnerRow cannot tell which owner
    // it is.
    static const FieldTable<R> table(
        QStringLiteral("ShowObjOwnersMain"), QStringLiteral("RID"),
        {textField("RONAME", &R::name, false, Read), textField("REGN", &R::egn, false, Read),
         textField("RONASMENAME", &R::settlementName, false, Read), textField("ROADDR", &R::address, false, Read)});
    return table;
}

const fb::FieldTable<AttachedDocRow> &attachedDocFields()
{
    using namespace fb;
    using R = AttachedDocRow;
    // Name, number and presence are optional: the card words a NULL name or number differently
    // from an empty one.
    static const FieldTable<R> table(
        QStringLiteral("GetAttachedDocs"), QStringLiteral("RID"),
        {intField("RID", &R::id, 0, Read), optionalField("RNAME", &R::name, Read),
         optionalField("RDOCNUM", &R::docNum, Read), textField("RDOCDATE", &R::docDate, false, Read),
         optionalField("RDOCEXIST", &R::present, Read)});
    return table;
}

const fb::FieldTable<IssuedDocRow> &issuedDocFields()
{
    using namespace fb;
    using R = IssuedDocRow;
    // The links to the request, the operator, the representative and the object are optional, so a
    // caller has to test each before using it to read the row behind it.
    static const FieldTable<R> table(
        QStringLiteral("ShowMyDoc"), QStringLiteral("RID"),
        {optionalField("RID", &R::id, Read), textField("RKINDDOCNAME", &R::kindName, false, Read),
         textField("RDOCNUM", &R::docNum, false, Read), textField("RDOCDATE", &R::docDate, false, Read),
         dateField("RDOCTODATE", &R::validTo, Read), intField("RHASSROK", &R::hasTerm, 0, Read),
         textField("RDOCSTATUSNAME", &R::statusName, false, Read), optionalField("RRUNIQ", &R::runiq, Read),
         optionalField("RKINDDOC", &R::kind, Read), optionalField("RMOBJ_ID", &R::mobjId, Read),
         optionalField("ROMANAGERS", &R::operatorId, Read), optionalField("RMANAGER", &R::managerId, Read),
         textField("RWORKTIME_AM", &R::workTimeAm, false, Read),
         textField("RWORKTIME_PM", &R::workTimePm, false, Read)});
    return table;
}

} // namespace

const fb::FieldTable<FeeRow> &feeTable()
{
    using namespace fb;
    using R = FeeRow;
    // The request a fee belongs to is written at insertion only, so an edit cannot move the fee to
    // another request. The sum is held in cents, which keeps it a whole number.
    static const FieldTable<R> table(
        QStringLiteral("AttachedTaxes"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read), intField("RUNIQ", &R::runiq, 0, Read | Insert),
         optionalField("NAME", &R::name), moneyField("SUMAPAID", &R::sumPaidCents),
         optionalField("DOCNUM", &R::docNum), textField("DOCDATE", &R::docDate, false), versionField(&R::version)},
        {{QStringLiteral("NAME"), QStringLiteral("Наименование на таксата")},
         {QStringLiteral("DOCNUM"), QStringLiteral("Платежен документ N:")},
         {QStringLiteral("DOCDATE"), QStringLiteral("Дата на платеж. док.")}});
    return table;
}

bool IsDuplicateRequestNumber(const fb::Error &e)
{
    // A lock conflict counts too: when another transaction has stored the same number but not yet
    // committed, Firebird can report the conflict instead of a duplicate.
    const bool uniqueRefusal = e.gdsCode() == kNoDup || e.gdsCode() == kUniqueKeyViolation || e.isLockConflict();
    // The code alone is not enough, since a repeated RUNIQ would give the same one. Only a message
    // that names the key of number and date means a taken number.
    return uniqueRefusal && e.message().contains(QLatin1String(kNumberDateKey), Qt::CaseInsensitive);
}

QStringList RequestStore::statements()
{
    // The texts are listed by hand, so a new constant above has to be added here as well to be
    // among the statements returned.
    return requestFields().statements()
           << fb::statementTexts({kDocKinds, kKindName, kSelReq, kLoadR, kRequestsOfDoc, kUpdOman, kUpdMan, kUpdMobj,
                                  kShowOmanagers, kViewManager, kGetMyObj, kFirstOwner, kLoadAttachedDocs,
                                  kGetAttachedDocs, kFees, kFirstFee, kShowMyDoc, kOwner, kVerifyCode});
}

RequestStore::RequestStore(fb::Database &db) : m_db(db) {}

QString RequestStore::docKindsStatement()
{
    return QString::fromUtf8(kDocKinds);
}

QString RequestStore::kindName(int kind)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kKindName);
    q.bind(QStringLiteral("pId"), kind);
    // A kind that is not in ReqKind gives an empty name, the same as one whose name is empty.
    return q.execFirst() ? q.str(QStringLiteral("NAME")) : QString();
}

// The answer holds only for the moment of reading: another clerk can take the number before the
// request is stored. It serves an early warning, while the unique key behind onceForNumber has the
// last word.
bool RequestStore::numberTaken(const QString &number, const QDate &date)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelReq);
    q.bind(QStringLiteral("pR_in"), number);
    q.bind(QStringLiteral("pR_date"), fb::dayOrNull(date));
    const bool found = q.execFirst();
    q.close();
    return found;
}

template<typename Write>
bool RequestStore::onceForNumber(Write &&write)
{
    // The try encloses the whole scope and not just the statement, so an error raised while the
    // scope finishes is judged in the same way.
    try {
        fb::inWriteScope(m_db, write);
    } catch (const fb::Error &e) {
        // The unique key refused a number and date that another request has: an answer, not a failure.
        if (IsDuplicateRequestNumber(e))
            return false;
        // Anything else, such as a lost connection, goes on to the caller unchanged; false has the
        // single meaning that the number and date are taken.
        throw;
    }
    return true;
}

// Only the four members set here matter, since the table inserts no others; operator,
// representative and object are chosen later by their own updates. False means that nothing was
// stored.
bool RequestStore::insertRequest(int runiq, const QString &number, const QDate &date, int kind)
{
    RequestRecord r;
    r.runiq = runiq;
    r.number = number;
    r.date = date;
    r.kind = kind;
    return onceForNumber([&](fb::Transaction &tr) { requestFields().insertRow(tr, r); });
}

// Stores through the procedure LOADR instead of a plain insert, because the request starts from an
// issued document. A taken number is refused as in insertRequest.
bool RequestStore::loadRequest(int runiq, const QString &number, const QDate &date, int kind, int docId)
{
    return onceForNumber([&](fb::Transaction &tr) {
        fb::Query q(tr, kLoadR);
        q.bind(QStringLiteral("NRUNIQ"), runiq);
        q.bind(QStringLiteral("CR_IN"), number);
        q.bind(QStringLiteral("DR_DATE"), fb::dayOrNull(date));
        q.bind(QStringLiteral("NREQKIND"), kind);
        q.bind(QStringLiteral("NDOCID"), docId);
        q.exec();
    });
}

std::optional<RequestRecord> RequestStore::load(int runiq)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, requestFields().selectByKey());
    q.bind(requestFields().key(), runiq);
    if (!q.execFirst())
        return std::nullopt;
    // The record is taken before next() moves the query on to look for a second row.
    const RequestRecord r = requestFields().recordOf(q);
    const bool more = q.next();
    q.close();
    if (more)
        return std::nullopt; // the card shows one request or none
    return r;
}

QList<RequestRecord> RequestStore::requestsOfDoc(int docId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kRequestsOfDoc);
    q.bind(QStringLiteral("nDocId"), docId);
    q.exec();
    QList<RequestRecord> out;
    // The rows come in the order of Runiq; a document without requests gives an empty list.
    while (q.next())
        out << requestFields().recordOf(q);
    return out;
}

// The text must contain both :pM and :pRuniq. One column of one request is changed in a
// transaction of its own.
void RequestStore::updateOne(const char *sql, int runiq, const QVariant &value)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql);
        q.bind(QStringLiteral("pM"), value);
        q.bind(QStringLiteral("pRuniq"), runiq);
        q.exec();
        // Looks at the outcome of the exec just above, so it has to follow it directly and stay
        // inside the scope. Without it an update of a request that is gone would pass for a
        // success.
        fb::requireUpdated(q);
    });
}

// This and the next two setters take a plain int, so they can replace a choice but not clear it to
// NULL.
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

// The record should come from load or requestsOfDoc, because it also carries the version read with
// the row. A number that is already taken arrives here as an fb::Error and not as false;
// IsDuplicateRequestNumber tells it from other errors.
void RequestStore::setNumber(const RequestRecord &r)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { requestFields().updateRow(tr, r, r.runiq); });
}

// Opens a read scope for this one row. To read several parts of a document that have to agree with
// each other, use the overload below with one transaction for all of them.
std::optional<OperatorRow> RequestStore::operatorRow(int omanId)
{
    fb::ReadScope tr(m_db);
    return operatorRow(tr, omanId);
}

std::optional<OperatorRow> RequestStore::operatorRow(fb::Transaction &tr, int omanId)
{
    return fb::selectFirstRow(tr, kShowOmanagers, QStringLiteral("pId"), omanId, operatorFields());
}

std::optional<ManagerRow> RequestStore::managerRow(int managerId)
{
    fb::ReadScope tr(m_db);
    return managerRow(tr, managerId);
}

std::optional<ManagerRow> RequestStore::managerRow(fb::Transaction &tr, int managerId)
{
    return fb::selectFirstRow(tr, kViewManager, QStringLiteral("pId"), managerId, managerFields());
}

std::optional<ObjectRow> RequestStore::objectRow(int mobjId)
{
    fb::ReadScope tr(m_db);
    return objectRow(tr, mobjId);
}

std::optional<ObjectRow> RequestStore::objectRow(fb::Transaction &tr, int mobjId)
{
    return fb::selectFirstRow(tr, kGetMyObj, QStringLiteral("pId"), mobjId, objectRowFields());
}

// Gives one owner even when the object has several: the first in the order in which the procedure
// returns them.
std::optional<OwnerRow> RequestStore::firstOwnerRow(int mobjId)
{
    return fb::selectFirstRow(m_db, kFirstOwner, QStringLiteral("pId"), mobjId, ownerFields());
}

QList<AttachedDocRow> RequestStore::attachedDocs(int runiq, int kind)
{
    // Loaded, read and committed at once: nothing stays pending while the card is open.
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // The procedure must run before the select, and in the same transaction, so that the rows
        // it adds are among those returned. This makes the method a write although it looks like a
        // read.
        fb::Query q(tr, kLoadAttachedDocs);
        q.bind(QStringLiteral("NRUNIQ"), runiq);
        q.bind(QStringLiteral("NREQKIND"), kind);
        q.exec();
        return fb::selectRows(tr, kGetAttachedDocs, QStringLiteral("pId"), runiq, attachedDocFields());
    });
}

// Skips LOADATTACHEDDOCS, so it changes nothing and needs no kind: the list is shown as it was
// last left.
QList<AttachedDocRow> RequestStore::attachedDocsAsStored(int runiq)
{
    return fb::selectRows(m_db, kGetAttachedDocs, QStringLiteral("pId"), runiq, attachedDocFields());
}

QList<FeeRow> RequestStore::fees(int runiq)
{
    return fb::selectRows(m_db, kFees, QStringLiteral("pId"), runiq, feeTable());
}

// nullopt means that the request has no fee at all; a fee without a sum is still returned, with
// sumPaidCents empty.
std::optional<FeeRow> RequestStore::firstFee(int runiq)
{
    fb::ReadScope tr(m_db);
    return firstFee(tr, runiq);
}

std::optional<FeeRow> RequestStore::firstFee(fb::Transaction &tr, int runiq)
{
    return fb::selectFirstRow(tr, kFirstFee, QStringLiteral("pRuniq"), runiq, feeTable());
}

std::optional<IssuedDocRow> RequestStore::issuedDoc(int docId)
{
    fb::ReadScope tr(m_db);
    return issuedDoc(tr, docId);
}

// On the caller's transaction, so the document and the rows its ids lead to can be read together.
std::optional<IssuedDocRow> RequestStore::issuedDoc(fb::Transaction &tr, int docId)
{
    return fb::selectFirstRow(tr, kShowMyDoc, QStringLiteral("n"), docId, issuedDocFields());
}

QString RequestStore::municipality()
{
    fb::ReadScope tr(m_db);
    return municipality(tr);
}

QString RequestStore::municipality(fb::Transaction &tr)
{
    fb::Query q(tr, kOwner);
    // Takes the first row of Cfg and gives an empty text when there is none; setDayAndMunicipality
    // then prints "Невъведена" in its place.
    return q.execFirst() ? q.str(QStringLiteral("OWNER")) : QString();
}

QString RequestStore::verificationCode(fb::Transaction &tr, int docId)
{
    fb::Query q(tr, kVerifyCode);
    q.bind(QStringLiteral("pid"), docId);
    // Trimmed so that no padding gets into the printed groups or the address built from the code.
    // A document that is not found gives an empty code, for which VerifyUrl returns no address.
    return q.execFirst() ? q.str(QStringLiteral("KV_VERIFYCODE")).trimmed() : QString();
}
