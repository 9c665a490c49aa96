/*
 * Checks a database around the moment of connecting: whether its writes are forced to disk,
 * whether its schema suits this program, and how a failed attach is explained to the user. A
 * missing forced write only brings a warning, while the schema check decides whether the program
 * may go on. An older schema can be passed to a handler set beforehand; without one the user is
 * told how to have it upgraded.
 */
#include "connection_checks.h"

#include "db/forced_writes.h"
#include "db/query.h"
#include "db/schema_version.h"
#include "util/messages.h"

namespace connectionchecks {

// Reads the setting, switches it on if needed and reads it again, so true rests on what the
// database reports and not on the call having succeeded. Both an error and a setting that stays
// off lead to the warning.
bool ensureForcedWrites(fb::Database &db)
{
    try {
        if (fb::forcedWritesOn(db))
            return true;
        fb::setForcedWrites(db.params(), true);
        if (fb::forcedWritesOn(db))
            return true;
    } catch (const fb::Error &) {
        // Not the owner of the database: only its administrator can switch them on.
    }
    ShowWarning(QStringLiteral("Базата данни работи без принудителен запис на диска (forced writes): при срив на "
                               "компютъра или спиране на тока въведеното може да се загуби, а базата да се повреди.\n"
                               "Моля обърнете се към Администратора да го включи (gfix -write sync)."));
    return false;
}

namespace {

// The version the database records; 0 when it records none or it cannot be read.
int recordedSchemaVersion(fb::Database &db)
{
    try {
        fb::ReadScope tr(db);
        // The system table is asked first because a select from a table that does not exist fails
        // when it is prepared. The name is in capitals, as Firebird stores unquoted names.
        fb::Query exists(tr, QStringLiteral("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'KV_SCHEMA_VERSION'"));
        if (!exists.execFirst() || exists.toInt(QStringLiteral("N")) == 0)
            return 0;
        // With rows for versions 1, 2 and 3 the database counts as version 3.
        fb::Query version(tr, QStringLiteral("select max(VERSION) V from KV_SCHEMA_VERSION"));
        return version.execFirst() ? version.toInt(QStringLiteral("V")) : 0;
    } catch (const fb::Error &) {
        return 0; // a user without the right to read it: the program's own statements will tell
    }
}

// A static inside a function is built at its first use, so the handler can be set even while other
// files' globals are being initialized.
OlderSchemaHandler &olderSchemaHandler()
{
    static OlderSchemaHandler handler;
    return handler;
}

} // namespace

// Replaces the earlier handler; an empty one brings back the plain message in
// acceptsSchemaVersion.
void setOlderSchemaHandler(OlderSchemaHandler handler)
{
    olderSchemaHandler() = std::move(handler);
}

// The path is filled in last on purpose: each arg call replaces the lowest marker left, so a path
// containing %2 would be damaged if a number were filled in after it.
QString olderSchemaText(const QString &database, int recordedVersion)
{
    return QStringLiteral("Базата данни е от по-стара версия на програмата (версия на базата %1, а тази програма "
                          "работи с версия %2) и трябва да бъде обновена, преди програмата да работи с нея.\n"
                          "Моля обърнете се към Администратора да я обнови с командата\n"
                          "koventa --upgrade-db %3")
        .arg(recordedVersion)
        .arg(kSchemaVersion)
        .arg(database);
}

// If kSchemaVersion were 12, a recorded 9 would go to the handler or be refused, 12 would be
// accepted and 13 refused. A recorded 0, meaning none or unreadable, is accepted too.
bool acceptsSchemaVersion(fb::Database &db)
{
    const int recorded = recordedSchemaVersion(db);
    if (recorded > 0 && recorded < kSchemaVersion) {
        // The handler's answer is final: the version is not read again afterwards, so it must
        // return true only when the program can work with the database.
        if (const OlderSchemaHandler &handler = olderSchemaHandler())
            return handler(db, recorded);
        ShowPlainMessage(olderSchemaText(db.params().database, recorded));
        return false;
    }
    if (recorded <= kSchemaVersion)
        return true;
    ShowPlainMessage(QStringLiteral("Базата данни е обновена от по-нова версия на програмата (версия на базата %1, "
                                    "а тази програма работи с версия до %2).\n"
                                    "Моля инсталирайте новата версия на програмата на този компютър; "
                                    "дотогава програмата не работи с тази база данни, за да не я повреди.")
                         .arg(recorded)
                         .arg(kSchemaVersion));
    return false;
}

// Picks the explanation by the error's kind or by phrases from Firebird's English messages,
// ignoring case. The first match wins, and an error that fits none gets the general text about
// wrong connection parameters.
QString attachFailureText(const fb::Error &error)
{
    const QString text = error.message();
    auto says = [&](const char *phrase) { return text.contains(QLatin1String(phrase), Qt::CaseInsensitive); };
    if (error.isLoginRefused() || says("user name and password are not defined"))
        return QStringLiteral("Невалидно потребителско име или парола за достъп до базата данни!\n"
                              "Моля проверете въведените от Вас данни за достъп до базата данни");
    // These phrases mean that the file is held by another engine or server process, so the advice
    // is to close that one, not to check the login.
    if (says("opened with engine instance, incompatible") || says("already opened"))
        return QStringLiteral("Файлът на базата данни е отворен от друга програма (сървър на базата данни или "
                              "друг режим на работа) и не може да бъде отворен едновременно с нея.\n"
                              "Затворете другата програма или работете през сървъра на базата данни.");
    if (error.isServerUnreachable() || says("unable to complete network request")
        || says("failed to establish a connection"))
        return QStringLiteral("Сървърът на базата данни не отговаря.\n"
                              "Моля проверете дали сървърът е пуснат, дали мрежата до него работи и дали името и "
                              "портът му са верни.");
    if (says("permission denied"))
        return QStringLiteral("Нямате права за четене и запис на файла на базата данни.\n"
                              "Моля обърнете се към Администратора за съдействие.");
    return QStringLiteral("Некоректни параметри за достъп до базата данни!\n"
                          "Моля проверете въведените от Вас данни за достъп до базата данни");
}

} // namespace connectionchecks
