/*
 * Keeps the owners of objects, their links to the objects and the representatives of trader
 * owners. Field tables for OOWNERS and OREG do the reading and writing, and what a column receives
 * can depend on the kind of owner. Adding an owner writes the record and then its link in one
 * transaction, while unlinking takes away the link alone. A representative is deleted only after
 * documents, their copies and applications have been searched in the same transaction.
 */
#include "owner_store.h"

#include "db/field_table.h"
#include "db/statement_texts.h"

namespace {

// The record being edited is left out through pId, so saving an owner with an unchanged number
// does not find the owner itself.
const char kEgnTaken[] = "Select first 1 Id from OOwners where Egn=:pEgn and Id<>:pId";
const char kBulstatTaken[] = "Select first 1 Id from OOwners where trim(Obulstat)=:pBul and Id<>:pId";
// Takes the key of the ObjOwners row, not that of the owner or the object.
const char kDeleteLink[] = "Delete from ObjOwners where id=:pId";

const char kDeleteOreg[] = "Delete from Oreg where Id=:pId";
// Each names the representative; documents (and their copies) first, then applications.
const char kOregOnDocs[] = "Select first 1 Id from Docs where Oreg_id=:pId";
const char kOregOnDocCopies[] = "Select first 1 Id from Docs2 where Oreg_id=:pId";
const char kOregOnRequests[] = "Select first 1 Runiq from Request where Oreg_id=:pId";

// An empty text becomes NULL with nullWhenEmpty and stays an empty text without it; a text such as
// "123" is returned as it is in both cases.
QVariant textOrNull(const QString &s, bool nullWhenEmpty)
{
    return nullWhenEmpty && s.isEmpty() ? QVariant() : QVariant(s);
}

// A trader's own columns: NULL for a person when empty.
fb::Field<OwnerRecord> traderText(const char *column, QString OwnerRecord::*member)
{
    // Starts from an ordinary text field and replaces only the getter, so reading works as for
    // other text columns. The kind is looked at on each write: an empty value gives NULL for kinds
    // 0 and 2 and an empty text for kind 1. A value that is filled in is written for any kind. The
    // member pointer is captured by value, because the getter outlives this call.
    fb::Field<OwnerRecord> f = fb::textField(column, member);
    f.get = [member](const OwnerRecord &o) { return textOrNull(o.*member, o.kind != 1); };
    return f;
}

// The columns of OOWNERS as the owner forms edit them.
const fb::FieldTable<OwnerRecord> &ownerFields()
{
    using namespace fb;
    using R = OwnerRecord;
    // The kind decides two columns when writing: a trader (1) gets an empty EGN even if o.egn is
    // filled, and the other kinds get NULL in ORVID even if o.orvid is valid. Changing the kind of
    // a record and saving it therefore drops the number that no longer applies. OKINDSUBOWNER is
    // written as 0 on each save. MOBJID is written on update too, so a record to be updated should
    // come from load() with its mobjId intact.
    static const FieldTable<R> table(
        QStringLiteral("OOwners"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read),
         intField("MOBJID", &R::mobjId),
         intField("OKIND", &R::kind),
         textField("ONAME", &R::name),
         textField("OREGION", &R::region),
         textField("ONASME", &R::nasme),
         textField("OADDR", &R::addr),
         fixedField<R>("OKINDSUBOWNER", 0),
         {QStringLiteral("EGN"), [](const R &o) { return QVariant(o.kind == 1 ? QStringLiteral("") : o.egn); },
          [](R &o, const QVariant &v) { o.egn = v.toString().trimmed(); }},
         intField("POSTALCODE", &R::postalCode),
         textField("PHONE", &R::phone),
         textField("FAX", &R::fax),
         rawField("RIND", &R::rind, Read | Update), // kept as stored; a new owner gets the table's default
         {QStringLiteral("ORVID"),
          [](const R &o) { return o.kind == 1 && o.orvid.isValid() ? QVariant(o.orvid.toInt()) : QVariant(); },
          [](R &o, const QVariant &v) { o.orvid = v.isValid() ? QVariant(v.toInt()) : QVariant(); }},
         traderText("OFDELO", &R::fdelo),
         traderText("OBULSTAT", &R::bulstat),
         traderText("ODNOM", &R::dnom),
         traderText("OCOURTREG", &R::courtReg),
         versionField(&R::version)},
        {{QStringLiteral("ONAME"), QStringLiteral("Име")},
         {QStringLiteral("OADDR"), QStringLiteral("Адрес")},
         {QStringLiteral("EGN"), QStringLiteral("Егн")},
         {QStringLiteral("PHONE"), QStringLiteral("Телефон")},
         {QStringLiteral("FAX"), QStringLiteral("Факс")},
         {QStringLiteral("OFDELO"), QStringLiteral("Фирмено дело/год.")},
         {QStringLiteral("OBULSTAT"), QStringLiteral("Булстат")},
         {QStringLiteral("ODNOM"), QStringLiteral("Данъчен N:")}});
    return table;
}

// The link of an owner to an object.
struct ObjOwnerLink
{
    int mobjId = 0;
    int ownerId = 0;
};

const fb::FieldTable<ObjOwnerLink> &linkFields()
{
    using namespace fb;
    using R = ObjOwnerLink;
    // Used for inserting alone; unlink() deletes with its own statement.
    static const FieldTable<R> table(QStringLiteral("ObjOwners"), QStringLiteral("ID"),
                                     {intField("MOBJID", &R::mobjId), intField("OOWNERSID", &R::ownerId)});
    return table;
}

// The columns of OREG, the representatives of a trader owner.
const fb::FieldTable<OregRecord> &oregFields()
{
    using namespace fb;
    using R = OregRecord;
    // The columns common to representatives come from representativeFields(); only the owner's key
    // and the two address columns particular to OREG are added here, and their captions likewise.
    static const FieldTable<R> table(
        QStringLiteral("Oreg"), QStringLiteral("ID"),
        representativeFields<R>(intField<R>("OWNERS_ID", &R::ownerId),
                                {textField<R>("ADDR_STREET", &R::street), textField<R>("ADDR_NUM", &R::num)}),
        representativeCaptions({{QStringLiteral("ADDR_STREET"), QStringLiteral("Бул./Ул.")},
                                {QStringLiteral("ADDR_NUM"), QStringLiteral("Номер")}}));
    return table;
}

// The statement needs two parameters: the one named by param, for the value, and pId, for the
// record to leave out.
bool exists(fb::Transaction &tr, const char *statement, const QString &param, const QString &value, int exceptId)
{
    fb::Query q(tr, statement);
    q.bind(param, value);
    q.bind(QStringLiteral("pId"), exceptId);
    const bool found = q.execFirst();
    q.close();
    return found;
}

} // namespace

QStringList OwnerStore::statements()
{
    // Of the link table only the insert is listed, as no other statement of it is run.
    QStringList out = ownerFields().statements() + oregFields().statements();
    out << linkFields().insert();
    out << fb::statementTexts(
        {kEgnTaken, kBulstatTaken, kDeleteLink, kDeleteOreg, kOregOnDocs, kOregOnDocCopies, kOregOnRequests});
    return out;
}

OwnerStore::OwnerStore(fb::Database &db) : m_db(db) {}

int OwnerStore::addOwner(const OwnerRecord &o)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // The record goes first, because the link needs its key. o.mobjId is used twice: stored in
        // the record as the object it was made for, and again in the link.
        const int id = ownerFields().insertRow(tr, o).toInt();
        linkFields().insertRow(tr, {o.mobjId, id});
        return id;
    });
}

bool OwnerStore::load(int id, OwnerRecord &out)
{
    fb::ReadScope tr(m_db);
    // Filled locally first, so out is left alone when there is no such owner.
    OwnerRecord o;
    if (!ownerFields().readRow(tr, id, o))
        return false;
    out = o;
    return true;
}

void OwnerStore::update(const OwnerRecord &o)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { ownerFields().updateRow(tr, o, o.id); });
}

bool OwnerStore::egnTaken(const QString &egn, int exceptId)
{
    fb::ReadScope tr(m_db);
    // The typed number is trimmed here. An empty text is searched for like any other and would
    // match another trader, since traders are stored with an empty EGN.
    return exists(tr, kEgnTaken, QStringLiteral("pEgn"), egn.trimmed(), exceptId);
}

bool OwnerStore::bulstatTaken(const QString &bulstat, int exceptId)
{
    fb::ReadScope tr(m_db);
    // The column is trimmed in the statement and the typed number here, so spaces around either do
    // not hide a duplicate.
    return exists(tr, kBulstatTaken, QStringLiteral("pBul"), bulstat.trimmed(), exceptId);
}

void OwnerStore::unlink(int objOwnersId)
{
    // An owner record left without links is not lost at once: ObjectStore::remove deletes it
    // together with the object it was made for, provided no document, copy or application uses it
    // or its representatives.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kDeleteLink);
        q.bind(QStringLiteral("pId"), objOwnersId);
        q.exec();
    });
}

bool OwnerStore::loadOreg(int id, OregRecord &out)
{
    fb::ReadScope tr(m_db);
    OregRecord r;
    if (!oregFields().readRow(tr, id, r))
        return false;
    out = r;
    return true;
}

int OwnerStore::insertOreg(const OregRecord &r)
{
    // r.ownerId must already hold the key of a saved owner; it is what ties the representative to
    // the trader.
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) { return oregFields().insertRow(tr, r).toInt(); });
}

void OwnerStore::updateOreg(const OregRecord &r)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { oregFields().updateRow(tr, r, r.id); });
}

PersonInUse OwnerStore::deleteOreg(int id)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        const QString name = QStringLiteral("pId");
        // Each test runs a query of its own and closes it before the next one starts.
        auto named = [&](const char *statement) {
            fb::Query q(tr, statement);
            q.bind(name, id);
            const bool found = q.execFirst();
            q.close();
            return found;
        };
        // Documents are tested before applications, so a representative named by both is reported
        // as Documents. The copies are searched only when no document names him.
        if (named(kOregOnDocs) || named(kOregOnDocCopies))
            return PersonInUse::Documents;
        // An application in any status counts here, unlike in ObjectStore::usage, which looks at
        // ReqStatus 0 only.
        if (named(kOregOnRequests))
            return PersonInUse::Applications;
        fb::Query q(tr, kDeleteOreg);
        q.bind(name, id);
        q.exec();
        return PersonInUse::No;
    });
}
