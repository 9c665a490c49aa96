#pragma once

#include "station_tally.h"

#include <QMap>
#include <QStringList>

namespace fb {
class Database;
}

// Where the registers stood before a run: the checks look only at what the run added.
struct RunBaseline
{
    int lastRuniq = 0;
    int lastDocId = 0;
    int incomingCounter = 0;   // the last internal incoming number handed out
    QMap<int, int> kindCounters; // kind of document -> its last number handed out

    static RunBaseline read(fb::Database &db);
};

// Checks what a run of stations left in the database against what the stations
// report they did: no incoming or document number twice, no gap in a kind's numbers
// but the refused issues', every application in exactly one state, every issued
// document's application closed on it, fees, sums due and payments adding up, a
// letter for each application, and no error shown to a clerk. Empty when all hold;
// else one line for each finding.
QStringList checkRun(fb::Database &db, const RunBaseline &before, const StationTally &total);
