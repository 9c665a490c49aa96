#pragma once

#include "administration/backup_files.h"
#include "db/database.h"

#include <QString>
#include <QStringList>

// The backups of the maintenance commands (the nightly service runs them on the server):
// a backup of a database into a file or into a folder of dated backups with their
// rotation, and the check that the newest backup really restores.
namespace backupcommand {

struct Report
{
    bool ok = false;
    QStringList lines; // what the log shows
};

// The database's backup into `file`, written under a temporary name and renamed when the
// tool has finished, the owner's alone; recorded in the database's record of changes.
Report backUp(const QString &program, const QString &database, const fb::ConnectionParams &account, const QString &file);

// The same into the day's file of `folder` (made, its owner's alone, when missing), then
// the backups the rotation no longer keeps removed.
Report backUpInto(const QString &program, const QString &database, const fb::ConnectionParams &account,
                  const QString &folder, const backupfiles::Rotation &rotation);

// Restores the backup (or the newest of a folder) into a temporary database beside the
// working one, counts the rows of each of its tables, removes it, and records the result
// in the working database. A check killed before its end left its temporary database:
// the next check removes it (when the database's folder is on this computer).
Report check(const QString &program, const QString &database, const fb::ConnectionParams &account,
             const QString &fileOrFolder);

} // namespace backupcommand
