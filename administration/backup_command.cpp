/*
 * Makes backups with gbak and proves that they restore. backUp writes one file under a temporary
 * name, backUpInto adds the day's name and the rotation around it, and check restores a backup
 * into a temporary database, counts its rows and drops it. The outcome is handed back as a Report
 * with log lines. Results are also recorded in the working database over a connection opened just
 * for that, and a database error there does not change the Report.
 */
#include "backup_command.h"

#include "data/audit_events.h"
#include "data/connection_settings.h"
#include "db/query.h"
#include "gbak.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace backupcommand {
namespace {

// The gbak helpers and IsServerDatabase take settings, not a path; everything but DBPath keeps its
// default.
ConnectionSettings settingsOf(const QString &database)
{
    ConnectionSettings settings;
    settings.DBPath = database;
    return settings;
}

// Firebird gives a user the rights of its administrators only when the role is named on
// connecting. SYSDBA, in any letter case, has them already, and a database that is not on a server
// gets no role either.
QString roleFor(const QString &database, const fb::ConnectionParams &account)
{
    if (!IsServerDatabase(settingsOf(database)) || account.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)
        return {};
    return QStringLiteral("RDB$ADMIN");
}

void recordEvent(const QString &database, const fb::ConnectionParams &account, const QString &action,
                 const QString &subject, const QString &details)
{
    try {
        fb::Database db;
        fb::ConnectionParams params = account;
        params.database = database;
        db.open(params);
        auditevents::record(db, action, subject, details);
    } catch (const fb::Error &) {
        // The backup is made whether or not the record takes it.
    }
}

// Whether a path of the database's server is a file of this computer as well.
bool onThisComputer(const QString &database)
{
    const gbak::Target target = gbak::targetOf(settingsOf(database));
    if (target.local())
        return true;
    // Cuts the service name and then the port from the host: "localhost/3050:service_mgr" becomes
    // "localhost/3050" and then "localhost". A computer addressed by its network name is not
    // recognised, so its files are left alone.
    const QString host = target.service.section(u':', 0, 0).section(u'/', 0, 0);
    return host == QLatin1String("localhost") || host.startsWith(QLatin1String("127."));
}

} // namespace

Report backUp(const QString &program, const QString &database, const fb::ConnectionParams &account, const QString &file)
{
    Report report;
    const QString written = backupfiles::temporaryNameFor(file);
    QString reason;
    // The file exists with its narrow permissions before gbak writes the first byte. If it cannot
    // be created, gbak is not run and reason already holds the cause.
    if (backupfiles::createPrivateFile(written, &reason)) {
        const gbak::Result result = gbak::runToEnd(
            program, gbak::backupInvocation(settingsOf(database), written, roleFor(database, account)), account.user,
            account.password);
        report.ok = result.ok();
        reason = result.reason();
        // A successful run of the tool is not enough: the backup counts only once it bears its
        // final name, and a failed rename supplies the reason.
        if (report.ok)
            report.ok = backupfiles::putInPlace(written, file, &reason);
    }
    // Failures of creating, of gbak and of renaming all end here, so no partial file stays beside
    // the backups.
    if (!report.ok) {
        QFile::remove(written);
        report.lines << QStringLiteral("The backup of %1 into %2 failed: %3").arg(database, file, reason);
        return report;
    }
    const qint64 bytes = QFileInfo(file).size();
    report.lines << QStringLiteral("Backed up %1 into %2 (%3 bytes).").arg(database, file).arg(bytes);
    recordEvent(database, account, auditevents::kBackup, QFileInfo(file).fileName(),
                QStringLiteral("Архив в %1, %2 байта").arg(file).arg(bytes));
    return report;
}

Report backUpInto(const QString &program, const QString &database, const fb::ConnectionParams &account,
                  const QString &folder, const backupfiles::Rotation &rotation)
{
    if (!backupfiles::ensurePrivateFolder(folder))
        return {false, {QStringLiteral("Cannot make the backup folder %1.").arg(folder)}};
    const QString base = backupfiles::baseOf(gbak::targetOf(settingsOf(database)).path);
    // A second run on the same day gets the same name and so replaces that day's backup.
    Report report = backUp(program, database, account, QDir(folder).filePath(backupfiles::dailyName(base, QDate::currentDate())));
    // The rotation runs only after a new backup has succeeded; otherwise repeated failures would
    // go on using up the older ones.
    if (!report.ok)
        return report;
    // A file that cannot be removed gets no line and does not turn the report into a failure.
    for (const QString &name : backupfiles::expiredBackups(QDir(folder).entryList(QDir::Files), base, rotation)) {
        if (QFile::remove(QDir(folder).filePath(name)))
            report.lines << QStringLiteral("Removed %1 (older than the backups kept).").arg(name);
    }
    return report;
}

Report check(const QString &program, const QString &database, const fb::ConnectionParams &account,
             const QString &fileOrFolder)
{
    Report report;
    const QString backup = QFileInfo(fileOrFolder).isDir() ? backupfiles::newestBackupIn(fileOrFolder) : fileOrFolder;
    if (backup.isEmpty() || !QFileInfo(backup).isFile())
        return {false, {QStringLiteral("No backup to check in %1.").arg(fileOrFolder)}};
    const ConnectionSettings settings = settingsOf(database);
    const QString live = gbak::targetOf(settings).path;
    // File names are appended to this text directly, so it has to end with its separator.
    const QString folder = gbak::folderOf(live);
    const QString base = backupfiles::baseOf(live);
    // What a check killed half way left; the server's folder is this computer's here.
    if (onThisComputer(database)) {
        for (const QString &name : QDir(folder).entryList({base + QStringLiteral("-restored-check-*.fdb")}, QDir::Files)) {
            QFile::remove(folder + name);
            report.lines << QStringLiteral("Removed %1, left by a check that did not end.").arg(folder + name);
        }
    }
    // The time in the name keeps checks apart, and the part before it has to match the pattern
    // used above to find leftovers.
    const QString temporary = folder + base + QStringLiteral("-restored-check-%1.fdb")
                                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    const gbak::Result restored = gbak::runToEnd(
        program, gbak::restoreInvocation(settings, backup, temporary, roleFor(database, account)), account.user,
        account.password);
    fb::ConnectionParams copyParams = account;
    copyParams.database = gbak::databaseNameOf(settings, temporary);
    QStringList counts;
    // An empty text means success from here on; both the restore and the reading of the copy
    // report through it.
    QString failure;
    if (!restored.ok()) {
        failure = restored.reason();
    } else {
        try {
            fb::Database copy;
            copy.open(copyParams);
            {
                // The inner block ends the transaction and its queries before the copy is dropped.
                fb::ReadScope tr(copy);
                // Selects the user's own tables: a system flag of 0 or null, and no view
                // definition. The trim takes off the padding of the catalog's names.
                fb::Query tables(tr, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                                    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null "
                                                    "order by 1"));
                tables.exec();
                QStringList names;
                while (tables.next())
                    names << tables.value(0).toString();
                for (const QString &table : std::as_const(names)) {
                    // Names come from the copy's own catalog.
                    fb::Query count(tr, QStringLiteral("select count(*) from %1").arg(table));
                    count.execFirst();
                    counts << QStringLiteral("%1=%2").arg(table).arg(count.value(0).toLongLong());
                }
            }
            // The drop is inside the try, so a copy that cannot be dropped also makes the check
            // fail.
            copy.drop();
        } catch (const fb::Error &e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty()) {
        // The temporary database goes whatever the check found.
        try {
            // The first connection is gone by now, so a new one is opened to drop the copy. A
            // restore that broke off may leave a database that cannot be opened; its file is then
            // deleted directly, if it lies on this computer.
            fb::Database copy;
            copy.open(copyParams);
            copy.drop();
        } catch (const fb::Error &) {
            if (gbak::targetOf(settings).local() || onThisComputer(database))
                QFile::remove(temporary);
        }
        report.lines << QStringLiteral("The check of %1 failed: %2").arg(backup, failure);
        recordEvent(database, account, auditevents::kBackupCheck, QFileInfo(backup).fileName(),
                    QStringLiteral("Архивът %1 не се възстановява: %2").arg(backup, failure));
        return report;
    }
    report.ok = true;
    // With CFG holding 1 row and REGIONS 28, the line ends "2 tables, rows CFG=1 REGIONS=28."
    report.lines << QStringLiteral("The backup %1 restores: %2 tables, rows %3.").arg(backup).arg(counts.size()).arg(counts.join(u' '));
    recordEvent(database, account, auditevents::kBackupCheck, QFileInfo(backup).fileName(),
                QStringLiteral("Архивът %1 се възстановява; редове: %2").arg(backup, counts.join(u' ')));
    return report;
}

} // namespace backupcommand
