// The registers at full size, through the grid every list form uses: time to
// the first rows, the full list against isql-fb fetching the same rows from the
// same database, a sort, the keystrokes of the incremental search.
#include "bench_context.h"
#include "db/query.h"
#include "db/transaction.h"
#include "bench_registers.h"
#include "isql_runner.h"
#include "register_lists.h"
#include "samples.h"

#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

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

// The register's statement read whole by the grid twice on one new attachment: the first
// time with the attachment's page cache empty (the file itself in the system's cache), the
// second with the pages the first read. Milliseconds of each, the attachment not counted.
std::array<double, 2> gridReadsTwice(const RegisterList &list, int &rows)
{
    fb::Database db;
    db.open(BenchContext::connectionParams());
    grid::GridModel model;
    setUp(model, list);
    std::array<double, 2> ms{};
    for (double &m : ms) {
        QElapsedTimer t;
        t.start();
        model.open(db, list.sql);
        model.fetchAll();
        m = seconds(t) * 1000.0;
        rows = model.rowCount();
        model.clear();
    }
    db.close();
    return ms;
}

// The full list, statement against statement: the grid and isql-fb take turns (which of
// them goes first alternates), each on an attachment of its own made for the iteration,
// each running the register's statement twice (gridReadsTwice). On both sides only the
// statement is timed; isql-fb's process time, with its start and attachment, is a counter
// beside. The benchmark's time is the grid's first reading.
void fullList(benchmark::State &state, const RegisterList &list)
{
    const IsqlRunner isql(BenchContext::instance().path());
    Samples gridFirst, gridAgain, isqlFirst, isqlAgain, isqlProcess, ratioFirst, ratioAgain;
    int rows = 0;
    bool gridFirstInTurn = true;
    for (auto _ : state) {
        std::array<double, 2> grid{};
        IsqlRun run;
        if (gridFirstInTurn) {
            grid = gridReadsTwice(list, rows);
            run = isql.runStatement(list.sql, 2);
        } else {
            run = isql.runStatement(list.sql, 2);
            grid = gridReadsTwice(list, rows);
        }
        gridFirstInTurn = !gridFirstInTurn;
        if (!run.ok() || run.statementMs.size() < 2) {
            state.SkipWithError("isql-fb failed");
            return;
        }
        state.SetIterationTime(grid[0] / 1000.0);
        gridFirst.add(grid[0]);
        gridAgain.add(grid[1]);
        isqlFirst.add(run.statementMs[0]);
        isqlAgain.add(run.statementMs[1]);
        isqlProcess.add(run.processMs);
        ratioFirst.add(grid[0] / run.statementMs[0]);
        ratioAgain.add(grid[1] / run.statementMs[1]);
    }
    state.counters["rows"] = rows;
    gridFirst.setCounters(state, "grid_first_ms");
    gridAgain.setCounters(state, "grid_again_ms");
    isqlFirst.setCounters(state, "isql_first_ms");
    isqlAgain.setCounters(state, "isql_again_ms");
    isqlProcess.setCounters(state, "isql_process_ms");
    ratioFirst.setCounters(state, "ratio_first");
    ratioAgain.setCounters(state, "ratio_again");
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

// A keystroke that matches no row, on a list read whole: every row is looked at. The
// first such keystroke after the rows arrived is timed by itself (keystrokeNoMatchFirst).
void keystrokeNoMatch(benchmark::State &state, const RegisterList &list)
{
    grid::GridModel model;
    setUp(model, list);
    reopen(model, list);
    model.fetchAll();
    // The first one is measured by keystrokeNoMatchFirst; these are the ones after it.
    benchmark::DoNotOptimize(model.findPrefix(list.searchColumn, QStringLiteral("Щъ"), 0));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(model.findPrefix(list.searchColumn, QStringLiteral("Щъ"), 0));
        state.SetIterationTime(seconds(t));
    }
}

// The first keystroke that matches no row once the whole list has arrived: nothing
// prepared for the search yet. The list is read again (outside the measured time) for
// every keystroke.
void keystrokeNoMatchFirst(benchmark::State &state, const RegisterList &list)
{
    grid::GridModel model;
    setUp(model, list);
    Samples ms;
    for (auto _ : state) {
        reopen(model, list);
        model.fetchAll();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(model.findPrefix(list.searchColumn, QStringLiteral("Щъ"), 0));
        state.SetIterationTime(seconds(t));
        ms.add(seconds(t) * 1000.0);
    }
    ms.setCounters(state, "ms");
    startAfresh(model);
}

// The first keystroke right after the register opened, through the table: the
// keystroke's own time, and (as counters) how long after the keystroke, and after
// opening, its row was current while the rest of the list was read in idle time: what
// the clerk waits for.
void keystrokeAfterOpening(benchmark::State &state, const RegisterList &list)
{
    grid::GridView view;
    showView(view, list);
    grid::GridTable *table = view.table();
    Samples sinceOpening;
    Samples sinceKeystroke;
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
            sinceOpening.add(seconds(opened) * 1000.0);
            sinceKeystroke.add(seconds(t) * 1000.0);
        }
    }
    sinceOpening.setCounters(state, "found_after_opening_ms");
    sinceKeystroke.setCounters(state, "found_after_keystroke_ms");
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
        if (IsqlRunner::available())
            add(p + QStringLiteral("full_list"), [&list](benchmark::State &s) { fullList(s, list); }, 7);
        add(p + QStringLiteral("sort"), [&list](benchmark::State &s) { sortByColumn(s, list); }, 6);
        add(p + QStringLiteral("keystroke"), [&list](benchmark::State &s) { keystroke(s, list); }, 80);
        add(p + QStringLiteral("keystroke_no_match_first"), [&list](benchmark::State &s) { keystrokeNoMatchFirst(s, list); },
            5);
        add(p + QStringLiteral("keystroke_no_match"), [&list](benchmark::State &s) { keystrokeNoMatch(s, list); }, 10);
        add(p + QStringLiteral("keystroke_after_opening"), [&list](benchmark::State &s) { keystrokeAfterOpening(s, list); }, 5);
        add(p + QStringLiteral("read_ahead"), [&list](benchmark::State &s) { readAhead(s, list); }, 3);
        add(p + QStringLiteral("keystroke_in_table"), [&list](benchmark::State &s) { keystrokeInTable(s, list); }, 40);
    }
    if (IsqlRunner::available())
        add(QStringLiteral("isql/startup"),
            [](benchmark::State &s) { isqlFetch(s, QStringLiteral("Select 1 from rdb$database")); }, 10);
}
