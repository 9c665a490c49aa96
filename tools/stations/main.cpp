// koventa-stations: several clerks working at once on one database, each a process
// of its own with its own attachment, then the database checked.
//   koventa-stations --database 127.0.0.1/3050:/data/koventa.fdb --stations 4 --applications 100
// The server's user is KOVENTA_STATIONS_USER (SYSDBA when unset), or a program user's
// own login with --login; the password travels in KOVENTA_STATIONS_PASSWORD, never on
// the command line. The checks run as KOVENTA_STATIONS_CHECK_USER when that is set.
#include "clerk_station.h"
#include "station_driver.h"

#include "schema/audit_trail.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTextStream>

#include <iostream>
#include <memory>
#include <string>

namespace {

// Works as a single station whose standard output is a line protocol: progress lines as they come,
// and tallies as "tally" followed by JSON. The exit code is 0 only if the final tally lists no
// failures.
int runOneStation(const QCommandLineParser &parser, const StationOptions &base)
{
    StationOptions options = base;
    options.holdBeforeIssue = parser.isSet(QStringLiteral("hold-before-issue"));
    ClerkStation station(options);
    QTextStream out(stdout);
    // Qt::endl flushes, so each line leaves the process at once and is not lost in a buffer if the
    // station is killed.
    station.say = [&](const QString &line) { out << line << Qt::endl; };
    // After each application, so that the driver knows the work of a station killed later.
    station.progress = [&](const StationTally &tally) {
        // The compact form keeps the JSON on one line, which a reader that works line by line
        // depends on.
        out << "tally " << QJsonDocument(tally.toJson()).toJson(QJsonDocument::Compact) << Qt::endl;
    };
    // The content of the line does not matter. Closed input also ends the wait, so a station
    // without a partner goes on.
    station.awaitGoAhead = [] {
        std::string line;
        std::getline(std::cin, line);
    };
    const StationTally tally = station.run();
    // Written again at the end because progress reports only after applications, while this tally
    // also has the reports, the closing and the full time.
    out << "tally " << QJsonDocument(tally.toJson()).toJson(QJsonDocument::Compact) << Qt::endl;
    return tally.failures.isEmpty() ? 0 : 1;
}

// Accepts whole numbers from 1 up; "0", "-3", "abc" and an empty value are all turned down. The
// target is overwritten even then, with 0 for text that is no number, so a caller must stop on
// false.
bool positive(const QCommandLineParser &parser, const QString &name, int &value)
{
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    return ok && value > 0;
}

} // namespace

// One program plays two parts. With --station it works as a single clerk and ends; without it, it
// is the driver that runs the stations and reports on the result. Exit codes are 2 for wrong
// options, 1 for findings, failures or an exception, and 0 otherwise.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("koventa-stations"));
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs several clerks at once on one Koventa database, each a process with its own attachment: "
        "applications entered, processed, issued, printed to RTF, letters and payments. Then checks the "
        "database. On a server the clerks connect as KOVENTA_STATIONS_USER (default SYSDBA) with the password "
        "in KOVENTA_STATIONS_PASSWORD."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("database"), QStringLiteral("The database: host/port:path on a server, or a local file."),
         QStringLiteral("name")},
        {QStringLiteral("stations"), QStringLiteral("Clerks working at once."), QStringLiteral("n"), QStringLiteral("2")},
        {QStringLiteral("applications"), QStringLiteral("Applications each clerk serves."), QStringLiteral("n"),
         QStringLiteral("10")},
        {QStringLiteral("seconds"), QStringLiteral("Each clerk stops after this long at the latest."), QStringLiteral("s"),
         QStringLiteral("120")},
        {QStringLiteral("output"), QStringLiteral("Folder of the printed documents (default: a new one in the temporary folder)."),
         QStringLiteral("dir")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the clerks' choices."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("refuse-every"), QStringLiteral("Every n-th application is refused while processed."),
         QStringLiteral("n"), QStringLiteral("10")},
        {QStringLiteral("withdrawn-every"),
         QStringLiteral("Every n-th application is withdrawn while its document is being issued (the issue is refused)."),
         QStringLiteral("n"), QStringLiteral("25")},
        {QStringLiteral("station"), QStringLiteral("Work as the one station with this number (the driver starts these)."),
         QStringLiteral("n")},
        {QStringLiteral("level"), QStringLiteral("The clerks' access level: 1 enters applications, documents, fees and "
                                                 "letters; 2 also processes, issues, prints and takes sums and payments; "
                                                 "3 administers."),
         QStringLiteral("n"), QStringLiteral("3")},
        {QStringLiteral("login"), QStringLiteral("At a server: the clerks log in as this program user, with the password in "
                                                 "KOVENTA_STATIONS_PASSWORD, as the login dialog logs in."),
         QStringLiteral("name")},
        {QStringLiteral("login-prefix"), QStringLiteral("The station's prefix of the server's logins (LoginPrefix)."),
         QStringLiteral("prefix")},
        {QStringLiteral("reports"), QStringLiteral("After the applications, each clerk runs every report of his level.")},
        {QStringLiteral("closing"), QStringLiteral("After that, the first clerk closes the year (level 3).")},
        {QStringLiteral("without-audit"),
         QStringLiteral("Switch the database's record of changes off for the run and on again after it, to measure "
                        "what the record costs (the checking account must own the database).")},
        {QStringLiteral("hold-before-issue"),
         QStringLiteral("As a station: print \"hold RUNIQ KIND NUMBER\" before each issue and wait for a line on the input.")},
    });
    // Handles --help and unknown options itself by ending the program, so the code below sees only
    // options declared above.
    parser.process(app);

    if (!parser.isSet(QStringLiteral("database"))) {
        err << "Give the database with --database.\n";
        return 2;
    }
    StationOptions station;
    DriverOptions driver;
    // The values go straight into the option structures. The two "every" numbers are used as
    // divisors by the station, so zero has to be stopped here.
    if (!positive(parser, QStringLiteral("applications"), station.applications)
        || !positive(parser, QStringLiteral("seconds"), station.seconds)
        || !positive(parser, QStringLiteral("stations"), driver.stations)
        || !positive(parser, QStringLiteral("refuse-every"), station.refuseEvery)
        || !positive(parser, QStringLiteral("withdrawn-every"), station.withdrawnEvery)) {
        err << "--stations, --applications, --seconds, --refuse-every and --withdrawn-every are whole numbers above 0.\n";
        return 2;
    }
    station.seed = parser.value(QStringLiteral("seed")).toULongLong();
    // Text that is not a number becomes 0 and is caught by the range check that follows.
    station.level = parser.value(QStringLiteral("level")).toInt();
    if (station.level < 1 || station.level > 3) {
        err << "--level is 1, 2 or 3.\n";
        return 2;
    }
    station.login = parser.value(QStringLiteral("login"));
    // Upper-cased, so the prefix may be typed in either case.
    station.loginPrefix = parser.value(QStringLiteral("login-prefix")).toUpper();
    station.reports = parser.isSet(QStringLiteral("reports"));
    station.closing = parser.isSet(QStringLiteral("closing"));
    station.connection.database = parser.value(QStringLiteral("database"));
    station.connection.user = stationsUser();
    // Taken from the environment, and empty when the variable is unset. It is not among the values
    // copied to the driver's options further down.
    station.connection.password = qEnvironmentVariable("KOVENTA_STATIONS_PASSWORD");
    station.outputDir = parser.value(QStringLiteral("output"));
    // The process id gives runs going on side by side separate folders. It is settled before the
    // two parts divide, so the driver has a definite folder to pass on.
    if (station.outputDir.isEmpty())
        station.outputDir = QDir::temp().filePath(QStringLiteral("koventa-stations-%1").arg(QCoreApplication::applicationPid()));

    // Tested after the shared options are checked, so a station is held to the same limits as the
    // driver.
    if (parser.isSet(QStringLiteral("station"))) {
        if (!positive(parser, QStringLiteral("station"), station.station)) {
            err << "--station is a whole number above 0.\n";
            return 2;
        }
        return runOneStation(parser, station);
    }

    // The driver is given the path of this very executable, since a station is the same program
    // started with --station.
    driver.program = QCoreApplication::applicationFilePath();
    driver.database = station.connection.database;
    driver.applications = station.applications;
    driver.seconds = station.seconds;
    driver.outputDir = station.outputDir;
    driver.seed = station.seed;
    driver.refuseEvery = station.refuseEvery;
    driver.withdrawnEvery = station.withdrawnEvery;
    driver.level = station.level;
    driver.login = station.login;
    driver.loginPrefix = station.loginPrefix;
    driver.reports = station.reports;
    driver.closing = station.closing;
    // The driver's say callback holds a reference to this stream, so it has to live until
    // runStations has returned.
    QTextStream out(stdout);
    // As it goes: each station's process (to be found, or killed to see the others go on).
    driver.say = [&out](const QString &line) { out << line << Qt::endl; };
    try {
        // The record of changes off for this run alone: back on however the run ends.
        std::unique_ptr<fb::Database> owner;
        // Without the option owner stays null, no extra connection is opened and the guard below
        // has nothing to do.
        if (parser.isSet(QStringLiteral("without-audit"))) {
            owner = std::make_unique<fb::Database>();
            owner->open(checkingAccount(driver.database));
            schema::setAuditActive(*owner, false);
            out << "the record of changes is off for this run" << Qt::endl;
        }
        // Declared after owner, so it is destroyed first, while the connection it needs is still
        // open. It runs on the normal return and also when runStations or describe throws.
        const auto auditBackOn = qScopeGuard([&] {
            if (owner)
                schema::setAuditActive(*owner, true);
        });
        const DriverResult result = runStations(driver);
        for (const QString &line : describe(driver, result))
            out << line << '\n';
        // Findings decide the exit code, so a script can tell a run without findings from one with
        // them without reading the output.
        return result.findings.isEmpty() ? 0 : 1;
    } catch (const std::exception &e) {
        // By the time this is written the guard has already run, because leaving the try block
        // destroys its locals first.
        err << "koventa-stations: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
}
