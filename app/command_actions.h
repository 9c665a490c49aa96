#pragma once

class TfrmMainF;

// Which form each command of the main menu opens: the commands of one subsystem
// get its opening routines. Only the composition root knows both the menu and the
// subsystems; a test wires the subsystem it drives.
void registerNomenclatureCommands(TfrmMainF &mainWindow);
void registerObjectCommands(TfrmMainF &mainWindow);
void registerOperatorCommands(TfrmMainF &mainWindow);
void registerIncomingCommands(TfrmMainF &mainWindow);
void registerLetterCommands(TfrmMainF &mainWindow);
void registerAnnualCommands(TfrmMainF &mainWindow);
// "Свържи отново": the data module's connection made again.
void registerConnectionCommands(TfrmMainF &mainWindow);
void registerAdministrationCommands(TfrmMainF &mainWindow);
void registerDocumentCommands(TfrmMainF &mainWindow);
void registerReportCommands(TfrmMainF &mainWindow);
void registerDashboardCommands(TfrmMainF &mainWindow);

// Every subsystem's commands.
void registerAllCommands(TfrmMainF &mainWindow);
