/*
 * Brings an older database up to the schema version this program works with. Control passes
 * through gates in order: a local file that can be written, the clerk's consent, a finished
 * backup, then the upgrade. A gate that stays shut shows its reason and returns false, so the
 * upgrade starts with the backup's file name already in hand. The connection checks reach this
 * sequence through the handler installed at the end.
 */
#include "schema_upgrade_offer.h"

#include "administration/backup_command.h"
#include "administration/gbak.h"
#include "data/connection_checks.h"
#include "db/schema_version.h"
#include "schema/schema_installer.h"
#include "util/messages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// "<folder>/<name>-<version>-<yyyyMMdd-HHmmss>.gbk", beside the database.
QString backupNameFor(const QString &database, int version)
{
    // completeBaseName drops just the last suffix: /data/reg.main.fdb at version 7 gives
    // /data/reg.main-version-7-<stamp>.gbk. The stamp's seconds give attempts at different times
    // different names.
    const QFileInfo file(database);
    return file.absoluteDir().filePath(
        QStringLiteral("%1-version-%2-%3.gbk")
            .arg(file.completeBaseName())
            .arg(version)
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

// The backup made before the upgrade; empty, with the reason told, when it failed.
QString backUpBeforeUpgrade(const fb::Database &db, int version)
{
    const QString program = gbak::findProgram();
    if (program.isEmpty()) {
        ShowError(QStringLiteral("Базата данни не е обновена: програмата за архивиране gbak не е намерена (пакет "
                                 "firebird3.0-utils), а без резервно копие базата не се обновява."));
        return {};
    }
    const QString file = backupNameFor(db.params().database, version);
    const backupcommand::Report report = backupcommand::backUp(program, db.params().database, db.params(), file);
    if (!report.ok) {
        ShowError(QStringLiteral("Базата данни не е обновена: резервното копие преди обновяването не беше "
                                 "направено.\n%1")
                      .arg(report.lines.join(QLatin1Char('\n'))));
        return {};
    }
    return file;
}

} // namespace

bool OfferSchemaUpgrade(fb::Database &db, int recordedVersion)
{
    const QString database = db.params().database;
    const QFileInfo file(database);
    // The path is tested first because QFileInfo looks on this computer, where a server's path
    // would mean nothing.
    if (!schema::isLocalPath(database) || !file.isWritable()) {
        ShowPlainMessage(connectionchecks::olderSchemaText(database, recordedVersion));
        return false;
    }
    const QString question =
        QStringLiteral("Базата данни е от по-стара версия на програмата (версия на базата %1, а тази програма "
                       "работи с версия %2).\nДа я обновя ли сега? Преди обновяването до нея ще бъде направено "
                       "резервно копие; данните в нея не се променят.")
            .arg(recordedVersion)
            .arg(kSchemaVersion);
    if (!Confirm(question, ConfirmDefault::Yes)) {
        ShowPlainMessage(QStringLiteral("Програмата не работи с базата данни, докато тя не бъде обновена."));
        return false;
    }
    const QString backup = backUpBeforeUpgrade(db, recordedVersion);
    // An empty name means the reason has already been shown, so no second message follows here.
    if (backup.isEmpty())
        return false;
    try {
        // Keys that existing rows violate are collected here and do not count as failure: the
        // clerk is told of them and the function still returns true.
        QStringList keysLeftOut;
        schema::upgrade(db, &keysLeftOut);
        // The path is filled in last, so a percent sign followed by a digit in a folder name is
        // not taken for a placeholder.
        QString told = QStringLiteral("Базата данни е обновена от версия %1 до версия %2.\nРезервното копие "
                                      "отпреди обновяването е %3.")
                           .arg(recordedVersion)
                           .arg(kSchemaVersion)
                           .arg(backup);
        if (!keysLeftOut.isEmpty())
            told += QStringLiteral("\n\nТези ключове и проверки на стойности не са добавени, защото записи в базата "
                                   "ги нарушават (нищо не е изтрито или променено). След поправка на записите "
                                   "Администраторът ги добавя с koventa --upgrade-db:\n- ")
                    + keysLeftOut.join(QStringLiteral("\n- "));
        ShowInfo(told);
        return true;
    } catch (const fb::Error &e) {
        // Both texts go into one arg call, which replaces them in a single pass; a
        // placeholder-like piece of the path stays as it is.
        ShowError(QStringLiteral("Базата данни не е обновена; резервното копие отпреди опита е %1.\n%2")
                      .arg(backup, e.message()));
        return false;
    }
}

void InstallSchemaUpgradeOffer()
{
    connectionchecks::setOlderSchemaHandler(OfferSchemaUpgrade);
}
