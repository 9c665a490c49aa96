#pragma once

#include "db/database.h"

#include <QList>
#include <QPair>
#include <QString>

// The database the benchmarks read, attached once for the whole run; each reads
// in scopes of its own, as the forms do.
class BenchContext
{
public:
    static BenchContext &instance();
    static void setDatabase(const QString &path) { databasePath() = path; }
    // The data set's attachment: a local file, or "host/port:path" on a server with the
    // password from KOVENTA_BENCH_PASSWORD.
    static fb::ConnectionParams connectionParams();
    static bool onServer() { return databasePath().contains(QLatin1Char(':')); }

    const QString &path() const { return databasePath(); }
    fb::Database &db() { return m_db; }
    // Rows of the main tables, for the report, as they were at the first call.
    QList<QPair<QString, qlonglong>> tableSizes();
    qlonglong rowsOf(const QString &sql);

private:
    BenchContext();
    static QString &databasePath();

    fb::Database m_db;
    QList<QPair<QString, qlonglong>> m_tableSizes;
};

namespace grid {
class GridModel;
}

// Empties a list and ends its read transaction, as a form does before it reads
// its list again, so that every measurement starts from the same place.
void startAfresh(grid::GridModel &model);

// Where the benchmark runs: processors, their model, memory.
struct MachineInfo
{
    int processors = 0;
    QString cpuModel;
    qlonglong memoryMiB = 0;
    QString os;

    static MachineInfo read();
};
