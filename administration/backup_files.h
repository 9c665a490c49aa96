#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The files of backups: written under a temporary name and put in place only when whole,
// readable by their owner alone, kept by a rotation of daily and weekly copies; and the
// copies a restore makes, which a killed restore must not leave behind.
namespace backupfiles {

// The name a backup is written under until the tool has finished: beside the target, so
// that renaming it is one step of the file system.
QString temporaryNameFor(const QString &target);

// Creates the empty temporary file, readable and writable by its owner alone; false (with
// the reason) when it cannot.
bool createPrivateFile(const QString &path, QString *reason);

// Makes a folder that does not exist yet, its owner's alone; a folder that is there is
// left as it is. False when it cannot be made.
bool ensurePrivateFolder(const QString &dir);

// Puts a finished temporary file in place of the target: synced to the disk, renamed over
// the target (an older backup of the name stays until then), the folder synced.
bool putInPlace(const QString &temporary, const QString &target, QString *reason);

// The nightly backups of a database: "<base>-yyyy-MM-dd.gbk", one a day.
QString dailyName(const QString &base, const QDate &day);
// The base of a database's backups: the file name of its path without the extension.
QString baseOf(const QString &databasePath);

// A rotation: the newest `daily` days' backups are kept, and beside them the newest
// backup of each of the `weekly` newest weeks (ISO weeks) before those days.
struct Rotation
{
    int daily = 7;
    int weekly = 5;
};

// Of the file names of a folder, the nightly backups of `base` the rotation removes.
// Names that are not such backups are never among them.
QStringList expiredBackups(const QStringList &names, const QString &base, const Rotation &rotation);

// The newest *.gbk file of a folder by its time; empty when none.
QString newestBackupIn(const QString &dir);

} // namespace backupfiles
