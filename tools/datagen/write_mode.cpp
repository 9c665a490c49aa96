/*
 * Passes the path alone as connection parameters, with the switch, to fb::setForcedWrites.
 */
#include "write_mode.h"

#include "db/forced_writes.h"

namespace writemode {

void setForcedWrites(const QString &path, bool on)
{
    fb::ConnectionParams params;
    params.database = path;
    fb::setForcedWrites(params, on);
}

} // namespace writemode
