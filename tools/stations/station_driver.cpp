#include "station_driver.h"

#include "run_checks.h"

#include "db/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcess>

#include <memory>

namespace {

// Time a station is given beyond its own limit to finish the application in hand and end.
constexpr int kGraceSeconds = 60;

const QString kTallyPrefix = QStringLiteral("tally ");

fb::ConnectionParams connectionOf(const QString &database)
{
    fb::ConnectionParams params;
    params.database = database;
    params.user = stationsUser();
    params.password = qEnvironmentVariable("KOVENTA_STATIONS_PASSWORD");
    return params;
}

} // namespace

QString stationsUser()
{
    const QString user = qEnvironmentVariable("KOVENTA_STATIONS_USER").trimmed();
    return user.isEmpty() ? QStringLiteral("SYSDBA") : user;
}

DriverResult runStations(const DriverOptions &options)
{
    DriverResult result;
    fb::Database db;
    db.open(connectionOf(options.database));
    const RunBaseline before = RunBaseline::read(db);

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 1; i <= options.stations; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(options.program);
        p->setArguments({QStringLiteral("--station"), QString::number(i), QStringLiteral("--database"), options.database,
                         QStringLiteral("--applications"), QString::number(options.applications),
                         QStringLiteral("--seconds"), QString::number(options.seconds), QStringLiteral("--output"),
                         QDir(options.outputDir).filePath(QStringLiteral("station-%1").arg(i)), QStringLiteral("--seed"),
                         QString::number(options.seed), QStringLiteral("--refuse-every"),
                         QString::number(options.refuseEvery), QStringLiteral("--withdrawn-every"),
                         QString::number(options.withdrawnEvery)});
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardInputFile(QProcess::nullDevice());
        p->start();
        processes.push_back(std::move(p));
    }
    const qint64 limitMs = qint64(options.seconds + kGraceSeconds) * 1000;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        QProcess &p = *processes[i];
        const int station = int(i) + 1;
        if (!p.waitForFinished(int(qMax<qint64>(1000, limitMs - clock.elapsed())))) {
            p.kill();
            p.waitForFinished();
            result.findings << QStringLiteral("станция %1 не спря навреме и е прекратена").arg(station);
            continue;
        }
        if (p.exitStatus() != QProcess::NormalExit)
            result.findings << QStringLiteral("станция %1 завърши аварийно").arg(station);
        bool reported = false;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (!text.startsWith(kTallyPrefix))
                continue;
            result.stations << StationTally::fromJson(QJsonDocument::fromJson(text.mid(kTallyPrefix.size()).toUtf8()).object());
            reported = true;
        }
        if (!reported)
            result.findings << QStringLiteral("станция %1 не отчете работата си").arg(station);
    }
    result.wallSeconds = double(clock.elapsed()) / 1000.0;
    result.total = addedUp(result.stations);
    for (int i = 1; i <= options.stations; ++i)
        result.documentsPrinted += int(QDir(QDir(options.outputDir).filePath(QStringLiteral("station-%1").arg(i)))
                                           .entryList({QStringLiteral("*.Doc")}, QDir::Files)
                                           .size());
    if (result.documentsPrinted != result.total.issued)
        result.findings << QStringLiteral("отпечатани документи: %1, издадени: %2").arg(result.documentsPrinted).arg(result.total.issued);
    result.findings += checkRun(db, before, result.total);
    db.close();
    return result;
}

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
    lines << QStringLiteral("wall time: %1 s, documents issued per second: %2%3")
                 .arg(result.wallSeconds, 0, 'f', 1)
                 .arg(result.wallSeconds > 0 ? double(t.issued) / result.wallSeconds : 0.0, 0, 'f', 1)
                 .arg(t.stoppedByTime ? QStringLiteral(" (stopped by the time limit)") : QString());
    if (t.issued > 0)
        lines << QStringLiteral("issue (number, insert, application closed): mean %1 ms, slowest %2 ms; "
                                "with the RTF written: mean %3 ms")
                     .arg(t.issueMsTotal / t.issued, 0, 'f', 1)
                     .arg(t.slowestIssueMs, 0, 'f', 1)
                     .arg(t.endToEndMsTotal / t.issued, 0, 'f', 1);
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
