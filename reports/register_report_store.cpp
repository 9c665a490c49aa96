#include "register_report_store.h"

#include "db/query.h"
#include "db/statement_texts.h"

#include <QSet>

#include <span>

namespace {

const char kRegions[] = "Select * from regions Order by RegionName";
const char kSettlements[] = "Select * from Eknm Where cobl=:RegionCode and NasmeCode like '_____' Order By NasmeName";
const char kKinds[] = "Select * from Kinddoc where Id>-1 Order by id";
const char kStatuses[] = "Select * from DocStatus";
const char kOwner[] = "Select Owner from Cfg";

// A column of a band's statement: its name in the band, what it is read from and the
// lookups (joins, by alias) that it needs, a lookup that another one goes through
// included.
struct Column
{
    const char *name;
    const char *expression;
    const char *joins[2] = {};
};

// A left join to a looked-up row (by its key, so it never adds rows); a statement
// leaves out those that none of its chosen columns needs, and keeps the order of its
// list.
struct Join
{
    const char *alias;
    const char *clause;
};

// A band's statement: %1 the columns, %2 the condition, %3 the lookups.
struct BandStatement
{
    const char *sql;
    std::span<const Column> columns;
    std::span<const Join> joins;
};

// The list of documents.
const Column kDocColumns[] = {
    {"RID", "A.RID"}, {"RKINDDOC", "A.RKINDDOC"}, {"RKINDDOCNAME", "A.RKINDDOCNAME"}, {"RDOCNUM", "A.RDOCNUM"},
    {"RDOCN", "A.RDOCN"}, {"RDOCDATE", "A.RDOCDATE"}, {"RDOCDATE_D", "A.RDOCDATE_D"}, {"RDOCTODATE", "A.RDOCTODATE"},
    {"RHASSROK", "A.RHASSROK"}, {"RDOCSTATUS", "A.RDOCSTATUS"}, {"RDOCSTATUSNAME", "A.RDOCSTATUSNAME"},
    {"RISVALIDDOC", "A.RISVALIDDOC"}, {"RNY", "A.RNY"}, {"RNM", "A.RNM"}, {"RRUNIQ", "A.RRUNIQ"},
    {"RMOBJ_ID", "A.RMOBJ_ID"}, {"ROMANAGERS", "A.ROMANAGERS"}, {"RMANAGER", "A.RMANAGER"},
    {"ROOWNERS_ID", "A.ROOWNERS_ID"}, {"ROREG_ID", "A.ROREG_ID"}, {"ROMANAGERNAME", "A.ROMANAGERNAME"},
    {"ROMANAGERDNOM", "A.ROMANAGERDNOM"}, {"ROMANAGERBULSTAT", "A.ROMANAGERBULSTAT"},
    {"ROMANAGERNASMECODE", "A.ROMANAGERNASMECODE"}, {"RDOCNOTE", "A.RDOCNOTE"}, {"RWORKTIME_AM", "A.RWORKTIME_AM"},
    {"RWORKTIME_PM", "A.RWORKTIME_PM"}};
const BandStatement kDocs{"Select %1 from AllDocs A%2 Order By A.RDOCN", kDocColumns, {}};

// The details are read over the documents table itself, bounded by the period's years
// and the choices kept in its own columns (the condition at %2): a few more documents
// than the list's at most, but no date made from text and no operator joined per row.
// Only the details of the listed documents are used. Each detail is read by joins in
// one statement: a selectable procedure called per document or per operator sorts or
// sets up its few rows on every call, which costs more than reading all the rows.
//
// The links of the additional objects, in the order AllObjForDoc gives them; the main
// object of each document is the list's RMOBJ_ID.
const Column kLinkColumns[] = {{"DOCID", "L.DOCID"}, {"MOBJIDX", "L.MOBJIDX"}, {"FROMDATE", "L.FROMDATE"},
                               {"MOBJID", "L.MOBJID"}};
const BandStatement kObjectLinks{
    "Select %1 from Docs D join DocObj L on L.DocId = D.ID%2 Order By L.DOCID, L.MOBJIDX, L.ID", kLinkColumns, {}};

// Every object of those documents once, main or additional, with the columns of GetMyObj.
const Column kObjectColumns[] = {
    {"RID", "M.ID"}, {"RNAME", "M.NAME"}, {"RNUM", "M.ID"}, {"RVID", "M.VID"}, {"RVIDNAME", "V.NAME", {"V"}},
    {"RREGIONCODE", "M.REGIONCODE"}, {"RREGIONNAME", "R.REGIONNAME", {"R"}},
    {"ROBSTNAME", "OB.NASMENAME", {"E", "OB"}}, {"RNASMECODE", "M.NASMECODE"},
    {"RNASMENAME", "E.NASMEALLNAME", {"E"}}, {"RADDR_STREATCODE", "M.ADDR_STREATCODE"},
    {"RADDR_STREATNAME", "S.STREETALLNAME", {"S"}}, {"RADDR_NUM", "M.ADDR_NUM"}, {"RADDR_COMMON", "M.ADDR_COMMON"},
    {"RPHONE", "M.PHONE"}, {"RWORKTIME_AM", "M.WORKTIME_AM"}, {"RWORKTIME_PM", "M.WORKTIME_PM"},
    {"RNUM_ROOMS", "M.NUM_ROOMS"}, {"RAREA_COMMON", "M.AREA_COMMON"}, {"RAREA_SALES", "M.AREA_SALES"},
    {"RAREA_STORE", "M.AREA_STORE"}, {"RHASTOILET", "M.HASTOILET"}, {"RACTIVITY_SHORT", "M.ACTIVITY_SHORT"},
    {"RACTIVITY", "M.ACTIVITY"}, {"RDIRECTOR_NAME", "M.DIRECTOR_NAME"}, {"RDIRECTOR_EGN", "M.DIRECTOR_EGN"},
    {"RSNUM", "M.SNUM"}, {"RSDATE", "M.SDATE"}, {"RSPROBJNUM", "M.SPROBJNUM"}, {"RSPROBJDATE", "M.SPROBJDATE"},
    {"RCATEGORY", "M.CATEGORY"}};
const Join kObjectJoins[] = {{"V", " left join OBJVID V on V.ID = M.VID"},
                             {"R", " left join REGIONS R on R.REGIONCODE = M.REGIONCODE"},
                             {"E", " left join EKNM E on E.NASMECODE = M.NASMECODE"},
                             {"OB", " left join EKNM OB on OB.NASMECODE = E.COBL || E.COBS"},
                             {"S", " left join STREETS S on S.ID = M.ADDR_STREATCODE"}};
const BandStatement kObjects{"Select %1 from (Select D.MOBJ_ID as ID from Docs D%2 union Select L.MOBJID from Docs D "
                             "join DocObj L on L.DocId = D.ID%2) X join MOBJ M on M.ID = X.ID%3",
                             kObjectColumns, kObjectJoins};

// Many documents share an operator: each operator is read once, with the columns of
// ShowOmanagers.
const Column kOperatorColumns[] = {
    {"RID", "O.ID"}, {"RONAME", "O.ONAME"}, {"RNAMEORVID", "T.NAME", {"T"}}, {"RNAMEINIORVID", "T.F_INI", {"T"}},
    {"RODNOM", "O.ODNOM"}, {"ROBULSTAT", "O.OBULSTAT"}, {"ROFDELO", "O.OFDELO"},
    {"RONAMECOURTREG", "C.REGIONNAME", {"C"}}, {"ROREGIONNAME", "G.REGIONNAME", {"G"}},
    {"ROOBSTNAME", "OB.NASMENAME", {"E", "OB"}}, {"RONASMENAME", "E.NASMEALLNAME", {"E"}}, {"ROADDR", "O.OADDR"},
    {"RADDR_JK", "O.ADDR_JK"}, {"RADDR_NUM", "O.ADDR_NUM"}, {"RADDR_BLOK", "O.ADDR_BLOK"},
    {"RADDR_VH", "O.ADDR_VH"}, {"RADDR_ET", "O.ADDR_ET"}, {"RADDR_AP", "O.ADDR_AP"}, {"RADDR_PKOD", "O.ADDR_PKOD"},
    {"RPHONE", "O.PHONE"}, {"RFAX", "O.FAX"}, {"REMAIL", "O.EMAIL"}, {"RKINDCUST", "O.KINDCUST"},
    {"RORVID", "O.ORVID"}, {"ROCOURTREG", "O.OCOURTREG"}, {"ROREGION", "O.OREGION"}, {"RONASME", "O.ONASME"}};
const Join kOperatorJoins[] = {{"T", " left join T_RVID T on T.ID = O.ORVID"},
                               {"C", " left join REGIONS C on C.REGIONCODE = O.OCOURTREG"},
                               {"G", " left join REGIONS G on G.REGIONCODE = O.OREGION"},
                               {"E", " left join EKNM E on E.NASMECODE = O.ONASME"},
                               {"OB", " left join EKNM OB on OB.NASMECODE = E.COBL || E.COBS"}};
const BandStatement kOperators{
    "Select %1 from (Select distinct D.OMANAGERS from Docs D%2) X join OMANAGERS O on O.ID = X.OMANAGERS%3",
    kOperatorColumns, kOperatorJoins};

// The representatives of those operators with the columns of ShowManPerOman.
const Column kManagerColumns[] = {
    {"RID", "M.ID"}, {"RONAME", "M.ONAME"}, {"REGN", "M.EGN"}, {"RKINDPERSON", "M.KINDPERSON"},
    {"RKINDPERSONNAME", "P.F_NAME", {"P"}}, {"ROREGIONNAME", "G.REGIONNAME", {"G"}},
    {"ROOBSTNAME", "OB.NASMENAME", {"E", "OB"}}, {"RONASMENAME", "E.NASMEALLNAME", {"E"}}, {"ROADDR", "M.ADDR"},
    {"RPOSTALCODE", "NULLIF(M.POSTALCODE, 0)"}, {"RPHONE", "M.PHONE"}, {"RFAX", "M.FAX"}, {"REMAIL", "M.EMAIL"},
    {"ROMANAGERS_ID", "M.OMANAGERS_ID"}, {"RISALIEN", "M.ISALIEN"}};
const Join kManagerJoins[] = {{"P", " left join T_PVID P on P.F_PVID = M.KINDPERSON"},
                              {"G", " left join REGIONS G on G.REGIONCODE = M.REGIONCODE"},
                              {"E", " left join EKNM E on E.NASMECODE = M.NASMECODE"},
                              {"OB", " left join EKNM OB on OB.NASMECODE = E.COBL || E.COBS"}};
const BandStatement kManagers{"Select %1 from (Select distinct D.OMANAGERS from Docs D%2) X join MANAGER M on "
                              "M.OMANAGERS_ID = X.OMANAGERS%3 Order By M.ID",
                              kManagerColumns, kManagerJoins};

// The conditions. The years bound the rows through the index first; the issue date is
// compared as the date the schema keeps beside its text, so a malformed stored date
// only leaves its document out.
const char kBase[] = " Where A.RID>0";
const char kPeriod[] =
    "(A.RNY >= :pFromYear and A.RNY <= :pToYear and A.RDOCDATE_D >= :pFrom and A.RDOCDATE_D <= :pTo)";
const char kSettlement[] = "(A.ROMANAGERNASMECODE = :pNasmeCode)";
const char kKind[] = "(A.RKINDDOC = :pKindDoc)";
const char kStatus[] = "(A.RDOCSTATUS = :pDocStatus)";
const char kTerm[] = "(A.RHASSROK = 1)";
const char kDetailYears[] = " Where D.NY >= :pFromYear and D.NY <= :pToYear";
const char kDetailKind[] = "(D.KINDDOC = :pKindDoc)";
const char kDetailStatus[] = "(D.DOCSTATUS = :pDocStatus)";
const char kDetailTerm[] = "(D.HASSROK = 1)";

// A band's statement with the condition (made of the clauses above only) put in, reading
// the columns the template prints and those the report itself needs, or every column
// when printed is empty, with only the lookups they need. Without a column the template
// does not name a band prints the same: a marker takes its value from the innermost
// band that has its name, and the names the template uses are all kept.
QString statementOf(const BandStatement &statement, const QString &where, const QStringList &printed = {},
                    const QStringList &needed = {})
{
    QStringList columns;
    QSet<QLatin1String> joins;
    for (const Column &c : statement.columns) {
        const QString name = QString::fromLatin1(c.name);
        if (printed.isEmpty() || printed.contains(name, Qt::CaseInsensitive) || needed.contains(name)) {
            columns << QString::fromLatin1(c.expression) + QStringLiteral(" as ") + name;
            for (const char *alias : c.joins)
                if (alias)
                    joins.insert(QLatin1String(alias));
        }
    }
    const QString sql = QString::fromUtf8(statement.sql);
    if (statement.joins.empty())
        return sql.arg(columns.join(QStringLiteral(", ")), where);
    QString lookups;
    for (const Join &j : statement.joins)
        if (joins.contains(QLatin1String(j.alias)))
            lookups += QString::fromLatin1(j.clause);
    return sql.arg(columns.join(QStringLiteral(", ")), where, lookups);
}

// Reads a statement's rows and its column names.
QList<QVariantList> readAll(fb::Query &q, QStringList *fields)
{
    q.exec();
    for (int i = 0; i < q.columnCount(); ++i)
        *fields << q.columnName(i);
    QList<QVariantList> rows;
    while (q.next())
        rows << q.row();
    return rows;
}

// Binds the values the statement takes; the details' statements take fewer than the list's.
void bindAll(fb::Query &q, const QVariantHash &parameters)
{
    const QStringList taken = q.parameterNames();
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        if (taken.contains(it.key(), Qt::CaseInsensitive))
            q.bind(it.key(), it.value());
}

// Groups rows by the integer of one column; rows whose key column is null are left out.
QHash<int, QList<QVariantList>> groupedBy(const QList<QVariantList> &rows, const QStringList &fields,
                                          const QString &keyField, const QString &presentField)
{
    QHash<int, QList<QVariantList>> out;
    const int key = fields.indexOf(keyField);
    const int present = fields.indexOf(presentField);
    if (key < 0 || present < 0)
        return out;
    for (const QVariantList &row : rows)
        if (row.value(present).isValid() && row.value(key).isValid())
            out[row.value(key).toInt()] << row;
    return out;
}

// The objects of each listed document as AllObjForDoc gives them: the main object
// first, then the additional ones in the links' order, each row the document's key,
// whether it is the main object, its index and date in the document, and the object's
// columns.
QHash<int, QList<QVariantList>> objectsOfDocuments(const RegisterReportData &data,
                                                   const QList<QVariantList> &linkRows, // DOCID, MOBJIDX, FROMDATE, MOBJID
                                                   const QHash<int, QList<QVariantList>> &objectById)
{
    QHash<int, QList<QVariantList>> linksOfDoc;
    for (const QVariantList &link : linkRows)
        linksOfDoc[link.at(0).toInt()] << link;
    const int idField = data.docFields.indexOf(QStringLiteral("RID"));
    const int mainField = data.docFields.indexOf(QStringLiteral("RMOBJ_ID"));
    auto row = [&objectById](const QVariant &doc, const QVariant &isMain, const QVariant &index,
                             const QVariant &fromDate, const QVariant &object) -> QVariantList {
        if (!object.isValid())
            return {};
        const auto found = objectById.constFind(object.toInt());
        if (found == objectById.constEnd())
            return {};
        return QVariantList{doc, isMain, index, fromDate} + found->constFirst();
    };
    QHash<int, QList<QVariantList>> out;
    for (const QVariantList &doc : data.docs) {
        const QVariant id = doc.value(idField);
        if (!id.isValid())
            continue;
        QList<QVariantList> rows;
        if (QVariantList main = row(id, 1, 0, QVariant(), doc.value(mainField)); !main.isEmpty())
            rows << main;
        for (const QVariantList &link : linksOfDoc.value(id.toInt()))
            if (QVariantList extra = row(id, 0, link.at(1), link.at(2), link.at(3)); !extra.isEmpty())
                rows << extra;
        if (!rows.isEmpty())
            out.insert(id.toInt(), rows);
    }
    return out;
}

} // namespace

QString RegisterReportQuery::documentsSql(const QStringList &printed) const
{
    return statementOf(kDocs, where, printed,
                       {QStringLiteral("RID"), QStringLiteral("ROMANAGERS"), QStringLiteral("RMOBJ_ID")});
}

RegisterReportQuery BuildRegisterReport(const RegisterReportCondition &c)
{
    RegisterReportQuery q;
    auto add = [&q](const char *clause) { q.where += QStringLiteral(" AND ") + QString::fromUtf8(clause); };
    auto addDetail = [&q](const char *clause) { q.detailWhere += QStringLiteral(" AND ") + QString::fromUtf8(clause); };
    q.where = QString::fromUtf8(kBase);
    q.detailWhere = QString::fromUtf8(kDetailYears);
    add(kPeriod);
    q.parameters.insert(QStringLiteral("pFrom"), c.fromDate());
    q.parameters.insert(QStringLiteral("pTo"), c.toDate());
    q.parameters.insert(QStringLiteral("pFromYear"), c.fromYear);
    q.parameters.insert(QStringLiteral("pToYear"), c.toYear);
    q.description = QStringLiteral("Издадени документи от м.%1, %2 г. до м.%3, %4 г.")
                        .arg(c.fromMonth)
                        .arg(c.fromYear)
                        .arg(c.toMonth)
                        .arg(c.toYear);
    // Each piece joins the description after two blanks, as the printed line always had them.
    if (c.settlement) {
        add(kSettlement);
        q.parameters.insert(QStringLiteral("pNasmeCode"), *c.settlement);
        q.description += QStringLiteral("  за Населено място: ") + c.settlementName;
    }
    if (c.kind) {
        add(kKind);
        addDetail(kDetailKind);
        q.parameters.insert(QStringLiteral("pKindDoc"), *c.kind);
        q.description += QStringLiteral("  за Вид документи: ") + c.kindName;
    }
    if (c.status) {
        add(kStatus);
        addDetail(kDetailStatus);
        q.parameters.insert(QStringLiteral("pDocStatus"), *c.status);
        q.description += QStringLiteral("  със статус: ") + c.statusName;
    }
    if (c.termOnly) {
        add(kTerm);
        addDetail(kDetailTerm);
        q.description += QStringLiteral("  за само за срочни документи");
    }
    return q;
}

RegisterReportStore::RegisterReportStore(fb::Database &db) : m_db(db) {}

QStringList RegisterReportStore::statements()
{
    QStringList out = fb::statementTexts({kRegions, kSettlements, kKinds, kStatuses, kOwner});
    // The report's statements as they run with every choice made.
    RegisterReportCondition all;
    all.fromMonth = all.toMonth = 1;
    all.fromYear = all.toYear = 2000;
    all.settlement = QString();
    all.kind = 0;
    all.status = 0;
    all.termOnly = true;
    const RegisterReportQuery query = BuildRegisterReport(all);
    out << query.documentsSql();
    for (const BandStatement *s : {&kObjectLinks, &kObjects, &kOperators, &kManagers})
        out << statementOf(*s, query.detailWhere);
    return out;
}

QString RegisterReportStore::regionsStatement() { return QString::fromUtf8(kRegions); }
QString RegisterReportStore::settlementsStatement() { return QString::fromUtf8(kSettlements); }
QString RegisterReportStore::kindsStatement() { return QString::fromUtf8(kKinds); }
QString RegisterReportStore::statusesStatement() { return QString::fromUtf8(kStatuses); }

RegisterReportData RegisterReportStore::read(const RegisterReportQuery &query, const QStringList &printed)
{
    const QStringList key{QStringLiteral("RID")};
    RegisterReportData data;
    fb::ReadScope tr(m_db);
    {
        fb::Query q(tr, query.documentsSql(printed));
        bindAll(q, query.parameters);
        data.docs = readAll(q, &data.docFields);
    }
    if (data.docs.isEmpty())
        return data;
    {
        QStringList linkFields;
        fb::Query links(tr, statementOf(kObjectLinks, query.detailWhere));
        bindAll(links, query.parameters);
        const QList<QVariantList> linkRows = readAll(links, &linkFields);
        QStringList fields;
        fb::Query objects(tr, statementOf(kObjects, query.detailWhere, printed, key));
        bindAll(objects, query.parameters);
        const QHash<int, QList<QVariantList>> objectById =
            groupedBy(readAll(objects, &fields), fields, QStringLiteral("RID"), QStringLiteral("RID"));
        data.objectFields = QStringList{QStringLiteral("RDOCID"), QStringLiteral("RISMAIN"), QStringLiteral("RMOBJIDX"),
                                        QStringLiteral("VFROMDATE")}
                            + fields;
        data.objectsOfDoc = objectsOfDocuments(data, linkRows, objectById);
    }
    {
        fb::Query q(tr, statementOf(kOperators, query.detailWhere, printed, key));
        bindAll(q, query.parameters);
        const QList<QVariantList> rows = readAll(q, &data.operatorFields);
        data.operatorById = groupedBy(rows, data.operatorFields, QStringLiteral("RID"), QStringLiteral("RID"));
    }
    {
        fb::Query q(tr, statementOf(kManagers, query.detailWhere, printed,
                                    {QStringLiteral("RID"), QStringLiteral("ROMANAGERS_ID")}));
        bindAll(q, query.parameters);
        const QList<QVariantList> rows = readAll(q, &data.representativeFields);
        data.representativesOf =
            groupedBy(rows, data.representativeFields, QStringLiteral("ROMANAGERS_ID"), QStringLiteral("RID"));
    }
    return data;
}

QString RegisterReportStore::ownerLine()
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kOwner);
    const QVariant owner = q.execFirst() ? q.value(0) : QVariant();
    return QStringLiteral("ОБЩИНА ") + (owner.isValid() ? owner.toString().trimmed() : QStringLiteral("Невъведена"));
}
