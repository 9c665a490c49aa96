#include "connection_recovery.h"

#include "data/connection_checks.h"
#include "data/datam.h"
#include "util/messages.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace {

const QString kRestored = QStringLiteral("Връзката с базата данни е възстановена.");
const QString kRestoredRepeat = QStringLiteral("Връзката с базата данни е възстановена. Моля повторете действието.");
const QString kLevelChanged = QStringLiteral("Нивото Ви на достъп е променено от администратора. Моля затворете "
                                             "програмата и влезте отново.");

} // namespace

ConnectionRecovery::ConnectionRecovery(TDatam &datam)
    : QObject(&datam)
    , m_datam(datam)
{
    // A scope begun while the connection is lost attaches again first: the next action
    // of any kind (a command, a button of a form) finds the server back by itself.
    m_datam.db.setReattachHandler([this](fb::Database &) { return reattachAtNextUse(); });
}

// The data module's connection, which holds the handler, is gone before this object.
ConnectionRecovery::~ConnectionRecovery() = default;

void ConnectionRecovery::reportFailure(const fb::Error &error, const QString &prefix)
{
    const QString what = prefix + error.message();
    if (!m_datam.db.isLost()) {
        ShowError(what);
        return;
    }
    if (m_toldInThisAction)
        return;
    noteInThisAction();
    m_toldInThisAction = true;
    if (!m_failedInThisAction && attachAgain()) {
        ShowWarning(what + QLatin1Char('\n') + kRestoredRepeat);
        return;
    }
    askUntilAttached(what + QStringLiteral("\n\n") + m_lastFailure, kRestoredRepeat);
}

bool ConnectionRecovery::ensureConnected()
{
    beginNewAction();
    if (!m_datam.db.isLost())
        return true;
    if (attachAgain())
        return true;
    m_toldInThisAction = true;
    return askUntilAttached(m_lastFailure, kRestored);
}

bool ConnectionRecovery::reconnectNow()
{
    beginNewAction();
    m_toldInThisAction = true;
    if (attachAgain()) {
        ShowInfo(kRestored);
        return true;
    }
    return askUntilAttached(m_lastFailure, kRestored);
}

bool ConnectionRecovery::attachAgain()
{
    noteInThisAction();
    try {
        m_datam.db.reconnect();
        // Attached without the role of his level, the clerk could do nothing; his new level
        // comes with a new login.
        if (!m_datam.HoldsClerkRole()) {
            m_datam.db.close();
            m_lastFailure = kLevelChanged;
            m_failedInThisAction = true;
            return false;
        }
        m_datam.ReadProps();
        m_datam.ReadCfgDefaults();
    } catch (const fb::Error &e) {
        m_lastFailure = connectionchecks::attachFailureText(e);
        m_failedInThisAction = true;
        return false;
    }
    m_failedInThisAction = false;
    emit m_datam.connectionChanged();
    return true;
}

bool ConnectionRecovery::askUntilAttached(const QString &text, const QString &restored)
{
    QString question = text;
    for (;;) {
        if (!Confirm(question + QStringLiteral("\n\nДа опитам ли отново?"), ConfirmDefault::Yes))
            return false;
        if (attachAgain()) {
            ShowInfo(restored);
            return true;
        }
        question = m_lastFailure;
    }
}

bool ConnectionRecovery::reattachAtNextUse()
{
    // Once an action: the clerk was told (or is about to be), and waits no second time.
    if (m_failedInThisAction)
        return false;
    return attachAgain();
}

void ConnectionRecovery::noteInThisAction()
{
    // The event loop that ran the action (the main window's at least) waits for the clerk
    // again when the action has ended; a message box's own loop is deeper and does not count.
    m_actionLoopLevel = qMax(1, QThread::currentThread()->loopLevel());
    if (m_watchingActions)
        return;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (m_actionLoopLevel >= 0 && QThread::currentThread()->loopLevel() <= m_actionLoopLevel)
                beginNewAction();
        }, Qt::DirectConnection);
        m_watchingActions = true;
    }
}

void ConnectionRecovery::beginNewAction()
{
    m_failedInThisAction = false;
    m_toldInThisAction = false;
    m_actionLoopLevel = -1;
}
