#pragma once

#include "station_tally.h"

#include <QList>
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
// letter for each application, and no error shown to a clerk. The applications whose
// work was cut off (the tally's `interrupted`) are left out of these comparisons and the
// numbers they took may be missing. Empty when all hold; else one line for each finding.
QStringList checkRun(fb::Database &db, const RunBaseline &before, const StationTally &total);

// The same, with the notes of what the work cut off explains (numbers taken and unused).
struct RunChecks
{
    QStringList findings;
    QStringList notes;
};
RunChecks checkRunWithNotes(fb::Database &db, const RunBaseline &before, const StationTally &total);

// How the applications of work cut off were left: one line each, and how many of them
// lack what their processing asks for (as the lists mark them "непълно").
struct CutOffWork
{
    QStringList lines;
    int incomplete = 0;
};
CutOffWork cutOffWork(fb::Database &db, const QList<int> &interrupted);
