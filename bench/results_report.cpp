#include "results_report.h"

#include "bench_context.h"
#include "register_lists.h"

#include "db/database.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace {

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

QString number(double v, int decimals = 1)
{
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', decimals);
}

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("**missed**");
}

} // namespace

void CollectingReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        Result r;
        r.ms = toMs(run.GetAdjustedRealTime(), run.time_unit);
        for (const auto &[name, counter] : run.counters) {
            if (name == "items_per_second")
                r.itemsPerSecond = counter.value;
            else
                r.counters.insert(QString::fromStdString(name), counter.value);
        }
        m_results.insert(QString::fromStdString(run.benchmark_name()), r);
    }
}

const CollectingReporter::Result *ResultsReport::find(const QString &prefix) const
{
    for (auto it = m_results.cbegin(); it != m_results.cend(); ++it) {
        if (it.key() == prefix || it.key().startsWith(prefix + QLatin1Char('/')))
            return &it.value();
    }
    return nullptr;
}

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

    out << "Data set (`koventa-datagen --size full`):\n\n| Table | Rows |\n|---|---:|\n";
    for (const auto &[table, rows] : context.tableSizes())
        out << "| " << table << " | " << rows << " |\n";

    out << "\n### Registers\n\nTimes in milliseconds, the mean of several runs. *Full load* reads every row into the grid's "
           "model; *isql-fb* runs the same statement in a fresh `isql-fb -q` process with its output thrown away "
           "(its own start and attachment, " << number(ms(QStringLiteral("isql/startup")))
        << " ms for `Select 1 from rdb$database`, are included); the ratio is full load / isql-fb.\n\n";
    out << "| Register | Rows | First rows | First rows painted | Full load | isql-fb | Ratio | Sort | Keystroke (mean / slowest) "
           "| Keystroke, no match | First keystroke after opening | Keystroke in the table |\n"
        << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    QString idle;
    QTextStream i(&idle);
    QString verdicts;
    QTextStream v(&verdicts);
    for (const RegisterList &list : registerLists()) {
        const QString p = list.name + QLatin1Char('/');
        const CollectingReporter::Result *load = find(p + QStringLiteral("full_load"));
        const CollectingReporter::Result *key = find(p + QStringLiteral("keystroke"));
        const double full = ms(p + QStringLiteral("full_load"));
        const double isql = ms(p + QStringLiteral("isql_fetch"));
        const double ratio = isql > 0 && full > 0 ? full / isql : -1;
        const double first = ms(p + QStringLiteral("first_rows"));
        const double keyMean = key ? key->ms : -1;
        const double keyMax = key ? key->counters.value(QStringLiteral("slowest_ms"), -1) : -1;
        out << "| " << list.title << " | " << (load ? qlonglong(load->counters.value(QStringLiteral("rows"))) : 0) << " | "
            << number(first) << " | " << number(ms(p + QStringLiteral("first_rows_painted"))) << " | " << number(full)
            << " | " << number(isql) << " | " << number(ratio, 2) << " | " << number(ms(p + QStringLiteral("sort")))
            << " | " << number(keyMean, 3) << " / " << number(keyMax, 2) << " | "
            << number(ms(p + QStringLiteral("keystroke_no_match"))) << " | "
            << number(ms(p + QStringLiteral("keystroke_after_opening")), 2) << " | "
            << number(ms(p + QStringLiteral("keystroke_in_table")), 2) << " |\n";
        const double noMatch = ms(p + QStringLiteral("keystroke_no_match"));
        const double afterOpening = ms(p + QStringLiteral("keystroke_after_opening"));
        const CollectingReporter::Result *opening = find(p + QStringLiteral("keystroke_after_opening"));
        const CollectingReporter::Result *ahead = find(p + QStringLiteral("read_ahead"));
        i << "| " << list.title << " | " << number(ms(p + QStringLiteral("read_ahead"))) << " | "
          << number(ahead ? ahead->counters.value(QStringLiteral("longest_pause_ms"), -1) : -1, 1) << " | "
          << number(opening ? opening->counters.value(QStringLiteral("found_after_ms"), -1) : -1) << " |\n";
        v << "| " << list.title << " | " << verdict(first >= 0 && first <= 100) << " | "
          << verdict(ratio > 0 && ratio <= 0.8) << " | " << verdict(keyMax >= 0 && keyMax <= 30) << " | "
          << verdict(noMatch >= 0 && noMatch <= 30) << " | " << verdict(afterOpening >= 0 && afterOpening <= 30)
          << " |\n";
    }
    out << "\nTargets: first rows within 100 ms, a full list within 0.8 × isql-fb, a keystroke within 30 ms "
           "(the slowest typed keystroke counts; the two harder keystrokes are shown apart).\n\n"
           "| Register | First rows | Full list | Keystroke, typed | Keystroke, no match | First keystroke after opening |\n"
           "|---|---|---|---|---|---|\n"
        << verdicts;
    out << "\n*First keystroke after opening* is a keystroke typed into the table right after the register opened: "
           "the search looks at the rows read so far and, when its row is not among them, goes on as the rest "
           "of the list is read in idle time, so the keystroke itself never waits. Below, how long the rest "
           "of the list takes in idle time, the longest the window then waited for its events, and when the "
           "row of that first keystroke (the first name with \"М\" below the top row) became current, counted "
           "from opening.\n\n"
           "| Register | Rest of the list read in idle time | Longest wait of the window meanwhile | "
           "Row of the first keystroke current after |\n|---|---:|---:|---:|\n"
        << idle;

    out << "\n### Searches\n\nThe searches of the registers' search forms, built by the forms' own criteria code with "
           "values taken from the data set: the time until the first rows of the result are in the grid (the "
           "statement run and its first batch read), and the rows the search found.\n\n"
           "| Search | Rows found | First rows |\n|---|---:|---:|\n";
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
    out << "\nThe search found nowhere, run by `isql-fb` as literal text in a fresh process: "
        << number(ms(QStringLiteral("search/objects_by_name_part_found_nowhere_isql"))) << " ms, its own start "
        << "and attachment included.\n";

    out << "\n### Counters\n\nNumbers per second, each taken in its own committed transaction as the program takes it.\n\n"
        << "| Counter | One attachment | Two attachments together | Refused numbers (two attachments) |\n|---|---:|---:|---:|\n";
    for (const char *name : {"NewRequestUniq", "NewIncomingNumber", "NextDocNumber"}) {
        const QString p = QStringLiteral("counters/") + QString::fromLatin1(name);
        const CollectingReporter::Result *one = findThreads(p, 1);
        const CollectingReporter::Result *two = findThreads(p, 2);
        out << "| `" << name << "` | " << number(one ? one->itemsPerSecond : -1, 0) << " | "
            << number(two ? two->itemsPerSecond : -1, 0) << " | "
            << number(two ? two->counters.value(QStringLiteral("conflicts"), -1) : -1, 0) << " |\n";
    }
    out << "\n### Applications and issuing\n\nThe card of an application opened as the clerk opens it (request read, its "
           "documents to attach loaded, the first section shown). One document issued on a waiting application as "
           "the issue dialog does it: the kind's next "
           "number from its counter, then the document inserted and its application closed in one committed "
           "transaction (the application itself entered outside the measured time).\n\n"
        << "| Action | Time (ms) |\n|---|---:|\n"
        << "| Opening an application's card | " << number(ms(QStringLiteral("incoming/RequestCardOpen"))) << " |\n"
        << "| Issuing one document | " << number(ms(QStringLiteral("documents/IssueDoc"))) << " |\n"
        << "| Opening the card of a document (its first section shown) | "
        << number(ms(QStringLiteral("documents/OpenDocCard"))) << " |\n"
        << "| Printing a document (variables, template, file written) | "
        << number(ms(QStringLiteral("documents/PrintDoc"))) << " |\n"
        << "| Register report ReqSpr.Rtf of 10,000 applications written (target: 1 s) | "
        << number(ms(QStringLiteral("reports/ReqSpr_10000_rows"))) << " |\n";

    out << "\n### Targets of a clerk's day\n\n"
        << "| What | Target | Measured | |\n|---|---:|---:|---|\n";
    const auto row = [&out](const char *what, const char *target, double measured, double limit, const char *unit) {
        out << "| " << what << " | " << target << " | " << number(measured, *unit ? 1 : 2) << unit << " | "
            << (measured < 0 ? QStringLiteral("not run") : verdict(measured <= limit)) << " |\n";
    };
    row("Start to the login window (process started, connected, main window, login shown)", "500 ms",
        ms(QStringLiteral("startup/login_window")), 500, " ms");
    row("One document issued (counter, insert, application closed, commit)", "50 ms",
        ms(QStringLiteral("documents/IssueDoc")), 50, " ms");
    row("\"Duties.Rtf\" of 10,000 annual sums written", "1000 ms", ms(QStringLiteral("annual/duties_report_10000")),
        1000, " ms");
    row("\"Regspr.Rtf\" of the busiest year written", "2000 ms", ms(QStringLiteral("reports/Regspr_year")), 2000, " ms");
    row("The board of the busiest year shown (its own attachment, read on its thread, charts drawn)", "1000 ms",
        ms(QStringLiteral("dashboard/shown")), 1000, " ms");
    const double closing = ms(QStringLiteral("annual/close_year"));
    const double lowerBound = ms(QStringLiteral("annual/close_year_isql_insert_select"));
    row("The year closed, times the set-based lower bound (one `INSERT … SELECT` in isql-fb)", "2.0",
        closing < 0 || lowerBound <= 0 ? -1 : closing / lowerBound, 2, "");
    const CollectingReporter::Result *documents = find(QStringLiteral("documents/full_load"));
    row("Resident memory with all 200,000 issued documents read into the register's grid", "150 MiB",
        documents ? documents->counters.value(QStringLiteral("rss_mib"), -1) : -1, 150, " MiB");
    out << "\n" << kEnd << "\n";
    return text;
}

bool ResultsReport::writeInto(const QString &path) const
{
    QString document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        document = QString::fromUtf8(file.readAll());
    file.close();
    const QString measured = markdown();
    const qsizetype begin = document.indexOf(QLatin1String(kBegin));
    const qsizetype end = document.indexOf(QLatin1String(kEnd));
    if (begin >= 0 && end > begin)
        document.replace(begin, end + qsizetype(qstrlen(kEnd)) + 1 - begin, measured);
    else
        document += (document.isEmpty() ? QString() : QStringLiteral("\n")) + measured;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(document.toUtf8());
    return true;
}
