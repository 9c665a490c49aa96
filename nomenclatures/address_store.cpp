#include "address_store.h"

namespace {

const QString kRegions = QStringLiteral("Select * from Regions Order by RegionName");
const QString kMunicipalities = QStringLiteral("Select * from Obst Where cObl=:pObl");
const QString kMunicipalitiesByName = QStringLiteral("Select * from Obst Where cObl=:pObl Order by NasmeName");
const QString kSettlementsBase = QStringLiteral("Select * from Eknm Where NasmeCode like '_____'");
const QString kSettlementsOrder = QStringLiteral(" Order by NasmeName");
const QString kSettlementByCode = QStringLiteral("Select * from Eknm Where NasmeCode=:pNasmeCode");
const QString kInsertSettlement = QStringLiteral(
    "Insert into Eknm(NasmeCode,cObl,cObs,NasmeName,NasmePrefix,NasmeAllName) "
    "Values(:pNasmeCode,:pcObl,:pcObs,:pNasmeName,:pNasmePrefix,:pNasmeAllName)");
const QString kUpdateSettlement = QStringLiteral(
    "Update Eknm set cObl=:pcObl, cObs=:pcObs, NasmeName=:pNasmeName, NasmePrefix=:pNasmePrefix, "
    "NasmeAllName=:pNasmeAllName where NasmeCode=:pNasmeCode");
const QString kDeleteSettlement = QStringLiteral("Delete from Eknm where NasmeCode=:pNasmeCode");

const QString kStreets = QStringLiteral("Select * from Streets Order by StreetName");
const QString kStreetById = QStringLiteral("Select * from Streets where Id=:pId");
const QString kInsertStreet = QStringLiteral(
    "Insert into Streets(Prefix,StreetName,StreetAllName) values(:pPrefix,:pStreetName,:pStreetAllName) "
    "returning Id");
const QString kUpdateStreet = QStringLiteral(
    "Update Streets set Prefix=:pPrefix, StreetName=:pStreetName, StreetAllName=:pStreetAllName Where Id=:pId");
const QString kDeleteStreet = QStringLiteral("Delete from Streets Where Id=:pId");
const QString kStreetUsers = QStringLiteral("Select first 1 Id from Mobj where Addr_StreatCode=:pId");

// The registers that keep a settlement code, with the words the refusal uses.
struct SettlementUse
{
    const char *sql;
    const char *what;
};
const SettlementUse kSettlementUses[] = {
    {"Select first 1 1 from Cfg where NasmeCode=:pCode", "данни за общината"},
    {"Select first 1 1 from Mobj where NasmeCode=:pCode", "обекти"},
    {"Select first 1 1 from OOwners where ONasme=:pCode", "собственици на обекти"},
    {"Select first 1 1 from OReg where NasmeCode=:pCode", "представители на собственици"},
    {"Select first 1 1 from OManagers where ONasme=:pCode", "стопански субекти"},
    {"Select first 1 1 from Manager where NasmeCode=:pCode", "управители и представители"},
};

SettlementRecord readSettlement(const fb::Query &q)
{
    return {q.str(QStringLiteral("NASMECODE")),  q.str(QStringLiteral("COBL")),
            q.str(QStringLiteral("COBS")),       q.str(QStringLiteral("NASMENAME")),
            q.str(QStringLiteral("NASMEPREFIX")), q.str(QStringLiteral("NASMEALLNAME"))};
}

StreetRecord readStreet(const fb::Query &q)
{
    return {q.toInt(QStringLiteral("ID")), q.str(QStringLiteral("PREFIX")), q.str(QStringLiteral("STREETNAME")),
            q.str(QStringLiteral("STREETALLNAME"))};
}

void bindSettlement(fb::Query &q, const SettlementRecord &s)
{
    q.bind(QStringLiteral("pNasmeCode"), s.code);
    q.bind(QStringLiteral("pcObl"), s.cObl);
    q.bind(QStringLiteral("pcObs"), s.cObs);
    q.bind(QStringLiteral("pNasmeName"), s.name);
    q.bind(QStringLiteral("pNasmePrefix"), s.prefix);
    q.bind(QStringLiteral("pNasmeAllName"), s.allName);
}

void bindStreet(fb::Query &q, const StreetRecord &s)
{
    q.bind(QStringLiteral("pPrefix"), s.prefix);
    q.bind(QStringLiteral("pStreetName"), s.name);
    q.bind(QStringLiteral("pStreetAllName"), s.allName);
}

} // namespace

QString SettlementFullName(const QString &prefix, const QString &name)
{
    return prefix.trimmed() + name.trimmed();
}

QString StreetFullName(const QString &prefix, const QString &name, bool quoted)
{
    const QString n = name.trimmed();
    return prefix.trimmed() + QLatin1Char(' ') + (quoted ? QLatin1Char('"') + n + QLatin1Char('"') : n);
}

AddressStore::AddressStore(fb::Database &db) : m_db(db) {}

QList<RegionRecord> AddressStore::regions()
{
    fb::ReadScope tr(m_db);
    QList<RegionRecord> out;
    fb::Query q(tr, kRegions);
    q.exec();
    while (q.next())
        out.append({q.str(QStringLiteral("REGIONCODE")), q.str(QStringLiteral("REGIONNAME"))});
    return out;
}

QList<MunicipalityRecord> AddressStore::municipalities(const QString &region, bool byName)
{
    fb::ReadScope tr(m_db);
    QList<MunicipalityRecord> out;
    fb::Query q(tr, byName ? kMunicipalitiesByName : kMunicipalities);
    q.bind(QStringLiteral("pObl"), region);
    q.exec();
    while (q.next())
        out.append({q.str(QStringLiteral("NASMECODE")), q.str(QStringLiteral("COBL")), q.str(QStringLiteral("COBS")),
                    q.str(QStringLiteral("NASMENAME"))});
    return out;
}

QList<SettlementRecord> AddressStore::settlements(const QString &region, const QString &cObs)
{
    fb::ReadScope tr(m_db);
    // The filters are appended as bound parameters, never as the typed text.
    QString sql = kSettlementsBase;
    if (!region.isEmpty())
        sql += QStringLiteral(" and cObl=:pObl");
    if (!region.isEmpty() && !cObs.isEmpty())
        sql += QStringLiteral(" and cObs=:pObs");
    sql += kSettlementsOrder;
    fb::Query q(tr, sql);
    if (!region.isEmpty())
        q.bind(QStringLiteral("pObl"), region);
    if (!region.isEmpty() && !cObs.isEmpty())
        q.bind(QStringLiteral("pObs"), cObs);
    QList<SettlementRecord> out;
    q.exec();
    while (q.next())
        out.append(readSettlement(q));
    return out;
}

QList<SettlementRecord> AddressStore::settlementsWithCode(const QString &code)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSettlementByCode);
    q.bind(QStringLiteral("pNasmeCode"), code);
    QList<SettlementRecord> out;
    q.exec();
    while (q.next())
        out.append(readSettlement(q));
    return out;
}

void AddressStore::insertSettlement(const SettlementRecord &s)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kInsertSettlement);
        bindSettlement(q, s);
        q.exec();
    });
}

void AddressStore::updateSettlement(const SettlementRecord &s)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kUpdateSettlement);
        bindSettlement(q, s);
        q.exec();
    });
}

QStringList AddressStore::settlementUsers(const QString &code)
{
    fb::ReadScope tr(m_db);
    QStringList out;
    for (const SettlementUse &use : kSettlementUses) {
        fb::Query q(tr, QString::fromLatin1(use.sql));
        q.bind(QStringLiteral("pCode"), code);
        if (q.execFirst())
            out << QString::fromUtf8(use.what);
    }
    return out;
}

QStringList AddressStore::deleteSettlement(const QString &code)
{
    // The check and the delete share one transaction, so what it saw is what it deletes.
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        const QStringList users = settlementUsers(code);
        if (users.isEmpty()) {
            fb::Query q(tr, kDeleteSettlement);
            q.bind(QStringLiteral("pNasmeCode"), code);
            q.exec();
        }
        return users;
    });
}

QList<StreetRecord> AddressStore::streets()
{
    fb::ReadScope tr(m_db);
    QList<StreetRecord> out;
    fb::Query q(tr, kStreets);
    q.exec();
    while (q.next())
        out.append(readStreet(q));
    return out;
}

bool AddressStore::street(int id, StreetRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kStreetById);
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    out = readStreet(q);
    return true;
}

int AddressStore::insertStreet(const StreetRecord &s)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kInsertStreet);
        bindStreet(q, s);
        q.execFirst();
        return q.toInt(QStringLiteral("ID"));
    });
}

void AddressStore::updateStreet(const StreetRecord &s)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kUpdateStreet);
        bindStreet(q, s);
        q.bind(QStringLiteral("pId"), s.id);
        q.exec();
    });
}

bool AddressStore::streetInUse(int id)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kStreetUsers);
    q.bind(QStringLiteral("pId"), id);
    return q.execFirst();
}

bool AddressStore::deleteStreet(int id)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        if (streetInUse(id))
            return false;
        fb::Query q(tr, kDeleteStreet);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
        return true;
    });
}
