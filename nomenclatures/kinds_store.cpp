/*
 * Reads and changes the code tables of kinds in a Firebird database. Field tables describe the
 * columns and serve reading, inserting and updating, while the lists, deletions and checks for use
 * are written out as SQL. Kinds of objects and of sanctions share one set of helpers, steered by a
 * NameTable; the other kinds have their own statements. Each store method that reaches the
 * database opens its own read or write scope, so two calls in a row do not share a transaction.
 * Deleting a kind of entity, object or sanction first checks whether it is still used.
 */
#include "kinds_store.h"

#include "kind_tables.h"

namespace {

// The caption holds Cyrillic text and must be decoded as UTF-8; fromLatin1 is enough for the table
// name, which is plain ASCII.
fb::FieldTable<NamedKindRecord> nameFields(const char *table, const char *caption)
{
    using namespace fb;
    using R = NamedKindRecord;
    return FieldTable<R>(QString::fromLatin1(table), QStringLiteral("ID"),
                         {intField("ID", &R::id, 0, Read), textField("NAME", &R::name, false), versionField(&R::version)},
                         {{QStringLiteral("NAME"), QString::fromUtf8(caption)}});
}

} // namespace

const fb::FieldTable<NamedKindRecord> &objectKindFields()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. It uses only literals, so it does not depend on the order in which global
    // constants are initialised.
    static const fb::FieldTable<NamedKindRecord> table = nameFields("ObjVid", "Вид обект");
    return table;
}

const fb::FieldTable<NamedKindRecord> &sanctionKindFields()
{
    static const fb::FieldTable<NamedKindRecord> table = nameFields("KindSanction", "Вид на мярката");
    return table;
}

// The documents to attach to a kind of application (KINDATTACHDOCS).
const fb::FieldTable<AttachKindRecord> &attachKindFields()
{
    using namespace fb;
    using R = AttachKindRecord;
    // Besides its name a document carries two plain numbers, OBJVID_ID and REQKIND; the second is
    // the one attachKinds selects by.
    static const FieldTable<R> table(QStringLiteral("KindAttachDocs"), QStringLiteral("ID"),
                                     {intField("ID", &R::id, 0, Read), intField("OBJVID_ID", &R::objVidId),
                                      textField("NAME", &R::name, false), intField("REQKIND", &R::reqKind),
                                      versionField(&R::version)});
    return table;
}

namespace {

// RDB$RECORD_VERSION is a pseudo-column that the asterisk does not bring along. It must be named,
// because the version field of the record is read from it.
const QString kEntityKinds = QStringLiteral("Select T_rvid.*, RDB$RECORD_VERSION from T_rvid Order by Id");
const QString kDeleteEntityKind = QStringLiteral("Delete from T_rvid Where Id=:pId");
// rdb$database has exactly one row, so the query returns one row if either table uses the kind and
// none otherwise. Only the presence of a row matters.
const QString kEntityKindUsers = QStringLiteral(
    "Select first 1 1 from rdb$database where exists(select 1 from OOwners where ORvid=:pId) "
    "or exists(select 1 from OManagers where ORvid=:pId)");

const QString kObjectKinds = QStringLiteral("Select ObjVid.*, RDB$RECORD_VERSION from ObjVid Order by Name");
const QString kDeleteObjectKind = QStringLiteral("Delete from ObjVid Where Id=:pId");
// The parameter must be called Vid, here and in the query for sanctions, because deleteName binds
// that name for both.
const QString kObjectKindUsers = QStringLiteral("Select first 1 Vid from Mobj where Vid=:Vid");

const QString kSanctionKinds = QStringLiteral("Select KindSanction.*, RDB$RECORD_VERSION from KindSanction Order by Name");
const QString kDeleteSanctionKind = QStringLiteral("Delete from KindSanction Where Id=:pId");
const QString kSanctionKindUsers = QStringLiteral("Select first 1 KindMayorActs from Sanction where KindMayorActs=:Vid");

const QString kReqKinds = QStringLiteral("Select * from ReqKind Order by Id");
const QString kReqKindById = QStringLiteral("Select * from ReqKind Where Id=:pId");
// Lists the documents of a single kind of application, in order of id and not of name.
const QString kAttachKinds = QStringLiteral(
    "Select KindAttachDocs.*, RDB$RECORD_VERSION from KindAttachDocs where ReqKind=:pReqKind Order by Id");
const QString kDeleteAttachKind = QStringLiteral("Delete from KindAttachDocs where Id=:pId");

// The statements of the other code tables, by their index in the chooser.
const char *const kOtherKinds[] = {
    nullptr,
    "Select Name from ReqKind",
    "Select Name from KindDoc where Id>-1 Order by Id",
    "Select Name from KindMayorActs",
    "Select Name from KindSanctionBy",
    "Select Name from ReqStatus",
};

// The kinds of traders (T_RVID).
const fb::FieldTable<EntityKindRecord> &entityKindFields()
{
    using namespace fb;
    using R = EntityKindRecord;
    static const FieldTable<R> table(QStringLiteral("T_rvid"), QStringLiteral("ID"),
                                     {intField("ID", &R::id, 0, Read), textField("F_INI", &R::fIni, false),
                                      textField("NAME", &R::name, false), versionField(&R::version)});
    return table;
}

// A code table of names with a generated key (the kinds of objects, the kinds of
// sanctions): its columns, its list and what keeps a row from being deleted.
struct NameTable
{
    fb::FieldTable<NamedKindRecord> fields;
    // Only references are kept, so the strings must outlive the table; the constants above last as
    // long as the program.
    const QString &list, &remove, &users;
};


const NameTable &objectKindNames()
{
    // The order of the initialisers matters: three of them are strings, and swapping the list with
    // the deletion would still compile.
    static const NameTable table{objectKindFields(), kObjectKinds, kDeleteObjectKind, kObjectKindUsers};
    return table;
}

const NameTable &sanctionKindNames()
{
    static const NameTable table{sanctionKindFields(), kSanctionKinds, kDeleteSanctionKind, kSanctionKindUsers};
    return table;
}

// Everything that differs between the two tables comes from t, so a change here affects kinds of
// objects and of sanctions alike.
QList<NamedKindRecord> namesOf(fb::Database &db, const NameTable &t)
{
    fb::ReadScope tr(db);
    QList<NamedKindRecord> out;
    fb::Query q(tr, t.list);
    q.exec();
    while (q.next())
        out.append(t.fields.recordOf(q));
    return out;
}

// An empty result means that no row has this id, which differs from a kind with an empty name.
std::optional<NamedKindRecord> nameOf(fb::Database &db, const NameTable &t, int id)
{
    fb::ReadScope tr(db);
    NamedKindRecord k;
    if (!t.fields.readRow(tr, id, k))
        return std::nullopt;
    return k;
}

int insertName(fb::Database &db, const NameTable &t, const QString &name)
{
    // With no-wait, a conflict with another transaction's lock is reported at once instead of
    // holding up the window. The result is the key of the new row.
    return fb::inWriteScope(db, fb::TransactionOptions::readCommittedNoWait(), [&](fb::Transaction &tr) {
        NamedKindRecord k;
        k.name = name;
        return t.fields.insertRow(tr, k).toInt();
    });
}

void updateName(fb::Database &db, const NameTable &t, const NamedKindRecord &k)
{
    // The whole record is passed with its version, and its id is given separately as the key of
    // the row to change.
    fb::inWriteScope(db, fb::TransactionOptions::readCommittedNoWait(),
                     [&](fb::Transaction &tr) { t.fields.updateRow(tr, k, k.id); });
}

bool deleteName(fb::Database &db, const NameTable &t, int id)
{
    // The check and the deletion run in one transaction. If id 7 is still used, execFirst finds a
    // row and the function returns false before the delete statement is even prepared; otherwise
    // the row goes and the answer is true.
    return fb::inWriteScope(db, [&](fb::Transaction &tr) {
        fb::Query users(tr, t.users);
        users.bind(QStringLiteral("Vid"), id);
        if (users.execFirst())
            return false;
        fb::Query q(tr, t.remove);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
        return true;
    });
}


template<typename R>
int insertRow(fb::Database &db, const fb::FieldTable<R> &fields, const R &r)
{
    // Unlike insertName, this leaves the transaction options at their defaults.
    return fb::inWriteScope(db, [&](fb::Transaction &tr) { return fields.insertRow(tr, r).toInt(); });
}

template<typename R>
void updateRow(fb::Database &db, const fb::FieldTable<R> &fields, const R &r)
{
    // The record type must have a member called id, which is used as the key.
    fb::inWriteScope(db, [&](fb::Transaction &tr) { fields.updateRow(tr, r, r.id); });
}

} // namespace

// Collects the SQL texts this store works with. The list is kept by hand, so a new constant above
// has to be added here too.
QStringList KindsStore::statements()
{
    QStringList out{kEntityKinds, kDeleteEntityKind, kEntityKindUsers, kReqKinds, kReqKindById, kAttachKinds,
                    kDeleteAttachKind};
    out << entityKindFields().statements() << attachKindFields().statements();
    for (const NameTable *t : {&objectKindNames(), &sanctionKindNames()})
        out << t->list << t->remove << t->users << t->fields.statements();
    for (const char *s : kOtherKinds) {
        // The first entry of kOtherKinds is null and would otherwise add an empty statement.
        if (s)
            out << QString::fromUtf8(s);
    }
    return out;
}

KindsStore::KindsStore(fb::Database &db) : m_db(db) {}

QList<EntityKindRecord> KindsStore::entityKinds()
{
    // The scope is declared before the query, so on return the query is destroyed first, while its
    // transaction still exists. The same order is kept in the other methods.
    fb::ReadScope tr(m_db);
    QList<EntityKindRecord> out;
    fb::Query q(tr, kEntityKinds);
    q.exec();
    while (q.next())
        out.append(entityKindFields().recordOf(q));
    return out;
}

bool KindsStore::entityKind(int id, EntityKindRecord &out)
{
    fb::ReadScope tr(m_db);
    return entityKindFields().readRow(tr, id, out);
}

int KindsStore::insertEntityKind(const EntityKindRecord &k)
{
    return insertRow(m_db, entityKindFields(), k);
}

void KindsStore::updateEntityKind(const EntityKindRecord &k)
{
    updateRow(m_db, entityKindFields(), k);
}

bool KindsStore::deleteEntityKind(int id)
{
    // Follows the same steps as deleteName, but the check for use looks into two tables and binds
    // pId instead of Vid.
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query users(tr, kEntityKindUsers);
        users.bind(QStringLiteral("pId"), id);
        if (users.execFirst())
            return false;
        fb::Query q(tr, kDeleteEntityKind);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
        return true;
    });
}

QList<ObjectKindRecord> KindsStore::objectKinds()
{
    // This compiles only while ObjectKindRecord and NamedKindRecord are the same type, since QList
    // does not convert between lists of different records.
    return namesOf(m_db, objectKindNames());
}

std::optional<ObjectKindRecord> KindsStore::objectKind(int id)
{
    return nameOf(m_db, objectKindNames(), id);
}

int KindsStore::insertObjectKind(const QString &name)
{
    return insertName(m_db, objectKindNames(), name);
}

void KindsStore::updateObjectKind(const ObjectKindRecord &k)
{
    updateName(m_db, objectKindNames(), k);
}

bool KindsStore::deleteObjectKind(int id)
{
    return deleteName(m_db, objectKindNames(), id);
}

QList<SanctionKindRecord> KindsStore::sanctionKinds()
{
    return namesOf(m_db, sanctionKindNames());
}

std::optional<SanctionKindRecord> KindsStore::sanctionKind(int id)
{
    return nameOf(m_db, sanctionKindNames(), id);
}

int KindsStore::insertSanctionKind(const QString &name)
{
    return insertName(m_db, sanctionKindNames(), name);
}

void KindsStore::updateSanctionKind(const SanctionKindRecord &k)
{
    updateName(m_db, sanctionKindNames(), k);
}

bool KindsStore::deleteSanctionKind(int id)
{
    return deleteName(m_db, sanctionKindNames(), id);
}

QList<ReqKindRecord> KindsStore::reqKinds()
{
    fb::ReadScope tr(m_db);
    QList<ReqKindRecord> out;
    fb::Query q(tr, kReqKinds);
    q.exec();
    // ReqKind has no field table here; the store only reads it, taking ID and NAME by column name.
    while (q.next())
        out.append({q.toInt(QStringLiteral("ID")), q.str(QStringLiteral("NAME"))});
    return out;
}

bool KindsStore::reqKind(int id, ReqKindRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kReqKindById);
    q.bind(QStringLiteral("pId"), id);
    // When nothing is found, out keeps what the caller had in it.
    if (!q.execFirst())
        return false;
    out = {q.toInt(QStringLiteral("ID")), q.str(QStringLiteral("NAME"))};
    return true;
}

QList<AttachKindRecord> KindsStore::attachKinds(int reqKind)
{
    fb::ReadScope tr(m_db);
    QList<AttachKindRecord> out;
    fb::Query q(tr, kAttachKinds);
    // A kind of application without documents gives an empty list, not an error.
    q.bind(QStringLiteral("pReqKind"), reqKind);
    q.exec();
    while (q.next())
        out.append(attachKindFields().recordOf(q));
    return out;
}

bool KindsStore::attachKind(int id, AttachKindRecord &out)
{
    fb::ReadScope tr(m_db);
    return attachKindFields().readRow(tr, id, out);
}

int KindsStore::insertAttachKind(const AttachKindRecord &k)
{
    return insertRow(m_db, attachKindFields(), k);
}

void KindsStore::updateAttachKind(const AttachKindRecord &k)
{
    updateRow(m_db, attachKindFields(), k);
}

void KindsStore::deleteAttachKind(int id)
{
    // No check for use is made here, and nothing is returned: an id that does not exist simply
    // deletes no row.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kDeleteAttachKind);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
    });
}

QStringList KindsStore::otherKindNames(int index)
{
    fb::ReadScope tr(m_db);
    QStringList out;
    // kOtherKinds has 6 entries and the first is null, so only 1 to 5 are valid; 0, 6 or a
    // negative index gives an empty list. The test must come before the entry is used as a
    // statement.
    if (index < 1 || index >= int(std::size(kOtherKinds)))
        return out;
    fb::Query q(tr, kOtherKinds[index]);
    q.exec();
    // One loop serves all the tables because each of these statements selects a column called
    // Name.
    while (q.next())
        out << q.str(QStringLiteral("NAME"));
    return out;
}
