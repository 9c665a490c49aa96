#pragma once

#include "data_size.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace fb {
class Database;
}

struct GeneratorOptions
{
    QString database;          // a local path; created with the schema when missing
    DataSize size = DataSize::demo();
    quint64 seed = 1;
    QDate until;               // the last day of the ten years; the same seed and day give the same data
    QString ekatteDir;         // the national classifier's tables; empty or missing: the built-in settlements
    QString adminPassword;     // for a database created here
    int rowsPerCommit = 5000;
    bool fastWrites = true;    // forced writes off during the load, back on at the end
    std::function<bool()> stopRequested; // asked between rows; true ends the load, changing nothing
};

struct TableCount
{
    QString table;
    qint64 rows = 0;
};

struct GenerationReport
{
    bool created = false;       // the database file was made by this run
    QString placesNote;
    QList<TableCount> tables;
    qint64 totalRows = 0;
    double seconds = 0;
};

// Fills a database whose registers are empty with a municipality's ten years of
// work: objects and owners, operators and managers, applications with
// attachments, fees and letters, issued documents with sanctions and protocols,
// annual sums and payments. Throws std::exception on failure.
class DataGenerator
{
public:
    explicit DataGenerator(GeneratorOptions options);

    // Progress lines for the user.
    std::function<void(const QString &)> log;

    GenerationReport run();

    // The file the load is written into before it becomes the database.
    static QString loadingPathFor(const QString &target);

private:
    void say(const QString &line) const;
    GenerationReport load(const QString &target, const QString &loading);
    void prepareLoadingFile(const QString &target, const QString &loading, GenerationReport &report);
    void putInPlace(const QString &target, const QString &loading, bool created);
    static void requireAlone(fb::Database &db);

    GeneratorOptions m_options;
};
