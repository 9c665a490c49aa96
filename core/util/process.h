#pragma once

#include <QHash>
#include "util/clerk_error.h"

#include <QString>
#include <QStringList>

// Raised when an external program cannot be started at all.
class ProcessStartError : public ClerkError
{
public:
    explicit ProcessStartError(int systemCode);
    int systemCode() const { return m_systemCode; }

private:
    int m_systemCode;
};

// Starts the program with its arguments (never through a shell), waits without
// a time limit until it ends and returns its exit code; -1 when it crashed.
// Throws ProcessStartError with the system's error code when it cannot start.
// `environment` is added to the program's environment (what only its user can read, unlike
// a command line).
int RunAndWait(const QString &program, const QStringList &arguments, const QHash<QString, QString> &environment = {});

// Makes the program directory current when it is not, so that tools and files
// addressed relative to it are found.
void RestoreProgramDir(const QString &programDir);
// The same for the directory of the running executable.
void RestoreProgramDir();
