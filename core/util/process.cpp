#include "util/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// QProcess reports a failed start only as text that ends in the system's
// message; the code is recovered by finding that message, and failing that,
// by looking at the program file.
int systemCodeOfFailedStart(const QProcess &process, const QString &program)
{
    const QString reason = process.errorString();
    int best = 0;
    qsizetype bestLength = 0;
    for (int code = 1; code < 200; ++code) {
        const QString message = QString::fromLocal8Bit(std::strerror(code));
        if (message.size() > bestLength && reason.contains(message)) {
            best = code;
            bestLength = message.size();
        }
    }
    if (best != 0)
        return best;

    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return ENOENT;
    if (file.isDir() || !file.isExecutable())
        return EACCES;
    return ENOEXEC;
}

void markDescriptorsCloseOnExec()
{
    // Runs in the child between fork and exec: the program inherits nothing but
    // its standard channels.
#ifdef CLOSE_RANGE_CLOEXEC
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    const long limit = qMin(sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 3; fd < limit; ++fd)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
}

} // namespace

ProcessStartError::ProcessStartError(int systemCode)
    : ClerkError(QStringLiteral("Failed to execute program.  Error Code %1").arg(systemCode))
    , m_systemCode(systemCode)
{
}

int RunAndWait(const QString &program, const QStringList &arguments, const QHash<QString, QString> &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.constBegin(); it != environment.constEnd(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
    }
    // The tool talks to the same terminal as we do, as a program started in a
    // window of its own would; nothing piles up in our buffers meanwhile.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier(markDescriptorsCloseOnExec);
    process.start();
    if (!process.waitForStarted(-1))
        throw ProcessStartError(systemCodeOfFailedStart(process, program));
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::CrashExit)
        return -1;
    return process.exitCode();
}

void RestoreProgramDir(const QString &programDir)
{
    if (QDir::current().canonicalPath() != QDir(programDir).canonicalPath())
        QDir::setCurrent(programDir);
}

void RestoreProgramDir()
{
    RestoreProgramDir(QCoreApplication::applicationDirPath());
}
