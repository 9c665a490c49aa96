#pragma once

class TfrmMainF;

// The administration's commands of the main menu: the settings overview, the
// owner-data options, backup and restore.
void registerAdministrationCommands(TfrmMainF &mainWindow);
