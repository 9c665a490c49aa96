#include "gbak.h"

#include "program/app_paths.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace gbak {

std::function<QString()> findProgram = [] {
    const QString beside = apppaths::programDir() + QStringLiteral("gbak");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
};

QString folderOf(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString proposedBackupName(const QString &dbPath, const QDate &day)
{
    return folderOf(dbPath) + QStringLiteral("ab%1%2.gbk").arg(day.month()).arg(day.day());
}

namespace {

// "host:path" or "host/port:path"; a one-letter host is a drive letter.
QRegularExpressionMatch serverInPath(const QString &path)
{
    static const QRegularExpression server(QStringLiteral("^([^/\\\\:]{2,}(?:/\\d+)?):(.+)$"));
    return server.match(path);
}

} // namespace

Target targetOf(const ConnectionSettings &settings)
{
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
    if (settings.KindProtocol < 0) {
        const QRegularExpressionMatch m = serverInPath(settings.DBPath);
        other.DBPath = m.hasMatch() ? m.captured(1) + QLatin1Char(':') + path : path;
    } else {
        other.DBPath = path;
    }
    return DatabaseNameFor(other);
}

QStringList backupArguments(const ConnectionSettings &settings, const QString &backupFile)
{
    const Target target = targetOf(settings);
    QStringList args{QStringLiteral("-b"), QStringLiteral("-v")};
    if (!target.local())
        args << QStringLiteral("-se") << target.service;
    return args << target.path << backupFile;
}

QStringList restoreArguments(const ConnectionSettings &settings, const QString &backupFile, const QString &newDatabase)
{
    const Target target = targetOf(settings);
    // -c: a new file only, never over an existing one.
    QStringList args{QStringLiteral("-c"), QStringLiteral("-k"), QStringLiteral("-v")};
    if (!target.local())
        args << QStringLiteral("-se") << target.service;
    return args << backupFile << newDatabase;
}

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

Result Runner::run(const QString &program, const QStringList &arguments, const QString &user, const QString &password)
{
    Result result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Only this user can read a process's environment; a command line anyone can.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), user);
    env.insert(QStringLiteral("ISC_PASSWORD"), password);
    process.setProcessEnvironment(env);

    QByteArray pending;
    auto takeLines = [&](bool all) {
        pending += process.readAll();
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
    bool done = false;
    bool failedToStart = false;
    connect(&process, &QProcess::readyRead, &loop, [&] { takeLines(false); });
    connect(&process, &QProcess::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        failedToStart = done = true;
        loop.quit();
    });
    process.start();
    // Input waits until the tool is done; painting goes on.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    emit finished();
    if (failedToStart) {
        result.startError = QStringLiteral("Failed to execute program. ") + process.errorString();
        return result;
    }
    takeLines(true);
    result.started = true;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

} // namespace gbak
