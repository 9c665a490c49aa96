#pragma once

#include <QStringList>

// The program's maintenance commands, run without a window:
//   --init-db PATH [--admin-password-file FILE]  create a database; the administrator's
//                                                password from FILE, KOVENTA_ADMIN_PASSWORD
//                                                or typed when asked
//   --upgrade-db PATH                            upgrade a database in place
// Returns -1 when the arguments name none of them (start the program normally),
// otherwise the process exit code.
int runMaintenanceCommand(const QStringList &arguments);

// For the run command of a fresh checkout: when no database is configured yet,
// creates the local one (in the user's data folder) if it is missing, prints
// the administrator's generated password once and stores the path in the
// connection settings. With `demo`, a database made here is filled with the
// demonstration data set (koventa-datagen beside the program). False when the
// database could not be made.
bool prepareLocalDatabase(bool demo = false);
