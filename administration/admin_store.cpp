/*
 * Reads and writes the administration's row of Cfg and its switches in Props, and lists the
 * settings and the users for display. Two field tables tie columns to record members and serve
 * both reading and updating; the overviews use plain queries instead. Each call opens its own read
 * scope or write transaction. The version read with a row travels in the record to the later save,
 * so callers should change and save the record they read rather than build a new one.
 */
#include "admin_store.h"

#include "db/query.h"
#include "db/field_table.h"
#include "db/statement_texts.h"

namespace {

using R = CfgRecord;

// The table is built on the first call and shared afterwards. readCfg fills the record from the
// hand-written kFirstCfg, so a column added here has to be added to that select too.
const fb::FieldTable<CfgRecord> &cfgTable()
{
    // NYEAR needs its own conversions: 2024 is written as 2024, while 0 or a negative year is
    // written as an empty QVariant, and an invalid value is read as 0.
    static const fb::FieldTable<CfgRecord> table(
        QStringLiteral("Cfg"), QStringLiteral("ID"),
        {fb::intField("ID", &R::id, 0, fb::Read),
         fb::textField("OWNER", &R::owner),
         fb::textField("REGIONCODE", &R::regionCode),
         fb::textField("NASMECODE", &R::nasmeCode),
         fb::textField("ADDR", &R::addr),
         fb::textField("DEPARTMENT", &R::department),
         fb::textField("MANAGER", &R::manager),
         fb::textField("PERSON", &R::person),
         fb::textField("DNOM", &R::dnom),
         fb::textField("BULSTAT", &R::bulstat),
         // No working year is stored as none (the annual closing then starts from 2005).
         fb::Field<R>{QStringLiteral("NYEAR"), [](const R &r) { return r.nyear > 0 ? QVariant(r.nyear) : QVariant(); },
                      [](R &r, const QVariant &v) { r.nyear = v.isValid() ? v.toInt() : 0; }},
         fb::textField("TEL", &R::tel),
         fb::textField("PKOD", &R::pkod),
         fb::intField("NAMESINUPPERCASE", &R::namesInUpperCase),
         fb::versionField(&R::version)},
        {{QStringLiteral("OWNER"), QStringLiteral("Община")},
         {QStringLiteral("ADDR"), QStringLiteral("Бул./Ул./ N:")},
         {QStringLiteral("DEPARTMENT"), QStringLiteral("Отдел/Дирекция")},
         {QStringLiteral("MANAGER"), QStringLiteral("Кмет")},
         {QStringLiteral("PERSON"), QStringLiteral("Директор/Началник на дирекция/Отдел")},
         {QStringLiteral("DNOM"), QStringLiteral("Данъчен N:")},
         {QStringLiteral("BULSTAT"), QStringLiteral("Булстат")},
         {QStringLiteral("NYEAR"), QStringLiteral("Год.")},
         {QStringLiteral("TEL"), QStringLiteral("Тел.")},
         {QStringLiteral("PKOD"), QStringLiteral("П.код")}});
    return table;
}

// The one row: the first by key, as the data module reads its defaults.
const char kFirstCfg[] = "Select First 1 ID, OWNER, REGIONCODE, NASMECODE, ADDR, DEPARTMENT, MANAGER, PERSON, DNOM, "
                         "BULSTAT, NYEAR, TEL, PKOD, NAMESINUPPERCASE, RDB$RECORD_VERSION from Cfg Order by ID";
const char kProcCfg[] = "Select * from ProcCfg";
// The left join keeps users whose access level has no row in AccessLv; their LevelName is then
// null.
const char kUsers[] = "Select P.ShortUName, A.Name as LevelName, P.Name from Passw P "
                      "left join AccessLv A on A.Code=P.AccessLevel Order by P.Code";
// The one row of the optional features, ID 0.
const fb::FieldTable<PropsRecord> &propsTable()
{
    using P = PropsRecord;
    using namespace fb;
    // ID is not among the fields: the key is passed separately, as kPropsRow, on reading and on
    // updating.
    static const FieldTable<P> table(
        QStringLiteral("Props"), QStringLiteral("ID"),
        {intField("HASSCANNEDDOCS", &P::hasScannedDocs), intField("HASREQNEEDED", &P::hasReqNeeded),
         intField("HASREMOTELOCATIONUSED", &P::hasRemoteLocationUsed), intField("HASWEB", &P::hasWeb),
         intField("HASINTERNALN_IN", &P::hasInternalN_in), intField("KV_WEBINITIALS", &P::webInitials),
         versionField(&P::version)});
    return table;
}

constexpr int kPropsRow = 0;

} // namespace

AdministrationStore::AdministrationStore(fb::Database &db) : m_db(db) {}

QStringList AdministrationStore::statements()
{
    // The Cfg table's select by key is absent because readCfg runs kFirstCfg; Props is read
    // through its table, so its select is listed.
    QStringList out{cfgTable().update(), cfgTable().rowExists(), propsTable().selectByKey(), propsTable().update(),
                    propsTable().rowExists()};
    out << fb::statementTexts({kFirstCfg, kProcCfg, kUsers});
    return out;
}

CfgRecord AdministrationStore::readCfg()
{
    // Without a row in Cfg the caller gets this default record, whose id is 0.
    CfgRecord cfg;
    fb::ReadScope read(m_db);
    fb::Query q(read, kFirstCfg);
    if (q.execFirst())
        cfgTable().read(q, cfg);
    return cfg;
}

void AdministrationStore::saveCfg(const CfgRecord &cfg)
{
    // The record's own id picks the row, so cfg should come from readCfg.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { cfgTable().updateRow(tr, cfg, cfg.id); });
}

QList<QPair<QString, QString>> AdministrationStore::cfgOverview()
{
    QList<QPair<QString, QString>> out;
    fb::ReadScope read(m_db);
    fb::Query q(read, kProcCfg);
    if (!q.execFirst())
        return out;
    // The columns are fetched by name, so their order in ProcCfg does not matter; the order here
    // is the order of the result. If ProcCfg gives no row, the list stays empty instead of holding
    // blank texts.
    for (const char *column : {"OWNER", "REGIONNAME", "OBSTNAME", "NASMENAME", "ADDR", "DEPARTMENT", "MANAGER",
                               "PERSON", "DNOM", "BULSTAT"})
        out.append({QString::fromLatin1(column), q.str(QString::fromLatin1(column)).trimmed()});
    return out;
}

QList<UserOverviewRow> AdministrationStore::users()
{
    QList<UserOverviewRow> out;
    fb::ReadScope read(m_db);
    fb::Query q(read, kUsers);
    q.exec();
    while (q.next())
        out.append({q.str(QStringLiteral("SHORTUNAME")).trimmed(), q.str(QStringLiteral("LEVELNAME")).trimmed(),
                    q.str(QStringLiteral("NAME")).trimmed()});
    return out;
}

PropsRecord AdministrationStore::readProps()
{
    PropsRecord p;
    fb::ReadScope read(m_db);
    propsTable().readRow(read, kPropsRow, p);
    return p;
}

void AdministrationStore::saveProps(const PropsRecord &props)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { propsTable().updateRow(tr, props, kPropsRow); });
}
