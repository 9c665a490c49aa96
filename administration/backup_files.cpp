/*
 * Handles backup files on disk: it creates them privately, renames them into place when finished,
 * names them by day and picks those a rotation drops. A caller first creates the temporary file,
 * lets the tool fill it and then puts it in place. Choosing expired names touches no file;
 * deleting them is left to the caller.
 */
#include "backup_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backupfiles {
namespace {

// Syncing is best effort: a path that cannot be opened is passed over silently.
void syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString temporaryNameFor(const QString &target)
{
    return target + QStringLiteral(".part");
}

bool createPrivateFile(const QString &path, QString *reason)
{
    // A leftover of an earlier run has to go first, because O_EXCL refuses a file that already
    // exists.
    QFile::remove(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (reason)
            *reason = QStringLiteral("Cannot create %1: %2").arg(path, systemError());
        return false;
    }
    ::close(fd);
    return true;
}

bool ensurePrivateFolder(const QString &dir)
{
    if (QFileInfo(dir).isDir())
        return true;
    if (!QDir().mkpath(dir))
        return false;
    // mkpath may create missing parents too, but only the last folder gets these permissions.
    return QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool putInPlace(const QString &temporary, const QString &target, QString *reason)
{
    // The contents reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    syncPath(temporary, O_RDONLY);
    // The backup is the owner's alone, whatever made the file.
    ::chmod(QFile::encodeName(temporary).constData(), S_IRUSR | S_IWUSR);
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        if (reason)
            *reason = QStringLiteral("Cannot rename %1: %2").arg(temporary, systemError());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash.
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

QString dailyName(const QString &base, const QDate &day)
{
    return QStringLiteral("%1-%2.gbk").arg(base, day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString baseOf(const QString &databasePath)
{
    // Both separators count, so "C:\data\main.fdb" gives "main" here as well.
    const qsizetype cut = qMax(databasePath.lastIndexOf(u'/'), databasePath.lastIndexOf(u'\\'));
    const QString name = databasePath.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place is no extension: ".fdb" stays whole.
    return dot > 0 ? name.left(dot) : name;
}

QStringList expiredBackups(const QStringList &names, const QString &base, const Rotation &rotation)
{
    const QRegularExpression daily(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2})\\.gbk$").arg(QRegularExpression::escape(base)));
    QMap<QDate, QString> byDay; // oldest first
    for (const QString &name : names) {
        const QRegularExpressionMatch m = daily.match(name);
        const QDate day = m.hasMatch() ? QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")) : QDate();
        // Digits that form no real date, such as 2024-02-31, are ignored, so that file never
        // expires.
        if (day.isValid())
            byDay.insert(day, name);
    }
    QSet<QString> kept;
    QList<QDate> days = byDay.keys();
    std::reverse(days.begin(), days.end()); // newest first
    for (int i = 0; i < days.size() && i < rotation.daily; ++i)
        kept.insert(byDay.value(days.at(i)));
    // The newest backup of each of the weeks before the daily ones.
    QSet<int> weeksKept;
    for (int i = rotation.daily; i < days.size(); ++i) {
        int year = 0;
        const int week = days.at(i).weekNumber(&year);
        // weekNumber supplies the ISO year, which can differ from the calendar's: 30 December 2024
        // lies in week 1 of 2025 and gives 202501.
        const int key = year * 100 + week;
        // Days run from newest to oldest, so the first one met in a week is its newest; later ones
        // are skipped.
        if (weeksKept.contains(key) || weeksKept.size() >= rotation.weekly)
            continue;
        weeksKept.insert(key);
        kept.insert(byDay.value(days.at(i)));
    }
    QStringList expired;
    for (const QString &name : std::as_const(byDay))
        if (!kept.contains(name))
            expired << name;
    return expired;
}

QString newestBackupIn(const QString &dir)
{
    // QDir::Time sorts by modification time, newest first; the date in the name plays no part.
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("*.gbk")}, QDir::Files, QDir::Time);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

} // namespace backupfiles
