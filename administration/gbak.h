#pragma once

#include "data/connection_settings.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The database server's backup tool, gbak, as the backup and restore windows run it.
namespace gbak {

// Where the tool is: beside the program first, else on the search path; empty when missing.
// Replaceable in tests.
extern std::function<QString()> findProgram;

// The backup file offered for a database: its folder, "ab", the month and the day
// (no leading zeros), ".gbk".
QString proposedBackupName(const QString &dbPath, const QDate &day);
// The folder of a path as the server spells it, with its trailing separator.
QString folderOf(const QString &path);

// Where the database lies: the service manager of its server (empty for a local
// file, which the tool opens itself) and its path there. A server is named by the
// protocol, or by a "host:path" / "host/port:path" typed as the path itself.
struct Target
{
    QString service;
    QString path;
    bool local() const { return service.isEmpty(); }
};
Target targetOf(const ConnectionSettings &settings);
// The name Firebird is given for another file in the database's place (its server's).
QString databaseNameOf(const ConnectionSettings &settings, const QString &path);

// The files the tool reads its standard input from and writes its standard output into.
struct Streams
{
    QString input;
    QString output;
};

// How the tool is run: its arguments and, for a server, the backup file it streams. A
// local database is backed up and restored by the tool on the file itself; a server
// database by its server's service manager, the backup travelling between the server
// and this computer's file through the tool (so the backup file is this computer's,
// and the new database the server's). The credentials never appear here: they travel
// in the tool's environment; a role is the one the account uses for a backup
// (RDB$ADMIN for an administrator who is not the server's SYSDBA).
struct Invocation
{
    QStringList arguments;
    Streams streams;
};
Invocation backupInvocation(const ConnectionSettings &settings, const QString &backupFile, const QString &role = {});
Invocation restoreInvocation(const ConnectionSettings &settings, const QString &backupFile, const QString &newDatabase,
                             const QString &role = {});

// What one run of the tool gave.
struct Result
{
    bool started = false;
    bool crashed = false;
    int exitCode = -1;
    QString output;    // everything it wrote
    QString startError; // why it did not start

    bool ok() const { return started && !crashed && exitCode == 0; }
    // The tool's own words about what went wrong.
    QString reason() const;
};

// Runs the tool to its end without an event loop (the maintenance commands, which run
// before any window), the credentials in its environment.
Result runToEnd(const QString &program, const Invocation &invocation, const QString &user, const QString &password);

// Runs the tool without freezing the window: the caller's window keeps painting
// while the tool's lines arrive one by one.
class Runner : public QObject
{
    Q_OBJECT
public:
    explicit Runner(QObject *parent = nullptr) : QObject(parent) {}
    Result run(const QString &program, const QStringList &arguments, const QString &user, const QString &password,
               const Streams &streams = {});
    Result run(const QString &program, const Invocation &invocation, const QString &user, const QString &password)
    {
        return run(program, invocation.arguments, user, password, invocation.streams);
    }

signals:
    void line(const QString &text);
    // The tool has ended (whatever it gave).
    void finished();
};

} // namespace gbak
