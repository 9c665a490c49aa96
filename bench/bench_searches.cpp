// The searches of the registers at full size, built by the same criteria code
// as their forms: the time until the first rows of the result are in the grid.
// The values searched for are taken from rows of the data set itself, so that
// every search finds something.
#include "bench_context.h"
#include "bench_searches.h"
#include "db/query.h"
#include "isql_runner.h"

#include "documents/doc_register_store.h"
#include "grid/grid_model.h"
#include "incoming/request_filters.h"
#include "incoming/request_search.h"
#include "objects/object_search.h"
#include "operators/oman_search_thread.h"
#include "operators/operator_search.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

// A text of one row of the data set: `sql` selects one text column.
QString sampleText(const QString &sql)
{
    fb::ReadScope tr(BenchContext::instance().db());
    fb::Query q(tr, sql);
    return q.execFirst() ? q.value(0).toString().trimmed() : QString();
}

// A value of one row of the data set: `sql` selects one column.
QVariant sampleValue(const QString &sql)
{
    fb::ReadScope tr(BenchContext::instance().db());
    fb::Query q(tr, sql);
    return q.execFirst() ? q.value(0) : QVariant();
}

// A request from the middle of the register, by the incoming search's criteria.
const char kMiddleRequest[] = "select first 1 %1 from REQUEST R left join MANAGER M on M.ID = R.MANAGER "
                              "where R.RUNIQ >= 150000 and M.EGN is not null order by R.RUNIQ";

// The register of issued documents as its conditions open it, ordered as it shows.
SearchStatement issuedRegister(const RegisterCondition &c)
{
    const RegisterQuery q = BuildRegisterQuery(c);
    return {q.sql + QStringLiteral("\nOrder By RDocn"), q.parameters};
}

// The year and month of a document from the middle of the register.
RegisterCondition middleYearOfDocs()
{
    const int year = sampleValue(QStringLiteral("select first 1 NY from DOCS where ID >= 100000 order by ID")).toInt();
    RegisterCondition c;
    c.period = true;
    c.fromMonth = 1;
    c.fromYear = year;
    c.toMonth = 12;
    c.toYear = year;
    return c;
}

struct SearchCase
{
    const char *name;
    std::function<SearchStatement()> statement;
};

QList<SearchCase> searchCases()
{
    return {
        {"objects_by_name_part",
         [] {
             ObjectCriteria c;
             c.namePart = sampleText(QStringLiteral("select NAME from MOBJ where ID = 50000")).mid(3, 6);
             return c.statement();
         }},
        {"objects_by_name_part_found_nowhere", // every object is looked at
         [] {
             ObjectCriteria c;
             c.namePart = QStringLiteral("Щъщ");
             return c.statement();
         }},
        {"owner_by_name_start",
         [] {
             OwnerCriteria c;
             c.kind = 0;
             c.namePrefix = sampleText(QStringLiteral("select ONAME from OOWNERS where ID = 50000 and OKIND = 0")).left(6);
             return c.statement();
         }},
        {"operators_by_name_part",
         [] {
             OmanSearchCriteria c;
             c.name = sampleText(QStringLiteral("select ONAME from OMANAGERS where ID = 25000")).mid(2, 5);
             const OmanSearchStatement s = BuildOmanSearch(c);
             return SearchStatement{s.sql, s.parameters};
         }},
        {"operators_by_tax_number",
         [] {
             OmanSearchCriteria c;
             c.dnom = sampleText(QStringLiteral("select ODNOM from OMANAGERS where ID = 25000"));
             const OmanSearchStatement s = BuildOmanSearch(c);
             return SearchStatement{s.sql, s.parameters};
         }},
        {"requests_by_number",
         [] {
             RequestCriteria c;
             c.number = sampleText(QString::fromLatin1(kMiddleRequest).arg(QStringLiteral("R.R_IN")));
             return c.statement(true);
         }},
        {"requests_by_date",
         [] {
             RequestCriteria c;
             c.date = sampleValue(QString::fromLatin1(kMiddleRequest).arg(QStringLiteral("R.R_DATE"))).toDate();
             return c.statement(true);
         }},
        {"requests_by_applicant_egn",
         [] {
             RequestCriteria c;
             c.egn = sampleText(QString::fromLatin1(kMiddleRequest).arg(QStringLiteral("M.EGN")));
             return c.statement(true);
         }},
        {"requests_all_by_date", [] { return RequestCriteria{}.statement(true); }},
        {"requests_waiting_of_a_month", // the work list of the processing, with a month's filter
         [] {
             const QDate d = sampleValue(QString::fromLatin1(kMiddleRequest).arg(QStringLiteral("R.R_DATE"))).toDate();
             RequestConditions c;
             c.from = QDate(d.year(), d.month(), 1);
             c.to = c.from->addMonths(1).addDays(-1);
             return WaitingRequestsFilter(c).statement;
         }},
        {"issued_docs_all", [] { return issuedRegister({}); }},
        {"issued_docs_of_a_year", [] { return issuedRegister(middleYearOfDocs()); }},
        {"issued_docs_of_a_year_kind_and_status",
         [] {
             RegisterCondition c = middleYearOfDocs();
             c.kind = 2;
             c.status = 0;
             return issuedRegister(c);
         }},
        {"requests_by_name_part", // no index serves it: measured, no target
         [] {
             RequestCriteria c;
             c.namePart = sampleText(QString::fromLatin1(kMiddleRequest).arg(QStringLiteral("M.ONAME"))).mid(2, 5);
             return c.statement(true);
         }},
    };
}

void firstRowsOfSearch(benchmark::State &state, const SearchCase &search)
{
    const SearchStatement statement = search.statement();
    grid::GridModel model;
    model.setReadAhead(false);
    for (auto _ : state) {
        startAfresh(model);
        QElapsedTimer t;
        t.start();
        model.open(BenchContext::instance().db(), statement.sql, statement.parameters);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    model.fetchAll();
    state.counters["rows"] = model.rowCount();
}

// The search that finds nothing as literal text for isql-fb: what the engine
// itself needs to look at every object. The pattern is a constant of this
// program, never typed text.
const char kFoundNowhereLiteral[] =
    "Select * from ViewMobj Where RID>0 AND (RNAME like '%Щъщ%' escape '\\') Order by RNUM";

// The operator search as the clerk types: its own attachment and thread. Measures
// the time from the start to the first rows handed back and, as the window's wait,
// the longest gap between two turns of the event loop while the search runs.
struct TypedOperatorSearch
{
    const char *name;
    OmanSearchType type;
    const char *sampleSql; // one text column of one row
    int from;
    int length;
};

void typedOperatorSearch(benchmark::State &state, const TypedOperatorSearch &c)
{
    const QString text = sampleText(QString::fromLatin1(c.sampleSql)).mid(c.from, c.length);
    const OmanFindStatement statement = BuildOmanFind(c.type, text);
    TChildThread search(BenchContext::instance().db().params());
    qint64 longestWaitNs = 0;
    int rows = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer sinceStart;
        QElapsedTimer sinceTurn;
        qint64 firstRowsNs = -1;
        rows = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestWaitNs = std::max(longestWaitNs, sinceTurn.nsecsElapsed());
            sinceTurn.restart();
        });
        QObject::connect(&search, &TChildThread::rowsFound, &loop, [&](const QList<OmanFoundRow> &found) {
            if (firstRowsNs < 0)
                firstRowsNs = sinceStart.nsecsElapsed();
            rows += found.size();
        });
        QObject::connect(&search, &TChildThread::searchFinished, &loop, [&] { loop.quit(); });
        sinceStart.start();
        sinceTurn.start();
        ticks.start();
        search.start(statement);
        loop.exec();
        ticks.stop();
        state.SetIterationTime(double(firstRowsNs < 0 ? sinceStart.nsecsElapsed() : firstRowsNs) / 1e9);
    }
    state.counters["rows"] = rows;
    state.counters["longest_wait_ms"] = double(longestWaitNs) / 1e6;
}

const TypedOperatorSearch kTypedOperatorSearches[] = {
    {"operator_typed_name_part", OmanSearchType::Name, "select ONAME from OMANAGERS where ID = 25000", 2, 5},
    {"operator_typed_name_one_letter", OmanSearchType::Name, "select ONAME from OMANAGERS where ID = 25000", 0, 1},
    {"operator_typed_tax_number", OmanSearchType::Dnom, "select ODNOM from OMANAGERS where ID = 25000", 0, 20},
    {"operator_typed_person_egn", OmanSearchType::Dnom,
     "select ODNOM from OMANAGERS where KINDCUST = 0 and ODNOM is not null order by ID", 0, 20},
    {"operator_typed_bulstat", OmanSearchType::Bulstat, "select OBULSTAT from OMANAGERS where ID = 25000", 0, 20},
};

} // namespace

void registerSearchBenchmarks()
{
    static const QList<SearchCase> cases = searchCases();
    for (const SearchCase &c : cases) {
        benchmark::RegisterBenchmark((QStringLiteral("search/") + QString::fromLatin1(c.name)).toStdString().c_str(),
                                     [&c](benchmark::State &s) { firstRowsOfSearch(s, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    // Targets: first rows within 100 ms of the last key; the window never waits more than 50 ms.
    for (const TypedOperatorSearch &c : kTypedOperatorSearches)
        benchmark::RegisterBenchmark((QStringLiteral("search/") + QString::fromLatin1(c.name)).toStdString().c_str(),
                                     [&c](benchmark::State &s) { typedOperatorSearch(s, c); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    if (IsqlRunner::available())
        benchmark::RegisterBenchmark("search/objects_by_name_part_found_nowhere_isql",
                                     [](benchmark::State &s) { isqlFetch(s, QString::fromUtf8(kFoundNowhereLiteral)); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
}
