#pragma once

#include <QJsonObject>
#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>

// What one clerk's station did in a run, as it reports it to the driver (one line
// of JSON on its standard output) and as the checks compare it with the database.
struct StationTally
{
    int station = 0;
    int applications = 0;   // entered, with their documents and fees
    int issued = 0;         // documents issued and printed
    int refusedRequests = 0; // applications refused while being processed
    int withdrawn = 0;      // applications withdrawn while their document was being issued
    int letters = 0;        // letters prepared and registered as outgoing
    int payments = 0;
    int reports = 0;        // reports run to their last row
    int closings = 0;       // years closed
    qint64 feesCents = 0;
    qint64 dutiesCents = 0;
    qint64 paymentsCents = 0;
    // Numbers handed out by a kind's counter whose issue was refused (the application
    // no longer waited): the only gaps the numbering may have. Kind -> numbers.
    QMap<int, QList<int>> refusedIssueNumbers;
    // Every error a clerk would have seen, in the clerk's words.
    QStringList failures;
    double slowestIssueMs = 0;   // counter, insert, application closed
    double issueMsTotal = 0;
    double endToEndMsTotal = 0;  // the same and the document's RTF written
    double seconds = 0;
    bool stoppedByTime = false;
    // The work cut off: by a lost connection (the station reconnected and went on), by an
    // error, or, as the driver reads it from a killed station's last lines, by the kill.
    int reconnections = 0;
    int cutOffs = 0;                 // every cut, also one before the station named any number
    QList<int> interrupted;          // applications in hand when it happened (RUNIQ)
    QList<int> abandonedIncoming;    // internal incoming numbers taken and never registered
    QMap<int, QList<int>> abandonedNumbers; // kind -> document numbers taken and never issued

    // Adds the counts, sums and lists of another tally (not its failures or times).
    void add(const StationTally &other);

    QJsonObject toJson() const;
    static StationTally fromJson(const QJsonObject &o);
};

// The tallies of all stations of a run added together.
StationTally addedUp(const QList<StationTally> &tallies);
