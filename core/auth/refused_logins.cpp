/*
 * Keeps refused logins in a text file in the user's cache folder until a caller collects them.
 * remember adds one line; take reads the lines and deletes the file, so from then on the attempts
 * exist only in the caller's list, and a caller that cannot write them must hand them to keep.
 */
#include "refused_logins.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace refusedlogins {
namespace {

// A line per attempt: time, login, reason, tab-separated (none of them holds a tab).
QString clean(const QString &text)
{
    // Tabs and line breaks would split a record, and take drops a line that has not exactly three
    // parts. A login typed with a tab between A and B is stored as A, space, B.
    QString out = text.left(200);
    out.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return out;
}

void append(const QList<Attempt> &attempts)
{
    if (attempts.isEmpty())
        return;
    QDir().mkpath(QFileInfo(file()).absolutePath());
    QFile out(file());
    if (!out.open(QIODevice::Append | QIODevice::Text))
        return;
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (const Attempt &a : attempts)
        out.write(QStringLiteral("%1\t%2\t%3\n").arg(a.at.toString(Qt::ISODate), clean(a.login), clean(a.reason)).toUtf8());
}

} // namespace

QString file()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/koventa/refused-logins");
}

void remember(const QString &login, const QString &reason)
{
    append({{QDateTime::currentDateTime(), login, reason}});
}

void keep(const QList<Attempt> &attempts)
{
    append(attempts);
}

QList<Attempt> take()
{
    QList<Attempt> attempts;
    QFile in(file());
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return attempts;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() == 3)
            attempts.append({QDateTime::fromString(parts[0], Qt::ISODate), parts[1], parts[2]});
    }
    in.close();
    QFile::remove(file());
    return attempts;
}

} // namespace refusedlogins
