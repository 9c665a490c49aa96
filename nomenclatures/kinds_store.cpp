#include "kinds_store.h"

namespace {

const QString kEntityKinds = QStringLiteral("Select * from T_rvid Order by Id");
const QString kEntityKindById = QStringLiteral("Select * from T_rvid where Id=:pId");
const QString kInsertEntityKind = QStringLiteral("Insert into T_rvid(F_ini,Name) Values(:pF_ini,:pName) returning Id");
const QString kUpdateEntityKind = QStringLiteral("Update T_rvid set F_ini=:pF_ini, Name=:pName Where Id=:pId");
const QString kDeleteEntityKind = QStringLiteral("Delete from T_rvid Where Id=:pId");
const QString kEntityKindUsers = QStringLiteral(
    "Select first 1 1 from rdb$database where exists(select 1 from OOwners where ORvid=:pId) "
    "or exists(select 1 from OManagers where ORvid=:pId)");

const QString kObjectKinds = QStringLiteral("Select * from ObjVid Order by Name");
const QString kInsertObjectKind = QStringLiteral("Insert into ObjVid(Name) values(:Name) returning Id");
const QString kUpdateObjectKind = QStringLiteral("Update ObjVid set Name=:Name where Id=:pId");
const QString kDeleteObjectKind = QStringLiteral("Delete from ObjVid Where Id=:pId");
const QString kObjectKindUsers = QStringLiteral("Select first 1 Vid from Mobj where Vid=:Vid");

const QString kReqKinds = QStringLiteral("Select * from ReqKind Order by Id");
const QString kReqKindById = QStringLiteral("Select * from ReqKind Where Id=:pId");
const QString kAttachKinds = QStringLiteral("Select * from KindAttachDocs where ReqKind=:pReqKind Order by Id");
const QString kInsertAttachKind = QStringLiteral(
    "Insert into KindAttachDocs(ObjVid_id,Name,ReqKind) values(:pObjVid_id,:pName,:pReqKind) returning Id");
const QString kUpdateAttachKind = QStringLiteral(
    "Update KindAttachDocs set ObjVid_id=:pObjVid_id, Name=:pName, ReqKind=:pReqKind Where Id=:pId");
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

EntityKindRecord readEntityKind(const fb::Query &q)
{
    return {q.toInt(QStringLiteral("ID")), q.str(QStringLiteral("F_INI")), q.str(QStringLiteral("NAME"))};
}

AttachKindRecord readAttachKind(const fb::Query &q)
{
    return {q.toInt(QStringLiteral("ID")), q.toInt(QStringLiteral("OBJVID_ID")), q.str(QStringLiteral("NAME")),
            q.toInt(QStringLiteral("REQKIND"))};
}

void bindAttachKind(fb::Query &q, const AttachKindRecord &k)
{
    q.bind(QStringLiteral("pObjVid_id"), k.objVidId);
    q.bind(QStringLiteral("pName"), k.name);
    q.bind(QStringLiteral("pReqKind"), k.reqKind);
}

} // namespace

KindsStore::KindsStore(fb::Database &db) : m_db(db) {}

QList<EntityKindRecord> KindsStore::entityKinds()
{
    fb::ReadScope tr(m_db);
    QList<EntityKindRecord> out;
    fb::Query q(tr, kEntityKinds);
    q.exec();
    while (q.next())
        out.append(readEntityKind(q));
    return out;
}

bool KindsStore::entityKind(int id, EntityKindRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kEntityKindById);
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    out = readEntityKind(q);
    return true;
}

int KindsStore::insertEntityKind(const EntityKindRecord &k)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kInsertEntityKind);
        q.bind(QStringLiteral("pF_ini"), k.fIni);
        q.bind(QStringLiteral("pName"), k.name);
        q.execFirst();
        return q.toInt(QStringLiteral("ID"));
    });
}

void KindsStore::updateEntityKind(const EntityKindRecord &k)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kUpdateEntityKind);
        q.bind(QStringLiteral("pF_ini"), k.fIni);
        q.bind(QStringLiteral("pName"), k.name);
        q.bind(QStringLiteral("pId"), k.id);
        q.exec();
    });
}

bool KindsStore::deleteEntityKind(int id)
{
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
    fb::ReadScope tr(m_db);
    QList<ObjectKindRecord> out;
    fb::Query q(tr, kObjectKinds);
    q.exec();
    while (q.next())
        out.append({q.toInt(QStringLiteral("ID")), q.str(QStringLiteral("NAME"))});
    return out;
}

int KindsStore::insertObjectKind(const QString &name)
{
    return fb::inWriteScope(m_db, fb::TransactionOptions::readCommittedNoWait(), [&](fb::Transaction &tr) {
        fb::Query q(tr, kInsertObjectKind);
        q.bind(QStringLiteral("Name"), name);
        q.execFirst();
        return q.toInt(QStringLiteral("ID"));
    });
}

void KindsStore::updateObjectKind(int id, const QString &name)
{
    fb::inWriteScope(m_db, fb::TransactionOptions::readCommittedNoWait(), [&](fb::Transaction &tr) {
        fb::Query q(tr, kUpdateObjectKind);
        q.bind(QStringLiteral("Name"), name);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
    });
}

bool KindsStore::deleteObjectKind(int id)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query users(tr, kObjectKindUsers);
        users.bind(QStringLiteral("Vid"), id);
        if (users.execFirst())
            return false;
        fb::Query q(tr, kDeleteObjectKind);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
        return true;
    });
}

QList<ReqKindRecord> KindsStore::reqKinds()
{
    fb::ReadScope tr(m_db);
    QList<ReqKindRecord> out;
    fb::Query q(tr, kReqKinds);
    q.exec();
    while (q.next())
        out.append({q.toInt(QStringLiteral("ID")), q.str(QStringLiteral("NAME"))});
    return out;
}

bool KindsStore::reqKind(int id, ReqKindRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kReqKindById);
    q.bind(QStringLiteral("pId"), id);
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
    q.bind(QStringLiteral("pReqKind"), reqKind);
    q.exec();
    while (q.next())
        out.append(readAttachKind(q));
    return out;
}

int KindsStore::insertAttachKind(const AttachKindRecord &k)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kInsertAttachKind);
        bindAttachKind(q, k);
        q.execFirst();
        return q.toInt(QStringLiteral("ID"));
    });
}

void KindsStore::updateAttachKind(const AttachKindRecord &k)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kUpdateAttachKind);
        bindAttachKind(q, k);
        q.bind(QStringLiteral("pId"), k.id);
        q.exec();
    });
}

void KindsStore::deleteAttachKind(int id)
{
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
    if (index < 1 || index >= int(std::size(kOtherKinds)))
        return out;
    fb::Query q(tr, QString::fromLatin1(kOtherKinds[index]));
    q.exec();
    while (q.next())
        out << q.str(QStringLiteral("NAME"));
    return out;
}
