#pragma once

#include <QString>

#include <functional>

class TDatam;
namespace gbak {
class Runner;
struct Target;
}

// Replaces the program's database with the one in a backup file, never losing the
// working one: the backup is restored into a new file beside it and opened once;
// only then are all the program's attachments closed, the files swapped (the old one
// kept until the new one is in place and opened) and everything opened again.
// Every outcome is told to the administrator; true when the database was replaced.
class DatabaseRestore
{
public:
    DatabaseRestore(TDatam &datam, gbak::Runner &runner);

    bool run(const QString &program, const QString &backupFile);

    // Attachments other than the program's own that hold the database (other stations).
    static int otherAttachments(TDatam &datam);
    static QStringList statements();

    // Replaceable in tests: how a file is renamed (true when it was).
    std::function<bool(const QString &from, const QString &to)> renameFile;

    // The role the tool uses for the data module's account (empty: none).
    static QString backupRole(const TDatam &datam);

private:
    bool restoreAndReplace(const QString &program, const QString &backupFile, const gbak::Target &target,
                           const QString &live, const QString &newFile);
    bool restoreIntoNewFile(const QString &program, const QString &backupFile, const QString &newFile);
    void removeNewFile(const QString &newFile);
    bool opens(const QString &file, const QString &backupFile, QString &reason);
    bool closeAttachments();
    bool swapAndReconnect(const QString &live, const QString &newFile);
    void tellFailure(const QString &reason);

    TDatam &m_datam;
    gbak::Runner &m_runner;
};
