/*
 * Keeps a note on disk while a restore is under way, so that a half-made database can be removed
 * after an interruption. begin() writes the new database's name and local path, end() deletes the
 * note, and cleanUp() acts on one still there. It returns an empty string when nothing is left to
 * tell, otherwise a message for the user.
 */
#include "restore_leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace restoreleftovers {

QString noteFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/koventa/restore-in-progress");
}

void begin(const QString &databaseName, const QString &localPath)
{
    QDir().mkpath(QFileInfo(noteFile()).absolutePath());
    QFile note(noteFile());
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    note.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    note.write((databaseName + u'\n' + localPath + u'\n').toUtf8());
    note.flush();
}

void end()
{
    QFile::remove(noteFile());
}

QString cleanUp(const fb::ConnectionParams &account)
{
    QFile note(noteFile());
    if (!note.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // value() gives an empty string for a missing line, so a note cut short is read without an
    // index error.
    const QStringList lines = QString::fromUtf8(note.readAll()).split(u'\n');
    note.close();
    const QString databaseName = lines.value(0).trimmed();
    const QString localPath = lines.value(1).trimmed();
    // The note goes before the removal is tried, so a leftover that cannot be removed is reported
    // once.
    end();
    if (!localPath.isEmpty()) {
        if (QFileInfo::exists(localPath) && !QFile::remove(localPath))
            return QStringLiteral("Прекъснато възстановяване от архив е оставило файла\n%1\nМоля изтрийте го.").arg(localPath);
        return {};
    }
    if (databaseName.isEmpty())
        return {};
    // A server's file: the server drops it for an account that may.
    try {
        fb::Database partial;
        fb::ConnectionParams params = account;
        params.database = databaseName;
        params.sessionValues.clear();
        partial.open(params);
        partial.drop();
        return {};
    } catch (const fb::Error &e) {
        // Nothing there: the tool never began it.
        if (e.message().contains(QLatin1String("No such file"), Qt::CaseInsensitive))
            return {};
        // Section 1 onwards drops only the host: "srv:C:\a.fdb" is shown as "C:\a.fdb".
        return QStringLiteral("Прекъснато възстановяване от архив е оставило на сървъра файла\n%1\n"
                              "Моля изтрийте го на сървъра.")
            .arg(databaseName.section(u':', 1));
    }
}

} // namespace restoreleftovers
