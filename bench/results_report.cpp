/*
 * Turns benchmark runs into a Markdown report and puts it into a document between two markers.
 * CollectingReporter keeps the time and counters of the successful runs under their full names;
 * ResultsReport looks them up by the start of the name and fills its tables. A lookup that finds
 * nothing gives -1 or a null pointer, which number() prints as a dash, so a run of only some
 * benchmarks still gives a whole report. markdown() builds the text, with the register and
 * procedure sections written by their own methods, and writeInto() puts it in the place of the
 * previous report.
 */
#include "results_report.h"

#include "bench_context.h"
#include "bench_procedures.h"
#include "register_lists.h"

#include "db/database.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace {

// A benchmark chooses its own unit and the library reports its time in it, so times are brought to
// milliseconds before they meet a target: 2.5 seconds become 2500, 800 microseconds 0.8.
double toMs(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return value / 1e6;
    case benchmark::kMicrosecond: return value / 1e3;
    case benchmark::kMillisecond: return value;
    case benchmark::kSecond: return value * 1e3;
    }
    return value;
}

// A negative value stands for "not measured" all through the report: number(-1) gives "-", while
// number(0) is a real figure, "0.0".
QString number(double v, int decimals = 1)
{
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', decimals);
}

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("**missed**");
}

} // namespace

// The base class still prints to the console. Failed runs are left out and so look to the report
// like runs that never took place; the aggregates (mean, median) that the library adds for
// repeated benchmarks are left out too.
void CollectingReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        Result r;
        // The adjusted time is the mean per iteration, in the run's own unit; with manual time,
        // the mean of the times the benchmark set itself.
        r.ms = toMs(run.GetAdjustedRealTime(), run.time_unit);
        for (const auto &[name, counter] : run.counters) {
            if (name == "items_per_second")
                r.itemsPerSecond = counter.value;
            else
                r.counters.insert(QString::fromStdString(name), counter.value);
        }
        // The name carries the library's suffixes, as in
        // "startup/login_window/iterations:10/manual_time", which is why the report looks runs up
        // by a prefix.
        m_results.insert(QString::fromStdString(run.benchmark_name()), r);
    }
}

// The prefix must end where a part of the name ends: "search/objects_by_name_part" does not find
// "search/objects_by_name_part_found_nowhere". When several runs match, the first in the
// container's order is taken. The pointer leads into m_results and holds only while that stays
// unchanged.
const CollectingReporter::Result *ResultsReport::find(const QString &prefix) const
{
    for (auto it = m_results.cbegin(); it != m_results.cend(); ++it) {
        if (it.key() == prefix || it.key().startsWith(prefix + QLatin1Char('/')))
            return &it.value();
    }
    return nullptr;
}

// Runs of one benchmark with different numbers of threads differ in the last part of the name,
// which find() does not look at. Matching at the very end keeps "/threads:1" from taking
// "/threads:10".
const CollectingReporter::Result *ResultsReport::findThreads(const QString &prefix, int threads) const
{
    const QString tail = QStringLiteral("/threads:%1").arg(threads);
    for (auto it = m_results.cbegin(); it != m_results.cend(); ++it) {
        if (it.key().startsWith(prefix + QLatin1Char('/')) && it.key().endsWith(tail))
            return &it.value();
    }
    return nullptr;
}

double ResultsReport::ms(const QString &prefix) const
{
    const CollectingReporter::Result *r = find(prefix);
    return r ? r->ms : -1;
}

// A missing run and a missing counter both give -1, so this suits only counters that are never
// negative themselves.
double ResultsReport::counter(const QString &prefix, const QString &name) const
{
    const CollectingReporter::Result *r = find(prefix);
    return r ? r->counters.value(name, -1) : -1;
}

// The median is kept under the plain name, the ends of the range under the same name with "_min"
// and "_max"; a benchmark must name its counters so to be shown here. With ms 120, ms_min 110 and
// ms_max 140 the cell is "120.0 (110.0–140.0)"; without the median it is a single dash.
QString ResultsReport::spread(const QString &prefix, const QString &name, int decimals) const
{
    const double median = counter(prefix, name);
    if (median < 0)
        return QStringLiteral("-");
    return QStringLiteral("%1 (%2–%3)")
        .arg(number(median, decimals), number(counter(prefix, name + QStringLiteral("_min")), decimals),
             number(counter(prefix, name + QStringLiteral("_max")), decimals));
}

// Benchmark names are put together from a list's short name and a fixed ending such as
// "/full_list", so a benchmark renamed elsewhere turns its cells into dashes here without any
// error.
void ResultsReport::registersSection(QTextStream &out) const
{
    out << "\n### Registers\n\nTimes in milliseconds: the median of the runs, their range in brackets.\n\n"
           "*The full list, statement against statement.* The grid and `isql-fb -q` read the register's whole "
           "statement in turns (which goes first alternates), each on an attachment made for the turn, each "
           "running the statement twice: *first* with the attachment's page cache empty (the file in the system's "
           "cache), *again* with the pages the first reading left. Only the statements are timed: the grid's "
           "from running the statement to its last row in the model, isql-fb's by its own `SET STATS` (its rows "
           "thrown away through a pipe); isql-fb's process, with its start and attachment, is shown beside. "
           "The ratio is the grid's time over isql-fb's, taken turn by turn.\n\n"
           "| Register | Rows | Grid, first | isql-fb, first | Ratio | Grid, again | isql-fb, again | Ratio | "
           "isql-fb's whole process |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const RegisterList &list : registerLists()) {
        const QString p = list.name + QStringLiteral("/full_list");
        out << "| " << list.title << " | " << qlonglong(counter(p, QStringLiteral("rows"))) << " | "
            << spread(p, QStringLiteral("grid_first_ms")) << " | " << spread(p, QStringLiteral("isql_first_ms")) << " | "
            << spread(p, QStringLiteral("ratio_first"), 2) << " | " << spread(p, QStringLiteral("grid_again_ms")) << " | "
            << spread(p, QStringLiteral("isql_again_ms")) << " | " << spread(p, QStringLiteral("ratio_again"), 2) << " | "
            << spread(p, QStringLiteral("isql_process_ms")) << " |\n";
    }
    out << "\nisql-fb's own start and attachment: " << spread(QStringLiteral("isql/startup"), QStringLiteral("process_ms"))
        << " ms (`Select 1 from rdb$database`, the whole process).\n\n"
           "*Opening, sorting and searching.* *First rows*: the statement run and its first batch in the grid "
           "(*painted*: and the table's first paint). *Sort*: all rows by the column a clerk sorts by. "
           "*Keystroke*: the incremental search in the name column on a fully read list, the first four letters "
           "of names taken across the list (mean / slowest). *No match*: a prefix found nowhere (every row looked "
           "at), the first one after the rows arrived by itself, then the later ones. *After opening*: a keystroke "
           "typed into the table right after the register opened; the search looks at the rows read so far and "
           "waits for the rest as they are read in idle time, so the keystroke itself returns at once, and what "
           "the clerk waits for is its row becoming current (the first name with \"М\" below the top row), "
           "counted from the keystroke. *In the table*: one keystroke through the table widget (search, current "
           "row, scrolling and painting).\n\n"
           "| Register | First rows | First rows painted | Sort | Keystroke | No match, first | No match, later | "
           "After opening: the keystroke | its row current after | In the table |\n"
           "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    // The loop below fills three tables in one pass: the first goes straight to out, the rows of
    // the other two gather in these strings until their headings are written. A stream over a
    // QString appends to it at once, so no flush is needed before the strings are used.
    QString idle;
    QTextStream i(&idle);
    QString verdicts;
    QTextStream v(&verdicts);
    for (const RegisterList &list : registerLists()) {
        const QString p = list.name + QLatin1Char('/');
        const double first = ms(p + QStringLiteral("first_rows"));
        // The slowest keystroke is judged, not the mean printed beside it: a mean of 2 ms with one
        // keystroke of 45 ms misses the target of 30.
        const double keyMax = counter(p + QStringLiteral("keystroke"), QStringLiteral("slowest_ms"));
        const double noMatchFirst = counter(p + QStringLiteral("keystroke_no_match_first"), QStringLiteral("ms_max"));
        // What is judged is the wait for the row, since the keystroke itself may return before the
        // search has reached it.
        const double rowCurrent = counter(p + QStringLiteral("keystroke_after_opening"), QStringLiteral("found_after_keystroke_ms"));
        const QString fullList = p + QStringLiteral("full_list");
        // The worse reading decides: 0.70 with the page cache empty and 0.85 with it filled give
        // 0.85, a miss against 0.8. With neither measured the result is -1, which the test for
        // more than zero below turns away.
        const double worstRatio = std::max(counter(fullList, QStringLiteral("ratio_first")),
                                           counter(fullList, QStringLiteral("ratio_again")));
        out << "| " << list.title << " | " << number(first) << " | " << number(ms(p + QStringLiteral("first_rows_painted")))
            << " | " << number(ms(p + QStringLiteral("sort"))) << " | " << number(ms(p + QStringLiteral("keystroke")), 3)
            << " / " << number(keyMax, 2) << " | " << spread(p + QStringLiteral("keystroke_no_match_first"), QStringLiteral("ms"))
            << " | " << number(ms(p + QStringLiteral("keystroke_no_match")), 2) << " | "
            << number(ms(p + QStringLiteral("keystroke_after_opening")), 2) << " | "
            << spread(p + QStringLiteral("keystroke_after_opening"), QStringLiteral("found_after_keystroke_ms")) << " | "
            << number(ms(p + QStringLiteral("keystroke_in_table")), 2) << " |\n";
        i << "| " << list.title << " | " << number(ms(p + QStringLiteral("read_ahead"))) << " | "
          << number(counter(p + QStringLiteral("read_ahead"), QStringLiteral("longest_pause_ms"))) << " | "
          << spread(p + QStringLiteral("keystroke_after_opening"), QStringLiteral("found_after_opening_ms")) << " |\n";
        // -1 would pass a plain "at most" test, so each test has a lower bound as well. A figure
        // that was not measured therefore reads as missed in this table, where the later tables
        // say "not run".
        v << "| " << list.title << " | " << verdict(first >= 0 && first <= 100) << " | "
          << verdict(worstRatio > 0 && worstRatio <= 0.8) << " | " << verdict(keyMax >= 0 && keyMax <= 30) << " | "
          << verdict(noMatchFirst >= 0 && noMatchFirst <= 30) << " | " << verdict(rowCurrent >= 0 && rowCurrent <= 30)
          << " |\n";
    }
    out << "\nTargets: first rows within 100 ms; a full list within 0.8 × isql-fb's statement (the median ratio of "
           "both readings); a keystroke within 30 ms: the slowest typed one, the first that matches nothing (its "
           "slowest run), and the row of the keystroke typed right after opening.\n\n"
           "| Register | First rows | Full list | Keystroke, typed | No match, first | After opening, row current |\n"
           "|---|---|---|---|---|---|\n"
        << verdicts;
    out << "\nThe rest of the list read in idle time after the first rows, the longest the window then waited for its "
           "events, and when the row of the keystroke typed right after opening became current, counted from "
           "opening.\n\n"
           "| Register | Rest of the list read in idle time | Longest wait of the window meanwhile | "
           "Row of the first keystroke current after opening |\n|---|---:|---:|---:|\n"
        << idle;
}

void ResultsReport::proceduresSection(QTextStream &out) const
{
    out << "\n### The procedures the forms call\n\nEvery selectable procedure the forms call, with the forms' own "
           "statement, 40 calls with arguments taken evenly across the data set, on the demonstration data set and on "
           "the full one: the engine's page fetches of a call (from its monitoring tables, what reading them costs "
           "taken off) per row the call returns (for a sum, per row it adds up; per call when it returns none). A plan "
           "that goes by its keys fetches about as much per row on both; one that walks a whole index or table "
           "fetches more the larger the tables. Target: the full set's figure within twice the demonstration's.\n\n"
           "| Procedure | Demo: rows a call | fetches a row | Full: rows a call | fetches a row | Full / demo | "
           "Full: time a call (µs) | |\n|---|---:|---:|---:|---:|---:|---:|---|\n";
    for (const QString &name : procedureNames()) {
        const QString full = QStringLiteral("procedures/%1/full").arg(name);
        const QString demo = QStringLiteral("procedures/%1/demo").arg(name);
        const double fullPerRow = counter(full, QStringLiteral("fetches_per_row"));
        const double demoPerRow = counter(demo, QStringLiteral("fetches_per_row"));
        // Below a fetch a row on both sets there is nothing to compare: the same.
        const double ratio = fullPerRow >= 0 && demoPerRow >= 1 ? fullPerRow / demoPerRow
                             : fullPerRow >= 0 && demoPerRow >= 0 && fullPerRow < 1 ? 1.0
                                                                                    : -1;
        // A procedure that returns a sum goes through many rows to give back one, so the rows it
        // added up are shown when its benchmark counted them, and otherwise the rows returned.
        const auto rowsOf = [&](const QString &key) {
            const double summed = counter(key, QStringLiteral("summed_rows_per_call"));
            return summed >= 0 ? number(summed) + QStringLiteral(" added up")
                               : number(counter(key, QStringLiteral("rows_per_call")));
        };
        // The run is looked up itself so that the factor to microseconds meets only a real time:
        // 0.25 ms shows as 250.0, a missing run as "-".
        const CollectingReporter::Result *r = find(full);
        out << "| `" << name << "` | " << rowsOf(demo) << " | " << number(demoPerRow) << " | " << rowsOf(full) << " | "
            << number(fullPerRow) << " | " << number(ratio, 2) << " | " << number(r ? r->ms * 1000.0 : -1) << " | "
            << (ratio < 0 ? QStringLiteral("not run") : verdict(ratio <= 2.0)) << " |\n";
    }
}

// Builds the whole report in memory, from kBegin to kEnd and one line break. writeInto() finds the
// previous report by these two markers and counts on that single line break, so the three must
// stay as they are.
QString ResultsReport::markdown() const
{
    QString text;
    QTextStream out(&text);
    const MachineInfo machine = MachineInfo::read();
    BenchContext &context = BenchContext::instance();

    out << kBegin << "\n\n";
    out << "Measured " << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << " on "
        << machine.processors << " processors (" << machine.cpuModel << "), " << machine.memoryMiB << " MiB of memory, "
        << machine.os << "; Firebird client " << fb::Database::clientVersion()
        << (BenchContext::onServer() ? QStringLiteral(", a Firebird server (") + context.path()
                                           + QStringLiteral(") read by both the program's grid and isql-fb.\n\n")
                                     : QStringLiteral(", embedded engine (SuperClassic), one database file read by both "
                                                      "the program's grid and isql-fb.\n\n"));

    // The file holds a line such as "0.52 0.48 0.40 1/600 12345", of which the first three fields
    // are the averages. Where it cannot be opened, the sentence is left out.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        out << "The machine is shared: its load average (1, 5, 15 minutes) when the run ended was "
            << QString::fromLatin1(load.readAll()).section(QLatin1Char(' '), 0, 2) << ".\n\n";
    out << "Data set (`koventa-datagen --size full`):\n\n| Table | Rows |\n|---|---:|\n";
    for (const auto &[table, rows] : context.tableSizes())
        out << "| " << table << " | " << rows << " |\n";

    registersSection(out);

    out << "\n### Searches\n\nThe searches of the registers' search forms, built by the forms' own criteria code with "
           "values taken from the data set: the time until the first rows of the result are in the grid (the "
           "statement run and its first batch read), and the rows the search found.\n\n"
           "| Search | Rows found | First rows |\n|---|---:|---:|\n";
    // Each pair is a benchmark's name after "search/" and the text of its row. The rows come in
    // this order, with or without a result, and a new search is shown only once it is entered
    // here.
    const QList<QPair<const char *, const char *>> searches{
        {"objects_by_name_part", "Objects by a part of the name"},
        {"objects_by_name_part_found_nowhere", "Objects by a part of the name found nowhere (every object looked at)"},
        {"owner_by_name_start", "Owner (a person) by the start of the name"},
        {"operators_by_name_part", "Operators by a part of the name, letter case ignored"},
        {"operators_by_tax_number", "Operators by tax number"},
        {"requests_by_number", "Incoming documents by number"},
        {"requests_by_date", "Incoming documents by date"},
        {"requests_by_applicant_egn", "Incoming documents by the applicant's personal number"},
        {"requests_all_by_date", "Incoming documents, the whole register by date"},
        {"requests_waiting_of_a_month", "Waiting applications of one month, for processing (target: 100 ms)"},
        {"requests_by_name_part", "Incoming documents by a part of the applicant's name (no index serves it)"}};
    for (const auto &[name, title] : searches) {
        const QString key = QStringLiteral("search/") + QString::fromLatin1(name);
        const CollectingReporter::Result *r = find(key);
        out << "| " << title << " | " << (r ? qlonglong(r->counters.value(QStringLiteral("rows"), -1)) : -1) << " | "
            << number(ms(key)) << " |\n";
    }
    // This run's name ends in "_isql" without a slash before it, so the grid's lookup of the same
    // search above cannot pick it up.
    out << "\nThe search found nowhere, run by `isql-fb` as literal text on a fresh attachment: the statement "
        << number(ms(QStringLiteral("search/objects_by_name_part_found_nowhere_isql"))) << " ms, the whole process "
        << spread(QStringLiteral("search/objects_by_name_part_found_nowhere_isql"), QStringLiteral("process_ms"))
        << " ms.\n";

    proceduresSection(out);

    out << "\n### Counters\n\nNumbers per second, each taken in its own committed transaction as the program takes it.\n\n"
        << "| Counter | One attachment | Two attachments together | Refused numbers (two attachments) |\n|---|---:|---:|---:|\n";
    // One and two threads are separate runs of the same benchmark. Refused numbers are read from
    // the second alone, where two attachments compete for the counter.
    for (const char *name : {"NewRequestUniq", "NewIncomingNumber", "NextDocNumber"}) {
        const QString p = QStringLiteral("counters/") + QString::fromLatin1(name);
        const CollectingReporter::Result *one = findThreads(p, 1);
        const CollectingReporter::Result *two = findThreads(p, 2);
        out << "| `" << name << "` | " << number(one ? one->itemsPerSecond : -1, 0) << " | "
            << number(two ? two->itemsPerSecond : -1, 0) << " | "
            << number(two ? two->counters.value(QStringLiteral("conflicts"), -1) : -1, 0) << " |\n";
    }
    // The end to end lines are four counters of one benchmark, each with its own median, so the
    // stages need not add up to the total: entries of 1, 2 and 9 ms with prints of 5, 1 and 2 ms
    // both have the median 2, while their totals of 6, 3 and 11 have the median 6.
    out << "\n### Applications and issuing\n\nThe card of an application opened as the clerk opens it (request read, its "
           "documents to attach loaded, the first section shown). One document issued on a waiting application as "
           "the issue dialog does it: the kind's next number from its counter, then the document inserted and its "
           "application closed in one committed transaction (the application itself entered outside the measured "
           "time). *End to end*: a new application entered as its card enters it (its numbers, operator, applicant "
           "and object each chosen, the documents presented marked, the fee), read afresh by the processing, its "
           "document issued with the kind's next number and printed from its kind's template into a file; every "
           "write committed as the forms commit it, forced writes on (median, range in brackets, of 200).\n\n"
        << "| Action | Time (ms) |\n|---|---:|\n"
        << "| Opening an application's card | " << number(ms(QStringLiteral("incoming/RequestCardOpen"))) << " |\n"
        << "| Issuing one document | " << number(ms(QStringLiteral("documents/IssueDoc"))) << " |\n"
        << "| End to end: entered | " << spread(QStringLiteral("documents/IssueEndToEnd"), QStringLiteral("entry_ms")) << " |\n"
        << "| End to end: processed and issued | "
        << spread(QStringLiteral("documents/IssueEndToEnd"), QStringLiteral("processing_issue_ms")) << " |\n"
        << "| End to end: printed | " << spread(QStringLiteral("documents/IssueEndToEnd"), QStringLiteral("print_ms"))
        << " |\n"
        << "| End to end, in all | " << spread(QStringLiteral("documents/IssueEndToEnd"), QStringLiteral("total_ms")) << " |\n"
        << "| Opening the card of a document (its first section shown) | "
        << number(ms(QStringLiteral("documents/OpenDocCard"))) << " |\n"
        << "| Printing a document (variables, template, file written) | "
        << number(ms(QStringLiteral("documents/PrintDoc"))) << " |\n"
        << "| Register report ReqSpr.Rtf of 10,000 applications written (target: 1 s) | "
        << number(ms(QStringLiteral("reports/ReqSpr_10000_rows"))) << " |\n";

    const QString closing = QStringLiteral("annual/close_year");
    // Both counts of sums are printed because the ratio says something only when the two ways did
    // the same work. The ratio is a counter of its own, not the quotient of the two medians beside
    // it.
    out << "\n### The annual closing\n\nThe closing as the form runs it (every kind marked, one statement per kind, one "
           "transaction) against a hand-written set-based statement doing the same work in isql-fb (the year moved, "
           "every kind's sums in one `INSERT … SELECT`, committed), each on a fresh copy of the data set, the two "
           "taking turns; isql-fb's statement times by its `SET STATS`. Sums made: "
        << qlonglong(counter(closing, QStringLiteral("sums"))) << " by the closing, "
        << qlonglong(counter(closing, QStringLiteral("sums_set_based"))) << " by the statement.\n\n"
        << "| Closing (ms) | Set-based statement (ms) | Ratio |\n|---:|---:|---:|\n| "
        << spread(closing, QStringLiteral("closing_ms"), 0) << " | " << spread(closing, QStringLiteral("set_based_ms"), 0)
        << " | " << spread(closing, QStringLiteral("ratio"), 2) << " |\n";

    // The memory benchmark sets its iteration time from the resident size, so only its counters
    // are used: ms() would give mebibytes here, not a time.
    const QString memory = QStringLiteral("startup/memory_documents_register");
    const QString cold = QStringLiteral("startup/login_window_cold");
    // dropFileCache() gives 2 when it emptied the whole cache and 1 when it asked for the given
    // files' pages to be dropped; the text must say which start was measured. A missing run, -1,
    // gets the second wording.
    const double dropped = counter(cold, QStringLiteral("cache_dropped"));
    out << "\n### The start and the program's memory\n\nThe program started as a clerk starts it (settings and a "
           "temporary folder of its own), timed until the X server maps its login window: *again* with its files in "
           "the system's cache, *first* after "
        << (dropped >= 2 ? QStringLiteral("the system's whole file cache was emptied (`/proc/sys/vm/drop_caches`)")
                         : QStringLiteral("the program's own files were dropped from the file cache (`posix_fadvise`; "
                                          "what other processes have mapped stayed)"))
        << ". The memory is the real program's: logged in, the register of issued documents opened from its menu with "
           "no condition and all its rows read in idle time (the process idle for a second), resident set from "
           "`/proc` (*anonymous*: its own; *files*: the libraries' pages).\n\n"
        << "| Start, again (ms) | Start, first (ms) | Logged in (MiB) | With the register read (MiB) | of it anonymous | "
           "of it files | The register's rows read in (ms) |\n|---:|---:|---:|---:|---:|---:|---:|\n| "
        << number(ms(QStringLiteral("startup/login_window"))) << " | " << spread(cold, QStringLiteral("ms")) << " | "
        << spread(memory, QStringLiteral("logged_in_mib")) << " | " << spread(memory, QStringLiteral("rss_mib")) << " | "
        << spread(memory, QStringLiteral("anonymous_mib")) << " | " << spread(memory, QStringLiteral("files_mib")) << " | "
        << spread(memory, QStringLiteral("reading_ms"), 0) << " |\n";

    out << "\n### Targets of a clerk's day\n\n"
        << "| What | Target | Measured | |\n|---|---:|---:|---|\n";
    // The target comes twice, as text to print and as the limit to compare with, and the two must
    // be changed together. The unrounded figure is compared: 500.04 against 500 prints as "500.0
    // ms" and is missed. An empty unit marks a ratio, printed with two decimals. A missing figure
    // is caught first, as -1 would be within the limit.
    const auto row = [&out](const char *what, const char *target, double measured, double limit, const char *unit) {
        out << "| " << what << " | " << target << " | " << number(measured, *unit ? 1 : 2) << unit << " | "
            << (measured < 0 ? QStringLiteral("not run") : verdict(measured <= limit)) << " |\n";
    };
    // The first start is judged by the median of its runs, the later one by the mean that ms()
    // gives.
    row("First start to the login window, the file cache emptied", "500 ms", counter(cold, QStringLiteral("ms")), 500, " ms");
    row("Start to the login window again", "500 ms", ms(QStringLiteral("startup/login_window")), 500, " ms");
    const double endToEnd = counter(QStringLiteral("documents/IssueEndToEnd"), QStringLiteral("total_ms"));
    // The limit goes with the place of the engine: 20 ms is met on a server and missed with the
    // embedded engine.
    if (BenchContext::onServer())
        row("One document issued end to end (entered, processed, issued, printed), median", "50 ms", endToEnd, 50, " ms");
    else
        row("One document issued end to end (entered, processed, issued, printed), median, embedded", "15 ms", endToEnd,
            15, " ms");
    row("\"Duties.Rtf\" of 10,000 annual sums written", "1000 ms", ms(QStringLiteral("annual/duties_report_10000")),
        1000, " ms");
    row("\"Regspr.Rtf\" of the busiest year written", "2000 ms", ms(QStringLiteral("reports/Regspr_year")), 2000, " ms");
    row("The board of the busiest year shown (its own attachment, read on its thread, charts drawn)", "1000 ms",
        ms(QStringLiteral("dashboard/shown")), 1000, " ms");
    // The limit is a factor, not a time: a closing of 3000 ms against 2000 ms for the statement
    // gives 1.50 and is met.
    row("The year closed, times the hand-written set-based statement (median)", "2.0", counter(closing, QStringLiteral("ratio")),
        2, "");
    row("The program with the 200,000 issued documents read into their register, resident (median)", "100 MiB",
        counter(memory, QStringLiteral("rss_mib")), 100, " MiB");
    out << "\n" << kEnd << "\n";
    return text;
}

// Text around the markers is kept. The old document is read and the new report built before the
// file is opened for writing, because Truncate empties it at once. A missing file counts as an
// empty document.
bool ResultsReport::writeInto(const QString &path) const
{
    QString document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        document = QString::fromUtf8(file.readAll());
    // The same QFile is opened again below, which Qt refuses while it is still open; closing one
    // that never opened does no harm.
    file.close();
    const QString measured = markdown();
    const qsizetype begin = document.indexOf(QLatin1String(kBegin));
    const qsizetype end = document.indexOf(QLatin1String(kEnd));
    // With kBegin at 100, kEnd at 5000 and kEnd 20 characters long, 5000 + 20 + 1 - 100 = 4921
    // characters go: the old report, its end marker and the line break after it. Without the 1,
    // each run would leave another empty line behind. When a marker is missing or they stand in
    // the wrong order, the report goes to the end of the document.
    if (begin >= 0 && end > begin)
        document.replace(begin, end + qsizetype(qstrlen(kEnd)) + 1 - begin, measured);
    else
        document += (document.isEmpty() ? QString() : QStringLiteral("\n")) + measured;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(document.toUtf8());
    return true;
}
