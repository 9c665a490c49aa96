#pragma once

#include <QString>

namespace fb {

// Makes the embedded engine open database files in a shared mode, so that the
// program, its background attachment and the scanning program can have one file
// open at once. The engine's default mode locks a file for a single process, and
// the mode can only be chosen in firebird.conf of the client library's root; so
// the program keeps a root of its own (firebird.conf plus links to the system's
// plugins) and names it in FIREBIRD before the library first initialises.
//
// The root's lock folder (FIREBIRD_LOCK) is its own too, "lock" inside it, for
// the system's may be closed to ordinary users.
//
// Runs once per process; does nothing when FIREBIRD is already set by the user.
// Returns the root in use. It also names the local time zone in TZ when the
// environment does not, so that dates of fetched rows convert without the C
// library re-reading the zone file for each one.
QString prepareEmbeddedEngine();

} // namespace fb
