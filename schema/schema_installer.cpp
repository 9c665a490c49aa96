/*
 * Creates a new database from the embedded SQL scripts, tells whether an existing one was
 * finished, and starts upgrades. installDatabase is the guarded way in: a local file is built
 * under a temporary name and then linked into place, while on a server the remains of an
 * unfinished run are dropped first. Both ways go through createDatabase, which writes the version
 * record last. That record is what completion() relies on to tell a finished database from a
 * half-made one.
 */
#include "schema_installer.h"

#include "access_rights.h"
#include "audit_trail.h"
#include "auth/password_hash.h"
#include "db/query.h"
#include "db/script_runner.h"
#include "db/schema_version.h"
#include "schema_upgrade.h"
#include "value_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace schema {
namespace {

constexpr int kLatestVersion = kSchemaVersion;

const char kInsertAdmin[] =
    "insert into PASSW (NAME, PASSW, ACCESSLEVEL, NR, SHORTUNAME) "
    "values (:name, :passw, 3, 0, :login)";

// Refuses an empty password before any transaction starts. The password is stored as a hash, and
// the login is trimmed and put in upper case, so " admin " is saved as ADMIN.
void insertAdmin(fb::Database &db, const AdminAccount &admin)
{
    if (admin.password.isEmpty())
        throw fb::Error(QStringLiteral("Паролата на администратора не може да бъде празна"), 0, fb::Error::Kind::Usage);
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        fb::Query q(tr, QString::fromLatin1(kInsertAdmin));
        q.bind(QStringLiteral("name"), admin.name);
        q.bind(QStringLiteral("passw"), passwordhash::hash(admin.password));
        q.bind(QStringLiteral("login"), admin.login.trimmed().toUpper());
        q.exec();
    });
}

// Recognises the statements that createDatabase holds back. It matches anywhere in a statement,
// with any spacing or case, so other work put into the same statement would be postponed with it.
const QRegularExpression kVersionRecord(QStringLiteral("\\bINSERT\\s+INTO\\s+KV_SCHEMA_VERSION\\b"),
                                       QRegularExpression::CaseInsensitiveOption);

void runStatement(fb::Database &db, const QString &statement)
{
    try {
        db.executeImmediate(statement);
    } catch (const fb::Error &e) {
        throw fb::Error(QStringLiteral("%1\n-- in statement:\n%2").arg(e.message(), statement.left(200)), e.gdsCode(),
                        e.kind(), e.sqlCode());
    }
}

fb::Error existsAlready(const QString &database)
{
    return fb::Error(QStringLiteral("The database %1 exists already; nothing was changed.").arg(database), 0,
                     fb::Error::Kind::Usage);
}

// Makes the directory entry of a renamed file durable, not only the file.
void syncDirectory(const QString &dir)
{
    // Best effort: if the directory cannot be opened, the database is already in place and the
    // installation still counts as done.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The target name appears only when the database is complete, so an interrupted run leaves at most
// the file with the temporary name.
void installLocal(const fb::ConnectionParams &params, const AdminAccount &admin, const StatementHook &afterStatement,
                  const ContentHook &fill)
{
    const QString target = params.database;
    if (QFileInfo::exists(target))
        throw existsAlready(target);
    // Lies in the same directory as the target, because a hard link cannot cross file systems.
    const QString building = incompletePathFor(target);
    // Left by a run that was killed; nothing else ever uses this name.
    QFile::remove(building);
    fb::ConnectionParams temporary = params;
    temporary.database = building;
    {
        // The inner block ends the connection before the file gets its final name.
        fb::Database db;
        createDatabase(db, temporary, admin, afterStatement, fill);
        db.close();
    }
    // link() never replaces a file that appeared meanwhile, as rename() would.
    const QByteArray from = QFile::encodeName(building);
    const QByteArray to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) != 0) {
        // Saved at once, since removing the file may overwrite errno.
        const int error = errno;
        QFile::remove(building);
        // Another file took the name after the check at the start; it is left untouched and
        // reported just as that check would.
        if (error == EEXIST)
            throw existsAlready(target);
        throw fb::Error(QStringLiteral("Cannot put the new database in place as %1: %2")
                            .arg(target, QString::fromLocal8Bit(std::strerror(error))),
                        0, fb::Error::Kind::Usage);
    }
    ::unlink(from.constData());
    // Runs after both the link and the unlink, so one sync covers the two changes to the
    // directory.
    syncDirectory(QFileInfo(target).absolutePath());
}

} // namespace

int latestVersion()
{
    return kLatestVersion;
}

// Sorted by name, and this is the order in which the scripts run. Number prefixes need equal
// width: 080 comes before 100, but 80 would come after it.
QStringList scriptNames()
{
    QStringList names = QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return names;
}

QString scriptText(const QString &name)
{
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Missing schema script %1").arg(name), 0, fb::Error::Kind::Usage);
    return QString::fromUtf8(file.readAll());
}

// On success the database stays open for the caller. On any exception, including one from a hook,
// it is dropped and the exception passed on.
void createDatabase(fb::Database &db, const fb::ConnectionParams &params, const AdminAccount &admin,
                    const StatementHook &afterStatement, const ContentHook &fill)
{
    // Stands outside the try: if creating fails, perhaps because the database exists, the drop
    // below must not run.
    db.create(params);
    try {
        QStringList versionRecord;
        int number = 0;
        for (const QString &name : scriptNames()) {
            for (const QString &statement : fb::ScriptRunner::split(scriptText(name))) {
                // Held back until everything else has succeeded, and not counted in the number
                // given to the hook.
                if (kVersionRecord.match(statement).hasMatch()) {
                    versionRecord << statement;
                    continue;
                }
                runStatement(db, statement);
                if (afterStatement)
                    afterStatement(++number);
            }
        }
        // The administrator and the filled content go in before the audit triggers exist,
        // otherwise these rows would be recorded as changes.
        insertAdmin(db, admin);
        if (fill)
            fill(db);
        // The record of changes starts with the first change a user makes: the rows of
        // the installation and of the classifier are not changes.
        if (const QStringList refused = addValueChecks(db); !refused.isEmpty())
            throw fb::Error(refused.join(u'\n'), 0, fb::Error::Kind::Usage);
        createAuditTriggers(db);
        // Comes after the triggers, because they need rights of their own on what they use.
        grantAccess(db);
        // Last of all: only a database that has everything says which version it is.
        for (const QString &statement : std::as_const(versionRecord))
            runStatement(db, statement);
    } catch (...) {
        // A half-made database would later look like a real one; take it away.
        try {
            // An error while dropping is swallowed so that the caller gets the first one, which
            // tells what went wrong.
            db.drop();
        } catch (const fb::Error &) {
        }
        throw;
    }
}

// Three cases: no user tables or views means incomplete; tables without KV_SCHEMA_VERSION mean a
// database not made by these steps, which counts as complete and is thus kept; otherwise at least
// one version row is needed.
Completion completion(fb::Database &db)
{
    fb::ReadScope tr(db);
    fb::Query tables(tr, QStringLiteral("select count(*) N from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    tables.execFirst();
    if (tables.toInt(QStringLiteral("N")) == 0)
        return Completion::Incomplete;
    fb::Query exists(tr, QStringLiteral("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'KV_SCHEMA_VERSION'"));
    exists.execFirst();
    if (exists.toInt(QStringLiteral("N")) == 0)
        return Completion::Complete;
    fb::Query rows(tr, QStringLiteral("select count(*) N from KV_SCHEMA_VERSION"));
    rows.execFirst();
    return rows.toInt(QStringLiteral("N")) > 0 ? Completion::Complete : Completion::Incomplete;
}

bool isLocalPath(const QString &database)
{
    // "C:\\..." is a drive letter, not a host; every other colon names a server.
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    // "/data/a.fdb" has no colon and "C:\a.fdb" has it at index 1 after a letter, so both are
    // local; "host:/data/a.fdb" has it at index 4 and is not. A host named by a single letter is
    // taken for a drive.
    return colon < 0 || (colon == 1 && database.at(0).isLetter());
}

QString incompletePathFor(const QString &target)
{
    return target + QStringLiteral(".incomplete");
}

void installDatabase(const fb::ConnectionParams &params, const AdminAccount &admin, const StatementHook &afterStatement,
                     const ContentHook &fill)
{
    if (isLocalPath(params.database)) {
        installLocal(params, admin, afterStatement, fill);
        return;
    }
    {
        fb::Database existing;
        // The decision is made outside the try, because an existsAlready thrown inside it would be
        // caught as if opening had failed.
        bool attached = false;
        try {
            existing.open(params);
            attached = true;
        } catch (const fb::Error &) {
            // Nothing there yet (or nothing we may open): creating says which.
        }
        if (attached) {
            if (completion(existing) == Completion::Complete)
                throw existsAlready(params.database);
            // Reached only for a database that completion() calls incomplete, which includes one
            // without any user tables.
            existing.drop();
        }
    }
    fb::Database db;
    createDatabase(db, params, admin, afterStatement, fill);
}

int installedVersion(fb::Database &db)
{
    fb::ReadScope tr(db);
    fb::Query exists(tr, QStringLiteral("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'KV_SCHEMA_VERSION'"));
    exists.execFirst();
    // Without the version table the answer is 0, which sets such a database apart from the
    // numbered versions.
    if (exists.toInt(QStringLiteral("N")) == 0)
        return 0;
    fb::Query version(tr, QStringLiteral("select max(VERSION) V from KV_SCHEMA_VERSION"));
    version.execFirst();
    return version.toInt(QStringLiteral("V"));
}

// Returns the version found before the upgrade, not the one reached. All scripts are parsed first,
// so a missing one stops the work before the database is touched.
int upgrade(fb::Database &db, QStringList *keysLeftOut)
{
    QList<ScriptStatement> scripts;
    for (const QString &name : scriptNames())
        scripts += parseScript(scriptText(name));
    SchemaUpgrade upgrade(db, kLatestVersion);
    const int from = upgrade.run(scripts);
    // Filled after the run, so it stays unchanged if the upgrade throws; callers that do not need
    // the list pass null.
    if (keysLeftOut)
        *keysLeftOut = upgrade.keysLeftOut();
    return from;
}

} // namespace schema
