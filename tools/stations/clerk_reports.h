#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDatam;

// The reports a clerk of one access level runs, each read to its last row as its
// window reads it, the incoming register's report also written to RTF: what the
// rights of that level must allow on a server.
namespace clerkreports {

struct Outcome
{
    int reports = 0;          // run to the end
    int rows = 0;             // read in all
    QStringList failures;     // "<report>: <error>"
};

Outcome runAll(TDatam &datam, int level, const QString &outputDir);

// The year's closing as the administrator's window makes it: the year moved on by one,
// the counters left as they stand. Empty when done, else the error.
QString closeYear(TDatam &datam);

} // namespace clerkreports
