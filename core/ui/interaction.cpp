#include "interaction.h"

#include "db/server_wait.h"
#include "ui/message_form.h"
#include "ui/server_wait_form.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

namespace {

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
    return ok ? text : QString();
}

int DesktopInteraction::showMessage(QWidget *parent, const Message &message)
{
    if (!message.customButtons.isEmpty()) {
        MessageForm form(message.text, message.title, message.icon, message.customButtons, parent);
        return form.exec();
    }
    QMessageBox box(message.icon, message.title, QString(), QMessageBox::NoButton, parent);
    // Names in the text are the clerk's data: a "<" in one must not turn the text into markup.
    box.setTextFormat(Qt::PlainText);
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
    return {dialog.selectedFiles().value(0), int(request.filter.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter()))};
}

QString DesktopInteraction::chooseDirectory(QWidget *parent, const FileRequest &request)
{
    return QFileDialog::getExistingDirectory(parent, request.title, request.directory);
}

bool DesktopInteraction::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopInteraction::playSound(const QString &file)
{
    // The desktop's own players, whichever is installed: no sound library in the program.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        for (const char *name : {"pw-play", "paplay", "aplay"}) {
            const QString player = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!player.isEmpty() && QProcess::startDetached(player, {file}))
                return;
        }
    }
    QApplication::beep();
}

void DesktopInteraction::waitForServer(fb::ServerWait &wait)
{
    WaitForServerKeepingWindowsPainted(wait);
}

void InstallServerWaitPresenter()
{
    fb::setServerWaitPresenter([](fb::ServerWait &wait) { Interaction::current().waitForServer(wait); });
}
