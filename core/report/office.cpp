/*
 * Finds LibreOffice on the search path, runs it as a child process and turns documents into PDF
 * files. A conversion first picks the executable, then claims a profile folder whose arguments
 * start the command line, then waits in a local event loop until the process ends, is cancelled or
 * runs out of time. Success is judged from the recorded outcome together with the PDF being on
 * disk. The profile object has to outlive the run, because its destruction gives up the folder.
 */
#include "office.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace office {

namespace {

// A conversion that has not ended after this long is stuck (a cold start takes seconds).
constexpr int kConversionTimeoutMs = 180 * 1000;

} // namespace

QString program()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool showsWindows()
{
    const QString soffice = program();
    if (soffice.isEmpty())
        return false;
    // Its window system plugins lie beside the real program (the one on the path is a link).
    const QDir folder = QFileInfo(QFileInfo(soffice).canonicalFilePath()).absoluteDir();
    // One matching plugin is enough. An empty listing gives false, the same answer as when
    // LibreOffice is not installed.
    return !folder.entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty();
}

QString missingText()
{
    return QStringLiteral("На този компютър няма LibreOffice, а без него програмата не може да направи PDF "
                          "и да печата направо на принтер. Инсталирайте пакета libreoffice-writer "
                          "(„apt install libreoffice-writer“).");
}

// Returns only once the run is over, yet other events are handled meanwhile, so a caller's slots
// and timers may fire before it gets its result.
RunResult run(const QString &programPath, const QStringList &arguments, const QString &progressText, QWidget *parent,
              int timeoutMs)
{
    RunResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(programPath, arguments);
    // This wait does block, for up to 30 seconds. On failure the result keeps exitCode -1 and
    // carries the system's reason as its output.
    if (!process.waitForStarted(30000)) {
        result.output = process.errorString();
        return result;
    }
    result.started = true;

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QProgressDialog> progress;
    if (parent) {
        progress = std::make_unique<QProgressDialog>(progressText, QStringLiteral("Отказ"), 0, 0, parent);
        progress->setWindowTitle(QStringLiteral("Моля, изчакайте"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300);
        progress->setAutoClose(false);
        // The flag is what tells a cancel from a timeout, since both leave the loop with the
        // process still running.
        QObject::connect(progress.get(), &QProgressDialog::canceled, &loop, [&] {
            result.cancelled = true;
            loop.quit();
        });
    }
    limit.start(timeoutMs);
    // A process that was already seen to end has sent its finished signal before the connection
    // above, and the loop would then sit until the time limit.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    } else {
        // A crash leaves finished false too, as only a normal exit gives a meaningful exit code.
        result.finished = process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
    }
    result.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return result;
}

struct HeadlessProfile::Private
{
    // Either lock or own is set, never both; folder is the path in use in both cases.
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QTemporaryDir> own;
    QString folder;
};

HeadlessProfile::HeadlessProfile() : d(new Private)
{
    // One profile kept for the program, so that only the first conversion sets it up; a
    // second conversion while it is busy (another window, the command line) gets its own.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString kept = QDir(cache).filePath(QStringLiteral("koventa/office-profile"));
    QDir().mkpath(kept);
    d->lock = std::make_unique<QLockFile>(kept + QStringLiteral(".lock"));
    // Zero turns off expiry by age. With Qt's default of 30 seconds, a longer conversion could
    // lose its lock to a second one.
    d->lock->setStaleLockTime(0);
    // Does not wait: a lock that cannot be had at once, for whatever reason, means a temporary
    // folder.
    if (d->lock->tryLock(0)) {
        d->folder = kept;
    } else {
        d->lock.reset();
        d->own = std::make_unique<QTemporaryDir>();
        d->folder = d->own->path();
    }
}

HeadlessProfile::~HeadlessProfile()
{
    // Releases the lock on the kept profile, or removes the temporary one with its contents.
    delete d;
}

QStringList HeadlessProfile::arguments() const
{
    return {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(d->folder).toString(),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
            QStringLiteral("--nolockcheck")};
}

// The error pointer must be valid; it is written only on failure.
QString convertToPdf(const QString &source, const QString &outputDirectory, QWidget *progressParent, QString *error)
{
    const QString soffice = program();
    if (soffice.isEmpty()) {
        *error = missingText();
        return {};
    }
    const QFileInfo in(source);
    // Only the last suffix is dropped, so "N 42 от 10.03.2026.rtf" gives "N 42 от 10.03.2026.pdf".
    // The name must match the one LibreOffice picks, as the command passes just the folder.
    const QString pdf = QDir(outputDirectory).filePath(in.completeBaseName() + QStringLiteral(".pdf"));
    // A PDF left by an earlier print must not pass for this one.
    if (QFileInfo::exists(pdf) && !QFile::remove(pdf)) {
        *error = QStringLiteral("Не мога да запиша %1: файлът е зает или защитен.").arg(QDir::toNativeSeparators(pdf));
        return {};
    }
    const HeadlessProfile profile;
    const RunResult r = run(soffice,
                            profile.arguments()
                                + QStringList{QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                              QStringLiteral("--outdir"), outputDirectory, in.absoluteFilePath()},
                            QStringLiteral("LibreOffice прави PDF от документа…"), progressParent, kConversionTimeoutMs);
    if (r.cancelled) {
        *error = QStringLiteral("Правенето на PDF е прекъснато.");
        return {};
    }
    // Exit code 0 alone does not prove a PDF was written, hence the look at the disk; the removal
    // above makes a file found there this run's own.
    if (!r.started || !r.finished || r.exitCode != 0 || !QFileInfo::exists(pdf)) {
        *error = QStringLiteral("LibreOffice не направи PDF от %1.").arg(QDir::toNativeSeparators(source));
        if (r.started && !r.finished && !r.cancelled)
            *error += QStringLiteral(" Не завърши за %1 минути.").arg(kConversionTimeoutMs / 60000);
        if (!r.output.isEmpty())
            *error += QLatin1Char('\n') + r.output;
        return {};
    }
    return pdf;
}

} // namespace office
