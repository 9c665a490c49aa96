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

// The verification codes of the fixture's documents: Р-0002 (in force, a trader's),
// У-0003 (in force, a person's), Р-0004 (stopped), Р-0005 (expired), Р-0007 (withdrawn).
inline constexpr struct
{
    const char *valid = "7K2M9QXR4TBD";
    const char *person = "H3WZ8N5PQ2CA";
    const char *stopped = "M4RT6YV0JK1S";
    const char *expired = "Z9BX2D7GQ5HE";
    const char *withdrawn = "P8NC3F6WT0VK";
} kCodes;

// Makes the register name natural persons by their initials (true) or as "физическо лице".
void setInitials(bool initials);

// Personal and internal values of the fixture that no answer may contain.
QStringList secrets();

struct Reply
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray retryAfter;
    QList<QPair<QByteArray, QByteArray>> headers;
    QJsonObject json() const;
    QByteArray header(const QByteArray &name) const;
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
    quint16 port() const { return m_port; }
    Reply get(const QString &pathAndQuery, const QByteArray &forwardedFor = {}, const QByteArray &accept = {}) const;

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace webtest
