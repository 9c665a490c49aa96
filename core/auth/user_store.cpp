#include "user_store.h"

#include "auth/password_hash.h"
#include "db/query.h"
#include "db/statement_texts.h"

namespace {

const char kSelectByLogin[] = "Select * from Passw where ShortUName=:ps1";
const char kSelectUsers[] =
    "Select P.*, L.NAME AccessLevelName from Passw P left join AccessLv L on L.CODE = P.ACCESSLEVEL order by P.NAME";
const char kSelectUser[] = "Select * from Passw Where code=:pCode";
const char kSelectLevels[] = "Select * from accessLv order by CODE";
const char kUpdateUser[] =
    "Update Passw set NAME=:Name, ACCESSLEVEL=:AccessLevel, ShortUName=:pShortUName Where code=:code";
const char kUpdatePassword[] = "Update Passw set PASSW=:passw Where code=:code";
// The code comes from the table's generator, never Max(Code)+1: two stations adding
// users at once would take the same one.
const char kInsertUser[] = "Insert into Passw(NAME, PASSW, ACCESSLEVEL, NR, SHORTUNAME) "
                           "Values(:NAME, :PASSW, :ACCESSLEVEL, :NR, :SHORTUNAME) returning CODE";
const char kDeleteUser[] = "delete from Passw Where code=:pCode";

UserRecord readUser(const fb::Query &q)
{
    UserRecord u;
    u.code = qint16(q.toInt(QStringLiteral("CODE")));
    u.name = q.str(QStringLiteral("NAME")).trimmed();
    u.shortName = q.str(QStringLiteral("SHORTUNAME")).trimmed();
    u.accessLevel = q.toInt(QStringLiteral("ACCESSLEVEL"));
    return u;
}

} // namespace

QStringList UserStore::statements()
{
    return fb::statementTexts({kSelectByLogin, kSelectUsers, kSelectUser, kSelectLevels, kUpdateUser, kUpdatePassword,
                               kInsertUser, kDeleteUser});
}

UserStore::UserStore(fb::Database &db) : m_db(db) {}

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
    fb::Query q(tr, kSelectUser);
    q.bind(QStringLiteral("pCode"), code);
    return q.execFirst() ? readUser(q) : UserRecord();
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

int UserStore::save(const UserRecord &user, const QString &newPassword)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        int code = user.code;
        if (code == 0) {
            fb::Query ins(tr, kInsertUser);
            ins.bind(QStringLiteral("NAME"), user.name);
            ins.bind(QStringLiteral("PASSW"), passwordhash::hash(newPassword));
            ins.bind(QStringLiteral("ACCESSLEVEL"), user.accessLevel);
            ins.bind(QStringLiteral("NR"), 0);
            ins.bind(QStringLiteral("SHORTUNAME"), user.shortName);
            ins.execFirst();
            return ins.toInt(QStringLiteral("CODE"));
        }
        fb::Query upd(tr, kUpdateUser);
        upd.bind(QStringLiteral("Name"), user.name);
        upd.bind(QStringLiteral("AccessLevel"), user.accessLevel);
        upd.bind(QStringLiteral("pShortUName"), user.shortName);
        upd.bind(QStringLiteral("code"), code);
        upd.exec();
        if (!newPassword.isEmpty()) {
            fb::Query pw(tr, kUpdatePassword);
            pw.bind(QStringLiteral("passw"), passwordhash::hash(newPassword));
            pw.bind(QStringLiteral("code"), code);
            pw.exec();
        }
        return code;
    });
}

void UserStore::remove(int code)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query del(tr, kDeleteUser);
        del.bind(QStringLiteral("pCode"), code);
        del.exec();
    });
}
