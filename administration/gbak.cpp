#include "gbak.h"

#include "app/app_paths.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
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

QString serviceManager(const ConnectionSettings &settings)
{
    if (settings.KindProtocol < 0)
        return {};
    ConnectionSettings service = settings;
    service.DBPath = QStringLiteral("service_mgr");
    return DatabaseNameFor(service);
}

QStringList backupArguments(const ConnectionSettings &settings, const QString &backupFile)
{
    const QString service = serviceManager(settings);
    QStringList args{QStringLiteral("-b"), QStringLiteral("-v")};
    if (!service.isEmpty())
        args << QStringLiteral("-se") << service;
    return args << settings.DBPath << backupFile;
}

QStringList restoreArguments(const ConnectionSettings &settings, const QString &backupFile, const QString &newDatabase)
{
    const QString service = serviceManager(settings);
    // -c: a new file only, never over an existing one.
    QStringList args{QStringLiteral("-c"), QStringLiteral("-k"), QStringLiteral("-v")};
    if (!service.isEmpty())
        args << QStringLiteral("-se") << service;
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
