/*
 * Holds the logged-in user and the level that AccessDenied() compares against; SetLoggedUser()
 * writes the level to both, since the check reads CurrentAccessLevel and not the user's copy.
 */
#include "access.h"

#include "util/messages.h"

TLoggedUser LoggedUser;
int CurrentAccessLevel = 99;

void ClearLoggedUser()
{
    LoggedUser = TLoggedUser();
}

void SetLoggedUser(const QString &name, const QString &login, qint16 code, int level)
{
    LoggedUser.Name = name;
    LoggedUser.ShortUName = login;
    LoggedUser.Code = code;
    LoggedUser.AccessLevel = level;
    CurrentAccessLevel = level;
}

bool AccessDenied(int level)
{
    // An equal level passes: 3 satisfies AccessDenied(3), while 2 gets the message.
    if (CurrentAccessLevel >= level)
        return false;
    ShowMessageForm(QStringLiteral("Нямате право на достъп до тази функция"), QStringLiteral("ГРЕШКА"),
                    MessageType::Error, {QStringLiteral("Добре")});
    return true;
}
