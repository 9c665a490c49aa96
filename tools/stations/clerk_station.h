#pragma once

#include "station_tally.h"

#include "db/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class TDatam;

// How one simulated clerk works.
struct StationOptions
{
    fb::ConnectionParams connection;
    // At a server, a clerk's own login instead of `connection`'s account: his login name
    // and password as he types them, the station's prefix of the server's logins.
    QString login;
    QString loginPrefix;
    // What the clerk may do: 1 enters applications with their documents, fees and
    // letters; 2 also processes them, issues and prints the documents and takes the sums
    // and payments; 3 is an administrator.
    int level = 3;
    // After the applications: every report of the clerk's level, and (an administrator's,
    // the first station's) the year's closing.
    bool reports = false;
    bool closing = false;
    int station = 1;
    int applications = 10;   // the station stops after this many applications ...
    int seconds = 60;        // ... or after this long, whichever comes first
    QString outputDir;       // where the printed documents are written
    quint64 seed = 1;
    int refuseEvery = 10;    // every n-th application is refused while processed
    int withdrawnEvery = 25; // every n-th is withdrawn while its document is being issued
    // Before each issue, say "hold RUNIQ" and wait for a line on the standard input
    // (a test stops the station there).
    bool holdBeforeIssue = false;
};

// One clerk's station: its own attachment, working through applications the way a
// clerk does, with the program's own stores: an application entered with its
// documents and fee, processed, its document issued with the kind's next number and
// printed to RTF, a letter registered and the document's annual sum paid. An error
// is what the clerk would have seen: it is recorded and the clerk goes on with the
// next application. A lost server (restarted) is waited for: the station connects
// again and goes on with the next application; the one in hand is reported cut off.
// An application counts in the tally only once its work is whole.
class ClerkStation
{
public:
    explicit ClerkStation(StationOptions options);

    StationTally run();

    // Progress lines: "begin RUNIQ", "incoming N", "number KIND N" as the numbers of
    // the application in hand are taken, so that a driver knows them should the station
    // be killed; "hold RUNIQ KIND NUMBER" before an issue when asked to hold.
    std::function<void(const QString &)> say;
    // The tally so far, after each application.
    std::function<void(const StationTally &)> progress;
    // Waits for the go-ahead after a hold.
    std::function<void()> awaitGoAhead;

private:
    struct Party
    {
        int managerId = 0;
        int operatorId = 0;
    };

    void loadParties(fb::Database &db);
    bool connect(TDatam &datam);
    // One application; false when the station cannot go on (the server never came back).
    bool serve(TDatam &datam, int index);
    // Waits for the server and attaches again; false when it did not come back in time.
    bool reconnect(TDatam &datam);
    void tell(const QString &line);

    StationOptions m_options;
    StationTally m_tally;
    QList<Party> m_parties;
    QList<int> m_objects;
    QDate m_today;
};
