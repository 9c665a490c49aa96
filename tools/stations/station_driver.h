#pragma once

#include "station_tally.h"

#include <QString>
#include <QStringList>

// A run of several stations: the options of the driver.
struct DriverOptions
{
    QString program;     // this tool, started once for each station
    QString database;    // as the stations attach to it ("host/port:path" or a local file)
    int stations = 2;
    int applications = 10; // for each station
    int seconds = 60;      // each station stops by itself after this long
    QString outputDir;
    quint64 seed = 1;
    int refuseEvery = 10;
    int withdrawnEvery = 25;
};

// What a run gave: the stations' tallies added up, the wall time and the findings of
// the checks (empty when the database is as it should be).
struct DriverResult
{
    StationTally total;
    QList<StationTally> stations;
    double wallSeconds = 0;
    int documentsPrinted = 0;
    QStringList findings;
};

// The database user the stations connect as on a server: KOVENTA_STATIONS_USER, else SYSDBA.
QString stationsUser();

// Starts every station as a process of its own, waits for them all (never longer than
// their time and a margin), then checks the database against what they report.
DriverResult runStations(const DriverOptions &options);

// The result as lines for the console.
QStringList describe(const DriverOptions &options, const DriverResult &result);
