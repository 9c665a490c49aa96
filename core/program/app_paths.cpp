#include "app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace apppaths {

QString programDir()
{
    // The maintenance commands run before any application object exists.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return QDir::cleanPath(dir) + QLatin1Char('/');
}

QString municipalityDir()
{
    // The tests point it at a folder of their own, so that a machine's /etc/koventa
    // (a developer who installed the package) never changes what they read.
    const QString chosen = qEnvironmentVariable("KOVENTA_MUNICIPALITY_DIR");
    return chosen.isEmpty() ? QStringLiteral(KOVENTA_MUNICIPALITY_DIR) : chosen;
}

QStringList searchOrder(const QString &userDir, const QString &municipalityDir, const QStringList &shippedDirs)
{
    const auto asFolder = [](const QString &dir) { return QDir::cleanPath(dir) + QLatin1Char('/'); };
    QStringList bases{asFolder(userDir), asFolder(municipalityDir)};
    for (const QString &dir : shippedDirs)
        bases << asFolder(dir);
    QStringList dirs;
    for (const QString &base : std::as_const(bases))
        dirs << base << base + QStringLiteral("templates/");
    dirs.removeDuplicates();
    return dirs;
}

QStringList dataDirs()
{
    const QString program = programDir();
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/koventa");
    // Beside the executable is where the build tree keeps them, and where an installation
    // under another prefix does.
    QStringList shipped{QDir::cleanPath(program + QStringLiteral("../share/koventa"))};
    for (const QString &shared : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (shared != QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            shipped << shared + QStringLiteral("/koventa");
    }
    return searchOrder(user, municipalityDir(), shipped);
}

QString findDataFile(const QString &name)
{
    return findFileIn(name, dataDirs());
}

QString findFileIn(const QString &name, const QStringList &dirs)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    for (const QString &dir : dirs) {
        const QString exact = QDir(dir).filePath(name);
        if (QFileInfo(exact).isFile())
            return exact;
        // Municipalities keep their own copies of shipped files, named as they please.
        const QStringList entries = QDir(dir).entryList(QDir::Files);
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return QDir(dir).filePath(entry);
        }
    }
    return {};
}

QString userConfigDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Koventa");
    QDir().mkpath(dir);
    return dir;
}

QString outputDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    const QString dir = base + QStringLiteral("/Koventa");
    QDir().mkpath(dir);
    return dir;
}

QString installationSetting(const QString &key, const QString &fallback)
{
    const QString file = findDataFile(QStringLiteral("koventa.ini"));
    if (file.isEmpty())
        return fallback;
    return QSettings(file, QSettings::IniFormat).value(key, fallback).toString();
}

} // namespace apppaths
