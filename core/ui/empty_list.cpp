/*
 * Tells the clerk that a needed list is empty and, by access level, either offers to open it or
 * names who fills it. Both texts start with the sentence that described() builds.
 */
#include "empty_list.h"

#include "auth/access.h"
#include "util/messages.h"

#include <QWidget>

namespace {

QString described(const ListPlace &place, const QString &withoutIt, const QString &part)
{
    return QStringLiteral("Списъкът \"%1\" (%2) е празен%3 и %4.")
        .arg(place.caption.trimmed(), place.menu.join(QStringLiteral(" → ")).simplified(),
             part.isEmpty() ? QString() : QLatin1Char(' ') + part, withoutIt);
}

} // namespace

QString EmptyListText(const ListPlace &place, const QString &withoutIt, const QString &part)
{
    return described(place, withoutIt, part) + QStringLiteral("\nДа го отворя ли сега, за да добавите в него?");
}

bool OfferEmptyList(bool isEmpty, const NeededList &list, const QString &withoutIt, QWidget *field)
{
    if (!isEmpty)
        return false;
    if (CurrentAccessLevel < list.place.level)
        ShowWarning(described(list.place, withoutIt, list.part)
                    + QStringLiteral("\nПопълва го администраторът на програмата."));
    else if (Confirm(EmptyListText(list.place, withoutIt, list.part)) && list.open)
        list.open();
    if (field)
        field->setFocus();
    // True also after list.open has run: `isEmpty` was worked out before it, so the caller stops
    // and has to read the list again.
    return true;
}
