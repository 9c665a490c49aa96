#pragma once

// How the database layer calls a server: no call waits for an answer without end, and
// the windows' thread never waits on a socket. For core/db's .cpp files only.

#include "engine.h"
#include "server_wait.h"

#include <functional>

namespace fb::engine {

// Runs `job` (one call of the client library, or a few that belong together) and returns
// when it has run. From the thread of the wait presenter it runs on the layer's own
// thread while this one waits, and the presenter is shown when that takes a while; from
// any other thread it runs here.
void dispatch(ServerWait::Kind kind, int limitSeconds, const std::function<void()> &job);
// Whether a call from this thread would be dispatched (the presenter's thread).
bool dispatchesFromHere();

// Within a job: runs one call on the attachment; when the server gives no answer within
// `limitSeconds` (0: no bound), or the clerk stops waiting, the attachment is closed on the
// client's side, so that the call returns with a broken connection.
CallEnd watched(EngineHandle attachment, int limitSeconds, const std::function<void()> &call);
// Within a job of several calls: whether the clerk has stopped waiting for it.
bool cancelRequested();

// The one way the layer's sources call the client library on an attachment: a local file
// is called directly; a server's call is dispatched and watched, and a connection it finds
// gone (or gives up) marks the database lost.
struct Calls
{
    template<typename Fn>
    static void run(Database &db, StatusVector &status, Fn &&call)
    {
        if (!db.m_server) {
            call();
            return;
        }
        runOnServer(db, status, std::function<void()>(std::forward<Fn>(call)), db.m_params.answerTimeoutSeconds);
    }
    // A call that the server answers at once when it answers at all (a detach): its bound is
    // a few seconds, so that a program ending while the server hangs is not held long.
    template<typename Fn>
    static void runShort(Database &db, StatusVector &status, Fn &&call)
    {
        if (!db.m_server) {
            call();
            return;
        }
        const int limit = db.m_params.answerTimeoutSeconds;
        runOnServer(db, status, std::function<void()>(std::forward<Fn>(call)),
                    limit > 0 ? qMin(limit, kShortCallSeconds) : 0);
    }

    static constexpr int kShortCallSeconds = 3;
    static void runOnServer(Database &db, StatusVector &status, const std::function<void()> &call, int limitSeconds);
    // After a call that the caller ran itself (a job of several): whether it found the
    // connection gone, which marks the database lost.
    static void noteEnd(Database &db, const StatusVector &status);
    static EngineHandle attachmentOf(Database &db) { return db.m_handle; }
    static int limitOf(const Database &db) { return db.m_params.answerTimeoutSeconds; }
};

} // namespace fb::engine
