/*
 * Reads and writes the operators and their managers. Two field tables tie the record members to
 * columns and supply the load, insert and update statements, while the lookups, the deletes and
 * the change of a document's operator use the fixed texts at the top. Reads open a ReadScope, and
 * each write is a lambda run by inWriteScope, so the steps inside one lambda share a transaction.
 * Both deletes first look for documents, applications and letters that name the row, and return
 * the reason instead of deleting when one is found.
 */
#include "operator_store.h"

#include "db/field_table.h"
#include "db/statement_texts.h"

namespace {

// One row is enough, as only its existence counts. No Id is excluded, so an operator already
// stored with this number counts as taken even when he is the one being edited.
const char kBulstatTaken[] = "Select first 1 Id from Omanagers where obulstat=:pBul";
const char kDnomTaken[] = "Select first 1 Id from Omanagers where Odnom=:pOdnom";
// Each names the operator; the first that finds a row decides the answer.
const char kNamedByDocs[] = "Select first 1 Id from Docs where Omanagers=:pId";
const char kNamedByDocCopies[] = "Select first 1 Id from Docs2 where Omanagers=:pId";
const char kNamedByRequests[] = "Select first 1 Runiq from Request where Omanagers=:pId";
const char kNamedByLetters[] = "Select first 1 Id from SentMails where Omanagers=:pId";
const char kDeleteManagersOf[] = "Delete from manager where Omanagers_id=:pId";
const char kDeleteOperator[] = "Delete from Omanagers where Id=:pId";

const char kDeleteManager[] = "Delete from manager where Id=:pId";
// Each names the manager; documents (and their copies) first, then applications and letters.
const char kManagerOnDocs[] = "Select first 1 Id from Docs where Manager=:pId";
const char kManagerOnDocCopies[] = "Select first 1 Id from Docs2 where Manager=:pId";
const char kManagerOnRequests[] = "Select first 1 Runiq from Request where Manager=:pId";
const char kManagerOnLetters[] = "Select first 1 Id from SentMails where Manager=:pId";

// Both columns change in one statement, so a document never holds the new operator beside a
// manager of the former one.
const char kChangeDocOperator[] = "Update Docs set Manager=0, Omanagers=:n where id=:Id";

// The columns of OMANAGERS as the operator forms edit them.
const fb::FieldTable<OperatorRecord> &operatorFields()
{
    using namespace fb;
    using R = OperatorRecord;
    // Built on the first call and shared by every store afterwards. OCOURTREG has converters of
    // its own: an empty courtReg is written as "0", and "0" is not turned back into an empty text
    // on reading, so a record saved with an empty court comes back with "0". The second list gives
    // captions to some of the columns, under the same column names as the first.
    static const FieldTable<R> table(
        QStringLiteral("Omanagers"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read),
         textField("ONAME", &R::name),
         intField("ORVID", &R::rvid),
         textField("OFDELO", &R::fdelo),
         textField("OBULSTAT", &R::bulstat),
         textField("ODNOM", &R::dnom),
         {QStringLiteral("OCOURTREG"), // "0" names no court
          [](const R &r) { return QVariant(r.courtReg.isEmpty() ? QStringLiteral("0") : r.courtReg); },
          [](R &r, const QVariant &v) { r.courtReg = v.toString().trimmed(); }},
         textField("OREGION", &R::region),
         textField("ONASME", &R::nasme),
         textField("OADDR", &R::addr),
         textField("ADDR_JK", &R::jk),
         textField("ADDR_NUM", &R::num),
         textField("ADDR_BLOK", &R::blok),
         textField("ADDR_VH", &R::vh),
         textField("ADDR_ET", &R::et),
         textField("ADDR_AP", &R::ap),
         intField("ADDR_PKOD", &R::pkod),
         textField("PHONE", &R::phone),
         textField("FAX", &R::fax),
         textField("EMAIL", &R::email),
         intField("KINDCUST", &R::kindCust),
         versionField(&R::version)},
        {{QStringLiteral("ONAME"), QStringLiteral("Фирма или трите имена на лицето")},
         {QStringLiteral("OFDELO"), QStringLiteral("Фирмено дело N:/г-")},
         {QStringLiteral("OBULSTAT"), QStringLiteral("Булстат")},
         {QStringLiteral("ODNOM"), QStringLiteral("Данъчен.N: / Егн/Енч")},
         {QStringLiteral("OADDR"), QStringLiteral("Бул./Ул.")},
         {QStringLiteral("ADDR_JK"), QStringLiteral("Жк./Кв")},
         {QStringLiteral("ADDR_NUM"), QStringLiteral("Номер")},
         {QStringLiteral("ADDR_BLOK"), QStringLiteral("Блок")},
         {QStringLiteral("ADDR_VH"), QStringLiteral("Вх.")},
         {QStringLiteral("ADDR_ET"), QStringLiteral("Ет.")},
         {QStringLiteral("ADDR_AP"), QStringLiteral("Ап.")},
         {QStringLiteral("PHONE"), QStringLiteral("Тел.")},
         {QStringLiteral("FAX"), QStringLiteral("Факс")},
         {QStringLiteral("EMAIL"), QStringLiteral("Ел. поща")}});
    return table;
}

// The columns of MANAGER, the managers and representatives of an operator.
const fb::FieldTable<ManagerRecord> &managerFields()
{
    using namespace fb;
    using R = ManagerRecord;
    // The columns that representatives have in common come from representativeFields; only the
    // link to the operator and the one-line address are added here.
    static const FieldTable<R> table(
        QStringLiteral("Manager"), QStringLiteral("ID"),
        representativeFields<R>(intField<R>("OMANAGERS_ID", &R::operatorId), {textField<R>("ADDR", &R::addr)}),
        representativeCaptions({{QStringLiteral("ADDR"), QStringLiteral("Бул./Ул. Кв. бл. Вход Ет. Ар. N:")}}));
    return table;
}

// Tells whether the statement gives at least one row, without looking at the row's value. The name
// is the parameter's name in the statement without the colon, and the caller's transaction decides
// which state of the data is seen.
bool exists(fb::Transaction &tr, const char *statement, const QString &name, const QVariant &value)
{
    fb::Query q(tr, statement);
    q.bind(name, value);
    const bool found = q.execFirst();
    q.close();
    return found;
}

// Commits nothing itself, so several calls in one write scope succeed or fail together. A
// statement that matches no row passes without notice.
void runWithId(fb::Transaction &tr, const char *statement, const QString &name, const QVariant &value)
{
    fb::Query q(tr, statement);
    q.bind(name, value);
    q.exec();
}

} // namespace

QStringList OperatorStore::statements()
{
    // The field tables list their own statements, but the fixed texts are listed by hand: one
    // added at the top must be added here too, or the schema check will not see it.
    QStringList out = operatorFields().statements() + managerFields().statements();
    out << fb::statementTexts({kBulstatTaken, kDnomTaken, kNamedByDocs, kNamedByDocCopies, kNamedByRequests,
                               kNamedByLetters, kDeleteManagersOf, kDeleteOperator, kDeleteManager, kManagerOnDocs,
                               kManagerOnDocCopies, kManagerOnRequests, kManagerOnLetters, kChangeDocOperator});
    return out;
}

OperatorStore::OperatorStore(fb::Database &db) : m_db(db) {}

bool OperatorStore::load(int id, OperatorRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, operatorFields().selectByKey());
    q.bind(QStringLiteral("ID"), id);
    if (!q.execFirst())
        return false;
    // Filled apart from out, which keeps its content when the answer is false. The row has to be
    // read before q.next() below moves past it.
    OperatorRecord r;
    operatorFields().read(q, r);
    // The form loads only an Id that names exactly one row.
    const bool single = !q.next();
    q.close();
    if (single)
        out = r;
    return single;
}

bool OperatorStore::bulstatTaken(const QString &bulstat)
{
    fb::ReadScope tr(m_db);
    // The number is bound as given; trimming it is up to the caller.
    return exists(tr, kBulstatTaken, QStringLiteral("pBul"), bulstat);
}

bool OperatorStore::dnomTaken(const QString &dnom)
{
    fb::ReadScope tr(m_db);
    return exists(tr, kDnomTaken, QStringLiteral("pOdnom"), dnom);
}

// Writes the operator row alone. Unlike insertPerson it adds no manager.
int OperatorStore::insertFirm(const OperatorRecord &r)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        return operatorFields().insertRow(tr, r).toInt();
    });
}

int OperatorStore::insertPerson(const OperatorRecord &r)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // The operator goes in first, because the manager row needs his new key.
        const int id = operatorFields().insertRow(tr, r).toInt();
        ManagerRecord self;
        self.operatorId = id;
        self.name = r.name;
        // For a person dnom holds the EGN or ENCh, so it becomes the manager's egn.
        self.egn = r.dnom;
        self.region = r.region;
        self.nasme = r.nasme;
        // Only addr is carried over; the quarter, number, block, entrance, floor and flat stay in
        // the operator's row alone.
        self.addr = r.addr;
        self.postalCode = r.pkod;
        self.phone = r.phone;
        self.fax = r.fax;
        self.email = r.email;
        // A foreign person, kind 2, gives 1; a person, kind 0, gives 0.
        self.isAlien = r.kindCust == ForeignPersonOperator ? 1 : 0;
        managerFields().insertRow(tr, self);
        return id;
    });
}

// The row is found by r.id. The record should come from load(), since its version tells which
// state of the row was edited. The manager row written by insertPerson is not changed along with
// it.
void OperatorStore::update(const OperatorRecord &r)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        operatorFields().updateRow(tr, r, r.id);
    });
}

// Works in the caller's transaction, so that remove() can test and delete in the same one. The
// lookups stop at the first hit: an operator named both by a document and by a letter is reported
// as Documents, and the letters are not searched.
OperatorUse OperatorStore::usage(fb::Transaction &tr, int id)
{
    const QString name = QStringLiteral("pId");
    if (exists(tr, kNamedByDocs, name, id) || exists(tr, kNamedByDocCopies, name, id))
        return OperatorUse::Documents;
    if (exists(tr, kNamedByRequests, name, id) || exists(tr, kNamedByLetters, name, id))
        return OperatorUse::Applications;
    return OperatorUse::None;
}

// For asking without deleting. The answer holds for the moment of the call, which is why remove()
// repeats the test instead of relying on it.
OperatorUse OperatorStore::usage(int id)
{
    fb::ReadScope tr(m_db);
    return usage(tr, id);
}

OperatorUse OperatorStore::remove(int id)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        const OperatorUse use = usage(tr, id);
        // Leaving the lambda here ends the scope with nothing deleted, and the reason goes back to
        // the caller.
        if (use != OperatorUse::None)
            return use;
        // The managers go before the operator their Omanagers_id points to.
        runWithId(tr, kDeleteManagersOf, QStringLiteral("pId"), id);
        runWithId(tr, kDeleteOperator, QStringLiteral("pId"), id);
        return OperatorUse::None;
    });
}

bool OperatorStore::loadManager(int id, ManagerRecord &out)
{
    fb::ReadScope tr(m_db);
    // A local record again, so that out is untouched when no row has this Id.
    ManagerRecord m;
    if (!managerFields().readRow(tr, id, m))
        return false;
    out = m;
    return true;
}

int OperatorStore::insertManager(const ManagerRecord &m)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        return managerFields().insertRow(tr, m).toInt();
    });
}

void OperatorStore::updateManager(const ManagerRecord &m)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        managerFields().updateRow(tr, m, m.id);
    });
}

// Follows the pattern of remove(), but tests the Manager columns. None also comes back for an Id
// without a row, as the delete then simply matches nothing.
OperatorUse OperatorStore::deleteManager(int id)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        const QString name = QStringLiteral("pId");
        if (exists(tr, kManagerOnDocs, name, id) || exists(tr, kManagerOnDocCopies, name, id))
            return OperatorUse::Documents;
        if (exists(tr, kManagerOnRequests, name, id) || exists(tr, kManagerOnLetters, name, id))
            return OperatorUse::Applications;
        runWithId(tr, kDeleteManager, name, id);
        return OperatorUse::None;
    });
}

void OperatorStore::changeDocOperator(int docId, int operatorId)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // The values are bound by name, n for the operator and Id for the document, so swapping
        // the two would put the operator on the wrong document.
        fb::Query q(tr, kChangeDocOperator);
        q.bind(QStringLiteral("n"), operatorId);
        q.bind(QStringLiteral("Id"), docId);
        q.exec();
    });
}
