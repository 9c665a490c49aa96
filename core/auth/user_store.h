#pragma once

#include "db/database.h"

#include <QList>
#include <QString>

// The users of the program (table PASSW) and their access levels (ACCESSLV).
// Passwords are kept only as salted hashes. At a server every user is also a server
// login of his own (KV_DBUSER), made, renamed, given a new password, locked and removed
// with his row, in the same transaction.
struct UserRecord
{
    qint16 code = 0; // 0: not stored yet
    QString name;
    QString shortName; // the login name, upper case
    int accessLevel = 0;
    bool locked = false;
    QString serverLogin;  // at a server: his login there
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
    // On a local database: the users' rows alone.
    explicit UserStore(fb::Database &db);
    // At a server: db is attached with the rights to manage the server's logins
    // (ServerAccounts::mayManage), and the logins begin with the database's prefix.
    UserStore(fb::Database &db, const QString &loginPrefix);

    // Every statement the store runs, for checking them against the schema.
    static QStringList statements();

    bool managesServerLogins() const { return m_server; }
    const QString &loginPrefix() const { return m_prefix; }

    enum class LoginResult { Ok, Refused, Locked };
    // Finds the login name and verifies the password against its hash; exactly one
    // row must carry the name.
    LoginResult login(const QString &shortName, const QString &password, UserRecord *user);

    QList<UserRecord> users();
    UserRecord user(int code);
    QList<AccessLevelRecord> accessLevels();

    // Why the user cannot be saved with this password (empty: he can): at a server a new
    // user, a new login name or a user without a login there needs a new password, and
    // the login name must give a server login that nobody else has.
    QString saveProblem(const UserRecord &user, const QString &newPassword);
    // Saves the user; a new password replaces the stored hash (and the server's
    // password), an empty one keeps it. Returns the user's code (a new user gets the
    // next free one). A user another station changed since it was read is not saved
    // over (fb::RecordChangedMeanwhile).
    int save(const UserRecord &user, const QString &newPassword);
    void remove(int code);

    // At a server: gives every user without a login of his own one, and every login the
    // role of its user's level and his lock. A user named in `passwords` gets that
    // password; every other new login gets a generated one, added to `passwords`. What
    // cannot be done (a login name the server cannot take) is listed, nothing else changes.
    QStringList bringServerLoginsInLine(QHash<QString, QString> &passwords);

    fb::Database &database() { return m_db; }

private:
    fb::Database &m_db;
    bool m_server = false;
    QString m_prefix;
};

// The prefix of the server logins the database records (PROPS.KV_LOGINPREFIX); empty
// when none was chosen yet.
QString RecordedLoginPrefix(fb::Database &db);
