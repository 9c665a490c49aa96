#pragma once

#include "db/database.h"

// Checks made each time the program connects, beyond the attachment itself.
namespace connectionchecks {

// Forced writes found off (a load that was killed leaves them so) are switched
// on again; when this user may not do that, the administrator is told how.
// Returns whether forced writes are on afterwards.
bool ensureForcedWrites(fb::Database &db);

// A database whose schema is newer than this program's (a newer program has
// upgraded it) is refused with a message: this program would misread its tables.
// A database that records no version, or whose version cannot be read, is accepted.
bool acceptsSchemaVersion(fb::Database &db);

// The clerk's text for a connection that failed: what went wrong, in Bulgarian.
QString attachFailureText(const fb::Error &error);

} // namespace connectionchecks
