/*
 * Builds gbak command lines for backup and restore and runs the tool. targetOf() decides whether
 * the database is local or behind a server's service manager, and backupInvocation() and
 * restoreInvocation() choose the arguments and streams from that. prepare() applies these to a
 * QProcess for both ways of running: runToEnd() blocks until the tool ends, while Runner::run()
 * waits in a nested event loop and emits the output line by line. Both return a Result, whose
 * reason() extracts a message for the user.
 */
#include "gbak.h"

#include "program/app_paths.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>

namespace gbak {

std::function<QString()> findProgram = [] {
    // The name is appended without a separator, so programDir() has to end with one.
    const QString beside = apppaths::programDir() + QStringLiteral("gbak");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
};

QString folderOf(const QString &path)
{
    // Both separators count, since a server's path may be a Windows one: "C:\data\a.fdb" gives
    // "C:\data\", and a bare "a.fdb" gives an empty string.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString proposedBackupName(const QString &dbPath, const QDate &day)
{
    // For 5 March and "/db/a.fdb" this gives "/db/ab35.gbk".
    return folderOf(dbPath) + QStringLiteral("ab%1%2.gbk").arg(day.month()).arg(day.day());
}

namespace {

// "host:path" or "host/port:path"; a one-letter host is a drive letter.
QRegularExpressionMatch serverInPath(const QString &path)
{
    // "srv/3050:/db/a.fdb" splits into "srv/3050" and "/db/a.fdb". "C:\a.fdb" does not match,
    // having one character before the colon, nor does "/db/a.fdb", which starts with a slash.
    static const QRegularExpression server(QStringLiteral("^([^/\\\\:]{2,}(?:/\\d+)?):(.+)$"));
    return server.match(path);
}

} // namespace

Target targetOf(const ConnectionSettings &settings)
{
    // With a protocol set, DBPath is the bare path on the server. Putting service_mgr in its place
    // in a copy lets DatabaseNameFor() spell the service name in the form that protocol needs.
    if (settings.KindProtocol >= 0) {
        ConnectionSettings service = settings;
        service.DBPath = QStringLiteral("service_mgr");
        return {DatabaseNameFor(service), settings.DBPath};
    }
    const QRegularExpressionMatch m = serverInPath(settings.DBPath);
    if (m.hasMatch())
        return {m.captured(1) + QStringLiteral(":service_mgr"), m.captured(2)};
    return {QString(), settings.DBPath};
}

QString databaseNameOf(const ConnectionSettings &settings, const QString &path)
{
    ConnectionSettings other = settings;
    // Without a protocol the server may be part of the typed path, so its prefix is carried over:
    // with "srv:/db/a.fdb" stored, "/db/b.fdb" becomes "srv:/db/b.fdb".
    if (settings.KindProtocol < 0) {
        const QRegularExpressionMatch m = serverInPath(settings.DBPath);
        other.DBPath = m.hasMatch() ? m.captured(1) + QLatin1Char(':') + path : path;
    } else {
        other.DBPath = path;
    }
    return DatabaseNameFor(other);
}

namespace {

QStringList serviceArguments(const Target &target, const QString &role)
{
    QStringList args{QStringLiteral("-se"), target.service};
    if (!role.isEmpty())
        args << QStringLiteral("-role") << role;
    return args;
}

} // namespace

Invocation backupInvocation(const ConnectionSettings &settings, const QString &backupFile, const QString &role)
{
    // A server backup comes out as -b -se srv:service_mgr /db/a.fdb stdout, with -role and its
    // value after the service when a role is given. A local one ignores the role.
    const Target target = targetOf(settings);
    if (target.local())
        return {{QStringLiteral("-b"), QStringLiteral("-v"), target.path, backupFile}, {}};
    // The tool writes the backup to its standard output, which is the file here: the tool
    // says nothing else meanwhile (it cannot be verbose then).
    return {QStringList{QStringLiteral("-b")} + serviceArguments(target, role) + QStringList{target.path, QStringLiteral("stdout")},
            {{}, backupFile}};
}

Invocation restoreInvocation(const ConnectionSettings &settings, const QString &backupFile, const QString &newDatabase,
                             const QString &role)
{
    const Target target = targetOf(settings);
    // -c: a new file only, never over an existing one.
    if (target.local())
        return {{QStringLiteral("-c"), QStringLiteral("-k"), QStringLiteral("-v"), backupFile, newDatabase}, {}};
    // newDatabase is a path on the server, without a host prefix, because -se already names the
    // server. The backup reaches the tool through its standard input.
    return {QStringList{QStringLiteral("-c"), QStringLiteral("-k")} + serviceArguments(target, role)
                + QStringList{QStringLiteral("stdin"), newDatabase},
            {backupFile, {}}};
}

// Picks the most telling text available: the start error, then the lines containing "ERROR" in any
// case, then the crash, then the last non-blank line. With no output at all it falls back to the
// exit code.
QString Result::reason() const
{
    if (!started)
        return startError;
    QStringList errors;
    QString last;
    for (const QString &raw : output.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        last = line;
        if (line.contains(QStringLiteral("ERROR"), Qt::CaseInsensitive))
            errors << line;
    }
    if (!errors.isEmpty())
        return errors.join(u'\n');
    if (crashed)
        return QStringLiteral("gbak crashed");
    return last.isEmpty() ? QStringLiteral("gbak exit code %1").arg(exitCode) : last;
}

namespace {

void prepare(QProcess &process, const Invocation &invocation, const QString &user, const QString &password)
{
    process.setArguments(invocation.arguments);
    // When standard output is the backup file, messages must stay on the error channel, apart from
    // the data. Otherwise both channels are merged so that they can be read as one.
    process.setProcessChannelMode(invocation.streams.output.isEmpty() ? QProcess::MergedChannels
                                                                       : QProcess::SeparateChannels);
    // With no input file the tool reads from the null device, so a prompt meets end of file
    // instead of waiting for an answer.
    process.setStandardInputFile(invocation.streams.input.isEmpty() ? QProcess::nullDevice() : invocation.streams.input);
    if (!invocation.streams.output.isEmpty())
        process.setStandardOutputFile(invocation.streams.output, QIODevice::Truncate);
    // Linux sends the tool SIGTERM when the thread that started it ends, so gbak does not run on
    // after the program is gone.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Command-line arguments show up in the process list, so the credentials go through the
    // variables that Firebird's tools read.
    env.insert(QStringLiteral("ISC_USER"), user);
    env.insert(QStringLiteral("ISC_PASSWORD"), password);
    process.setProcessEnvironment(env);
}

} // namespace

Result runToEnd(const QString &program, const Invocation &invocation, const QString &user, const QString &password)
{
    QProcess tool;
    prepare(tool, invocation, user, password);
    tool.setProgram(program);
    tool.start();
    Result result;
    result.started = tool.waitForStarted();
    result.startError = tool.errorString();
    if (!result.started)
        return result;
    // -1 removes QProcess's default limit of 30 seconds, which a large database would exceed.
    tool.waitForFinished(-1);
    result.crashed = tool.exitStatus() == QProcess::CrashExit;
    result.exitCode = tool.exitCode();
    // Reads whichever channel prepare() left to this process: the merged one, or the error channel
    // when standard output goes to a file.
    result.output = QString::fromLocal8Bit(invocation.streams.output.isEmpty() ? tool.readAll() : tool.readAllStandardError());
    return result;
}

Result Runner::run(const QString &program, const QStringList &arguments, const QString &user, const QString &password,
                   const Streams &streams)
{
    Result result;
    QProcess process;
    prepare(process, {arguments, streams}, user, password);
    process.setProgram(program);

    // Output arrives in arbitrary pieces, so an unfinished line waits here. After "ab\ncd", "ab"
    // is passed on and "cd" stays until its newline comes or takeLines(true) flushes it.
    QByteArray pending;
    auto takeLines = [&](bool all) {
        pending += streams.output.isEmpty() ? process.readAll() : process.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
            const QByteArray raw = end >= 0 ? pending.left(end) : pending;
            pending.remove(0, end >= 0 ? end + 1 : pending.size());
            const QString text = QString::fromLocal8Bit(raw).trimmed();
            result.output += text + u'\n';
            if (!text.isEmpty())
                emit line(text);
        }
    };
    QEventLoop loop;
    // A failed start can be reported from within start(), before the loop runs, when quit() has no
    // effect. The flag then keeps exec() from waiting for an end that never comes.
    bool done = false;
    bool failedToStart = false;
    connect(&process, &QProcess::readyRead, &loop, [&] { takeLines(false); });
    connect(&process, &QProcess::readyReadStandardError, &loop, [&] { takeLines(false); });
    // A streamed backup: how much of it is written, as the tool tells nothing meanwhile.
    QTimer written;
    // Starting at -1 lets even an empty file be reported once; after that only a changed size is.
    qint64 lastSize = -1;
    if (!streams.output.isEmpty()) {
        connect(&written, &QTimer::timeout, &loop, [&] {
            const qint64 size = QFileInfo(streams.output).size();
            if (size == lastSize)
                return;
            lastSize = size;
            emit line(QStringLiteral("Записани %1 KB").arg(size / 1024));
        });
        written.start(500);
    }
    connect(&process, &QProcess::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        // Only a failed start ends the wait here, because no finished signal follows it. After a
        // crash that signal still arrives.
        if (e != QProcess::FailedToStart)
            return;
        failedToStart = done = true;
        loop.quit();
    });
    process.start();
    // Input waits until the tool is done; painting goes on.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Emitted before the remaining output is flushed, so line() can still fire after finished().
    emit finished();
    if (failedToStart) {
        result.startError = QStringLiteral("Failed to execute program. ") + process.errorString();
        return result;
    }
    takeLines(true);
    if (!streams.output.isEmpty())
        emit line(QStringLiteral("Записани %1 KB").arg(QFileInfo(streams.output).size() / 1024));
    result.started = true;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

} // namespace gbak
