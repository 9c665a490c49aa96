#pragma once

#include <QString>

// Whether the engine writes every page through to the disk at once ("forced
// writes"), a setting kept in the database file. A bulk load turns it off and
// back on: with it on, each commit waits for the disk.
namespace writemode {

// Sets the mode of a local database file that nobody else has open.
void setForcedWrites(const QString &path, bool on);

} // namespace writemode
