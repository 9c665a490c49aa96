/*
 * Keeps an account's connection settings in an INI file and, for a local database, the password in
 * a separate file beside it. Reading and writing both ask IsServerDatabase, and its answer decides
 * whether the password file is used or deleted. DatabaseNameFor turns the same settings into the
 * name the connection is opened with. The store remembers only its folder, so each read goes to
 * the disk again.
 */
#include "connection_settings.h"

#include "program/app_paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

namespace {

// The value is converted from its text, so an empty entry or a word gives the fallback, while " 2
// " is trimmed and gives 2.
qint16 readKind(const QSettings &s, const QString &key, qint16 fallback)
{
    bool ok = false;
    const int value = s.value(key).toString().trimmed().toInt(&ok);
    return ok ? qint16(value) : fallback;
}

} // namespace

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

ConnectionSettingsStore::ConnectionSettingsStore(const QString &configDir)
    : m_dir(configDir.isEmpty() ? apppaths::userConfigDir() : configDir)
{
    // The user's alone whatever the umask: it names the database and holds its password.
    QDir().mkpath(m_dir);
    // A folder needs the execute bit too, or its owner could not reach the files in it.
    QFile::setPermissions(m_dir, kOwnerOnly | QFile::ExeOwner);
}

QString ConnectionSettingsStore::settingsFile() const
{
    return m_dir + QStringLiteral("/Koventa.ini");
}

QString ConnectionSettingsStore::passwordFile() const
{
    return m_dir + QStringLiteral("/database-password");
}

bool ConnectionSettingsStore::hasDatabase() const
{
    // This runs a full read(), so for a server database the question also deletes a left-over
    // password file.
    return !read().DBPath.trimmed().isEmpty();
}

ConnectionSettings ConnectionSettingsStore::read() const
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Database"));
    ConnectionSettings c;
    c.DBPath = s.value(QStringLiteral("DBPath")).toString();
    c.SrvName = s.value(QStringLiteral("SrvName")).toString();
    c.dbuname = s.value(QStringLiteral("dbuname")).toString();
    c.KindServer = readKind(s, QStringLiteral("KindServer"), 0);
    // A missing entry must mean local here: a fallback of 0 would be TCP/IP and turn a plain path
    // into a server database.
    c.KindProtocol = readKind(s, QStringLiteral("KindProtocol"), -1);
    c.LoginPrefix = s.value(QStringLiteral("LoginPrefix")).toString().trimmed().toUpper();

    if (IsServerDatabase(c)) {
        // The shared user's password of an older set-up must not stay on the station.
        QFile::remove(passwordFile());
        return c;
    }
    // A password file that is missing or cannot be opened leaves dbupassw empty, and nothing is
    // reported.
    QFile password(passwordFile());
    if (password.open(QIODevice::ReadOnly))
        c.dbupassw = QString::fromUtf8(password.readAll());
    return c;
}

void ConnectionSettingsStore::write(const ConnectionSettings &c) const
{
    {
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Database"));
        s.setValue(QStringLiteral("DBPath"), c.DBPath);
        s.setValue(QStringLiteral("SrvName"), c.SrvName);
        s.setValue(QStringLiteral("dbuname"), c.dbuname);
        s.setValue(QStringLiteral("KindServer"), QString::number(c.KindServer));
        s.setValue(QStringLiteral("KindProtocol"), QString::number(c.KindProtocol));
        if (c.LoginPrefix.isEmpty())
            s.remove(QStringLiteral("LoginPrefix"));
        else
            s.setValue(QStringLiteral("LoginPrefix"), c.LoginPrefix);
        // Older versions kept the password here; it must not linger in the clear.
        s.remove(QStringLiteral("dbupassw"));
        s.sync();
    }
    QFile::setPermissions(settingsFile(), kOwnerOnly);
    if (IsServerDatabase(c)) {
        QFile::remove(passwordFile());
        return;
    }
    // QSaveFile writes to a temporary file and replaces the real one at commit(), so a write that
    // breaks off leaves the earlier password in place.
    QSaveFile password(passwordFile());
    if (password.open(QIODevice::WriteOnly)) {
        password.setPermissions(kOwnerOnly);
        password.write(c.dbupassw.toUtf8());
        password.commit();
    }
    QFile::setPermissions(passwordFile(), kOwnerOnly);
}

bool IsServerDatabase(const ConnectionSettings &c)
{
    if (c.KindProtocol >= 0)
        return true;
    // "host:path" typed as the path; "C:\\..." is a drive letter.
    const qsizetype colon = c.DBPath.indexOf(QLatin1Char(':'));
    // Without a colon the index is -1 and for "C:\a.fdb" it is 1, both local; "srv:/a.fdb" gives
    // 3, a server.
    return colon > 1;
}

QString DatabaseNameFor(const ConnectionSettings &c)
{
    switch (c.KindProtocol) {
    case -1:
        return c.DBPath;
    case 0:
        return QStringLiteral("%1:%2").arg(c.SrvName, c.DBPath);
    case 1:
        return QStringLiteral("\\\\%1\\%2").arg(c.SrvName, c.DBPath);
    case 2:
        return QStringLiteral("%1@%2").arg(c.SrvName, c.DBPath);
    default:
        return c.DBPath;
    }
}
