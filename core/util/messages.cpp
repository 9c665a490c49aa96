/*
 * Builds the program's message boxes and reads their answers. Each public function fills an
 * Interaction::Message and hands it to show(), the one place that reaches the current Interaction,
 * with the active window passed along. What show() returns depends on the message: a standard
 * button for Confirm, a zero-based index for the custom buttons of ShowMessageForm.
 */
#include "util/messages.h"

#include "ui/interaction.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconOf(MessageType type)
{
    switch (type) {
    case MessageType::Warning:
        return QMessageBox::Warning;
    case MessageType::Error:
        return QMessageBox::Critical;
    case MessageType::Information:
        return QMessageBox::Information;
    case MessageType::Confirmation:
        return QMessageBox::Question;
    // Custom leaves the switch for NoIcon. Without a default label, compilers can warn when a new
    // MessageType is not handled here.
    case MessageType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

int show(const Interaction::Message &message)
{
    return Interaction::current().showMessage(QApplication::activeWindow(), message);
}

void showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    Interaction::Message message;
    message.icon = icon;
    message.title = title;
    message.text = text;
    message.buttons = QMessageBox::Ok;
    // The answer is dropped, as OK is the only button.
    show(message);
}

} // namespace

void ShowInfo(const QString &text)
{
    showBox(QMessageBox::Information, QStringLiteral("Информация"), text);
}

void ShowPlainMessage(const QString &text)
{
    showBox(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text);
}

void ShowWarning(const QString &text)
{
    showBox(QMessageBox::Warning, QStringLiteral("Внимание"), text);
}

void ShowError(const QString &text)
{
    showBox(QMessageBox::Critical, QStringLiteral("Грешка"), text);
}

bool Confirm(const QString &text, ConfirmDefault preferred)
{
    Interaction::Message message;
    message.icon = QMessageBox::Question;
    message.title = QStringLiteral("Потвърждение");
    message.text = text;
    message.buttons = QMessageBox::Yes | QMessageBox::No;
    // Enter alone must not answer a delete: the clerk says Yes on purpose.
    message.defaultButton = preferred == ConfirmDefault::Yes ? QMessageBox::Yes : QMessageBox::No;
    // Compared with Yes rather than No, so that any other result counts as a refusal.
    return show(message) == QMessageBox::Yes;
}

int ShowMessageForm(const QString &text, const QString &caption, MessageType type,
                    const QStringList &buttonCaptions)
{
    Interaction::Message message;
    message.icon = iconOf(type);
    message.title = caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
    message.text = text;
    message.buttons = QMessageBox::NoButton;
    message.customButtons = buttonCaptions;
    // With three buttons, index 0 returns 1 and index 2 returns 3, while -1 returns 3 as the last
    // button would. An empty list returns 0, whatever the index.
    const int count = int(buttonCaptions.size());
    const int index = show(message);
    // Escape and closing the dialog stand for the last button.
    if (index < 0 || index >= count)
        return count;
    return index + 1;
}
