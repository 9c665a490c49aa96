#include "user_store.h"

#include "auth/password_hash.h"
#include "db/field_table.h"
#include "db/statement_texts.h"

namespace {

const char kSelectByLogin[] = "Select Passw.*, RDB$RECORD_VERSION from Passw where ShortUName=:ps1";
const char kSelectUsers[] = "Select P.*, P.RDB$RECORD_VERSION, L.NAME AccessLevelName from Passw P "
                            "left join AccessLv L on L.CODE = P.ACCESSLEVEL order by P.NAME";
const char kSelectLevels[] = "Select * from accessLv order by CODE";
const char kUpdatePassword[] = "Update Passw set PASSW=:passw Where code=:code";
const char kDeleteUser[] = "delete from Passw Where code=:pCode";

// A user as the users' editor reads and writes him. The code comes from the table's
// generator, never Max(Code)+1: two stations adding users at once would take the same
// one. The password's hash is written by itself (a new user's by the insert).
const fb::FieldTable<UserRecord> &userFields()
{
    using namespace fb;
    using R = UserRecord;
    static const FieldTable<R> table(
        QStringLiteral("Passw"), QStringLiteral("CODE"),
        {{QStringLiteral("CODE"), [](const R &u) { return QVariant(int(u.code)); },
          [](R &u, const QVariant &v) { u.code = qint16(v.toInt()); }, Read},
         textField("NAME", &R::name), intField("ACCESSLEVEL", &R::accessLevel), fixedField<R>("NR", 0, Insert),
         textField("SHORTUNAME", &R::shortName), {QStringLiteral("PASSW"), [](const R &u) { return QVariant(u.passwordHash); }, {}, Insert},
         versionField(&R::version)},
        {{QStringLiteral("NAME"), QStringLiteral("Име на оператора")},
         {QStringLiteral("SHORTUNAME"), QStringLiteral("Име за системата [LoginName]")}});
    return table;
}



} // namespace

QStringList UserStore::statements()
{
    return userFields().statements()
           << fb::statementTexts({kSelectByLogin, kSelectUsers, kSelectLevels, kUpdatePassword, kDeleteUser});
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
        rows.append({userFields().recordOf(q), q.str(QStringLiteral("PASSW"))});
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
        list.append(userFields().recordOf(q));
    return list;
}

UserRecord UserStore::user(int code)
{
    fb::ReadScope tr(m_db);
    UserRecord u;
    userFields().readRow(tr, code, u);
    return u;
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
        const int code = user.code;
        if (code == 0) {
            UserRecord added = user;
            added.passwordHash = passwordhash::hash(newPassword);
            return userFields().insertRow(tr, added).toInt();
        }
        userFields().updateRow(tr, user, code);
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
