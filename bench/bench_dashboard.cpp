// The board's six statements in one snapshot for the year with the most applications, and
// the whole window as the clerk meets it on the data set's last day, from being made (its
// own attachment, the reading on its thread) until the five charts of that year are drawn.
#include "bench_dashboard.h"
#include "bench_context.h"

#include "dashboard/dashboard_store.h"
#include "dashboard/frm_dashboard.h"
#include "db/query.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>

namespace {

struct BoardDay
{
    int year = 0;
    QDate today;
};

// The busiest year of the incoming register, and the last day the data set records.
BoardDay boardDay()
{
    fb::ReadScope tr(BenchContext::instance().db());
    BoardDay day;
    fb::Query year(tr, "Select first 1 Extract(Year from R_DATE) as RYEAR from REQUEST group by 1 order by count(*) desc");
    if (year.execFirst())
        day.year = year.toInt(QStringLiteral("RYEAR"));
    fb::Query last(tr, "Select max(R_DATE) as RLAST from REQUEST");
    day.today = last.execFirst() ? last.dateTime(QStringLiteral("RLAST")).date() : QDate::currentDate();
    return day;
}

void readBoard(benchmark::State &state)
{
    const BoardDay day = boardDay();
    DashboardStore store(BenchContext::instance().db());
    DashboardData data;
    for (auto _ : state)
        data = store.read(day.year, day.today);
    int requests = 0;
    for (const RequestMonthCount &r : data.requests)
        requests += r.count;
    state.counters["requests"] = requests;
    state.counters["documents"] = double(data.documents.size());
}

void showBoard(benchmark::State &state)
{
    const BoardDay day = boardDay();
    bool shown = true;
    for (auto _ : state) {
        TfrmDashboardF form(BenchContext::connectionParams(), day.today);
        form.resize(1000, 700);
        form.show();
        QEventLoop loop;
        QObject::connect(&form, &TfrmDashboardF::boardShown, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        shown = shown && !form.isReading();
        // Drawn, as the clerk sees it, before the clock stops.
        form.repaint();
    }
    if (!shown)
        state.SkipWithError("the board was not read within a minute");
}

} // namespace

void registerDashboardBenchmarks()
{
    benchmark::RegisterBenchmark("dashboard/read_year", readBoard)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("dashboard/shown", showBoard)->Unit(benchmark::kMillisecond)->Iterations(5);
}
