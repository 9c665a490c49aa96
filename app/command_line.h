#pragma once

#include <QStringList>

// The program's maintenance commands, run without a window:
//   --init-db PATH [--admin-password-file FILE]  create a database; the administrator's
//                                                password from FILE, KOVENTA_ADMIN_PASSWORD
//                                                or typed when asked
//   --upgrade-db PATH                            upgrade a database in place
//   --backup-db PATH FILE                        back it up with the server's gbak
//   --print-document PATH ID FILE                print an issued document into FILE
//                                                (.pdf through LibreOffice, .rtf as is)
//   --help                                       print the usage
// An unknown option, or one without its value, prints the usage with exit code 2.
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

// Where the run command keeps its local database.
QString localDatabasePath();

// `--database PATH`: stores the path (a file, or host:path on a server) as the
// database to connect to, now and at the next starts. False, with a message on
// the terminal, when a local file of that name does not exist.
bool useDatabase(const QString &path);
