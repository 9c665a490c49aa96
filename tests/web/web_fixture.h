#pragma once

#include "support/test_database.h"

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A register database on the private test server with a few documents (valid, stopped,
// expired) whose operators and objects carry personal data that must never be published,
// and a database user that holds only the role of the web service.
namespace webtest {

struct Register
{
    testdb::Server server;
    QString database;     // "127.0.0.1/PORT:path"
    QString webUser;
    QString passwordFile; // the web user's password, readable by the owner only
    std::unique_ptr<fb::Database> admin; // SYSDBA over the server, for changes during a test

    bool available() const { return server.available; }
    void setPublished(bool published);
};

// Made once per test binary.
Register &sharedRegister();

// Personal and internal values of the fixture that no answer may contain.
QStringList secrets();

struct Reply
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray retryAfter;
    QJsonObject json() const;
};

// One koventa-web process on a free loopback port, stopped with the object.
class Service
{
public:
    explicit Service(const Register &reg, const QStringList &extraArguments = {});
    ~Service();
    bool started() const { return m_port != 0; }
    QString startError() const { return m_error; }
    QString url(const QString &pathAndQuery) const;
    Reply get(const QString &pathAndQuery, const QByteArray &forwardedFor = {}) const;

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace webtest
