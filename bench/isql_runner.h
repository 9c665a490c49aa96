#pragma once

#include <QList>
#include <QString>

namespace benchmark {
class State;
}

// What one run of isql-fb measured.
struct IsqlRun
{
    double processMs = -1;     // from starting the process to its end: start and attachment included
    QList<double> statementMs; // each statement's own time as isql-fb's SET STATS gives it, in order
    bool ok() const { return processMs >= 0; }
};

// Runs statements through the engine's own command-line tool, isql-fb, on the same
// database, its rows thrown away: how long the engine and a plain reader take to hand
// them over. Each statement's own time comes from isql-fb itself (SET STATS, to the
// millisecond), so that its start and attachment are not counted against the statement.
class IsqlRunner
{
public:
    explicit IsqlRunner(QString database);

    static bool available();
    // Runs a script of statements ending in ';'; SET STATS is switched on first.
    IsqlRun run(const QString &script) const;
    // The statement `times` times in one process: the first on a fresh attachment, the
    // others with the pages the first read in its cache.
    IsqlRun runStatement(const QString &sql, int times = 1) const;

private:
    QString m_database;
};

// A benchmark of isql-fb running `sql` on the run's copy of the data set, one process per
// iteration: the statement's own time, and its process's time as a counter.
void isqlFetch(benchmark::State &state, const QString &sql);
