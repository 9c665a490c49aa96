#pragma once

#include "fberror.h"

#include <QSet>
#include <QString>

#include <functional>

namespace fb {

class Transaction;
class Query;
namespace engine {
struct Calls;
}

// The engine's handle of an attachment, a transaction or a statement; what it
// stands for is the business of core/db's sources alone.
using EngineHandle = unsigned int;

// What an attachment needs. `database` is what Firebird calls the database name:
// a local path (opened in-process by the embedded engine) or "host:path" /
// "host/port:path" for a server.
struct ConnectionParams
{
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
    // Values of the attachment's USER_SESSION context, set at every attach (also when the
    // connection is made again): the program's user and station, which the database's
    // record of changes writes beside each change.
    QList<QPair<QString, QString>> sessionValues;
    // On a server: the seconds one call waits for the server's answer before it is abandoned
    // and the attachment closed (0: no bound), and the seconds a connect waits.
    int answerTimeoutSeconds = 0;
    int connectTimeoutSeconds = 15;
};

// One attachment to a database. Every statement runs in SQL dialect 1 and the
// connection character set WIN1251; text is converted to and from QString here.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void open(const ConnectionParams &params);
    // Attaches and, as it does, switches the database's forced writes on or off
    // (which needs the owner's or the administrator's rights on a server).
    void openSettingForcedWrites(const ConnectionParams &params, bool on);
    // After the connection was lost: drops the dead attachment and attaches again
    // with the same parameters. The transactions begun before ended with the old
    // attachment, and what they had not committed is gone; new scopes work as before.
    // When the attach fails the database stays lost, to be attached again later.
    void reconnect();
    // The connection was found gone (the server restarted, the network cut, a call left
    // unanswered) and has not been made again yet. A scope begun meanwhile asks the
    // reattach handler first, and fails when it does not attach again.
    bool isLost() const { return m_lost; }
    // Called when a scope begins on a lost database; true when it attached again.
    void setReattachHandler(std::function<bool(Database &)> handler) { m_reattach = std::move(handler); }
    // Whether the attachment is to a server ("host:path"), not a local file.
    bool isServer() const { return m_server; }
    // Called from another thread: the statement running on this attachment stops and
    // fails with the engine's "operation was cancelled". One that was just ending passes
    // the cancel to the next call on the attachment (a rollback or a detach still ends
    // what it ends). The caller keeps the attachment from being opened or closed meanwhile.
    void cancelOperation();
    void close();
    bool isOpen() const { return m_handle != 0; }
    const ConnectionParams &params() const { return m_params; }
    // Sets a value of the attachment's USER_SESSION context now and at every later attach.
    void setSessionValue(const QString &name, const QString &value);

    // Creates a new dialect-1 database with WIN1251 as its default character set
    // and leaves this object attached to it.
    void create(const ConnectionParams &params, int pageSize = 8192);
    // Drops the attached database (tests and failed installations only).
    void drop();

    // Runs one statement without parameters in its own committed transaction.
    void executeImmediate(const QString &sql);

    static QString clientVersion();

    // Transactions of this connection that are running now (none between user actions).
    int activeTransactionCount() const;

private:
    friend class Query;
    friend class Transaction;
    friend struct engine::Calls;
    void registerQuery(Query *q) { m_queries.insert(q); }
    void unregisterQuery(Query *q) { m_queries.remove(q); }
    void registerTransaction(Transaction *t) { m_transactions.insert(t); }
    void unregisterTransaction(Transaction *t) { m_transactions.remove(t); }
    // forcedWrites: -1 leaves the setting as it is, 0 switches it off, 1 on.
    void attach(const ConnectionParams &params, bool create, int pageSize, int forcedWrites = -1);
    void applySessionValues();
    EngineHandle *handle() { return &m_handle; }
    // For a scope about to begin: attached, or attached again after a loss, or an error.
    void requireAttached();
    // Drops the attachment without asking a server that may not answer.
    void dropLostAttachment();

    EngineHandle m_handle = 0;
    ConnectionParams m_params;
    bool m_server = false;
    bool m_lost = false;
    std::function<bool(Database &)> m_reattach;
    QSet<Query *> m_queries;
    QSet<Transaction *> m_transactions;
};

} // namespace fb
