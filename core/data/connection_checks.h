#pragma once

#include "db/database.h"

#include <functional>

// Checks made each time the program connects, beyond the attachment itself.
namespace connectionchecks {

// Forced writes found off (a load that was killed leaves them so) are switched
// on again; when this user may not do that, the administrator is told how.
// Returns whether forced writes are on afterwards.
bool ensureForcedWrites(fb::Database &db);

// A database whose schema is newer than this program's (a newer program has
// upgraded it) is refused with a message: this program would misread its tables.
// One whose schema is older (this program has been upgraded, the database not yet)
// goes to the handler set below, which may bring it up to date; without one it is
// refused with the command that upgrades it. A database that records no version,
// or whose version cannot be read, is accepted.
bool acceptsSchemaVersion(fb::Database &db);

// Given the attachment and the version its database records, brings it to this
// program's schema or says why not; returns whether the program may go on with it.
using OlderSchemaHandler = std::function<bool(fb::Database &db, int recordedVersion)>;
void setOlderSchemaHandler(OlderSchemaHandler handler);

// The clerk's text for a database of an older schema that this station does not
// upgrade: which versions, and the administrator's command that upgrades it.
QString olderSchemaText(const QString &database, int recordedVersion);

// The clerk's text for a connection that failed: what went wrong, in Bulgarian.
QString attachFailureText(const fb::Error &error);

} // namespace connectionchecks
