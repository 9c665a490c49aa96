/*
 * Supplies the benchmarks with a private copy of the data set and one attachment to it, both made
 * when instance is first called. The data set must therefore be named through setDataSet before
 * that call; a later change affects new copies but not the shared one. Row counts and the
 * machine's description are gathered here as well.
 */
#include "bench_context.h"

#include "db/query.h"
#include "grid/grid_model.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>

BenchContext::BenchContext() : m_copy(freshCopy())
{
    m_db.open(connectionParams(m_copy->database()));
}

void BenchContext::setDataSet(const QString &dataSet, const QString &copies)
{
    settings() = {dataSet, copies};
}

std::unique_ptr<DataSetCopy> BenchContext::copyOf(const QString &dataSet)
{
    return std::make_unique<DataSetCopy>(dataSet, settings().copies);
}

fb::ConnectionParams BenchContext::connectionParams(const QString &database)
{
    fb::ConnectionParams params;
    params.database = database;
    // A path with a colon counts as a server's, and just then is the password read from the
    // environment; a local file is attached without it.
    if (onServer())
        params.password = qEnvironmentVariable("KOVENTA_BENCH_PASSWORD");
    return params;
}

BenchContext::Settings &BenchContext::settings()
{
    static Settings s;
    return s;
}

BenchContext &BenchContext::instance()
{
    static BenchContext context;
    return context;
}

qlonglong BenchContext::rowsOf(const QString &sql)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql);
    // The statement has to yield a row, as a count does, because the value is read without asking
    // whether one came.
    q.execFirst();
    return q.value(0).toLongLong();
}

QList<QPair<QString, qlonglong>> BenchContext::tableSizes()
{
    // Counted once, before the benchmarks add applications and documents of their own.
    if (!m_tableSizes.isEmpty())
        return m_tableSizes;
    // A reference to the member, so filling it also fills the cache that the test above looks at.
    QList<QPair<QString, qlonglong>> &sizes = m_tableSizes;
    for (const char *table : {"MOBJ", "OOWNERS", "OMANAGERS", "MANAGER", "REQUEST", "ATTACHEDDOCS", "ATTACHEDTAXES",
                              "SENTMAILS", "DOCS", "DUTIES", "PAIMENTS", "SANCTION", "DOCS2", "EKNM"}) {
        const QString name = QString::fromLatin1(table);
        sizes.append({name, rowsOf(QStringLiteral("Select count(*) from %1").arg(name))});
    }
    return sizes;
}

MachineInfo MachineInfo::read()
{
    MachineInfo info;
    info.processors = QThread::idealThreadCount();
    info.os = QSysInfo::prettyProductName();
    QFile cpu(QStringLiteral("/proc/cpuinfo"));
    if (cpu.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpu.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                // The processors are listed one after another, so the first model name is enough.
                // If the file cannot be opened the field stays empty.
                info.cpuModel = QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
                break;
            }
        }
    }
    QFile memory(QStringLiteral("/proc/meminfo"));
    if (memory.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : memory.readAll().split('\n')) {
            if (line.startsWith("MemTotal:")) {
                // Skips the nine characters of "MemTotal:" and takes the first word, which is in
                // kB: 16384000 kB gives 16000 MiB.
                info.memoryMiB = line.mid(9).trimmed().split(' ').value(0).toLongLong() / 1024;
                break;
            }
        }
    }
    return info;
}

void startAfresh(grid::GridModel &model)
{
    model.clear();
}
