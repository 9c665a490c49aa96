#pragma once

#include <QString>

namespace benchmark {
class State;
}

// Runs one statement through the engine's own command-line tool, isql-fb, on
// the same database file, its output thrown away: how long the engine alone
// takes to hand over the rows.
class IsqlRunner
{
public:
    explicit IsqlRunner(QString database);

    static bool available();
    // Milliseconds from starting isql-fb to its end; negative when it failed.
    double run(const QString &sql) const;

private:
    QString m_database;
};

// A benchmark of isql-fb running `sql` on the data set, one run per iteration.
void isqlFetch(benchmark::State &state, const QString &sql);
