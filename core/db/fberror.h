#pragma once

#include "util/clerk_error.h"

#include <QString>

namespace fb {

// A database error. Carries Firebird's own status code (gdscode) and the SQL code,
// and tells a lock or update conflict apart from other failures, because forms
// answer those with "someone else is editing this" rather than a bare error.
class Error : public ClerkError
{
public:
    // TooLong: a text longer than its column or parameter allows. ConnectionLost: the
    // server went away (restarted, network down); the attachment is dead.
    enum class Kind { Database, LockConflict, Encoding, Usage, TooLong, ConnectionLost };

    Error(const QString &message, long gdsCode, Kind kind = Kind::Database, int sqlCode = 0);

    long gdsCode() const { return m_gdsCode; }
    int sqlCode() const { return m_sqlCode; }
    Kind kind() const { return m_kind; }
    bool isLockConflict() const { return m_kind == Kind::LockConflict; }
    bool isConnectionLost() const { return m_kind == Kind::ConnectionLost; }
    // A row refused by a unique key: the value is taken (by another station, perhaps).
    bool isUniqueViolation() const;
    // The attachment was refused for the user name or the password.
    bool isLoginRefused() const;
    // No server answered at the address given, or the one attached is gone.
    bool isServerUnreachable() const;

    // Whether a status code belongs to the family of lock and update conflicts.
    static bool isConflictCode(long gdsCode);
    // Whether a status code says the connection to the database is gone.
    static bool isConnectionLostCode(long gdsCode);

private:
    long m_gdsCode;
    int m_sqlCode;
    Kind m_kind;
};

// A save refused because another station changed the record after this form read it: the
// update found the row, but no longer at the version read with it. Nothing was written.
class RecordChangedMeanwhile : public ClerkError
{
public:
    RecordChangedMeanwhile()
        : ClerkError(QStringLiteral("Записът е променен от друга работна станция, след като го отворихте. "
                                    "Вашите промени не са записани."))
    {
    }
};

} // namespace fb
