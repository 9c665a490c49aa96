/*
 * Logs a clerk in by attaching to the database as his own server login, first without a role to
 * learn which level he holds, then again with that level's role. attempt() runs the steps in
 * order, compares the program user's row with the typed name and fills *session only when all have
 * passed. Refusals go through refused(), which records them at once on an open database and
 * otherwise keeps those about credentials for the next successful login to record.
 */
#include "clerk_session.h"

#include "auth/refused_logins.h"
#include "auth/server_login.h"
#include "data/audit_events.h"
#include "data/connection_checks.h"
#include "db/query.h"

#include <QSysInfo>

#include <ibase.h>

namespace {

// Privilege M marks membership of a role, so the relation name in these rows is the role's name;
// trim() removes the padding that levelOfRole() should not see.
const char kGrantedLevels[] = "select trim(RDB$RELATION_NAME) from RDB$USER_PRIVILEGES "
                              "where RDB$USER = current_user and RDB$PRIVILEGE = 'M' and RDB$USER_TYPE = 8";
const char kOwnUser[] = "select CODE, NAME, SHORTUNAME, ACCESSLEVEL, LOCKED from KV_MY_USER";

const char kWrongPassword[] = "Невалидна парола за достъп";

} // namespace

QString ServerLogin::stationName()
{
    return QSysInfo::machineHostName();
}

QList<QPair<QString, QString>> ServerLogin::sessionValues(const QString &programLogin)
{
    QList<QPair<QString, QString>> values{{QStringLiteral("KV_STATION"), stationName()}};
    if (!programLogin.isEmpty())
        values.append({QStringLiteral("KV_USER"), programLogin});
    return values;
}

// The clerk gets the same wrong-password text whatever the reason, which goes only into the
// record. The entry must be written before close(), while there is still a connection to write it
// through.
ServerLogin::Outcome ServerLogin::refused(const QString &login, const QString &reason, bool credentials)
{
    if (m_db.isOpen()) {
        // Connected as the login itself: the database records the refusal now.
        auditevents::record(m_db, auditevents::kLoginRefused, login, reason);
        m_db.close();
    } else if (credentials) {
        refusedlogins::remember(login, reason);
    }
    return {false, QString::fromUtf8(kWrongPassword), credentials};
}

// With several level roles the highest counts; a login with none gives 0, which attempt() turns
// down.
int ServerLogin::grantedLevel()
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kGrantedLevels);
    q.exec();
    int level = 0;
    while (q.next())
        level = qMax(level, serverlogin::levelOfRole(q.value(0).toString()));
    return level;
}

ServerLogin::Outcome ServerLogin::attempt(const QString &login, const QString &password, ClerkSession *session)
{
    const QString typed = login.trimmed().toUpper();
    const QString serverUser = serverlogin::loginOf(m_settings.LoginPrefix, typed);
    if (serverUser.isEmpty() || password.isEmpty())
        return refused(typed, QStringLiteral("име, което не е на потребител на сървъра"), true);

    fb::ConnectionParams params;
    params.database = DatabaseNameFor(m_settings);
    params.user = serverUser;
    params.password = password;
    params.sessionValues = sessionValues(typed);
    params.answerTimeoutSeconds = m_answerSeconds;
    params.connectTimeoutSeconds = m_connectSeconds;
    try {
        m_db.open(params);
    } catch (const fb::Error &e) {
        // Only these errors mean that the server refused the login. Others, such as a server that
        // does not answer, are reported in their own words and not remembered as refused attempts.
        if (e.gdsCode() == isc_login || e.message().contains(QLatin1String("user name and password are not defined"),
                                                              Qt::CaseInsensitive))
            return refused(typed, QStringLiteral("грешна парола, непознат или заключен потребител на сървъра"), true);
        return {false, connectionchecks::attachFailureText(e), false};
    }

    // Firebird names no role by itself: the login's level is the role it holds, named
    // at a second attachment.
    int level = 0;
    try {
        level = grantedLevel();
        // The first attachment is closed whatever the level, so the refusal of level 0 below has
        // nothing left to close.
        m_db.close();
        if (level > 0) {
            params.role = serverlogin::levelRole(level);
            m_db.open(params);
        }
    } catch (const fb::Error &e) {
        m_db.close();
        return {false, connectionchecks::attachFailureText(e), false};
    }
    if (level == 0)
        return {false, QStringLiteral("Потребителят %1 няма права в тази база данни. Моля обърнете се към "
                                      "Администратора.").arg(typed), false};

    ClerkSession found;
    bool locked = false;
    try {
        fb::ReadScope tr(m_db);
        fb::Query q(tr, kOwnUser);
        // Without a row found.code stays 0, and the check after the lock refuses the login.
        if (q.execFirst()) {
            found.code = q.toInt(QStringLiteral("CODE"));
            found.name = q.str(QStringLiteral("NAME")).trimmed();
            found.login = q.str(QStringLiteral("SHORTUNAME")).trimmed();
            locked = q.toInt(QStringLiteral("LOCKED")) != 0;
        }
    } catch (const fb::Error &e) {
        m_db.close();
        return {false, e.message(), false};
    }
    if (locked) {
        // Called for the record and the closing of the database; its outcome is dropped, because a
        // locked clerk is told so plainly.
        refused(typed, QStringLiteral("заключен потребител"), false);
        return {false, QStringLiteral("Потребителят %1 е заключен. Моля обърнете се към Администратора.").arg(typed),
                false};
    }
    // The server's login must name this very program user.
    if (found.code == 0 || found.login.compare(typed, Qt::CaseInsensitive) != 0)
        return refused(typed, QStringLiteral("потребителят на сървъра не е на потребител на програмата"), true);

    found.level = level;
    found.serverUser = serverUser;
    found.password = password;
    found.role = params.role;
    // The attachment was opened with the typed name in capitals; from here the session carries the
    // login as the database spells it.
    m_db.setSessionValue(QStringLiteral("KV_USER"), found.login);
    // What this station was refused before is recorded now, then the login itself.
    QList<refusedlogins::Attempt> kept;
    // Each kept attempt carries its own time in the text, as the entry itself is written only now.
    // Those that cannot be recorded are collected and put back for a later login.
    for (const refusedlogins::Attempt &a : refusedlogins::take()) {
        if (!auditevents::record(m_db, auditevents::kLoginRefused, a.login,
                                 QStringLiteral("%1 (на %2 от %3)").arg(a.reason, a.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                                                        stationName())))
            kept << a;
    }
    refusedlogins::keep(kept);
    auditevents::record(m_db, auditevents::kLogin, found.login, QStringLiteral("ниво на достъп %1").arg(level));
    *session = found;
    return {true, {}, false};
}
