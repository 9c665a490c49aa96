#include "isql_runner.h"

#include "bench_context.h"
#include "samples.h"

#include "db/win1251.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

namespace {

QString isqlProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
}

// isql-fb writes its statistics among the rows of its output: "Elapsed time= 0.181 sec".
QList<double> elapsedMs(const QByteArray &statistics)
{
    static const QByteArray kElapsed("Elapsed time=");
    QList<double> ms;
    for (const QByteArray &line : statistics.split('\n')) {
        if (!line.startsWith(kElapsed))
            continue;
        QByteArray number = line.mid(kElapsed.size()).trimmed();
        if (number.endsWith("sec"))
            number.chop(3);
        bool ok = false;
        const double seconds = number.trimmed().toDouble(&ok);
        if (ok)
            ms.append(seconds * 1000.0);
    }
    return ms;
}

} // namespace

IsqlRunner::IsqlRunner(QString database) : m_database(std::move(database)) {}

bool IsqlRunner::available()
{
    return !isqlProgram().isEmpty();
}

IsqlRun IsqlRunner::run(const QString &script) const
{
    IsqlRun result;
    QTemporaryFile file;
    if (!file.open())
        return result;
    // In the connection character set, so that a literal means the same to isql.
    file.write("set stats on;\n" + fb::win1251::encode(script) + "\n");
    file.close();

    QProcess isql;
    QProcess filter;
    isql.setStandardErrorFile(QProcess::nullDevice());
    if (BenchContext::onServer()) {
        // The password travels in the environment, never on a command line.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_PASSWORD"), qEnvironmentVariable("KOVENTA_BENCH_PASSWORD"));
        isql.setProcessEnvironment(env);
    }
    // The rows go through a pipe into grep, which keeps the statistics' lines and drops
    // the rest as fast as isql-fb writes them (a file would cost isql-fb more than
    // /dev/null; /dev/null would lose the statistics).
    isql.setStandardOutputProcess(&filter);
    filter.setStandardErrorFile(QProcess::nullDevice());
    // The same connection character set as the program's, so both hand over the same text.
    const QStringList args = {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("WIN1251"), QStringLiteral("-user"),
                              QStringLiteral("SYSDBA"), QStringLiteral("-i"), file.fileName(), m_database};
    filter.start(QStandardPaths::findExecutable(QStringLiteral("grep")), {QStringLiteral("-aF"), QStringLiteral("Elapsed time=")});
    if (!filter.waitForStarted())
        return result;
    QElapsedTimer clock;
    clock.start();
    isql.start(isqlProgram(), args);
    const bool finished = isql.waitForFinished(600000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    filter.waitForFinished(60000);
    if (!finished || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        return result;
    result.processMs = ms;
    result.statementMs = elapsedMs(filter.readAllStandardOutput());
    return result;
}

IsqlRun IsqlRunner::runStatement(const QString &sql, int times) const
{
    QString script;
    for (int i = 0; i < times; ++i)
        script += sql + QStringLiteral(";\n");
    return run(script);
}

void isqlFetch(benchmark::State &state, const QString &sql)
{
    const IsqlRunner isql(BenchContext::instance().path());
    Samples process;
    for (auto _ : state) {
        const IsqlRun run = isql.runStatement(sql);
        if (!run.ok() || run.statementMs.isEmpty()) {
            state.SkipWithError("isql-fb failed");
            break;
        }
        state.SetIterationTime(run.statementMs.first() / 1000.0);
        process.add(run.processMs);
    }
    process.setCounters(state, "process_ms");
}
