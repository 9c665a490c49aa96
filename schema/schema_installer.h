#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

// Creates a database with the whole schema and the installation data, and
// brings an older database up to the current schema.
namespace schema {

// Version of the schema this program creates; recorded in the database.
int latestVersion();

struct AdminAccount
{
    QString login = QStringLiteral("ADMIN");
    QString name = QStringLiteral("Администратор");
    QString password;
};

// The scripts in the order they run, and the text of one of them.
QStringList scriptNames();
QString scriptText(const QString &name);

// Creates the database file (it must not exist yet), the schema and the
// installation data; the first administrator gets a salted hash of the password.
void createDatabase(fb::Database &db, const fb::ConnectionParams &params, const AdminAccount &admin);

// Schema version recorded in an open database; 0 when it records none.
int installedVersion(fb::Database &db);

// Brings an open database to the latest version in place (one made by an older
// version, or one of the original system: version 0); returns the version it had.
// Nothing else may be attached while it runs.
int upgrade(fb::Database &db);

} // namespace schema
