#include "interaction.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPushButton>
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

int DesktopInteraction::showMessage(QWidget *parent, const Message &message)
{
    QMessageBox box(message.icon, message.title, message.text, QMessageBox::NoButton, parent);
    if (message.customButtons.isEmpty()) {
        box.setStandardButtons(message.buttons);
        if (message.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(message.defaultButton);
        return box.exec();
    }
    QList<QAbstractButton *> buttons;
    for (const QString &caption : message.customButtons)
        buttons << box.addButton(caption, QMessageBox::AcceptRole);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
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
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DesktopInteraction::chooseDirectory(QWidget *parent, const FileRequest &request)
{
    return QFileDialog::getExistingDirectory(parent, request.title, request.directory);
}

bool DesktopInteraction::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
