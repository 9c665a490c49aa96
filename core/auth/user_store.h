#pragma once

#include "db/database.h"

#include <QList>
#include <QString>

// The users of the program (table PASSW) and their access levels (ACCESSLV).
// Passwords are kept only as salted hashes.
struct UserRecord
{
    qint16 code = 0; // 0: not stored yet
    QString name;
    QString shortName; // the login name, upper case
    int accessLevel = 0;
    qint64 version = 0;   // the row's, as read
    QString passwordHash; // a new password's, written with it; never read back
};

struct AccessLevelRecord
{
    int code = 0;
    QString name;
};

class UserStore
{
public:
    explicit UserStore(fb::Database &db);

    // Every statement the store runs, for checking them against the schema.
    static QStringList statements();

    enum class LoginResult { Ok, Refused };
    // Finds the login name and verifies the password against its hash; exactly one
    // row must carry the name.
    LoginResult login(const QString &shortName, const QString &password, UserRecord *user);

    QList<UserRecord> users();
    UserRecord user(int code);
    QList<AccessLevelRecord> accessLevels();

    // Saves the user; a new password replaces the stored hash, an empty one keeps it.
    // Returns the user's code (a new user gets the next free one). A user another
    // station changed since it was read is not saved over (fb::RecordChangedMeanwhile).
    int save(const UserRecord &user, const QString &newPassword);
    void remove(int code);

private:
    fb::Database &m_db;
};
