#pragma once

class QWidget;

// Opening routines of the administration's forms: each creates its form, runs it
// modally and frees it.

// The overview of the settings: the municipality, the users and the parameters.
void ShowGeneralSettings(QWidget *parent = nullptr);
// The options of the owners' data (Owners.ini).
void EditOwnerOptions(QWidget *parent = nullptr);
// The backup of the database, and its restore from a backup.
void ShowBackup(QWidget *parent = nullptr);
void ShowRestore(QWidget *parent = nullptr);
