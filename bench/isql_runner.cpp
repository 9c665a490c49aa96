#include "isql_runner.h"

#include "bench_context.h"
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

} // namespace

IsqlRunner::IsqlRunner(QString database) : m_database(std::move(database)) {}

bool IsqlRunner::available()
{
    return !isqlProgram().isEmpty();
}

double IsqlRunner::run(const QString &sql) const
{
    QTemporaryFile script;
    if (!script.open())
        return -1;
    // In the connection character set, so that a literal means the same to isql.
    script.write(fb::win1251::encode(sql) + ";\n");
    script.close();

    QProcess isql;
    isql.setStandardOutputFile(QProcess::nullDevice());
    isql.setStandardErrorFile(QProcess::nullDevice());
    if (BenchContext::onServer()) {
        // The password travels in the environment, never on a command line.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_PASSWORD"), BenchContext::connectionParams().password);
        isql.setProcessEnvironment(env);
    }
    // The same connection character set as the program's, so both hand over the same text.
    const QStringList args = {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("WIN1251"), QStringLiteral("-user"),
                              QStringLiteral("SYSDBA"), QStringLiteral("-i"), script.fileName(), m_database};
    QElapsedTimer clock;
    clock.start();
    isql.start(isqlProgram(), args);
    if (!isql.waitForFinished(600000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

void isqlFetch(benchmark::State &state, const QString &sql)
{
    const IsqlRunner isql(BenchContext::instance().path());
    for (auto _ : state) {
        const double ms = isql.run(sql);
        if (ms < 0) {
            state.SkipWithError("isql-fb failed");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
