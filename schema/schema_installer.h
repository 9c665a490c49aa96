#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

#include <functional>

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

// Called after each statement of the scripts has run (progress, and the tests
// that stop an installation half way).
using StatementHook = std::function<void(int statementNumber)>;
// Fills a new database with data of its own (the classifier) before it is
// recorded as complete, so that an interrupted fill leaves no finished database.
using ContentHook = std::function<void(fb::Database &db)>;

// Creates the database file (it must not exist yet), the schema and the
// installation data; the first administrator gets a salted hash of the password.
// The schema version is recorded last: a database without it was never finished.
void createDatabase(fb::Database &db, const fb::ConnectionParams &params, const AdminAccount &admin,
                    const StatementHook &afterStatement = {}, const ContentHook &fill = {});

// How far a database's creation got.
enum class Completion {
    Complete,   // made to the end (or one of the original system: it records no version)
    Incomplete, // made by this program and stopped half way: no tables yet, or no version recorded
};
Completion completion(fb::Database &db);

// Makes a database that is either whole or not there at all. A local file is
// built beside the target under a temporary name and renamed into place when
// complete; an earlier run's leftover is removed first. On a server, where the
// file cannot be renamed, an unfinished database of an earlier run is dropped and
// made again, and a finished one is refused. Throws when the database exists.
void installDatabase(const fb::ConnectionParams &params, const AdminAccount &admin,
                     const StatementHook &afterStatement = {}, const ContentHook &fill = {});

// Whether a database name is a local file (opened by the embedded engine) rather
// than "host:path" on a server.
bool isLocalPath(const QString &database);
// The temporary file beside a local target in which installDatabase builds it.
QString incompletePathFor(const QString &target);

// Schema version recorded in an open database; 0 when it records none.
int installedVersion(fb::Database &db);

// Brings an open database to the latest version in place (one made by an older
// version, or one of the original system: version 0); returns the version it had.
// Nothing else may be attached while it runs. A unique or foreign key that the
// rows do not satisfy is left out and described, with those rows, in *keysLeftOut;
// no row is ever deleted to make room for one. Running it again adds what the
// corrected rows allow.
int upgrade(fb::Database &db, QStringList *keysLeftOut = nullptr);

} // namespace schema
