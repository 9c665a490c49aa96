#include "empty_list.h"

#include "auth/access.h"
#include "util/messages.h"

#include <QWidget>

namespace {

const CommandEntry &entryOf(Command command)
{
    for (const CommandEntry &c : CommandTable()) {
        if (c.command == command)
            return c;
    }
    throw std::logic_error("a list offered without a menu command");
}

QString described(const CommandEntry &c, const QString &withoutIt, const QString &part)
{
    return QStringLiteral("Списъкът \"%1\" (%2) е празен%3 и %4.")
        .arg(c.caption.trimmed(), c.menu.join(QStringLiteral(" → ")).simplified(),
             part.isEmpty() ? QString() : QLatin1Char(' ') + part, withoutIt);
}

} // namespace

QString EmptyListText(Command command, const QString &withoutIt, const QString &part)
{
    return described(entryOf(command), withoutIt, part) + QStringLiteral("\nДа го отворя ли сега, за да добавите в него?");
}

bool OfferEmptyList(bool isEmpty, const NeededList &list, const QString &withoutIt, QWidget *field)
{
    if (!isEmpty)
        return false;
    const CommandEntry &c = entryOf(list.command);
    if (CurrentAccessLevel < c.level)
        ShowWarning(described(c, withoutIt, list.part) + QStringLiteral("\nПопълва го администраторът на програмата."));
    else if (Confirm(EmptyListText(list.command, withoutIt, list.part)) && list.open)
        list.open();
    if (field)
        field->setFocus();
    return true;
}
