#pragma once

#include <QString>
#include <QStringList>

// LibreOffice's lock file beside an open document (".~lock.<name>#"): one line
// "<name>,<user>,<host>,<time>,<profile URL>;" naming who opened it, but no process.
// A LibreOffice that crashed leaves it behind; only a lock whose owner may still be at
// work keeps a printed document from being written over.
namespace officelock {

// The lock file that LibreOffice writes for the document `fileName` in `folder`.
QString lockPathFor(const QString &folder, const QString &fileName);

// Whether the lock file still holds its document. It does not when it names this
// computer and no LibreOffice running here works with the profile it names. A lock of
// another computer (a shared folder), one that cannot be read, or a default profile's
// while a LibreOffice without a profile of its own runs, counts as held: it is never
// guessed away.
bool isHeld(const QString &lockPath);

// The same, with the command lines of the programs running here (for the tests).
bool isHeld(const QString &lockPath, const QList<QStringList> &runningCommandLines);

// The command lines of the programs running on this computer, as /proc lists them.
QList<QStringList> runningCommandLines();

} // namespace officelock
