/*
 * Tries a database before its settings are kept and answers with an empty string or a text for the
 * clerk. connectionProblem attaches, looks in Firebird's system tables for the program's table and
 * then compares the recorded schema version. clerkLoginProblem leaves the judgement to ServerLogin
 * and attaches a second time just to find a clearer reason for a failure.
 */
#include "connection_check.h"

#include "auth/clerk_session.h"
#include "data/connection_checks.h"
#include "db/database.h"
#include "auth/server_login.h"
#include "db/query.h"
#include "db/schema_version.h"

namespace setup {

namespace {

const char kProgramTables[] = "select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'PASSW'";
const char kRecordedVersion[] = "select max(VERSION) V from KV_SCHEMA_VERSION";
const char kHasVersionTable[] = "select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'KV_SCHEMA_VERSION'";

QString attachProblem(const fb::Error &e)
{
    // Goes by the English text of the error message; other failures get the wording of
    // attachFailureText.
    if (e.message().contains(QLatin1String("No such file or directory"), Qt::CaseInsensitive))
        return QStringLiteral("Няма база данни на този път.\n"
                              "Моля проверете пътя до файла на базата данни (за сървър: пътят на сървъра).");
    return connectionchecks::attachFailureText(e);
}

} // namespace

QString connectionProblem(const ConnectionSettings &settings)
{
    fb::ConnectionParams params;
    params.database = DatabaseNameFor(settings);
    if (!settings.dbuname.isEmpty())
        params.user = settings.dbuname;
    params.password = settings.dbupassw;
    fb::Database db;
    try {
        db.open(params);
    } catch (const fb::Error &e) {
        return attachProblem(e);
    }
    try {
        fb::ReadScope tr(db);
        fb::Query tables(tr, kProgramTables);
        if (!tables.execFirst() || tables.toInt(QStringLiteral("N")) == 0)
            return QStringLiteral("Това не е база данни на Ковента (в нея няма таблиците на програмата).");
        fb::Query hasVersion(tr, kHasVersionTable);
        // Selecting from a missing table raises an error, which the catch below would report as
        // missing rights, hence the look in RDB$RELATIONS first. A database without the version
        // table passes, and so does an older one: with kSchemaVersion at 7, 8 is refused and 6 is
        // not.
        if (hasVersion.execFirst() && hasVersion.toInt(QStringLiteral("N")) > 0) {
            fb::Query version(tr, kRecordedVersion);
            if (version.execFirst() && version.toInt(QStringLiteral("V")) > kSchemaVersion)
                return QStringLiteral("Базата данни е обновена от по-нова версия на програмата.\n"
                                      "Моля инсталирайте новата версия на програмата на този компютър.");
        }
    } catch (const fb::Error &e) {
        return QStringLiteral("Потребителят няма права да чете базата данни.\n") + e.message();
    }
    return {};
}

QString clerkLoginProblem(const ConnectionSettings &settings, const QString &login, const QString &password)
{
    fb::Database db;
    ClerkSession clerk;
    const ServerLogin::Outcome outcome = ServerLogin(db, settings).attempt(login, password, &clerk);
    if (outcome.ok)
        return {};
    // "No database on that path" says more than "wrong parameters".
    if (!outcome.credentialsRefused) {
        // Refused credentials skip this, so a wrong password is not tried twice. If this attach
        // succeeds, the message of the first attempt stands.
        fb::ConnectionParams probe;
        probe.database = DatabaseNameFor(settings);
        probe.user = serverlogin::loginOf(settings.LoginPrefix, login);
        probe.password = password;
        try {
            fb::Database again;
            again.open(probe);
        } catch (const fb::Error &e) {
            return attachProblem(e);
        }
    }
    return outcome.message;
}

} // namespace setup
