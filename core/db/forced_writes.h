#pragma once

#include "database.h"

// Forced writes: whether the engine writes each page through to the disk at
// commit. Off, a power cut or a crash of the machine can lose committed work or
// damage the file. The setting lives in the database's header and stays as it was
// last set, so a load that switched it off and was killed leaves it off for good.
namespace fb {

// Whether the attached database has forced writes on.
bool forcedWritesOn(Database &db);

// Switches forced writes on or off through an attachment of its own (which needs
// the owner's or the administrator's rights on a server).
void setForcedWrites(const ConnectionParams &params, bool on);

// How many attachments other than this one the database has.
int otherAttachments(Database &db);

} // namespace fb
