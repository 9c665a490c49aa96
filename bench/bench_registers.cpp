// The registers at full size, through the grid every list form uses: time to
// the first rows, the full list, a sort, one keystroke of the incremental
// search; and isql-fb fetching the same rows from the same file.
#include "bench_context.h"
#include "bench_registers.h"
#include "isql_runner.h"
#include "register_lists.h"

#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

void setUp(grid::GridModel &model, const RegisterList &list)
{
    model.setColumns(list.columns);
    model.setKeyField(list.keyField);
}

// The register's grid as its form shows it.
void showView(grid::GridView &view, const RegisterList &list)
{
    view.setColumns(list.columns);
    view.setKeyField(list.keyField);
    view.resize(1100, 700);
    view.show();
}

// A form's refresh: commit the read transaction, run the statement again.
void reopen(grid::GridModel &model, const RegisterList &list)
{
    startAfresh(model);
    model.open(BenchContext::instance().db(), list.sql);
}

void firstRows(benchmark::State &state, const RegisterList &list)
{
    grid::GridModel model;
    setUp(model, list);
    for (auto _ : state) {
        startAfresh(model);
        QElapsedTimer t;
        t.start();
        model.open(BenchContext::instance().db(), list.sql);
        state.SetIterationTime(seconds(t));
    }
    state.counters["rows"] = model.rowCount();
}

void firstRowsPainted(benchmark::State &state, const RegisterList &list)
{
    grid::GridView view;
    showView(view, list);
    QApplication::processEvents();
    for (auto _ : state) {
        startAfresh(*view.model());
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        view.open(BenchContext::instance().db(), list.sql);
        view.table()->viewport()->repaint();
        state.SetIterationTime(seconds(t));
    }
    view.model()->clear();
}

// The process's resident memory in MiB (VmRSS).
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void fullLoad(benchmark::State &state, const RegisterList &list)
{
    grid::GridModel model;
    setUp(model, list);
    const double before = residentMiB();
    double withAllRows = 0;
    for (auto _ : state) {
        startAfresh(model);
        QElapsedTimer t;
        t.start();
        model.open(BenchContext::instance().db(), list.sql);
        model.fetchAll();
        state.SetIterationTime(seconds(t));
        withAllRows = std::max(withAllRows, residentMiB());
    }
    state.counters["rows"] = model.rowCount();
    // The whole process with every row of the list read, and what reading them added.
    state.counters["rss_mib"] = withAllRows;
    state.counters["rows_mib"] = withAllRows - before;
}

void sortByColumn(benchmark::State &state, const RegisterList &list)
{
    grid::GridModel model;
    setUp(model, list);
    reopen(model, list);
    model.fetchAll();
    bool ascending = true;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        model.setSortKeys({{list.sortColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder}});
        state.SetIterationTime(seconds(t));
        ascending = !ascending;
    }
}

// The keystrokes of a clerk typing the first letters of names that are in the
// list, each search going on from the row the previous keystroke found.
QStringList typedPrefixes(grid::GridModel &model, int column)
{
    QStringList prefixes;
    const int n = model.rowCount();
    for (int i = 0; i < 20 && n > 0; ++i) {
        const QString text = model.displayText(int((qint64(n) * (2 * i + 1)) / 40), column).trimmed();
        for (int k = 1; k <= std::min<qsizetype>(4, text.size()); ++k)
            prefixes << text.left(k);
    }
    return prefixes;
}

void keystroke(benchmark::State &state, const RegisterList &list)
{
    grid::GridModel model;
    setUp(model, list);
    reopen(model, list);
    model.fetchAll();
    const QStringList prefixes = typedPrefixes(model, list.searchColumn);
    int current = 0;
    int next = 0;
    double slowest = 0;
    for (auto _ : state) {
        const QString &prefix = prefixes.at(next);
        next = (next + 1) % int(prefixes.size());
        QElapsedTimer t;
        t.start();
        const int row = model.findPrefix(list.searchColumn, prefix, prefix.size() == 1 ? current + 1 : current);
        const double s = seconds(t);
        state.SetIterationTime(s);
        slowest = std::max(slowest, s);
        if (row >= 0)
            current = row;
    }
    state.counters["slowest_ms"] = slowest * 1000.0;
}

void keystrokeNoMatch(benchmark::State &state, const RegisterList &list)
{
    grid::GridModel model;
    setUp(model, list);
    reopen(model, list);
    model.fetchAll();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(model.findPrefix(list.searchColumn, QStringLiteral("Щъ"), 0));
        state.SetIterationTime(seconds(t));
    }
}

// The first keystroke right after the register opened, through the table: the
// keystroke's own time, and (as a counter) how long after opening its row was
// current while the rest of the list was read in idle time.
void keystrokeAfterOpening(benchmark::State &state, const RegisterList &list)
{
    grid::GridView view;
    showView(view, list);
    grid::GridTable *table = view.table();
    double foundAfter = 0;
    int found = 0;
    for (auto _ : state) {
        startAfresh(*view.model());
        QApplication::processEvents();
        QElapsedTimer opened;
        opened.start();
        view.open(BenchContext::instance().db(), list.sql);
        table->setCurrentIndex(view.model()->index(0, list.searchColumn));
        QElapsedTimer t;
        t.start();
        table->keyboardSearch(QStringLiteral("М"));
        state.SetIterationTime(seconds(t));
        while (table->isSearchPending())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (view.currentRow() > 0) {
            foundAfter += seconds(opened);
            ++found;
        }
    }
    state.counters["found_after_ms"] = found > 0 ? foundAfter * 1000.0 / found : -1;
    view.model()->clear();
}

// The rest of the list read in idle time after the first rows: how long until
// every row is there, and (as a counter) the longest time the window waited for
// its events meanwhile.
void readAhead(benchmark::State &state, const RegisterList &list)
{
    grid::GridModel model;
    setUp(model, list);
    double longestPause = 0;
    for (auto _ : state) {
        startAfresh(model);
        QElapsedTimer t;
        t.start();
        model.open(BenchContext::instance().db(), list.sql);
        QElapsedTimer sinceEvent;
        sinceEvent.start();
        QTimer tick; // stands for the window's events: input, painting
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestPause = std::max(longestPause, double(sinceEvent.nsecsElapsed()) / 1e6);
            sinceEvent.restart();
        });
        tick.start(0);
        while (!model.isComplete())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(seconds(t));
    }
    state.counters["rows"] = model.rowCount();
    state.counters["longest_pause_ms"] = longestPause;
}

// One keystroke through the table widget: the search, moving the current row, scrolling and painting.
void keystrokeInTable(benchmark::State &state, const RegisterList &list)
{
    grid::GridView view;
    showView(view, list);
    view.open(BenchContext::instance().db(), list.sql);
    view.model()->fetchAll();
    grid::GridTable *table = view.table();
    table->setCurrentIndex(view.model()->index(0, list.searchColumn));
    const QStringList prefixes = typedPrefixes(*view.model(), list.searchColumn);
    int next = 0;
    for (auto _ : state) {
        const QString &prefix = prefixes.at(next);
        next = (next + 1) % int(prefixes.size());
        QElapsedTimer t;
        t.start();
        table->keyboardSearch(prefix.right(1));
        table->viewport()->repaint();
        state.SetIterationTime(seconds(t));
        if (next % 4 == 0) {
            // A pause longer than the keyboard interval starts the next word afresh.
            state.PauseTiming();
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() <= QApplication::keyboardInputInterval())
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            state.ResumeTiming();
        }
    }
    view.model()->clear();
}

} // namespace

void registerRegisterBenchmarks()
{
    auto add = [](const QString &name, auto fn, int iterations) {
        benchmark::RegisterBenchmark(name.toStdString().c_str(), fn)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
    };
    for (const RegisterList &list : registerLists()) {
        const QString p = list.name + QLatin1Char('/');
        add(p + QStringLiteral("first_rows"), [&list](benchmark::State &s) { firstRows(s, list); }, 20);
        add(p + QStringLiteral("first_rows_painted"), [&list](benchmark::State &s) { firstRowsPainted(s, list); }, 10);
        add(p + QStringLiteral("full_load"), [&list](benchmark::State &s) { fullLoad(s, list); }, 5);
        if (IsqlRunner::available())
            add(p + QStringLiteral("isql_fetch"), [&list](benchmark::State &s) { isqlFetch(s, list.sql); }, 5);
        add(p + QStringLiteral("sort"), [&list](benchmark::State &s) { sortByColumn(s, list); }, 6);
        add(p + QStringLiteral("keystroke"), [&list](benchmark::State &s) { keystroke(s, list); }, 80);
        add(p + QStringLiteral("keystroke_no_match"), [&list](benchmark::State &s) { keystrokeNoMatch(s, list); }, 10);
        add(p + QStringLiteral("keystroke_after_opening"), [&list](benchmark::State &s) { keystrokeAfterOpening(s, list); }, 5);
        add(p + QStringLiteral("read_ahead"), [&list](benchmark::State &s) { readAhead(s, list); }, 3);
        add(p + QStringLiteral("keystroke_in_table"), [&list](benchmark::State &s) { keystrokeInTable(s, list); }, 40);
    }
    if (IsqlRunner::available())
        add(QStringLiteral("isql/startup"),
            [](benchmark::State &s) { isqlFetch(s, QStringLiteral("Select 1 from rdb$database")); }, 10);
}
