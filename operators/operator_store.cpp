#include "operator_store.h"

namespace {

const char kSelectOperator[] = "Select * from Omanagers Where Id=:pId";
const char kBulstatTaken[] = "Select first 1 Id from Omanagers where obulstat=:pBul";
const char kDnomTaken[] = "Select first 1 Id from Omanagers where Odnom=:pOdnom";
const char kInsertOperator[] =
    "Insert into Omanagers(ONAME,ORVID,OFDELO,OBULSTAT,ODNOM,OCOURTREG,OREGION,ONASME,OADDR,ADDR_JK,ADDR_NUM,"
    "ADDR_BLOK,ADDR_VH,ADDR_ET,ADDR_AP,ADDR_PKOD,PHONE,FAX,EMAIL,KindCust) "
    "Values(:pONAME,:pORVID,:pOFDELO,:pOBULSTAT,:pODNOM,:pOCOURTREG,:pOREGION,:pONASME,:pOADDR,:pADDR_JK,:pADDR_NUM,"
    ":pADDR_BLOK,:pADDR_VH,:pADDR_ET,:pADDR_AP,:pADDR_PKOD,:pPHONE,:pFAX,:pEMAIL,:pKindCust) Returning ID";
const char kUpdateOperator[] =
    "Update Omanagers set ONAME=:pONAME, ORVID=:pORVID, OFDELO=:pOFDELO, OBULSTAT=:pOBULSTAT, ODNOM=:pODNOM,"
    " OCOURTREG=:pOCOURTREG, OREGION=:pOREGION, ONASME=:pONASME, OADDR=:pOADDR, ADDR_JK=:pADDR_JK,"
    " ADDR_NUM=:pADDR_NUM, ADDR_BLOK=:pADDR_BLOK, ADDR_VH=:pADDR_VH, ADDR_ET=:pADDR_ET, ADDR_AP=:pADDR_AP,"
    " ADDR_PKOD=:pADDR_PKOD, PHONE=:pPHONE, FAX=:pFAX, EMAIL=:pEMAIL, KindCust=:pKindCust Where Id=:pId";

// Each names the operator; the first that finds a row decides the answer.
const char kNamedByDocs[] = "Select first 1 Id from Docs where Omanagers=:pId";
const char kNamedByDocCopies[] = "Select first 1 Id from Docs2 where Omanagers=:pId";
const char kNamedByRequests[] = "Select first 1 Runiq from Request where Omanagers=:pId";
const char kNamedByLetters[] = "Select first 1 Id from SentMails where Omanagers=:pId";
const char kDeleteManagersOf[] = "Delete from manager where Omanagers_id=:pId";
const char kDeleteOperator[] = "Delete from Omanagers where Id=:pId";

const char kSelectManager[] = "Select * from manager Where Id=:pId";
const char kInsertManager[] =
    "Insert into manager(MobjId,Omanagers_id,ONAME,EGN,REGIONCODE,NASMECODE,ADDR,PostalCode,PHONE,FAX,EMAIL,"
    "KindPerson,stat,rind,IsAlien) "
    "Values(:pMobjid,:pOmanagers_id,:pONAME,:EGN,:REGIONCODE,:NASMECODE,:ADDR,:PostalCode,:PHONE,:FAX,:EMAIL,"
    ":KindPerson,:stat,:rind,:IsAlien) Returning ID";
const char kUpdateManager[] =
    "Update manager set Mobjid=:pMobjid, Omanagers_id=:pOmanagers_id, ONAME=:pONAME, EGN=:EGN,"
    " REGIONCODE=:REGIONCODE, NASMECODE=:NASMECODE, ADDR=:ADDR, PostalCode=:PostalCode, PHONE=:PHONE, FAX=:FAX,"
    " EMAIL=:EMAIL, KindPerson=:KindPerson, stat=:stat, rind=:rind, IsAlien=:IsAlien Where Id=:pId";
const char kDeleteManager[] = "Delete from manager where Id=:pId";

const char kChangeDocOperator[] = "Update Docs set Manager=0, Omanagers=:n where id=:Id";

QString sql(const char *text)
{
    return QString::fromUtf8(text);
}

QString text(const fb::Query &q, const char *field)
{
    return q.str(QString::fromLatin1(field)).trimmed();
}

void bindOperator(fb::Query &q, const OperatorRecord &r)
{
    q.bind(QStringLiteral("pONAME"), r.name);
    q.bind(QStringLiteral("pORVID"), r.rvid);
    q.bind(QStringLiteral("pOFDELO"), r.fdelo);
    q.bind(QStringLiteral("pOBULSTAT"), r.bulstat);
    q.bind(QStringLiteral("pODNOM"), r.dnom);
    q.bind(QStringLiteral("pOCOURTREG"), r.courtReg.isEmpty() ? QStringLiteral("0") : r.courtReg);
    q.bind(QStringLiteral("pOREGION"), r.region);
    q.bind(QStringLiteral("pONASME"), r.nasme);
    q.bind(QStringLiteral("pOADDR"), r.addr);
    q.bind(QStringLiteral("pADDR_JK"), r.jk);
    q.bind(QStringLiteral("pADDR_NUM"), r.num);
    q.bind(QStringLiteral("pADDR_BLOK"), r.blok);
    q.bind(QStringLiteral("pADDR_VH"), r.vh);
    q.bind(QStringLiteral("pADDR_ET"), r.et);
    q.bind(QStringLiteral("pADDR_AP"), r.ap);
    q.bind(QStringLiteral("pADDR_PKOD"), r.pkod);
    q.bind(QStringLiteral("pPHONE"), r.phone);
    q.bind(QStringLiteral("pFAX"), r.fax);
    q.bind(QStringLiteral("pEMAIL"), r.email);
    q.bind(QStringLiteral("pKindCust"), r.kindCust);
}

void bindManager(fb::Query &q, const ManagerRecord &m)
{
    q.bind(QStringLiteral("pMobjid"), m.mobjId);
    q.bind(QStringLiteral("pOmanagers_id"), m.operatorId);
    q.bind(QStringLiteral("pONAME"), m.name);
    q.bind(QStringLiteral("EGN"), m.egn);
    q.bind(QStringLiteral("REGIONCODE"), m.region);
    q.bind(QStringLiteral("NASMECODE"), m.nasme);
    q.bind(QStringLiteral("ADDR"), m.addr);
    q.bind(QStringLiteral("PostalCode"), m.postalCode);
    q.bind(QStringLiteral("PHONE"), m.phone);
    q.bind(QStringLiteral("FAX"), m.fax);
    q.bind(QStringLiteral("EMAIL"), m.email);
    q.bind(QStringLiteral("KindPerson"), m.kindPerson);
    q.bind(QStringLiteral("stat"), m.stat);
    q.bind(QStringLiteral("rind"), m.rind);
    q.bind(QStringLiteral("IsAlien"), m.isAlien);
}

int insertReturningId(fb::Transaction &tr, const char *statement, const auto &bindValues)
{
    fb::Query q(tr, sql(statement));
    bindValues(q);
    q.execFirst();
    const int id = q.toInt(QStringLiteral("ID"));
    q.close();
    return id;
}

bool exists(fb::Transaction &tr, const char *statement, const QString &name, const QVariant &value)
{
    fb::Query q(tr, sql(statement));
    q.bind(name, value);
    const bool found = q.execFirst();
    q.close();
    return found;
}

void runWithId(fb::Transaction &tr, const char *statement, const QString &name, const QVariant &value)
{
    fb::Query q(tr, sql(statement));
    q.bind(name, value);
    q.exec();
}

} // namespace

OperatorStore::OperatorStore(fb::Database &db) : m_db(db) {}

bool OperatorStore::load(int id, OperatorRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql(kSelectOperator));
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    OperatorRecord r;
    r.id = q.toInt(QStringLiteral("ID"));
    r.name = text(q, "ONAME");
    r.rvid = q.toInt(QStringLiteral("ORVID"));
    r.fdelo = text(q, "OFDELO");
    r.bulstat = text(q, "OBULSTAT");
    r.dnom = text(q, "ODNOM");
    r.courtReg = text(q, "OCOURTREG");
    r.region = text(q, "OREGION");
    r.nasme = text(q, "ONASME");
    r.addr = text(q, "OADDR");
    r.jk = text(q, "ADDR_JK");
    r.num = text(q, "ADDR_NUM");
    r.blok = text(q, "ADDR_BLOK");
    r.vh = text(q, "ADDR_VH");
    r.et = text(q, "ADDR_ET");
    r.ap = text(q, "ADDR_AP");
    r.pkod = q.toInt(QStringLiteral("ADDR_PKOD"));
    r.phone = text(q, "PHONE");
    r.fax = text(q, "FAX");
    r.email = text(q, "EMAIL");
    r.kindCust = q.toInt(QStringLiteral("KINDCUST"));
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
    return exists(tr, kBulstatTaken, QStringLiteral("pBul"), bulstat);
}

bool OperatorStore::dnomTaken(const QString &dnom)
{
    fb::ReadScope tr(m_db);
    return exists(tr, kDnomTaken, QStringLiteral("pOdnom"), dnom);
}

int OperatorStore::insertFirm(const OperatorRecord &r)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        return insertReturningId(tr, kInsertOperator, [&](fb::Query &q) { bindOperator(q, r); });
    });
}

int OperatorStore::insertPerson(const OperatorRecord &r)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        const int id = insertReturningId(tr, kInsertOperator, [&](fb::Query &q) { bindOperator(q, r); });
        ManagerRecord self;
        self.operatorId = id;
        self.name = r.name;
        self.egn = r.dnom;
        self.region = r.region;
        self.nasme = r.nasme;
        self.addr = r.addr;
        self.postalCode = r.pkod;
        self.phone = r.phone;
        self.fax = r.fax;
        self.email = r.email;
        self.isAlien = r.kindCust == ForeignPersonOperator ? 1 : 0;
        insertReturningId(tr, kInsertManager, [&](fb::Query &q) { bindManager(q, self); });
        return id;
    });
}

void OperatorStore::update(const OperatorRecord &r)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kUpdateOperator));
        bindOperator(q, r);
        q.bind(QStringLiteral("pId"), r.id);
        q.exec();
    });
}

OperatorUse OperatorStore::usage(fb::Transaction &tr, int id)
{
    const QString name = QStringLiteral("pId");
    if (exists(tr, kNamedByDocs, name, id) || exists(tr, kNamedByDocCopies, name, id))
        return OperatorUse::Documents;
    if (exists(tr, kNamedByRequests, name, id) || exists(tr, kNamedByLetters, name, id))
        return OperatorUse::Applications;
    return OperatorUse::None;
}

OperatorUse OperatorStore::usage(int id)
{
    fb::ReadScope tr(m_db);
    return usage(tr, id);
}

OperatorUse OperatorStore::remove(int id)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        const OperatorUse use = usage(tr, id);
        if (use != OperatorUse::None)
            return use;
        runWithId(tr, kDeleteManagersOf, QStringLiteral("pId"), id);
        runWithId(tr, kDeleteOperator, QStringLiteral("pId"), id);
        return OperatorUse::None;
    });
}

bool OperatorStore::loadManager(int id, ManagerRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql(kSelectManager));
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    ManagerRecord m;
    m.id = q.toInt(QStringLiteral("ID"));
    m.mobjId = q.toInt(QStringLiteral("MOBJID"));
    m.operatorId = q.toInt(QStringLiteral("OMANAGERS_ID"));
    m.name = text(q, "ONAME");
    m.egn = text(q, "EGN");
    m.region = text(q, "REGIONCODE");
    m.nasme = text(q, "NASMECODE");
    m.addr = text(q, "ADDR");
    m.postalCode = q.toInt(QStringLiteral("POSTALCODE"));
    m.phone = text(q, "PHONE");
    m.fax = text(q, "FAX");
    m.email = text(q, "EMAIL");
    m.kindPerson = q.toInt(QStringLiteral("KINDPERSON"));
    m.stat = q.toInt(QStringLiteral("STAT"), 0);
    m.rind = q.toInt(QStringLiteral("RIND"), 1);
    m.isAlien = q.toInt(QStringLiteral("ISALIEN"));
    q.close();
    out = m;
    return true;
}

int OperatorStore::insertManager(const ManagerRecord &m)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        return insertReturningId(tr, kInsertManager, [&](fb::Query &q) { bindManager(q, m); });
    });
}

void OperatorStore::updateManager(const ManagerRecord &m)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kUpdateManager));
        bindManager(q, m);
        q.bind(QStringLiteral("pId"), m.id);
        q.exec();
    });
}

void OperatorStore::deleteManager(int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { runWithId(tr, kDeleteManager, QStringLiteral("pId"), id); });
}

void OperatorStore::changeDocOperator(int docId, int operatorId)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kChangeDocOperator));
        q.bind(QStringLiteral("n"), operatorId);
        q.bind(QStringLiteral("Id"), docId);
        q.exec();
    });
}
