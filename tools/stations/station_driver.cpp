/*
 * Runs several stations at once as separate processes and judges the result. The baseline is read
 * first, then an event loop collects each station's output into its StationRun until all have
 * ended or the deadline passes. Stations still running are killed, and the work they had in hand
 * is added to their tallies. The summed tally is then compared with the printed files and, through
 * checkRunWithNotes, with the database. describe turns the outcome into lines of text.
 */
#include "station_driver.h"

#include "run_checks.h"

#include "db/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Time a station is given beyond its own limit to finish the application in hand and end.
constexpr int kGraceSeconds = 60;

// A line that begins with this carries a tally as JSON; any other line is progress. The trailing
// space is part of the mark.
const QString kTallyPrefix = QStringLiteral("tally ");

} // namespace

// User and password are chosen together: with a separate checking user its own password is read,
// otherwise both come from the stations' account. A user name of blanks counts as not set.
fb::ConnectionParams checkingAccount(const QString &database)
{
    fb::ConnectionParams params;
    params.database = database;
    const QString user = qEnvironmentVariable("KOVENTA_STATIONS_CHECK_USER").trimmed();
    params.user = user.isEmpty() ? stationsUser() : user;
    params.password = qEnvironmentVariable(user.isEmpty() ? "KOVENTA_STATIONS_PASSWORD" : "KOVENTA_STATIONS_CHECK_PASSWORD");
    return params;
}

QString stationsUser()
{
    const QString user = qEnvironmentVariable("KOVENTA_STATIONS_USER").trimmed();
    return user.isEmpty() ? QStringLiteral("SYSDBA") : user;
}

namespace {

// One station as the driver follows it: its process and the lines it has said.
struct StationRun
{
    int number = 0;
    // A QProcess can be neither copied nor moved, so it is held by pointer to let StationRun live
    // in a vector.
    std::unique_ptr<QProcess> process;
    QByteArray partial;                 // the start of a line not yet ended
    // Stays empty until the first report, which tells "reported nothing" from "reported zeros".
    std::optional<StationTally> tally;  // the last one reported
    QStringList sinceTally;             // the progress lines after it: the application in hand
    // Set when the process finishes or fails to start. Whatever lacks it after the loop has
    // overrun the deadline.
    bool ended = false;
};

// Output arrives in arbitrary pieces, so only lines closed by a newline are handled. After "begin
// 4\nincom" the line "begin 4" is taken and "incom" waits in partial for the rest.
void readLines(StationRun &run, const DriverOptions &options)
{
    run.partial += run.process->readAllStandardOutput();
    qsizetype end = 0;
    while ((end = run.partial.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(run.partial.left(end)).trimmed();
        run.partial.remove(0, end + 1);
        if (!line.startsWith(kTallyPrefix)) {
            run.sinceTally << line;
            continue;
        }
        // The new tally replaces the previous one instead of being added to it, so a station has
        // to report running totals.
        run.tally = StationTally::fromJson(QJsonDocument::fromJson(line.mid(kTallyPrefix.size()).toUtf8()).object());
        // The lines up to here are covered by the tally. Kept any longer, finished applications
        // would be taken for interrupted ones.
        run.sinceTally.clear();
        if (options.say)
            options.say(QStringLiteral("station %1: applications %2").arg(run.number).arg(run.tally->applications));
    }
}

// A station that did not end by itself: its application in hand, as its last lines name
// it, joins the work cut off.
void addWorkInHand(StationTally &tally, const QStringList &lines)
{
    // The lines "begin 812", "incoming 97" and "number 3 41" add application 812 to the
    // interrupted ones, 97 to the abandoned incoming numbers and 41 to the abandoned numbers of
    // kind 3. Other lines are passed over.
    for (const QString &line : lines) {
        // value(0) gives an empty string for a blank line, where indexing would go out of bounds.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) == QStringLiteral("begin") && words.size() == 2)
            tally.interrupted << words[1].toInt();
        else if (words.value(0) == QStringLiteral("incoming") && words.size() == 2 && words[1].toInt() > 0)
            tally.abandonedIncoming << words[1].toInt();
        else if (words.value(0) == QStringLiteral("number") && words.size() == 3)
            tally.abandonedNumbers[words[1].toInt()] << words[2].toInt();
    }
}

} // namespace

DriverResult runStations(const DriverOptions &options)
{
    DriverResult result;
    RunBaseline before;
    {
        // Its own attachment for the baseline: a server restarted during the run ends it.
        fb::Database db;
        db.open(checkingAccount(options.database));
        before = RunBaseline::read(db);
        db.close();
    }

    QElapsedTimer clock;
    clock.start();
    // Sized once and never grown: the handlers below keep references to the elements, and a
    // reallocation would leave them dangling.
    std::vector<StationRun> runs(std::size_t(options.stations));
    QEventLoop loop;
    int running = 0;
    for (int i = 1; i <= options.stations; ++i) {
        StationRun &run = runs[std::size_t(i - 1)];
        run.number = i;
        run.process = std::make_unique<QProcess>();
        QProcess *p = run.process.get();
        p->setProgram(options.program);
        // Each station gets its own output folder, station-1, station-2 and so on. The count of
        // printed documents below relies on the same names.
        p->setArguments({QStringLiteral("--station"), QString::number(i), QStringLiteral("--database"), options.database,
                         QStringLiteral("--applications"), QString::number(options.applications),
                         QStringLiteral("--seconds"), QString::number(options.seconds), QStringLiteral("--output"),
                         QDir(options.outputDir).filePath(QStringLiteral("station-%1").arg(i)), QStringLiteral("--seed"),
                         QString::number(options.seed), QStringLiteral("--refuse-every"),
                         QString::number(options.refuseEvery), QStringLiteral("--withdrawn-every"),
                         QString::number(options.withdrawnEvery), QStringLiteral("--level"), QString::number(options.level)});
        // setArguments replaces the whole list, so the optional switches are appended to a copy of
        // the present one.
        if (!options.login.isEmpty())
            p->setArguments(p->arguments() << QStringLiteral("--login") << options.login << QStringLiteral("--login-prefix")
                                           << options.loginPrefix);
        if (options.reports)
            p->setArguments(p->arguments() << QStringLiteral("--reports"));
        if (options.closing)
            p->setArguments(p->arguments() << QStringLiteral("--closing"));
        // Only standard output is read as the station's protocol; its error output goes straight
        // to the driver's own.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardInputFile(QProcess::nullDevice());
        // The loop is the context object of the connections. Declared after runs, it is destroyed
        // first, which disconnects the handlers before the processes go.
        QObject::connect(p, &QProcess::readyReadStandardOutput, &loop, [&run, &options] { readLines(run, options); });
        // Reaped here, in whatever order the stations end.
        QObject::connect(p, &QProcess::finished, &loop, [&run, &options, &running, &loop] {
            // Picks up what is still in the pipe, since the last tally may arrive together with
            // the end of the process.
            readLines(run, options);
            run.ended = true;
            if (--running == 0)
                loop.quit();
        });
        p->start();
        // A failed start is a finding but does not stop the others. It is marked ended, so it is
        // neither waited for nor killed, and it doesn't count as running.
        if (!p->waitForStarted()) {
            result.findings << QStringLiteral("станция %1 не се стартира: %2").arg(i).arg(p->errorString());
            run.ended = true;
            continue;
        }
        ++running;
        if (options.say)
            options.say(QStringLiteral("station %1: pid %2").arg(i).arg(p->processId()));
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // With a limit of 600 seconds the loop is left after 660,000 ms at the latest.
    deadline.start(int(qint64(options.seconds + kGraceSeconds) * 1000));
    // If no station is running, nothing would end the loop before the deadline, so it isn't
    // entered.
    if (running > 0)
        loop.exec();

    QMap<int, QString> killed; // station -> how it ended, for the stations that did not end by themselves
    for (StationRun &run : runs) {
        QProcess &p = *run.process;
        if (!run.ended) {
            // Waiting for the end after the kill lets the remaining output be read before the
            // tally is settled.
            p.kill();
            p.waitForFinished();
            readLines(run, options);
            killed.insert(run.number, QStringLiteral("не спря навреме и е прекратена"));
        } else if (p.error() == QProcess::FailedToStart) {
            // Already reported when its start failed; it adds no tally.
            continue;
        } else if (p.exitStatus() != QProcess::NormalExit) {
            killed.insert(run.number, QStringLiteral("завърши аварийно"));
        }
        if (!run.tally) {
            // A station killed in its first application had nothing to report yet.
            if (!killed.contains(run.number))
                result.findings << QStringLiteral("станция %1 не отчете работата си").arg(run.number);
            // An empty tally carrying the station's number gives the work in hand a place to be
            // recorded.
            run.tally = StationTally{};
            run.tally->station = run.number;
        }
        // Must come after the tally is settled and before the tallies are added up, so that the
        // checks know which applications and numbers to excuse. If the tally was the last line,
        // there is nothing to add.
        addWorkInHand(*run.tally, run.sinceTally);
        // Gives Checker::numbering room for one missing number that the station took but had no
        // time to name.
        if (killed.contains(run.number))
            ++run.tally->cutOffs;
        result.stations << *run.tally;
    }
    result.wallSeconds = double(clock.elapsed()) / 1000.0;
    result.total = addedUp(result.stations);
    // Counts the RTF files lying directly in each station's folder. Without interrupted work the
    // count must equal the documents issued; with it, more are accepted but not fewer: for 40
    // issued, 41 files pass and 39 are a finding.
    for (int i = 1; i <= options.stations; ++i)
        result.documentsPrinted += int(QDir(QDir(options.outputDir).filePath(QStringLiteral("station-%1").arg(i)))
                                           .entryList({QStringLiteral("*.rtf")}, QDir::Files)
                                           .size());
    // A document whose printing was cut off with its application may be printed or not.
    if (result.total.interrupted.isEmpty() ? result.documentsPrinted != result.total.issued
                                           : result.documentsPrinted < result.total.issued)
        result.findings << QStringLiteral("отпечатани документи: %1, издадени: %2").arg(result.documentsPrinted).arg(result.total.issued);
    fb::Database db;
    db.open(checkingAccount(options.database));
    const RunChecks checks = checkRunWithNotes(db, before, result.total);
    // How each station's work cut off was left: by its end, or by a lost server.
    for (const StationTally &t : std::as_const(result.stations)) {
        // A killed station becomes a finding that tells how many applications it left incomplete.
        // Interrupted applications are listed in the notes even when the station itself ended
        // normally.
        const CutOffWork cut = cutOffWork(db, t.interrupted);
        const QString left = QStringLiteral("остави непълни заявления: %1").arg(cut.incomplete);
        if (killed.contains(t.station))
            result.findings << QStringLiteral("станция %1 %2; %3").arg(t.station).arg(killed.value(t.station), left);
        if (!t.interrupted.isEmpty())
            result.notes << QStringLiteral("станция %1, прекъсната работа: %2").arg(t.station).arg(cut.lines.join(QStringLiteral("; ")));
    }
    result.findings += checks.findings;
    result.notes += checks.notes;
    db.close();
    return result;
}

// Builds the report from the totals. Notes are printed but don't affect the verdict, which depends
// only on whether there are findings.
QStringList describe(const DriverOptions &options, const DriverResult &result)
{
    const StationTally &t = result.total;
    QStringList lines;
    lines << QStringLiteral("stations: %1, applications: %2, issued: %3, refused: %4, withdrawn while issued: %5, letters: %6")
                 .arg(options.stations)
                 .arg(t.applications)
                 .arg(t.issued)
                 .arg(t.refusedRequests)
                 .arg(t.withdrawn)
                 .arg(t.letters);
    if (options.reports || options.closing)
        lines << QStringLiteral("reports run: %1, years closed: %2").arg(t.reports).arg(t.closings);
    lines << QStringLiteral("wall time: %1 s, documents issued per second: %2%3")
                 .arg(result.wallSeconds, 0, 'f', 1)
                 .arg(result.wallSeconds > 0 ? double(t.issued) / result.wallSeconds : 0.0, 0, 'f', 1)
                 .arg(t.stoppedByTime ? QStringLiteral(" (stopped by the time limit)") : QString());
    // The times are sums over all issued documents, so the means divide by that count; with none
    // issued the line is left out.
    if (t.issued > 0)
        lines << QStringLiteral("issue (number, insert, application closed): mean %1 ms, slowest %2 ms; "
                                "with the RTF written: mean %3 ms")
                     .arg(t.issueMsTotal / t.issued, 0, 'f', 1)
                     .arg(t.slowestIssueMs, 0, 'f', 1)
                     .arg(t.endToEndMsTotal / t.issued, 0, 'f', 1);
    if (t.reconnections > 0)
        lines << QStringLiteral("reconnections after a lost server: %1").arg(t.reconnections);
    for (const QString &n : result.notes)
        lines << QStringLiteral("note: %1").arg(n);
    if (result.findings.isEmpty())
        lines << QStringLiteral("checks: all passed (no number twice, no gap, every application in one state, "
                                "sums and payments add up, no error shown to a clerk)");
    else {
        lines << QStringLiteral("checks: %1 finding(s)").arg(result.findings.size());
        for (const QString &f : result.findings)
            lines << QStringLiteral("  %1").arg(f);
    }
    return lines;
}
