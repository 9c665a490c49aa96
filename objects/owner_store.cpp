#include "owner_store.h"

namespace {

const char kInsertOwner[] =
    "Insert into OOwners(MobjId,Okind,Oname,Oregion,Onasme,Oaddr,OkindSubOwner,Egn,PostalCode,Phone,Fax,"
    "Orvid,oFdelo,obulstat,oDnom,oCourtReg) "
    "Values(:pMobjId,:pOkind,:pOname,:pOregion,:pOnasme,:pOaddr,:pOkindSubOwner,:pEgn,:pPostalCode,:pPhone,:pFax,"
    ":pOrvid,:poFdelo,:pobulstat,:poDnom,:poCourtReg) Returning ID";
const char kInsertLink[] = "Insert into ObjOwners(MobjId,OownersId) Values(:pMobjId,:pOownersId)";
const char kSelectOwner[] = "Select * from Oowners Where id=:pid";
const char kUpdateOwner[] =
    "Update OOwners set MobjId=:pMobjId, Okind=:pOkind, Oname=:pOname, Oregion=:pOregion, Onasme=:pOnasme,"
    " Oaddr=:pOaddr, OkindSubOwner=:pOkindSubOwner, Egn=:pEgn, PostalCode=:pPostalCode, Phone=:pPhone, Fax=:pFax,"
    " Rind=:pRind, ORvid=:pOrvid, Ofdelo=:poFdelo, Obulstat=:pobulstat, Odnom=:poDnom, OcourtReg=:poCourtReg"
    " Where Id=:pId";
const char kEgnTaken[] = "Select first 1 Id from OOwners where Egn=:pEgn and Id<>:pId";
const char kBulstatTaken[] = "Select first 1 Id from OOwners where trim(Obulstat)=:pBul and Id<>:pId";
const char kDeleteLink[] = "Delete from ObjOwners where id=:pId";

const char kSelectOreg[] = "Select * from Oreg Where Id=:pId";
const char kInsertOreg[] =
    "Insert into Oreg(MobjId,Owners_id,ONAME,EGN,REGIONCODE,NASMECODE,ADDR_Street,Addr_num,PostalCode,PHONE,FAX,"
    "EMAIL,KindPerson,stat,rind,IsAlien) "
    "Values(:pMobjid,:pOwners_id,:pONAME,:EGN,:REGIONCODE,:NASMECODE,:ADDR_street,:addr_num,:PostalCode,:PHONE,:FAX,"
    ":EMAIL,:KindPerson,:stat,:rind,:IsAlien) Returning ID";
const char kUpdateOreg[] =
    "Update oreg set Mobjid=:pMobjid, Owners_id=:pOwners_id, ONAME=:pONAME, EGN=:EGN, REGIONCODE=:REGIONCODE,"
    " NASMECODE=:NASMECODE, ADDR_street=:ADDR_street, Addr_num=:addr_num, PostalCode=:PostalCode, PHONE=:PHONE,"
    " FAX=:FAX, EMAIL=:EMAIL, KindPerson=:KindPerson, stat=:stat, rind=:rind, IsAlien=:IsAlien Where Id=:pId";
const char kDeleteOreg[] = "Delete from Oreg where Id=:pId";

QString sql(const char *text)
{
    return QString::fromUtf8(text);
}

QVariant textOrNull(const QString &s, bool nullWhenEmpty)
{
    return nullWhenEmpty && s.isEmpty() ? QVariant() : QVariant(s);
}

void bindOwner(fb::Query &q, const OwnerRecord &o)
{
    const bool trader = o.kind == 1;
    q.bind(QStringLiteral("pMobjId"), o.mobjId);
    q.bind(QStringLiteral("pOkind"), o.kind);
    q.bind(QStringLiteral("pOname"), o.name);
    q.bind(QStringLiteral("pOregion"), o.region);
    q.bind(QStringLiteral("pOnasme"), o.nasme);
    q.bind(QStringLiteral("pOaddr"), o.addr);
    q.bind(QStringLiteral("pOkindSubOwner"), 0);
    q.bind(QStringLiteral("pEgn"), trader ? QString(QStringLiteral("")) : o.egn);
    q.bind(QStringLiteral("pPostalCode"), o.postalCode);
    q.bind(QStringLiteral("pPhone"), o.phone);
    q.bind(QStringLiteral("pFax"), o.fax);
    q.bind(QStringLiteral("pOrvid"), trader && o.orvid.isValid() ? QVariant(o.orvid.toInt()) : QVariant());
    q.bind(QStringLiteral("poFdelo"), textOrNull(o.fdelo, !trader));
    q.bind(QStringLiteral("pobulstat"), textOrNull(o.bulstat, !trader));
    q.bind(QStringLiteral("poDnom"), textOrNull(o.dnom, !trader));
    q.bind(QStringLiteral("poCourtReg"), textOrNull(o.courtReg, !trader));
}

void bindOreg(fb::Query &q, const OregRecord &r)
{
    q.bind(QStringLiteral("pMobjid"), r.mobjId);
    q.bind(QStringLiteral("pOwners_id"), r.ownerId);
    q.bind(QStringLiteral("pONAME"), r.name);
    q.bind(QStringLiteral("EGN"), r.egn);
    q.bind(QStringLiteral("REGIONCODE"), r.region);
    q.bind(QStringLiteral("NASMECODE"), r.nasme);
    q.bind(QStringLiteral("ADDR_street"), r.street);
    q.bind(QStringLiteral("addr_num"), r.num);
    q.bind(QStringLiteral("PostalCode"), r.postalCode);
    q.bind(QStringLiteral("PHONE"), r.phone);
    q.bind(QStringLiteral("FAX"), r.fax);
    q.bind(QStringLiteral("EMAIL"), r.email);
    q.bind(QStringLiteral("KindPerson"), r.kindPerson);
    q.bind(QStringLiteral("stat"), r.stat);
    q.bind(QStringLiteral("rind"), r.rind);
    q.bind(QStringLiteral("IsAlien"), r.isAlien);
}

bool exists(fb::Transaction &tr, const char *statement, const QString &param, const QString &value, int exceptId)
{
    fb::Query q(tr, sql(statement));
    q.bind(param, value);
    q.bind(QStringLiteral("pId"), exceptId);
    const bool found = q.execFirst();
    q.close();
    return found;
}

} // namespace

OwnerStore::OwnerStore(fb::Database &db) : m_db(db) {}

int OwnerStore::addOwner(const OwnerRecord &o)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query insert(tr, sql(kInsertOwner));
        bindOwner(insert, o);
        insert.execFirst();
        const int id = insert.value(0).toInt();
        insert.close();
        fb::Query link(tr, sql(kInsertLink));
        link.bind(QStringLiteral("pMobjId"), o.mobjId);
        link.bind(QStringLiteral("pOownersId"), id);
        link.exec();
        return id;
    });
}

bool OwnerStore::load(int id, OwnerRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql(kSelectOwner));
    q.bind(QStringLiteral("pid"), id);
    if (!q.execFirst())
        return false;
    OwnerRecord o;
    o.id = q.toInt(QStringLiteral("ID"));
    o.mobjId = q.toInt(QStringLiteral("MOBJID"));
    o.kind = q.toInt(QStringLiteral("OKIND"));
    o.name = q.str(QStringLiteral("ONAME")).trimmed();
    o.region = q.str(QStringLiteral("OREGION")).trimmed();
    o.nasme = q.str(QStringLiteral("ONASME")).trimmed();
    o.addr = q.str(QStringLiteral("OADDR")).trimmed();
    o.egn = q.str(QStringLiteral("EGN")).trimmed();
    o.postalCode = q.toInt(QStringLiteral("POSTALCODE"));
    o.phone = q.str(QStringLiteral("PHONE")).trimmed();
    o.fax = q.str(QStringLiteral("FAX")).trimmed();
    o.rind = q.value(QStringLiteral("RIND"));
    const QVariant orvid = q.value(QStringLiteral("ORVID"));
    o.orvid = orvid.isValid() ? QVariant(orvid.toInt()) : QVariant();
    o.fdelo = q.str(QStringLiteral("OFDELO")).trimmed();
    o.bulstat = q.str(QStringLiteral("OBULSTAT")).trimmed();
    o.dnom = q.str(QStringLiteral("ODNOM")).trimmed();
    o.courtReg = q.str(QStringLiteral("OCOURTREG")).trimmed();
    q.close();
    out = o;
    return true;
}

void OwnerStore::update(const OwnerRecord &o)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kUpdateOwner));
        bindOwner(q, o);
        q.bind(QStringLiteral("pRind"), o.rind);
        q.bind(QStringLiteral("pId"), o.id);
        q.exec();
    });
}

bool OwnerStore::egnTaken(const QString &egn, int exceptId)
{
    fb::ReadScope tr(m_db);
    return exists(tr, kEgnTaken, QStringLiteral("pEgn"), egn.trimmed(), exceptId);
}

bool OwnerStore::bulstatTaken(const QString &bulstat, int exceptId)
{
    fb::ReadScope tr(m_db);
    return exists(tr, kBulstatTaken, QStringLiteral("pBul"), bulstat.trimmed(), exceptId);
}

void OwnerStore::unlink(int objOwnersId)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kDeleteLink));
        q.bind(QStringLiteral("pId"), objOwnersId);
        q.exec();
    });
}

bool OwnerStore::loadOreg(int id, OregRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql(kSelectOreg));
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    OregRecord r;
    r.id = q.toInt(QStringLiteral("ID"));
    r.mobjId = q.toInt(QStringLiteral("MOBJID"));
    r.ownerId = q.toInt(QStringLiteral("OWNERS_ID"));
    r.name = q.str(QStringLiteral("ONAME")).trimmed();
    r.egn = q.str(QStringLiteral("EGN")).trimmed();
    r.region = q.str(QStringLiteral("REGIONCODE")).trimmed();
    r.nasme = q.str(QStringLiteral("NASMECODE")).trimmed();
    r.street = q.str(QStringLiteral("ADDR_STREET")).trimmed();
    r.num = q.str(QStringLiteral("ADDR_NUM")).trimmed();
    r.postalCode = q.toInt(QStringLiteral("POSTALCODE"));
    r.phone = q.str(QStringLiteral("PHONE")).trimmed();
    r.fax = q.str(QStringLiteral("FAX")).trimmed();
    r.email = q.str(QStringLiteral("EMAIL")).trimmed();
    r.kindPerson = q.toInt(QStringLiteral("KINDPERSON"));
    r.stat = q.toInt(QStringLiteral("STAT"), 0);
    r.rind = q.toInt(QStringLiteral("RIND"), 1);
    r.isAlien = q.toInt(QStringLiteral("ISALIEN"));
    q.close();
    out = r;
    return true;
}

int OwnerStore::insertOreg(const OregRecord &r)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kInsertOreg));
        bindOreg(q, r);
        q.execFirst();
        const int id = q.value(0).toInt();
        q.close();
        return id;
    });
}

void OwnerStore::updateOreg(const OregRecord &r)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kUpdateOreg));
        bindOreg(q, r);
        q.bind(QStringLiteral("pId"), r.id);
        q.exec();
    });
}

void OwnerStore::deleteOreg(int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kDeleteOreg));
        q.bind(QStringLiteral("pId"), id);
        q.exec();
    });
}
