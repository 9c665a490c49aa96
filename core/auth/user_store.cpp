/*
 * Reads and writes the program's users and, when built with a login prefix, keeps the users'
 * logins on the Firebird server in step with their rows. One field table maps columns to record
 * members for reading, inserting and updating, while a new password or a changed server login goes
 * through a statement of its own. Saving first looks for a reason against it, then changes the row
 * and the server login within one write transaction. The helpers that take a transaction work
 * inside the caller's, so they see what it has already changed.
 */
#include "user_store.h"

#include "auth/password_hash.h"
#include "auth/server_accounts.h"
#include "auth/server_login.h"
#include "db/field_table.h"
#include "db/statement_texts.h"

#include <QRandomGenerator>

namespace {

// The star does not bring Firebird's RDB$RECORD_VERSION, so it is asked for by name for the
// table's version field.
const char kSelectByLogin[] = "Select Passw.*, RDB$RECORD_VERSION from Passw where ShortUName=:ps1";
// The left join keeps a user whose access level has no row in AccessLv; an inner join would drop
// him from the list.
const char kSelectUsers[] = "Select P.*, P.RDB$RECORD_VERSION, L.NAME AccessLevelName from Passw P "
                            "left join AccessLv L on L.CODE = P.ACCESSLEVEL order by P.NAME";
const char kSelectLevels[] = "Select * from accessLv order by CODE";
const char kUpdatePassword[] = "Update Passw set PASSW=:passw Where code=:code";
const char kSetServerLogin[] = "Update Passw set KV_DBUSER=:pLogin Where code=:code";
const char kDeleteUser[] = "delete from Passw Where code=:pCode";
// The user's own row is left out, so keeping the login he already has does not count as taking it.
const char kLoginTaken[] = "Select count(*) from Passw where KV_DBUSER=:pLogin and code<>:pCode";
const char kSelectPrefix[] = "Select KV_LOGINPREFIX from Props where ID=0";

// A user as the users' editor reads and writes him. The code comes from the table's
// generator, never Max(Code)+1: two stations adding users at once would take the same
// one. The password's hash is written by itself (a new user's by the insert).
const fb::FieldTable<UserRecord> &userFields()
{
    using namespace fb;
    using R = UserRecord;
    // The flags decide where a column takes part. CODE is only read; PASSW is only inserted and
    // has no setter, so a record read through this table carries no hash; KV_DBUSER is read and
    // inserted. An update therefore leaves the password and the server login as they are.
    static const FieldTable<R> table(
        QStringLiteral("Passw"), QStringLiteral("CODE"),
        {{QStringLiteral("CODE"), [](const R &u) { return QVariant(int(u.code)); },
          [](R &u, const QVariant &v) { u.code = qint16(v.toInt()); }, Read},
         textField("NAME", &R::name), intField("ACCESSLEVEL", &R::accessLevel), fixedField<R>("NR", 0, Insert),
         textField("SHORTUNAME", &R::shortName), {QStringLiteral("PASSW"), [](const R &u) { return QVariant(u.passwordHash); }, {}, Insert},
         {QStringLiteral("KV_LOCKED"), [](const R &u) { return QVariant(u.locked ? 1 : 0); },
          [](R &u, const QVariant &v) { u.locked = v.toInt() != 0; }},
         // A new user's server login is written with him; a changed one by itself, once the server has it.
         {QStringLiteral("KV_DBUSER"), [](const R &u) { return u.serverLogin.isEmpty() ? QVariant() : QVariant(u.serverLogin); },
          [](R &u, const QVariant &v) { u.serverLogin = v.toString().trimmed(); }, Read | Insert},
         versionField(&R::version)},
        {{QStringLiteral("NAME"), QStringLiteral("Име на оператора")},
         {QStringLiteral("SHORTUNAME"), QStringLiteral("Име за системата [LoginName]")}});
    return table;
}

// The user as stored, or an empty record (code 0) when there is none.
UserRecord userIn(fb::Transaction &tr, int code)
{
    UserRecord u;
    userFields().readRow(tr, code, u);
    return u;
}

// Asks the program's own table, not the server, so it also finds a login that is recorded for
// another user but no longer exists there.
bool loginTakenIn(fb::Transaction &tr, const QString &login, int code)
{
    fb::Query q(tr, kLoginTaken);
    q.bind(QStringLiteral("pLogin"), login);
    q.bind(QStringLiteral("pCode"), code);
    return q.execFirst() && q.value(0).toInt() > 0;
}

// An empty login is written as NULL, just as the insert in userFields does, so a user without one
// looks the same whichever way his row was written.
void setServerLoginIn(fb::Transaction &tr, int code, const QString &login)
{
    fb::Query q(tr, kSetServerLogin);
    q.bind(QStringLiteral("pLogin"), login.isEmpty() ? QVariant() : QVariant(login));
    q.bind(QStringLiteral("code"), code);
    q.exec();
}

// In save this must follow updateRow: writing the hash first would give the row a new record
// version, and the comparison with the version the editor read would meet the transaction's own
// change.
void setPasswordIn(fb::Transaction &tr, int code, const QString &password)
{
    fb::Query pw(tr, kUpdatePassword);
    pw.bind(QStringLiteral("passw"), passwordhash::hash(password));
    pw.bind(QStringLiteral("code"), code);
    pw.exec();
}

// Twelve characters from the system's random source. The alphabet leaves out I, O, l, o, 0 and 1,
// which are easily confused when a password is read off and typed.
QString generatedPassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString password;
    // sizeof counts the closing zero byte too: 57 bytes for 56 characters. bounded(56) gives 0 to
    // 55, so the zero byte is never picked.
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

} // namespace

// Gives an empty string both when Props has no row with ID 0 and when the column holds nothing but
// spaces.
QString RecordedLoginPrefix(fb::Database &db)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, kSelectPrefix);
    return q.execFirst() ? q.str(QStringLiteral("KV_LOGINPREFIX")).trimmed() : QString();
}

// Joins the statements the field table builds with the hand-written ones above; a new constant has
// to be added to this list too, or the check against the schema misses it.
QStringList UserStore::statements()
{
    return userFields().statements()
           << fb::statementTexts({kSelectByLogin, kSelectUsers, kSelectLevels, kUpdatePassword, kSetServerLogin,
                                  kDeleteUser, kLoginTaken, kSelectPrefix});
}

UserStore::UserStore(fb::Database &db) : m_db(db) {}

// Calling this constructor is what turns the server's side on, not a filled prefix: with an empty
// one m_server is still true, and problemOf judges the prefix when a user is saved.
UserStore::UserStore(fb::Database &db, const QString &loginPrefix) : m_db(db), m_server(true), m_prefix(loginPrefix) {}

// Fills *user only when the result is Ok; after Refused or Locked the caller's record is as it
// was.
UserStore::LoginResult UserStore::login(const QString &shortName, const QString &password, UserRecord *user)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectByLogin);
    q.bind(QStringLiteral("ps1"), shortName);
    q.exec();
    // The hash is fetched beside the record because recordOf leaves passwordHash empty.
    QList<std::pair<UserRecord, QString>> rows;
    while (q.next())
        rows.append({userFields().recordOf(q), q.str(QStringLiteral("PASSW"))});
    // An unknown name, a name carried by two rows and a wrong password all give the same answer,
    // so the caller cannot tell which it was.
    if (rows.size() != 1 || !passwordhash::verify(password, rows.first().second))
        return LoginResult::Refused;
    // Tested after the password, so only someone who knows it learns that the user is locked.
    if (rows.first().first.locked)
        return LoginResult::Locked;
    *user = rows.first().first;
    return LoginResult::Ok;
}

QList<UserRecord> UserStore::users()
{
    fb::ReadScope tr(m_db);
    QList<UserRecord> list;
    fb::Query q(tr, kSelectUsers);
    q.exec();
    while (q.next())
        list.append(userFields().recordOf(q));
    return list;
}

UserRecord UserStore::user(int code)
{
    fb::ReadScope tr(m_db);
    return userIn(tr, code);
}

QList<AccessLevelRecord> UserStore::accessLevels()
{
    fb::ReadScope tr(m_db);
    QList<AccessLevelRecord> list;
    fb::Query q(tr, kSelectLevels);
    q.exec();
    while (q.next())
        list.append({q.toInt(QStringLiteral("CODE")), q.str(QStringLiteral("NAME")).trimmed()});
    return list;
}

// Runs the checks that need no database first, then those on the table, then those on the server,
// and returns the first reason found. On a local database there is none to find here.
QString UserStore::saveProblem(const UserRecord &user, const QString &newPassword)
{
    if (!m_server)
        return {};
    if (const QString problem = serverlogin::problemOf(m_prefix, user.shortName); !problem.isEmpty())
        return problem;
    if (!newPassword.isEmpty()) {
        if (const QString problem = ServerAccounts::passwordProblem(newPassword); !problem.isEmpty())
            return problem;
    }
    const QString login = serverlogin::loginOf(m_prefix, user.shortName);
    fb::ReadScope tr(m_db);
    if (loginTakenIn(tr, login, user.code))
        return QStringLiteral("Името за системата е в сървъра „%1“, а то вече е на друг потребител. Изберете друго име.")
            .arg(login);
    ServerAccounts accounts(tr);
    const UserRecord stored = user.code != 0 ? userIn(tr, user.code) : UserRecord();
    // The same condition as in save, and the two must stay alike. With KOVENTA_IVANOV stored and
    // KOVENTA_PETROV wanted it is true; with both equal it is true only if the server has lost the
    // login.
    const bool newLogin = user.code == 0 || stored.serverLogin != login || !accounts.exists(login);
    if (!newLogin)
        return {};
    // Asked only for a new login: for an unchanged one, existing at the server is the normal
    // state.
    if (accounts.exists(login))
        return QStringLiteral("В сървъра вече има потребител „%1“ (на друга база данни или останал от по-рано). "
                              "Изберете друго име за системата.")
            .arg(login);
    // The server needs the password itself to create a login, and the stored hash cannot give it
    // back.
    if (newPassword.isEmpty())
        return QStringLiteral("Това име за системата е нов вход в сървъра: въведете нова парола за лицето.");
    return {};
}

// Throws a usage error with the text of saveProblem before anything is written. The user's code is
// returned from within the write transaction, on each path through it.
int UserStore::save(const UserRecord &user, const QString &newPassword)
{
    if (const QString problem = saveProblem(user, newPassword); !problem.isEmpty())
        throw fb::Error(problem, 0, fb::Error::Kind::Usage);
    const QString login = m_server ? serverlogin::loginOf(m_prefix, user.shortName) : QString();
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        int code = user.code;
        // Read before the row is updated, because the old login, level and lock are compared with
        // the new ones further down.
        const UserRecord stored = code != 0 ? userIn(tr, code) : UserRecord();
        if (code == 0) {
            UserRecord added = user;
            added.passwordHash = passwordhash::hash(newPassword);
            added.serverLogin = login;
            code = userFields().insertRow(tr, added).toInt();
        } else {
            // Never over another station's change since the editor read the user.
            userFields().updateRow(tr, user, code);
            if (!newPassword.isEmpty())
                setPasswordIn(tr, code, newPassword);
        }
        if (!m_server)
            return code;
        ServerAccounts accounts(tr);
        if (user.code == 0 || stored.serverLogin != login || !accounts.exists(login)) {
            // A new name is a new login: Firebird renames none. It gets the rights and the
            // lock of the user, and the old login goes.
            accounts.create(login, newPassword, user.accessLevel);
            if (user.locked)
                accounts.setActive(login, false);
            // Needed for a user who was already stored, since updateRow does not write KV_DBUSER.
            setServerLoginIn(tr, code, login);
            // The comparison with the new login matters when that login was missing at the server:
            // old and new names are then equal, and without it the login just created would be
            // removed.
            if (!stored.serverLogin.isEmpty() && stored.serverLogin != login && accounts.exists(stored.serverLogin))
                accounts.remove(stored.serverLogin);
            return code;
        }
        // From here the login keeps its name, and only what differs from the stored row, or a
        // newly typed password, is sent to the server.
        if (stored.accessLevel != user.accessLevel)
            accounts.setLevel(login, user.accessLevel);
        if (!newPassword.isEmpty())
            accounts.setPassword(login, newPassword);
        if (stored.locked != user.locked)
            accounts.setActive(login, !user.locked);
        return code;
    });
}

// The login's name is known from the row alone, so it is read before the row is deleted. A login
// already gone from the server does not stop the deletion.
void UserStore::remove(int code)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        if (m_server) {
            const UserRecord stored = userIn(tr, code);
            ServerAccounts accounts(tr);
            if (!stored.serverLogin.isEmpty() && accounts.exists(stored.serverLogin))
                accounts.remove(stored.serverLogin);
        }
        fb::Query del(tr, kDeleteUser);
        del.bind(QStringLiteral("pCode"), code);
        del.exec();
    });
}

// Handles each user in a write transaction of his own, so a user who ends up in the list of
// problems does not undo those before him. The passwords are keyed by login name and serve as
// input and output.
QStringList UserStore::bringServerLoginsInLine(QHash<QString, QString> &passwords)
{
    QStringList problems;
    for (const UserRecord &user : users()) {
        const QString login = serverlogin::loginOf(m_prefix, user.shortName);
        if (login.isEmpty()) {
            problems << QStringLiteral("%1: %2").arg(user.shortName, serverlogin::problemOf(m_prefix, user.shortName));
            continue;
        }
        fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
            ServerAccounts accounts(tr);
            // The login counts as this user's only if his row records it and the server has it;
            // then just the role and the lock are set again, and his password stays.
            if (user.serverLogin == login && accounts.exists(login)) {
                accounts.setLevel(login, user.accessLevel);
                accounts.setActive(login, !user.locked);
                return;
            }
            // A login that exists but is not recorded for this user is never taken over, since it
            // may belong to another database on the same server.
            if (accounts.exists(login)) {
                problems << QStringLiteral("%1: в сървъра вече има потребител %2, който не е на тази база данни; "
                                           "дайте на потребителя друго име за системата")
                                .arg(user.shortName, login);
                return;
            }
            if (loginTakenIn(tr, login, user.code)) {
                problems << QStringLiteral("%1: името в сървъра %2 вече е на друг потребител").arg(user.shortName, login);
                return;
            }
            // A missing key and an empty password are treated alike: both get a generated one,
            // which is handed back so that the user can be told it.
            QString password = passwords.value(user.shortName);
            if (password.isEmpty()) {
                password = generatedPassword();
                passwords.insert(user.shortName, password);
            }
            accounts.create(login, password, user.accessLevel);
            if (user.locked)
                accounts.setActive(login, false);
            setServerLoginIn(tr, user.code, login);
            // The same password at the server and in the row: a copy of the database
            // opened as a local file lets its users in with it too.
            setPasswordIn(tr, user.code, password);
        });
    }
    return problems;
}
