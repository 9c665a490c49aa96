#include "command_state.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace {

// Dynamic properties: the command's own tips, taken when it is first greyed, and the reason.
constexpr char kOwnToolTip[] = "koventaOwnToolTip";
constexpr char kOwnStatusTip[] = "koventaOwnStatusTip";
constexpr char kWhyNot[] = "koventaWhyNot";

template<typename Command>
void apply(Command *command, bool enabled, const QString &whyNot, const QString &ownToolTip)
{
    if (!command->property(kOwnToolTip).isValid()) {
        command->setProperty(kOwnToolTip, ownToolTip);
        command->setProperty(kOwnStatusTip, command->statusTip());
    }
    command->setEnabled(enabled);
    const QString own = command->property(kOwnToolTip).toString();
    if (enabled || whyNot.isEmpty()) {
        command->setProperty(kWhyNot, QString());
        command->setToolTip(own);
        command->setStatusTip(command->property(kOwnStatusTip).toString());
        return;
    }
    command->setProperty(kWhyNot, whyNot);
    command->setToolTip(own.isEmpty() ? whyNot : own + QLatin1Char('\n') + whyNot);
    command->setStatusTip(whyNot);
}

} // namespace

void enableCommand(QWidget *command, bool enabled, const QString &whyNot)
{
    apply(command, enabled, whyNot, command->toolTip());
}

void enableCommand(QAction *command, bool enabled, const QString &whyNot)
{
    // An action without a tooltip of its own shows its text; kept so, it follows a new text.
    QString own = command->toolTip();
    if (own == QString(command->text()).remove(QLatin1Char('&')))
        own.clear();
    apply(command, enabled, whyNot, own);
}

QString whyCommandIsGreyed(const QObject *command)
{
    return command->property(kWhyNot).toString();
}
