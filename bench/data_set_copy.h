#pragma once

#include <QString>

// A copy of the data set that a benchmark may change: the generated data set itself is
// never opened, so every run measures the same rows. The copy is written into the given
// folder (by default beside the data set: the same disk, and for a server a folder the
// server reads), synced to the disk before it is used, so that no benchmark waits for the
// copy's own writing, and removed when the object goes.
//
// A data set is named as the benchmarks' --database: a local file, or "host/port:path" on
// a Firebird server on this machine, whose file is then copied in its folder.
class DataSetCopy
{
public:
    explicit DataSetCopy(const QString &dataSet, const QString &folder = {});
    ~DataSetCopy();
    DataSetCopy(const DataSetCopy &) = delete;
    DataSetCopy &operator=(const DataSetCopy &) = delete;

    // The copy's database name for an attachment (with the server's address, if any).
    const QString &database() const { return m_database; }
    // The copy's file.
    const QString &file() const { return m_file; }

    // The file of a data set's name ("host/port:path" gives path).
    static QString fileOf(const QString &dataSet);

private:
    QString m_file;
    QString m_database;
};
