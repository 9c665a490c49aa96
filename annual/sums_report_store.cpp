/*
 * Holds the statements behind the reports on annual sums and turns database rows into the text
 * they print. The functions that choose a list return the SQL together with its parameters and run
 * nothing themselves; the caller executes them. Object descriptions are read here, either one at a
 * time or in batches, and both ways end in the same formatting function, so an object reads alike
 * wherever it is printed. The batch statement is derived from the single one by text replacement,
 * which ties the two together.
 */
#include "sums_report_store.h"

#include "db/query.h"
#include "db/statement_texts.h"
#include "report/print_text.h"

#include <QHash>

#include <algorithm>

namespace {

// Kinds with an id of -1 or below are left out of the choice.
const char kKinds[] = "Select * from Kinddoc Where Id>-1 Order By id";
// pNy is a lower bound, so later years are listed too, while the kind must match exactly.
const char kDocsWithoutSums[] = "Select * from Docs_free_sumi where rny>=:pNy and rKindDoc=:pKindDoc Order by Rdocn";
const char kPayments[] = "Select * from Paiments where DocID=:nDocId and ny=:ny";
// What an object's description takes, read straight from its tables: a report reads it
// for each of thousands of rows, and the object procedure carries all the rest.
const char kObject[] =
    "Select V.NAME as RVIDNAME, M.NAME as RNAME, E.NASMEALLNAME as RNASMENAME, "
    "S.STREETALLNAME as RADDR_STREATNAME, M.ADDR_NUM as RADDR_NUM, M.ADDR_COMMON as RADDR_COMMON "
    "from MOBJ M left join OBJVID V on V.ID = M.VID left join EKNM E on E.NASMECODE = M.NASMECODE "
    "left join STREETS S on S.ID = M.ADDR_STREATCODE where M.ID = :nId";
// The same for many objects at once, by their keys (:n0 .. :n199): a report of thousands
// of rows reads their objects in a few round trips instead of one per object.
constexpr int kObjectsAtOnce = 200;
// Built once from kObject by replacing two exact fragments, its first selected column and its
// condition. Rewording either fragment in kObject leaves that replacement without effect. RID is
// added because the rows of an "in" list must be matched back to their ids.
QString objectsStatement()
{
    static const QString sql = [] {
        QStringList keys;
        for (int i = 0; i < kObjectsAtOnce; ++i)
            keys << QStringLiteral(":n%1").arg(i);
        QString statement = QString::fromUtf8(kObject);
        statement.replace(QStringLiteral("Select V.NAME"), QStringLiteral("Select M.ID as RID, V.NAME"));
        statement.replace(QStringLiteral("where M.ID = :nId"), QStringLiteral("where M.ID in (%1)").arg(keys.join(QLatin1Char(','))));
        return statement;
    }();
    return sql;
}

const char kOperator[] = "Select * from ShowOmanagers(:nId)";
const char kRepresentative[] = "Select * from ViewManager(:nId)";
// The legal forms of traders, which the list of sums writes after each name.
const char kLegalForms[] = "Select F_INI from T_RVID where F_INI is not null";

// The sums of a range of years, narrowed by kind and status; whole texts, so each one is
// checked as it is run.
const char kDutiesAll[] = "Select * from SHOWAllDOCDUTIES Where RNy>=:pFromYear and rny<=:pToYear";
// Due means more than zero remaining; paid means zero or less, so an overpaid sum counts as paid.
// A null remainder meets neither condition and shows only in the lists without a status.
const char kDutiesDue[] = "Select * from SHOWAllDOCDUTIES Where RNy>=:pFromYear and rny<=:pToYear AND (rsumaremaining > 0)";
const char kDutiesPaid[] =
    "Select * from SHOWAllDOCDUTIES Where RNy>=:pFromYear and rny<=:pToYear AND (rsumaremaining <=0)";
const char kKindDutiesAll[] =
    "Select * from SHOWAllDOCDUTIES Where RNy>=:pFromYear and rny<=:pToYear AND vKindDoc=:pKindDoc";
const char kKindDutiesDue[] = "Select * from SHOWAllDOCDUTIES Where RNy>=:pFromYear and rny<=:pToYear AND "
                              "vKindDoc=:pKindDoc AND (rsumaremaining > 0)";
const char kKindDutiesPaid[] = "Select * from SHOWAllDOCDUTIES Where RNy>=:pFromYear and rny<=:pToYear AND "
                               "vKindDoc=:pKindDoc AND (rsumaremaining <=0)";

} // namespace

SumsReportStore::SumsReportStore(fb::Database &db) : m_db(db) {}

// Gathers the texts of this store in one list; a new statement constant has to be added here as
// well. The batch statement is appended separately because it is put together at run time.
QStringList SumsReportStore::statements()
{
    return fb::statementTexts({kKinds, kDocsWithoutSums, kPayments, kObject, kOperator, kRepresentative, kLegalForms, kDutiesAll,
                               kDutiesDue, kDutiesPaid, kKindDutiesAll, kKindDutiesDue, kKindDutiesPaid})
           << objectsStatement();
}

QString SumsReportStore::kindsStatement() { return QString::fromUtf8(kKinds); }
QString SumsReportStore::paymentsStatement() { return QString::fromUtf8(kPayments); }

ReportStatement SumsReportStore::docsWithoutSums(int fromYear, int kind)
{
    return {QString::fromUtf8(kDocsWithoutSums), {{QStringLiteral("pNy"), fromYear}, {QStringLiteral("pKindDoc"), kind}}};
}

// Picks one of six texts: the row by whether a kind is given (negative means all kinds), the
// column by the status number, which must be 0, 1 or 2. Kind 5 with status 1 takes kKindDutiesDue
// and three parameters.
ReportStatement SumsReportStore::dutiesOfYears(int fromYear, int toYear, int kind, DutyStatus status)
{
    static const char *const byStatus[2][3] = {{kDutiesAll, kDutiesDue, kDutiesPaid},
                                               {kKindDutiesAll, kKindDutiesDue, kKindDutiesPaid}};
    ReportStatement s;
    s.sql = QString::fromUtf8(byStatus[kind >= 0 ? 1 : 0][int(status)]);
    s.parameters = {{QStringLiteral("pFromYear"), fromYear}, {QStringLiteral("pToYear"), toYear}};
    // pKindDoc is added only for the texts that contain it; the parameters must match the
    // placeholders of the chosen text.
    if (kind >= 0)
        s.parameters.insert(QStringLiteral("pKindDoc"), kind);
    return s;
}

// Builds the title from the inside out: years, then the kind if it has a name, then the status.
// For 2020 to 2022, no kind and status 1 it gives "Издадени документи с годишни суми от 2020 г. до
// 2022 г. с дължими суми".
QString SumsReportStore::dutiesTitle(int fromYear, int toYear, const QString &kindName, DutyStatus status)
{
    QString title = QStringLiteral("Издадени документи с годишни суми от %1 г. до %2 г.").arg(fromYear).arg(toYear);
    if (!kindName.isEmpty())
        title = QStringLiteral("%1 за документи %2 ").arg(title, kindName);
    static const char *const byStatus[] = {"%1 с платени и дължими суми", "%1 с дължими суми", "%1 с платени суми"};
    // A status outside the range is drawn to the nearest end: -1 reads as 0 and 7 as 2.
    return QString::fromUtf8(byStatus[qBound(0, int(status), 2)]).arg(title);
}

// For a caller without a transaction: opens a read scope for this one lookup. An id of zero or
// below returns an empty text before the database is touched.
QString SumsReportStore::objectDescription(int mobjId)
{
    if (mobjId <= 0)
        return {};
    fb::ReadScope tr(m_db);
    return objectDescription(tr, mobjId);
}

QStringList SumsReportStore::legalForms(fb::Transaction &tr)
{
    fb::Query q(tr, kLegalForms);
    q.exec();
    QStringList forms;
    while (q.next())
        forms << q.str(QStringLiteral("F_INI")).trimmed();
    return forms;
}

QString SumsReportStore::objectStatement()
{
    return QString::fromUtf8(kObject);
}

QString SumsReportStore::operatorStatement()
{
    return QString::fromUtf8(kOperator);
}

QString SumsReportStore::representativeStatement()
{
    return QString::fromUtf8(kRepresentative);
}

QString SumsReportStore::objectDescription(fb::Transaction &tr, int mobjId)
{
    fb::Query q(tr, kObject);
    return objectDescription(q, mobjId);
}

// Takes a query already made from the object statement, so one query can serve several ids by
// binding nId anew. An unknown id gives an empty text.
QString SumsReportStore::objectDescription(fb::Query &q, int mobjId)
{
    if (mobjId <= 0)
        return {};
    q.bind(QStringLiteral("nId"), mobjId);
    if (!q.execFirst())
        return {};
    return describedObject(q);
}

// Reads many objects in rounds of kObjectsAtOnce. Ids of zero or below are dropped, and ids that
// are not found are missing from the result, so a lookup by value yields an empty text for them.
QHash<int, QString> SumsReportStore::objectDescriptions(fb::Transaction &tr, const QList<int> &mobjIds)
{
    QList<int> wanted;
    for (const int id : mobjIds)
        if (id > 0)
            wanted << id;
    // std::unique removes only neighbouring duplicates, hence the sort. Rows sharing an object
    // then cost one key between them.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    QHash<int, QString> out;
    out.reserve(wanted.size());
    fb::Query q(tr, objectsStatement());
    // 450 distinct ids take three rounds, starting at 0, 200 and 400; in the last one places 0 to
    // 49 hold new keys and places 50 to 199 repeat the key at 400. The statement has a fixed
    // number of places, and each must be bound.
    for (qsizetype first = 0; first < wanted.size(); first += kObjectsAtOnce) {
        // The last round's free places repeat its first key: they find nothing new.
        for (int i = 0; i < kObjectsAtOnce; ++i) {
            const qsizetype at = first + i < wanted.size() ? first + i : first;
            q.bind(QStringLiteral("n%1").arg(i), wanted.at(at));
        }
        q.exec();
        while (q.next())
            out.insert(q.toInt(QStringLiteral("RID")), describedObject(q));
    }
    return out;
}

// Formats the row the query stands on, so the caller must have fetched one. It relies on the
// column aliases of kObject, which the batch statement keeps.
QString SumsReportStore::describedObject(const fb::Query &q)
{
    auto field = [&](const char *name) { return q.str(QString::fromLatin1(name)).simplified(); };
    // Each part once, parted by commas: "вид обект Магазин с наименование „Зора“, гр. Варна,
    // ул. Шипка № 5, до пазара".
    QString head;
    if (!field("RVIDNAME").isEmpty())
        head = QStringLiteral("вид обект ") + field("RVIDNAME");
    // With no kind, head is still empty and the added text begins with a space, which trimmed
    // removes.
    if (!field("RNAME").isEmpty())
        head = (head + QStringLiteral(" с наименование ") + printtext::quoted(field("RNAME"))).trimmed();
    QStringList parts;
    // Empty parts are skipped before joining, so a missing settlement or street leaves no stray
    // comma.
    for (const QString &part : {head, field("RNASMENAME"), printtext::streetAndNumber(field("RADDR_STREATNAME"), field("RADDR_NUM")),
                                field("RADDR_COMMON")})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}
