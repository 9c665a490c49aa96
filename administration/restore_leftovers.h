#pragma once

#include "db/database.h"

#include <QString>

// A restore writes a new database file beside the working one. When the program is
// killed while the tool writes it (the tool ends with the program), the partial file
// would stay; the restore keeps a note of it in the user's cache folder for its whole
// run, and the next start removes what the note names.
namespace restoreleftovers {

// Before the tool starts: the new database as Firebird names it, and its local path
// (empty when the file is a server's).
void begin(const QString &databaseName, const QString &localPath);
// The restore ended (whatever it gave, its file handled): the note goes.
void end();

// At a start: the partial file a restore killed before its end left, removed (a local
// file) or dropped through its server with the account; the note goes. Returns what to
// tell the administrator, empty when there was nothing or it was removed.
QString cleanUp(const fb::ConnectionParams &account);

QString noteFile();

} // namespace restoreleftovers
