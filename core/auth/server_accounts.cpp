#include "server_accounts.h"

#include "auth/server_login.h"
#include "db/query.h"

#include <QRegularExpression>

namespace {

// A login name reaches SQL only after this check: a statement about users takes no
// parameters, so what it names must be a plain identifier.
QString checkedName(const QString &login)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$"));
    if (!plain.match(login).hasMatch())
        throw fb::Error(QStringLiteral("„%1“ не е име на потребител на сървъра").arg(login), 0, fb::Error::Kind::Usage);
    return login;
}

// A password in a statement's text: checked, and its quotes doubled.
QString quotedPassword(const QString &password)
{
    if (const QString problem = ServerAccounts::passwordProblem(password); !problem.isEmpty())
        throw fb::Error(problem, 0, fb::Error::Kind::Usage);
    QString text = password;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

bool ServerAccounts::mayManage(fb::Database &db)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, QStringLiteral("select trim(current_user) U, trim(current_role) R, "
                                   "(select count(*) from SEC$USERS where SEC$USER_NAME = current_user and SEC$ADMIN) A "
                                   "from RDB$DATABASE"));
    if (!q.execFirst())
        return false;
    if (q.str(QStringLiteral("U")) == QLatin1String("SYSDBA"))
        return true;
    return q.str(QStringLiteral("R")) == QLatin1String(serverlogin::kAdminRole) && q.toInt(QStringLiteral("A")) > 0;
}

QString ServerAccounts::passwordProblem(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("Въведете парола.");
    // The server keeps the password in UTF-8 and a station sends it in its own character
    // set: only the characters common to both always match.
    for (const QChar c : password) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return QStringLiteral("Паролата за работа със сървъра може да съдържа само латински букви, цифри и знаци "
                                  "(без интервали и кирилица).");
    }
    return {};
}

void ServerAccounts::run(const QString &sql)
{
    fb::Query(m_tr, sql).exec();
}

bool ServerAccounts::exists(const QString &login)
{
    fb::Query q(m_tr, QStringLiteral("select count(*) from SEC$USERS where SEC$USER_NAME = :name"));
    q.bind(QStringLiteral("name"), login);
    return q.execFirst() && q.value(0).toInt() > 0;
}

bool ServerAccounts::isActive(const QString &login)
{
    fb::Query q(m_tr, QStringLiteral("select count(*) from SEC$USERS where SEC$USER_NAME = :name and SEC$ACTIVE"));
    q.bind(QStringLiteral("name"), login);
    return q.execFirst() && q.value(0).toInt() > 0;
}

void ServerAccounts::create(const QString &login, const QString &password, int level)
{
    run(QStringLiteral("CREATE USER %1 PASSWORD %2 USING PLUGIN Srp").arg(checkedName(login), quotedPassword(password)));
    setLevel(login, level);
}

void ServerAccounts::setPassword(const QString &login, const QString &password)
{
    run(QStringLiteral("ALTER USER %1 PASSWORD %2 USING PLUGIN Srp").arg(checkedName(login), quotedPassword(password)));
}

void ServerAccounts::setActive(const QString &login, bool active)
{
    run(QStringLiteral("ALTER USER %1 %2 USING PLUGIN Srp")
            .arg(checkedName(login), active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
}

void ServerAccounts::setLevel(const QString &login, int level)
{
    const QString name = checkedName(login);
    // Whoever granted them, the login's rights in this database are taken back first:
    // it holds its level's role and nothing else.
    run(QStringLiteral("REVOKE ALL ON ALL FROM USER %1").arg(name));
    run(QStringLiteral("GRANT %1 TO USER %2").arg(serverlogin::levelRole(level), name));
    const bool administrator = level >= serverlogin::kLevels;
    if (administrator)
        run(QStringLiteral("GRANT %1 TO USER %2").arg(QLatin1String(serverlogin::kAdminRole), name));
    run(QStringLiteral("ALTER USER %1 %2 ADMIN ROLE USING PLUGIN Srp")
            .arg(name, administrator ? QStringLiteral("GRANT") : QStringLiteral("REVOKE")));
}

void ServerAccounts::remove(const QString &login)
{
    const QString name = checkedName(login);
    run(QStringLiteral("REVOKE ALL ON ALL FROM USER %1").arg(name));
    run(QStringLiteral("DROP USER %1 USING PLUGIN Srp").arg(name));
}
