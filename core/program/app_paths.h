#pragma once

#include <QString>
#include <QStringList>

// Where the program finds the files it ships and puts the files it writes.
// Templates, "Owners.ini", "Helpmac.txt" and the installation settings are looked
// up in the order an administrator expects: the user's own copies
// (~/.local/share/koventa), then the municipality's (/etc/koventa), then the
// shipped ones (share/koventa beside the executable's bin/, so that a build tree
// works as a portable installation, then the system's data folders).
// Written files go to a folder the user owns, never into a system folder.
namespace apppaths {

// The executable's folder, with a trailing separator.
QString programDir();
// The municipality's folder of its own settings and templates (/etc/koventa, or the
// folder the environment variable KOVENTA_MUNICIPALITY_DIR names).
QString municipalityDir();
// The folders searched, in order: each of the places above and its "templates"
// subfolder.
QStringList dataDirs();
// The same order for given places: the user's folder, the municipality's, then the
// shipped ones.
QStringList searchOrder(const QString &userDir, const QString &municipalityDir, const QStringList &shippedDirs);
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
