#pragma once

class TfrmMainF;

// The administration's commands of the main menu: the settings overview, the
// owner-data options, backup and restore.
void registerAdministrationCommands(TfrmMainF &mainWindow);

// At a start: removes what a restore killed before its end left (restore_leftovers.h),
// or tells the administrator where it lies.
void CleanUpInterruptedRestore();
