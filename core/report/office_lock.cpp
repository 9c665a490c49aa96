#include "office_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

namespace officelock {

namespace {

// The fields of the lock's line.
constexpr int kHostField = 2;
constexpr int kProfileField = 4;

// A profile as a local folder, for comparing "file:///a/b" with "file:///a/b/".
QString profileFolder(const QString &url)
{
    const QString local = QUrl(url.trimmed()).toLocalFile();
    return local.isEmpty() ? QString() : QDir::cleanPath(local);
}

// The lock names the host as the system gives it, with its domain or without.
bool isThisHost(const QString &host)
{
    auto shortName = [](const QString &name) { return name.trimmed().section(QLatin1Char('.'), 0, 0).toLower(); };
    const QString here = shortName(QSysInfo::machineHostName());
    return !here.isEmpty() && shortName(host) == here;
}

bool isOfficeProgram(const QStringList &commandLine)
{
    const QString program = QFileInfo(commandLine.value(0)).fileName();
    return program == QLatin1String("soffice.bin") || program == QLatin1String("soffice")
           || program == QLatin1String("oosplash");
}

// Whether a running LibreOffice may be the one that works with this profile: one started
// with it, or, for a user's default profile (".../libreoffice/4", whose folder the command
// line does not name), any one started without a profile of its own.
bool mayWorkWith(const QStringList &commandLine, const QString &profile)
{
    static const QString option = QStringLiteral("-env:UserInstallation=");
    for (const QString &argument : commandLine) {
        if (argument.startsWith(option))
            return profileFolder(argument.mid(option.size())) == profile;
    }
    return profile.endsWith(QLatin1String("/libreoffice/4"));
}

} // namespace

QString lockPathFor(const QString &folder, const QString &fileName)
{
    return QDir(folder).filePath(QStringLiteral(".~lock.") + fileName + QLatin1Char('#'));
}

bool isHeld(const QString &lockPath)
{
    if (!QFileInfo::exists(lockPath))
        return false;
    return isHeld(lockPath, runningCommandLines());
}

bool isHeld(const QString &lockPath, const QList<QStringList> &running)
{
    QFile file(lockPath);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
    if (line.endsWith(QLatin1Char(';')))
        line.chop(1);
    const QStringList fields = line.split(QLatin1Char(','));
    const QString profile = profileFolder(fields.value(kProfileField));
    if (fields.size() < kProfileField + 1 || profile.isEmpty())
        return true;
    if (!isThisHost(fields.at(kHostField)))
        return true;
    for (const QStringList &commandLine : running)
        if (isOfficeProgram(commandLine) && mayWorkWith(commandLine, profile))
            return true;
    return false;
}

QList<QStringList> runningCommandLines()
{
    QList<QStringList> lines;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        bool number = false;
        pid.toInt(&number);
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray raw = cmdline.readAll();
        QStringList arguments;
        for (const QByteArray &part : raw.split('\0'))
            if (!part.isEmpty())
                arguments << QString::fromLocal8Bit(part);
        if (!arguments.isEmpty())
            lines << arguments;
    }
    return lines;
}

} // namespace officelock
