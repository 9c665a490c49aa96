#pragma once

#include "db/database.h"

#include <QString>

// The program's own events in the database's record of changes (KV_AUDIT_EVENT): logins,
// refused logins, the year's closing, backups and restores. What rows change the
// database records by itself.
namespace auditevents {

inline const QString kLogin = QStringLiteral("LOGIN");
inline const QString kLoginRefused = QStringLiteral("LOGIN_REFUSED");
inline const QString kClosing = QStringLiteral("CLOSING");
inline const QString kBackup = QStringLiteral("BACKUP");
inline const QString kBackupCheck = QStringLiteral("BACKUP_CHECK");
inline const QString kRestore = QStringLiteral("RESTORE");

// The statement that writes one.
inline const char kRecordEvent[] = "Execute procedure KV_AUDIT_EVENT(:pAction, :pSubject, :pDetails)";

// Writes one event in a transaction of its own. A database without the record (an older
// schema) changes nothing and the caller goes on: the program's work never waits on it.
// Returns whether it was written.
bool record(fb::Database &db, const QString &action, const QString &subject, const QString &details = {});

// The same inside the caller's transaction, so that the event and the work it records
// are committed together (the year's closing); errors reach the caller.
void recordIn(fb::Transaction &tr, const QString &action, const QString &subject, const QString &details = {});

} // namespace auditevents
