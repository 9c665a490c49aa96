#include "fberror.h"

#include <ibase.h>

namespace fb {

Error::Error(const QString &message, long gdsCode, Kind kind, int sqlCode)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_gdsCode(gdsCode)
    , m_sqlCode(sqlCode)
    , m_kind(kind == Kind::Database && isConflictCode(gdsCode) ? Kind::LockConflict : kind)
{
}

bool Error::isConflictCode(long gdsCode)
{
    switch (gdsCode) {
    case isc_lock_conflict:
    case isc_update_conflict:
    case isc_deadlock:
    case isc_lock_timeout:
        return true;
    default:
        return false;
    }
}

} // namespace fb
