#pragma once

#include "data_set_copy.h"

#include "db/database.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// The database the benchmarks read: a copy of the data set made for the run (the data
// set itself never changes), attached once for the whole run; each reads in scopes of
// its own, as the forms do.
class BenchContext
{
public:
    static BenchContext &instance();
    // The data set as generated: a local file, or "host/port:path" on a server of this
    // machine, with the password from KOVENTA_BENCH_PASSWORD. Copies go into `copies`
    // (beside the data set when empty).
    static void setDataSet(const QString &dataSet, const QString &copies = {});
    static const QString &dataSet() { return settings().dataSet; }
    static bool onServer() { return dataSet().contains(QLatin1Char(':')); }
    // A fresh copy of the data set as generated, for a benchmark that must start from it.
    static std::unique_ptr<DataSetCopy> freshCopy() { return copyOf(dataSet()); }
    // A copy of another data set, made where the run's copies go.
    static std::unique_ptr<DataSetCopy> copyOf(const QString &dataSet);
    // An attachment's parameters for a database (the run's copy, or a fresh one).
    static fb::ConnectionParams connectionParams(const QString &database);
    // The run's copy.
    static fb::ConnectionParams connectionParams() { return connectionParams(instance().path()); }

    // The run's copy, as an attachment names it.
    const QString &path() const { return m_copy->database(); }
    fb::Database &db() { return m_db; }
    // Rows of the main tables, for the report, as they were at the first call.
    QList<QPair<QString, qlonglong>> tableSizes();
    qlonglong rowsOf(const QString &sql);

private:
    struct Settings
    {
        QString dataSet;
        QString copies;
    };
    BenchContext();
    static Settings &settings();

    std::unique_ptr<DataSetCopy> m_copy; // first made, last removed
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
