#pragma once

#include "station_tally.h"

#include "db/database.h"

#include <QString>
#include <QStringList>

#include <functional>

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
    // Passed on to every station (StationOptions).
    QString login;
    QString loginPrefix;
    int level = 3;
    bool reports = false;
    bool closing = false;
    // Lines while the run goes on: each station's process id as it starts ("station N: pid P")
    // and its count after each application ("station N: applications A").
    std::function<void(const QString &)> say;
};

// What a run gave: the stations' tallies added up, the wall time, the findings of the
// checks (empty when the database is as it should be) and what the checks noted of work
// cut off (by a killed station or a lost server), which is no fault of the database.
struct DriverResult
{
    StationTally total;
    QList<StationTally> stations;
    double wallSeconds = 0;
    int documentsPrinted = 0;
    QStringList findings;
    QStringList notes;
};

// The database user the stations connect as on a server: KOVENTA_STATIONS_USER, else SYSDBA.
QString stationsUser();
// The account that reads the registers before the run and checks them afterwards:
// KOVENTA_STATIONS_CHECK_USER with KOVENTA_STATIONS_CHECK_PASSWORD, else the stations'.
fb::ConnectionParams checkingAccount(const QString &database);

// Starts every station as a process of its own and reaps each as it ends, whatever the
// order (a killed station at once, so that the embedded engine's lock manager does not
// take it for alive and keep the others waiting), never waiting longer than their time
// and a margin; then checks the database against what they report. A killed station's
// work is what it last reported, and the application it had in hand is examined apart.
DriverResult runStations(const DriverOptions &options);

// The result as lines for the console.
QStringList describe(const DriverOptions &options, const DriverResult &result);
