/*
 * Puts the program's questions to the clerk, and the programs it starts on the desktop, behind one
 * replaceable object. Callers go through Interaction::current(), which gives the installed object
 * or else a DesktopInteraction with real dialogs and processes. A cancelled dialog comes back as
 * an empty text, an empty choice or nullopt. Waits for the database server come the same way once
 * InstallServerWaitPresenter has run.
 */
#include "interaction.h"

#include "db/server_wait.h"
#include "ui/message_form.h"
#include "ui/server_wait_form.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <QFileDialog>
#include <QGuiApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Not owned: an installed object must outlive its use here. Installing null brings the desktop one
// back.
Interaction *g_installed = nullptr;

} // namespace

Interaction &Interaction::current()
{
    static DesktopInteraction desktop;
    return g_installed ? *g_installed : desktop;
}

void Interaction::install(Interaction *interaction)
{
    g_installed = interaction;
}

QString DesktopInteraction::askText(QWidget *parent, const TextRequest &request)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, request.title, request.prompt, QLineEdit::Normal, request.text, &ok);
    // OK on an empty field and a cancel both give an empty text, so a caller that tests isEmpty()
    // treats them alike.
    return ok ? text : QString();
}

// What the result means depends on the branch: with custom buttons it is what MessageForm's exec()
// gives, otherwise a QMessageBox standard button.
int DesktopInteraction::showMessage(QWidget *parent, const Message &message)
{
    if (!message.customButtons.isEmpty()) {
        MessageForm form(message.text, message.title, message.icon, message.customButtons, parent);
        return form.exec();
    }
    QMessageBox box(message.icon, message.title, QString(), QMessageBox::NoButton, parent);
    // Names in the text are the clerk's data: a "<" in one must not turn the text into markup.
    box.setTextFormat(Qt::PlainText);
    // The box is made without its text because the wrapping measures in the box's own font. The
    // width is half the screen but at most 500: a screen 1920 wide gives 500, one 800 wide gives
    // 400.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    box.setText(WrappableText(message.text, QFontMetrics(box.font()), qMin(screen.width() / 2, 500)));
    box.setStandardButtons(message.buttons);
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    return box.exec();
}

QString DesktopInteraction::chooseOpenFile(QWidget *parent, const FileRequest &request)
{
    return QFileDialog::getOpenFileName(parent, request.title, request.directory, request.filter);
}

QString DesktopInteraction::chooseSaveFile(QWidget *parent, const FileRequest &request)
{
    QFileDialog dialog(parent, request.title, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Callers ask about overwriting themselves, in the program's own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

Interaction::SaveChoice DesktopInteraction::chooseSaveFileOfType(QWidget *parent, const FileRequest &request)
{
    QFileDialog dialog(parent, request.title, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The index tells the caller which type was chosen: with "PDF (*.pdf);;CSV (*.csv)" the second
    // gives 1, and a filter not found in the list gives -1. No default suffix is set in this
    // dialog, unlike in chooseSaveFile.
    return {dialog.selectedFiles().value(0), int(request.filter.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter()))};
}

QString DesktopInteraction::chooseDirectory(QWidget *parent, const FileRequest &request)
{
    return QFileDialog::getExistingDirectory(parent, request.title, request.directory);
}

namespace {

// The desktop's program for the file as its MIME database names it: empty when it names
// none, nullopt when this desktop keeps no such database.
std::optional<QString> desktopDefault(const QString &path)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    auto ask = [&](const QStringList &arguments) {
        QProcess p;
        p.start(xdgMime, arguments);
        // Each question gets ten seconds. A timeout and a failed start both give an empty answer,
        // which counts as no program named. The second wait lets the killed process end before `p`
        // is destroyed.
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return QString();
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    };
    // A directory has a fixed type, so only a file costs a run of xdg-mime to find its type.
    const QString type = QFileInfo(path).isDir() ? QStringLiteral("inode/directory")
                                                  : ask({QStringLiteral("query"), QStringLiteral("filetype"), path});
    if (type.isEmpty())
        return QString();
    return ask({QStringLiteral("query"), QStringLiteral("default"), type});
}

} // namespace

bool DesktopInteraction::openDocument(const QString &path)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    // xdg-open starts whatever it finds and reports success for a file no program opens:
    // the desktop's MIME database tells first whether it names a program at all.
    const std::optional<QString> program = desktopDefault(path);
    // Only an empty name stops a file here; nullopt means that nothing could be asked, and
    // xdg-open gets its try. A directory goes on even when no program is named for it.
    if (program && program->isEmpty() && !QFileInfo(path).isDir())
        return false;
    // True says that xdg-open was started, not that the document came up.
    return QProcess::startDetached(xdgOpen, {path});
}

bool DesktopInteraction::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

std::optional<Interaction::PrinterChoice> DesktopInteraction::choosePrinter(QWidget *parent, const QString &title)
{
    // Without a printer there is nothing to choose, so the clerk gets a message instead of the
    // dialog, and the caller sees the same nullopt as for a cancel.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        Message message;
        message.icon = QMessageBox::Information;
        message.title = QStringLiteral("Информация");
        message.text = QStringLiteral("На този компютър няма настроен принтер. Добавете го в настройките на системата "
                                      "за печат или използвайте „Печат в PDF“.");
        showMessage(parent, message);
        return std::nullopt;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // An accepted dialog without a printer name counts as a cancel, so a choice that is returned
    // names its printer.
    if (dialog.exec() != QDialog::Accepted || printer.printerName().isEmpty())
        return std::nullopt;
    PrinterChoice choice;
    choice.printer = printer.printerName();
    choice.copies = qMax(1, printer.copyCount());
    // `pages` is filled only for a chosen range: 3 to 5 gives "3-5", and an end below the start,
    // as in 3 to 0, gives "3-3".
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        choice.pages = QStringLiteral("%1-%2").arg(printer.fromPage()).arg(qMax(printer.fromPage(), printer.toPage()));
    // Long-edge, short-edge and automatic duplex all become true; which edge was chosen is not
    // passed on.
    choice.bothSides = printer.duplex() != QPrinter::DuplexNone;
    return choice;
}

void DesktopInteraction::playSound(const QString &file)
{
    // The desktop's own players, whichever is installed: no sound library in the program.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        // Tried in this order; a player that is installed but does not start leaves the turn to
        // the next. It runs detached, so the program does not wait for the sound to end.
        for (const char *name : {"pw-play", "paplay", "aplay"}) {
            const QString player = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!player.isEmpty() && QProcess::startDetached(player, {file}))
                return;
        }
    }
    // Reached when there is no such file or no player started, so the clerk still hears something
    // where the desktop has a beep.
    QApplication::beep();
}

void DesktopInteraction::waitForServer(fb::ServerWait &wait)
{
    WaitForServerKeepingWindowsPainted(wait);
}

void InstallServerWaitPresenter()
{
    // current() is asked at each wait and not now, so an Interaction installed later is used too.
    fb::setServerWaitPresenter([](fb::ServerWait &wait) { Interaction::current().waitForServer(wait); });
}
