#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Logins a server refused on this station. A refused login opens no connection, so the
// station keeps it (in a file of the user's cache folder, his alone) and the next login
// that succeeds here writes it into the database's record of changes.
namespace refusedlogins {

struct Attempt
{
    QDateTime at;
    QString login;
    QString reason;
};

void remember(const QString &login, const QString &reason);
// Every attempt kept, oldest first; the file is emptied.
QList<Attempt> take();
// Puts attempts back (they could not be written after all).
void keep(const QList<Attempt> &attempts);

// The file they are kept in (replaceable for tests through the cache folder).
QString file();

} // namespace refusedlogins
