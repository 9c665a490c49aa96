/*
 * Hands out database files under one temporary folder, each path numbered by a shared counter. The
 * first request for a schema database builds a template file, and that request and later ones get
 * a copy of it under a path of their own. Separately, testServer() reads the details of a running
 * server from a folder named in the environment.
 */
#include "test_database.h"

#include "schema/schema_installer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

namespace testdb {

QString scratchDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/koventa-test-XXXXXX"));
    return dir.path();
}

QString newPath(const QString &stem)
{
    static std::atomic<int> counter{0};
    // If no path was taken before, a schema request with the stem "tervona" uses template-1.fdb
    // for the template and tervona-2.fdb for the copy.
    return QStringLiteral("%1/%2-%3.fdb").arg(scratchDir(), stem).arg(++counter);
}

fb::ConnectionParams localParams(const QString &path)
{
    fb::ConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

std::unique_ptr<fb::Database> createEmpty(const QString &stem)
{
    auto db = std::make_unique<fb::Database>();
    db->create(localParams(newPath(stem)));
    return db;
}

QString freshSchemaDatabase(const QString &stem)
{
    static const QString templatePath = [] {
        const QString path = newPath(QStringLiteral("template"));
        fb::Database db;
        schema::AdminAccount admin;
        admin.password = kAdminPassword;
        schema::createDatabase(db, localParams(path), admin);
        // Closed before the path is handed on, because the copies are made from the file itself
        // and not through a connection.
        db.close();
        return path;
    }();
    const QString path = newPath(stem);
    QFile::copy(templatePath, path);
    return path;
}

std::unique_ptr<fb::Database> openFreshSchema(const QString &stem)
{
    auto db = std::make_unique<fb::Database>();
    db->open(localParams(freshSchemaDatabase(stem)));
    return db;
}

Server testServer()
{
    Server server;
    const QString state = qEnvironmentVariable("KOVENTA_TEST_SERVER_STATE");
    QFile address(state + QStringLiteral("/address"));
    QFile password(state + QStringLiteral("/password"));
    // With no folder named or either file unreadable, the server is returned with available still
    // false.
    if (state.isEmpty() || !address.open(QIODevice::ReadOnly) || !password.open(QIODevice::ReadOnly))
        return server;
    server.available = true;
    server.address = QString::fromUtf8(address.readAll()).trimmed();
    server.password = QString::fromUtf8(password.readAll()).trimmed();
    server.dataDir = state + QStringLiteral("/data");
    return server;
}

} // namespace testdb
