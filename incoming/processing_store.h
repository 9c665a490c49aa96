#pragma once

#include "db/database.h"
#include "requests/request_store.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the work list decides on, read fresh from the database (never from a list
// that may be older than another station's work).
struct RequestState
{
    int runiq = 0;
    std::optional<int> kind;
    std::optional<int> status;
    std::optional<int> mobjId;
    std::optional<int> docId;

    // Waiting is status 0 exactly, as the lists and the updates test it.
    bool isWaiting() const { return status && *status == 0; }
};

// A refusal or withdrawal: the act's number (refusal only), its date as the clerk
// typed it and the reason.
struct RequestAct
{
    QString number;
    QString date;
    QString notes;
};

// The decisions on a waiting request: its refusal, its withdrawal and the object
// added to the issued document it concerns.
class ProcessingStore
{
public:
    explicit ProcessingStore(fb::Database &db);

    static QStringList statements();

    // Empty when the request is gone.
    std::optional<RequestState> state(int runiq);

    // Each changes only a request that still waits, in one write transaction; false
    // when it no longer waits (another station decided it meanwhile) or is gone.
    bool refuse(int runiq, const RequestAct &act);
    bool withdraw(int runiq, const RequestAct &act);

    // Adds the object to the issued document (nothing when it holds it), committed at once.
    void addObjectToDoc(int docId, int mobjId);

private:
    bool decide(const char *sql, int runiq, const RequestAct &act, bool withNumber);

    fb::Database &m_db;
};
