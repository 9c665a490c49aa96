#include "access.h"

#include "util/messages.h"

TLoggedUser LoggedUser;
int CurrentAccessLevel = 99;

void ClearLoggedUser()
{
    LoggedUser = TLoggedUser();
}

bool AccessDenied(int level)
{
    if (CurrentAccessLevel >= level)
        return false;
    ShowMessageForm(QStringLiteral("Нямате право на достъп до тази функция"), QStringLiteral("ГРЕШКА"),
                    MessageType::Error, {QStringLiteral("Добре")});
    return true;
}
