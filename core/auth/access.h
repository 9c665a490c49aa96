#pragma once

#include <QString>

// The user logged in to this running program.
struct TLoggedUser
{
    QString Name;
    QString ShortUName;
    qint16 Code = 0;
    int AccessLevel = 0;
};

extern TLoggedUser LoggedUser;

// The level the commands compare against: 99 until a login succeeds (it passes
// every check), then the user's level.
extern int CurrentAccessLevel;

void ClearLoggedUser();
// The user who logged in, and his level for the commands' checks.
void SetLoggedUser(const QString &name, const QString &login, qint16 code, int level);

// True when the current level is below `level`; the refusal is shown first.
bool AccessDenied(int level);
