#pragma once

#include <QObject>
#include <QString>

class TDatam;

namespace fb {
class Error;
}

// Survives a lost server (restarted, network gone, a server that stopped answering):
// the clerk is told once, in Bulgarian, the data module's connection is made again (at
// once, when the clerk asks, or else at the next action) and work goes on. The open forms
// keep what was typed; the action that failed was rolled back and is simply done again.
// Nothing ends recovery for good: after "Не" the next action tries again.
class ConnectionRecovery : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionRecovery(TDatam &datam);
    ~ConnectionRecovery() override;

    // The one message of a failure (shown by `guarded`) that found the connection gone:
    // connected again at once, it says so; else it asks whether to try again. Later
    // failures of the same action, while the connection stays lost, are not told again.
    void reportFailure(const fb::Error &error, const QString &prefix);
    // Before a command that works on the database: a lost connection is made again
    // (silently when it can be, else asking). False when it stays lost.
    bool ensureConnected();
    // "Свържи отново": a new attachment in place of the one there is, whatever its state.
    bool reconnectNow();

private:
    // One attempt; m_lastFailure says why when it failed.
    bool attachAgain();
    // Asks whether to try again until attached or the clerk says No.
    bool askUntilAttached(const QString &text, const QString &restored);
    // The database's reattach handler: a scope begun on the lost connection tries once an action.
    bool reattachAtNextUse();
    // What happened in the action that is running is forgotten when the clerk's next
    // action begins (the event loop that ran it waits for input again).
    void noteInThisAction();
    void beginNewAction();

    TDatam &m_datam;
    QString m_lastFailure;
    // An attempt of this action failed: no second one (and no second wait) before the next.
    bool m_failedInThisAction = false;
    bool m_toldInThisAction = false;
    int m_actionLoopLevel = -1;
    bool m_watchingActions = false;
};
