/*
 * Sorts Firebird status codes into the kinds of failure that callers tell apart. The constructor
 * settles the kind once, using the two static code tests, which StatusVector also applies to each
 * code of a status.
 */
#include "fberror.h"

#include <ibase.h>

namespace fb {

// Only Kind::Database is refined by the code; any other kind passed in stands, even against a
// conflict code.
Error::Error(const QString &message, long gdsCode, Kind kind, int sqlCode)
    : ClerkError(message)
    , m_gdsCode(gdsCode)
    , m_sqlCode(sqlCode)
    , m_kind(kind != Kind::Database   ? kind
             : isConflictCode(gdsCode) ? Kind::LockConflict
             : isConnectionLostCode(gdsCode) ? Kind::ConnectionLost
                                             : kind)
{
}

bool Error::isConnectionLostCode(long gdsCode)
{
    switch (gdsCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown:
        return true;
    default:
        return false;
    }
}

bool Error::isUniqueViolation() const
{
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_no_dup;
}

bool Error::isLoginRefused() const
{
    return m_gdsCode == isc_login;
}

bool Error::isServerUnreachable() const
{
    // The code is tested too, since an explicitly given kind may hide a network error.
    return m_gdsCode == isc_network_error || m_kind == Kind::ConnectionLost;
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
