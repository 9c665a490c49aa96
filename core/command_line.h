#pragma once

#include <QStringList>

// The program's maintenance commands, run without a window:
//   --init-db PATH [--admin-password PASSWORD]   create a database
//   --upgrade-db PATH                            upgrade a database in place
// Returns -1 when the arguments name none of them (start the program normally),
// otherwise the process exit code.
int runMaintenanceCommand(const QStringList &arguments);
