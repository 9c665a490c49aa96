#include "register_report_store.h"

#include "db/database.h"

namespace {

const char kRegions[] = "Select * from regions Order by RegionName";
const char kSettlements[] = "Select * from Eknm Where cobl=:RegionCode and NasmeCode like '_____' Order By NasmeName";
const char kKinds[] = "Select * from Kinddoc where Id>-1 Order by id";
const char kStatuses[] = "Select * from DocStatus";
const char kOwner[] = "Select Owner from Cfg";

// The list of documents, with the condition at %1.
const char kDocs[] = "Select A.* from AllDocs A%1 Order By A.RDOCN";
// The details are read over the documents table itself, bounded by the period's years
// and the choices kept in its own columns (the condition at %1): a few more documents
// than the list's at most, but no date made from text and no operator joined per row.
// Only the details of the listed documents are used.
const char kObjects[] = "Select D.ID as RDOCID, O.* from Docs D left join AllObjForDoc(D.ID) O on 1=1%1";
// Many documents share an operator: each operator is read once.
const char kOperators[] =
    "Select O.* from (Select distinct D.OMANAGERS from Docs D%1) X left join ShowOmanagers(X.OMANAGERS) O on 1=1";
// The representatives of those operators in one statement with the columns of
// ShowManPerOman: called once per operator, the procedure sorts its few rows each
// time, which costs more than all the rest of the report.
const char kManagers[] =
    "Select M.ID as RID, M.ONAME as RONAME, M.EGN as REGN, M.KINDPERSON as RKINDPERSON, P.F_NAME as RKINDPERSONNAME, "
    "G.REGIONNAME as ROREGIONNAME, OB.NASMENAME as ROOBSTNAME, E.NASMEALLNAME as RONASMENAME, M.ADDR as ROADDR, "
    "NULLIF(M.POSTALCODE, 0) as RPOSTALCODE, M.PHONE as RPHONE, M.FAX as RFAX, M.EMAIL as REMAIL, "
    "M.OMANAGERS_ID as ROMANAGERS_ID, M.ISALIEN as RISALIEN "
    "from (Select distinct D.OMANAGERS from Docs D%1) X join MANAGER M on M.OMANAGERS_ID = X.OMANAGERS "
    "left join T_PVID P on P.F_PVID = M.KINDPERSON left join REGIONS G on G.REGIONCODE = M.REGIONCODE "
    "left join EKNM E on E.NASMECODE = M.NASMECODE left join EKNM OB on OB.NASMECODE = E.COBL || E.COBS "
    "Order By M.ID";

// The conditions. The years bound the rows through the index first; the issue date is
// compared as a date made by the schema's safe conversion, so a malformed stored date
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

// The four statements with every condition, for the schema check.
const char kFullDocs[] =
    "Select A.* from AllDocs A Where A.RID>0 AND (A.RNY >= :pFromYear and A.RNY <= :pToYear and A.RDOCDATE_D >= :pFrom "
    "and A.RDOCDATE_D <= :pTo) AND (A.ROMANAGERNASMECODE = :pNasmeCode) AND (A.RKINDDOC = :pKindDoc) AND "
    "(A.RDOCSTATUS = :pDocStatus) AND (A.RHASSROK = 1) Order By A.RDOCN";
const char kFullObjects[] =
    "Select D.ID as RDOCID, O.* from Docs D left join AllObjForDoc(D.ID) O on 1=1 Where D.NY >= :pFromYear and "
    "D.NY <= :pToYear AND (D.KINDDOC = :pKindDoc) AND (D.DOCSTATUS = :pDocStatus) AND (D.HASSROK = 1)";
const char kFullOperators[] =
    "Select O.* from (Select distinct D.OMANAGERS from Docs D Where D.NY >= :pFromYear and D.NY <= :pToYear AND "
    "(D.KINDDOC = :pKindDoc) AND (D.DOCSTATUS = :pDocStatus) AND (D.HASSROK = 1)) X left join "
    "ShowOmanagers(X.OMANAGERS) O on 1=1";
const char kFullManagers[] =
    "Select M.ID as RID, M.ONAME as RONAME, M.EGN as REGN, M.KINDPERSON as RKINDPERSON, P.F_NAME as RKINDPERSONNAME, "
    "G.REGIONNAME as ROREGIONNAME, OB.NASMENAME as ROOBSTNAME, E.NASMEALLNAME as RONASMENAME, M.ADDR as ROADDR, "
    "NULLIF(M.POSTALCODE, 0) as RPOSTALCODE, M.PHONE as RPHONE, M.FAX as RFAX, M.EMAIL as REMAIL, "
    "M.OMANAGERS_ID as ROMANAGERS_ID, M.ISALIEN as RISALIEN "
    "from (Select distinct D.OMANAGERS from Docs D Where D.NY >= :pFromYear and D.NY <= :pToYear AND "
    "(D.KINDDOC = :pKindDoc) AND (D.DOCSTATUS = :pDocStatus) AND (D.HASSROK = 1)) X "
    "join MANAGER M on M.OMANAGERS_ID = X.OMANAGERS "
    "left join T_PVID P on P.F_PVID = M.KINDPERSON left join REGIONS G on G.REGIONCODE = M.REGIONCODE "
    "left join EKNM E on E.NASMECODE = M.NASMECODE left join EKNM OB on OB.NASMECODE = E.COBL || E.COBS "
    "Order By M.ID";

// A statement of the four with the condition (made of the clauses above only) put in.
QString withCondition(const char *statement, const QString &where)
{
    return QString::fromUtf8(statement).arg(where);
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

} // namespace

QString RegisterReportQuery::documentsSql() const
{
    return withCondition(kDocs, where);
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
    QStringList out;
    for (const char *s : {kRegions, kSettlements, kKinds, kStatuses, kOwner, kFullDocs, kFullObjects, kFullOperators,
                          kFullManagers})
        out << QString::fromUtf8(s);
    return out;
}

QString RegisterReportStore::regionsStatement() { return QString::fromUtf8(kRegions); }
QString RegisterReportStore::settlementsStatement() { return QString::fromUtf8(kSettlements); }
QString RegisterReportStore::kindsStatement() { return QString::fromUtf8(kKinds); }
QString RegisterReportStore::statusesStatement() { return QString::fromUtf8(kStatuses); }

RegisterReportData RegisterReportStore::read(const RegisterReportQuery &query)
{
    RegisterReportData data;
    fb::ReadScope tr(m_db);
    {
        fb::Query q(tr, query.documentsSql());
        bindAll(q, query.parameters);
        data.docs = readAll(q, &data.docFields);
    }
    if (data.docs.isEmpty())
        return data;
    {
        fb::Query q(tr, withCondition(kObjects, query.detailWhere));
        bindAll(q, query.parameters);
        const QList<QVariantList> rows = readAll(q, &data.objectFields);
        data.objectsOfDoc = groupedBy(rows, data.objectFields, QStringLiteral("RDOCID"), QStringLiteral("RID"));
    }
    {
        fb::Query q(tr, withCondition(kOperators, query.detailWhere));
        bindAll(q, query.parameters);
        const QList<QVariantList> rows = readAll(q, &data.operatorFields);
        data.operatorById = groupedBy(rows, data.operatorFields, QStringLiteral("RID"), QStringLiteral("RID"));
    }
    {
        fb::Query q(tr, withCondition(kManagers, query.detailWhere));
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
