#pragma once

#include <QString>
#include <QStringList>

// Where the program finds the files it ships and puts the files it writes.
// Shipped files (templates, "Owners.ini", "Helpmac.txt", the installation
// settings) are looked up beside the executable first, so that a build tree
// works as a portable installation, then in the installed data folders.
// Written files go to a folder the user owns, never into a system folder.
namespace apppaths {

// The executable's folder, with a trailing separator.
QString programDir();
// The folders searched for shipped files, in order: each installation folder
// and its "templates" subfolder.
QStringList dataDirs();
// The shipped file of that name (letter case ignored), or empty when none.
QString findDataFile(const QString &name);
// The file of that name (letter case ignored) in the first of the folders that
// holds one; a name with a folder in it is refused (empty result).
QString findFileIn(const QString &name, const QStringList &dirs);
// The user's own configuration folder of the program (created).
QString userConfigDir();
// The folder for generated documents and reports: the user's documents folder,
// subfolder "Koventa" (created).
QString outputDir();
// The installation settings shipped with the program ("koventa.ini").
QString installationSetting(const QString &key, const QString &fallback = {});

} // namespace apppaths
