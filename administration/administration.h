#pragma once

#include <QString>

class QWidget;

// Opening routines of the administration's forms: each creates its form, runs it
// modally and frees it.

// The overview of the settings: the municipality, the users and the parameters.
void ShowGeneralSettings(QWidget *parent = nullptr);
// The options of the owners' data, held for the whole installation.
void EditOwnerOptions(QWidget *parent = nullptr);
// An administrator's (level 3) own Owners.ini of an earlier version becomes the
// installation's choice, once: only while the installation has none, and the file is
// then renamed "Owners.ini.imported". True when it was taken over.
bool ImportOwnOwnerOptions();
// The backup of the database, and its restore from a backup. The backup hands back the
// file it made, empty when none was made.
QString ShowBackup(QWidget *parent = nullptr);
void ShowRestore(QWidget *parent = nullptr);
// At a start: removes what a restore killed before its end left (restore_leftovers.h),
// or tells the administrator where it lies.
void CleanUpInterruptedRestore();
