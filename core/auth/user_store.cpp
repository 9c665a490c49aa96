#include "user_store.h"

#include "auth/password_hash.h"
#include "auth/server_accounts.h"
#include "auth/server_login.h"
#include "db/query.h"
#include "db/statement_texts.h"

#include <QRandomGenerator>

namespace {

const char kSelectByLogin[] = "Select * from Passw where ShortUName=:ps1";
const char kSelectUsers[] =
    "Select P.*, L.NAME AccessLevelName from Passw P left join AccessLv L on L.CODE = P.ACCESSLEVEL order by P.NAME";
const char kSelectUser[] = "Select * from Passw Where code=:pCode";
const char kSelectLevels[] = "Select * from accessLv order by CODE";
const char kUpdateUser[] = "Update Passw set NAME=:Name, ACCESSLEVEL=:AccessLevel, ShortUName=:pShortUName, "
                           "KV_LOCKED=:pLocked Where code=:code";
const char kUpdatePassword[] = "Update Passw set PASSW=:passw Where code=:code";
const char kSetServerLogin[] = "Update Passw set KV_DBUSER=:pLogin Where code=:code";
// The code comes from the table's generator, never Max(Code)+1: two stations adding
// users at once would take the same one.
const char kInsertUser[] = "Insert into Passw(NAME, PASSW, ACCESSLEVEL, NR, SHORTUNAME, KV_LOCKED, KV_DBUSER) "
                           "Values(:NAME, :PASSW, :ACCESSLEVEL, :NR, :SHORTUNAME, :KV_LOCKED, :KV_DBUSER) returning CODE";
const char kDeleteUser[] = "delete from Passw Where code=:pCode";
const char kLoginTaken[] = "Select count(*) from Passw where KV_DBUSER=:pLogin and code<>:pCode";
const char kSelectPrefix[] = "Select KV_LOGINPREFIX from Props where ID=0";

UserRecord readUser(const fb::Query &q)
{
    UserRecord u;
    u.code = qint16(q.toInt(QStringLiteral("CODE")));
    u.name = q.str(QStringLiteral("NAME")).trimmed();
    u.shortName = q.str(QStringLiteral("SHORTUNAME")).trimmed();
    u.accessLevel = q.toInt(QStringLiteral("ACCESSLEVEL"));
    u.locked = q.toInt(QStringLiteral("KV_LOCKED")) != 0;
    u.serverLogin = q.str(QStringLiteral("KV_DBUSER")).trimmed();
    return u;
}

UserRecord userIn(fb::Transaction &tr, int code)
{
    fb::Query q(tr, kSelectUser);
    q.bind(QStringLiteral("pCode"), code);
    return q.execFirst() ? readUser(q) : UserRecord();
}

bool loginTakenIn(fb::Transaction &tr, const QString &login, int code)
{
    fb::Query q(tr, kLoginTaken);
    q.bind(QStringLiteral("pLogin"), login);
    q.bind(QStringLiteral("pCode"), code);
    return q.execFirst() && q.value(0).toInt() > 0;
}

void setServerLoginIn(fb::Transaction &tr, int code, const QString &login)
{
    fb::Query q(tr, kSetServerLogin);
    q.bind(QStringLiteral("pLogin"), login.isEmpty() ? QVariant() : QVariant(login));
    q.bind(QStringLiteral("code"), code);
    q.exec();
}

void setPasswordIn(fb::Transaction &tr, int code, const QString &password)
{
    fb::Query pw(tr, kUpdatePassword);
    pw.bind(QStringLiteral("passw"), passwordhash::hash(password));
    pw.bind(QStringLiteral("code"), code);
    pw.exec();
}

QString generatedPassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

} // namespace

QString RecordedLoginPrefix(fb::Database &db)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, kSelectPrefix);
    return q.execFirst() ? q.str(QStringLiteral("KV_LOGINPREFIX")).trimmed() : QString();
}

QStringList UserStore::statements()
{
    return fb::statementTexts({kSelectByLogin, kSelectUsers, kSelectUser, kSelectLevels, kUpdateUser, kUpdatePassword,
                               kSetServerLogin, kInsertUser, kDeleteUser, kLoginTaken, kSelectPrefix});
}

UserStore::UserStore(fb::Database &db) : m_db(db) {}

UserStore::UserStore(fb::Database &db, const QString &loginPrefix) : m_db(db), m_server(true), m_prefix(loginPrefix) {}

UserStore::LoginResult UserStore::login(const QString &shortName, const QString &password, UserRecord *user)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectByLogin);
    q.bind(QStringLiteral("ps1"), shortName);
    q.exec();
    QList<std::pair<UserRecord, QString>> rows;
    while (q.next())
        rows.append({readUser(q), q.str(QStringLiteral("PASSW"))});
    if (rows.size() != 1 || !passwordhash::verify(password, rows.first().second))
        return LoginResult::Refused;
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
        list.append(readUser(q));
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
    const bool newLogin = user.code == 0 || stored.serverLogin != login || !accounts.exists(login);
    if (!newLogin)
        return {};
    if (accounts.exists(login))
        return QStringLiteral("В сървъра вече има потребител „%1“ (на друга база данни или останал от по-рано). "
                              "Изберете друго име за системата.")
            .arg(login);
    if (newPassword.isEmpty())
        return QStringLiteral("Това име за системата е нов вход в сървъра: въведете нова парола за лицето.");
    return {};
}

int UserStore::save(const UserRecord &user, const QString &newPassword)
{
    if (const QString problem = saveProblem(user, newPassword); !problem.isEmpty())
        throw fb::Error(problem, 0, fb::Error::Kind::Usage);
    const QString login = m_server ? serverlogin::loginOf(m_prefix, user.shortName) : QString();
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        int code = user.code;
        const UserRecord stored = code != 0 ? userIn(tr, code) : UserRecord();
        if (code == 0) {
            fb::Query ins(tr, kInsertUser);
            ins.bind(QStringLiteral("NAME"), user.name);
            ins.bind(QStringLiteral("PASSW"), passwordhash::hash(newPassword));
            ins.bind(QStringLiteral("ACCESSLEVEL"), user.accessLevel);
            ins.bind(QStringLiteral("NR"), 0);
            ins.bind(QStringLiteral("SHORTUNAME"), user.shortName);
            ins.bind(QStringLiteral("KV_LOCKED"), user.locked ? 1 : 0);
            ins.bind(QStringLiteral("KV_DBUSER"), login.isEmpty() ? QVariant() : QVariant(login));
            ins.execFirst();
            code = ins.toInt(QStringLiteral("CODE"));
        } else {
            fb::Query upd(tr, kUpdateUser);
            upd.bind(QStringLiteral("Name"), user.name);
            upd.bind(QStringLiteral("AccessLevel"), user.accessLevel);
            upd.bind(QStringLiteral("pShortUName"), user.shortName);
            upd.bind(QStringLiteral("pLocked"), user.locked ? 1 : 0);
            upd.bind(QStringLiteral("code"), code);
            upd.exec();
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
            setServerLoginIn(tr, code, login);
            if (!stored.serverLogin.isEmpty() && stored.serverLogin != login && accounts.exists(stored.serverLogin))
                accounts.remove(stored.serverLogin);
            return code;
        }
        if (stored.accessLevel != user.accessLevel)
            accounts.setLevel(login, user.accessLevel);
        if (!newPassword.isEmpty())
            accounts.setPassword(login, newPassword);
        if (stored.locked != user.locked)
            accounts.setActive(login, !user.locked);
        return code;
    });
}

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
            if (user.serverLogin == login && accounts.exists(login)) {
                accounts.setLevel(login, user.accessLevel);
                accounts.setActive(login, !user.locked);
                return;
            }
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
