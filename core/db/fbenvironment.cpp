#include "fbenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

#include <time.h>

#ifndef KOVENTA_FIREBIRD_SYSTEM_ROOT
#define KOVENTA_FIREBIRD_SYSTEM_ROOT "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace fb {
namespace {

// In this mode every attachment has a page cache of its own, 256 pages unless told
// otherwise: too few for a register of 100,000 rows read in an index's order, which
// then reads each data page again and again (a full list took twice as long). 768 pages
// (6 MB) read the issued documents' 200,000 rows in about 10 % more time than 4096 did,
// and keep the program with that register read whole within 100 MiB (4096: 126 MiB).
constexpr char kConfig[] =
    "# Written by Koventa: the embedded engine shares database files between processes.\n"
    "ServerMode = SuperClassic\n"
    "DefaultDbCachePages = 768\n";

QString cacheRoot()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/koventa/firebird");
}

void writeIfDifferent(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == content)
        return;
    file.close();
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void copyIfDifferent(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return;
    writeIfDifferent(to, source.readAll());
}

QString buildRoot()
{
    const QString systemRoot = QString::fromLocal8Bit(KOVENTA_FIREBIRD_SYSTEM_ROOT);
    const QString root = cacheRoot();
    QDir().mkpath(root);
    for (const char *entry : {"plugins", "UDF", "lib", "firebird.msg", "plugins.conf"}) {
        const QString target = systemRoot + QLatin1Char('/') + QLatin1String(entry);
        const QString link = root + QLatin1Char('/') + QLatin1String(entry);
        if (!QFileInfo::exists(target))
            continue;
        if (QFileInfo(link).symLinkTarget() == target)
            continue;
        QFile::remove(link);
        QFile::link(target, link);
    }
    // The character set module must be a real file inside the root: loaded through a
    // link, the engine finds no character sets at all ("CHARACTER SET WIN1251 is not defined").
    QDir().mkpath(root + QStringLiteral("/intl"));
    for (const char *entry : {"libfbintl.so", "fbintl.conf"})
        copyIfDifferent(systemRoot + QStringLiteral("/intl/") + QLatin1String(entry),
                        root + QStringLiteral("/intl/") + QLatin1String(entry));
    writeIfDifferent(root + QStringLiteral("/firebird.conf"), QByteArray(kConfig));
    return root;
}

QString ownLockFolder(const QString &root)
{
    const QString lock = root + QStringLiteral("/lock");
    QDir().mkpath(lock);
    QFile::setPermissions(lock, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return lock;
}

// Every date of a fetched row becomes a local QDateTime. Without TZ in the
// environment the C library looks at /etc/localtime again for each of them, which
// made the dates cost more than the rest of a row (200,000 documents: 7 s, 4.6 s with TZ).
void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

} // namespace

QString prepareEmbeddedEngine()
{
    static std::once_flag once;
    static QString root;
    std::call_once(once, [] {
        pinLocalTimeZone();
        root = qEnvironmentVariable("FIREBIRD");
        if (root.isEmpty()) {
            root = buildRoot();
            qputenv("FIREBIRD", QFile::encodeName(root));
            // The server package keeps the engine's default lock folder for its own group
            // (0770), where an ordinary user's embedded engine may not write. Every process
            // of this root shares one lock folder of its own, which is what lets them work
            // in one database file together.
            if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
                qputenv("FIREBIRD_LOCK", QFile::encodeName(ownLockFolder(root)));
        }
    });
    return root;
}

} // namespace fb
