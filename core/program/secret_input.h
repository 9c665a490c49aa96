#pragma once

#include <QString>

// Secrets given to the command-line tools without putting them on the command
// line, where every user of the machine sees them in the process list.
namespace secretinput {

// The first line of a file (which should be readable by its owner only).
// Throws std::runtime_error when it cannot be read or is empty.
QString fromFile(const QString &path);

// One line typed on the terminal without echo; read from standard input
// unchanged when it is not a terminal.
QString prompt(const char *question);

// The administrator's password for a new database: --admin-password-file FILE,
// else the environment variable KOVENTA_ADMIN_PASSWORD; empty when neither is
// given (the caller then asks or generates one).
QString adminPassword(const QString &passwordFile);

} // namespace secretinput
