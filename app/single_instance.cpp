/*
 * Decides whether this copy of the program is the first by trying to connect to a local socket. If
 * another copy answers, it is sent a restore request and claim returns false; otherwise this copy
 * becomes the listener and turns later requests into restoreRequested. The signal needs a running
 * event loop.
 */
#include "single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
constexpr char kRestoreRequest[] = "restore\n";
}

SingleInstanceGuard::SingleInstanceGuard(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::defaultName()
{
    // The user id keeps the sockets of different users apart.
    return QStringLiteral("koventa-%1").arg(getuid());
}

bool SingleInstanceGuard::claim()
{
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) {
        probe.write(kRestoreRequest);
        probe.waitForBytesWritten(500);
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket file left by a copy that crashed is stale.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    // Access options take effect when listening starts, so they are set before listen.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        return true; // cannot guard; better to run than to refuse
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, hence the loop.
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->readAll().startsWith("restore"))
                    emit restoreRequested();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    return true;
}
