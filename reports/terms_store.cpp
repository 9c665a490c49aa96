/*
 * Builds the query for documents whose terms end within a number of days, and reads the details
 * and the printed rows that go with it. BuildTermsQuery fixes the two day texts once. printRows
 * runs a wider statement over the same pFirst and pSecond, so the list and the printout cover the
 * same days. The detail lookups share oneRow, which opens a read scope for one id at a time.
 */
#include "terms_store.h"

#include "db/query.h"
#include "db/statement_texts.h"
#include "report/printed_columns.h"

namespace {

const char kList[] = "Select * from DOCS_WITH_DATE(:pFirst,:pSecond) Order by Rdocn";
const char kOperator[] = "Select * from ShowOmanagers(:pId)";
const char kRepresentative[] = "Select * from ViewManager(:pId)";
const char kObject[] = "Select * from GetMyObj(:pId)";
// One statement for the printed list: each document with its three details.
const char kPrint[] =
    "Select P.*, O.RNAMEINIORVID, O.RONAME, O.RODNOM, O.ROBULSTAT, O.RONASMENAME, O.ROADDR, "
    "M.RONAME as RMANAGERNAME, M.REGN as RMANAGEREGN, M.RKINDPERSONNAME, M.RONASMENAME as RMANAGERNASMENAME, "
    "M.ROADDR as RMANAGERADDR, M.RPHONE as RMANAGERPHONE, B.RVIDNAME, B.RNAME, B.RNASMENAME, B.RADDR_STREATNAME, "
    "B.RADDR_COMMON, B.RADDR_NUM "
    "from DOCS_WITH_DATE(:pFirst,:pSecond) P left join ShowOmanagers(P.ROMANAGERS) O on 1=1 "
    "left join ViewManager(P.RMANAGER) M on 1=1 left join GetMyObj(P.RMOBJ_ID) B on 1=1 Order by P.Rdocn";

QString dayText(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

TermsQuery BuildTermsQuery(int days, const QDate &today)
{
    TermsQuery q;
    q.days = days;
    q.sql = QString::fromUtf8(kList);
    // For 30.12.2024 and 5 days, pFirst is "30.12.2024" and pSecond "04.01.2025". The names must
    // match the placeholders of kList and kPrint alike.
    q.parameters = {{QStringLiteral("pFirst"), dayText(today)}, {QStringLiteral("pSecond"), dayText(today.addDays(days))}};
    q.description = QStringLiteral("Срочни документи изтичащи след %1 дни ").arg(days);
    return q;
}

TermsStore::TermsStore(fb::Database &db) : m_db(db) {}

QStringList TermsStore::statements()
{
    return fb::statementTexts({kList, kOperator, kRepresentative, kObject, kPrint});
}

QVariantHash TermsStore::oneRow(const char *sql, const QVariant &id)
{
    // The hash stays empty for an id without a row too, not just for a null one. Keys are
    // upper-cased below, so callers look columns up by upper-case names.
    QVariantHash row;
    if (!id.isValid() || id.isNull())
        return row;
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql);
    q.bind(QStringLiteral("pId"), id);
    if (q.execFirst())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columnName(i).toUpper(), q.value(i));
    return row;
}

QVariantHash TermsStore::operatorOf(const QVariant &id) { return oneRow(kOperator, id); }
QVariantHash TermsStore::representativeOf(const QVariant &id) { return oneRow(kRepresentative, id); }
QVariantHash TermsStore::objectOf(const QVariant &id) { return oneRow(kObject, id); }

QList<QVariantList> TermsStore::printRows(const TermsQuery &query, QStringList *fields)
{
    // The left joins on 1=1 keep a document that has no operator, representative or object; those
    // columns are then null.
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kPrint);
    for (auto it = query.parameters.constBegin(); it != query.parameters.constEnd(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    fields->clear();
    // Names are taken in column order, so entry i of fields names value i of each row read below.
    for (int i = 0; i < q.columnCount(); ++i)
        *fields << q.columnName(i);
    QList<QVariantList> rows;
    while (q.next())
        rows << q.row();
    report::addPrintedColumns(*fields, rows, {}, {QStringLiteral("RDOCDATE")});
    return rows;
}
