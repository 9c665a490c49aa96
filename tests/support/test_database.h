#pragma once

#include "db/database.h"

#include <QString>

#include <memory>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Databases for tests: every one is a fresh file in the test binary's own
// temporary folder, gone when the binary ends.
namespace testdb {

// Password of the administrator of every schema database made here.
inline const QString kAdminPassword = QStringLiteral("test-admin-1");

QString scratchDir();
QString newPath(const QString &stem);

// A new empty dialect-1 WIN1251 database, attached.
std::unique_ptr<fb::Database> createEmpty(const QString &stem = QStringLiteral("empty"));

// A new database with the whole schema and installation data. The schema is
// built once per binary and copied for each call, which is far cheaper.
QString freshSchemaDatabase(const QString &stem = QStringLiteral("schema"));
std::unique_ptr<fb::Database> openFreshSchema(const QString &stem = QStringLiteral("schema"));

fb::ConnectionParams localParams(const QString &path);

// The private test server started by ctest (tests/support/fbserver.sh), if any.
struct Server
{
    bool available = false;
    QString address; // "127.0.0.1/PORT"
    QString password;
    QString dataDir;
};
Server testServer();

} // namespace testdb
