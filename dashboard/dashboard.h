#pragma once

class TfrmMainF;

// Opening routine of the board.

// "Табло": the year at a glance, read on the data module's database.
void ShowDashboard();

// Gives the main window's board command its form.
void registerDashboardCommands(TfrmMainF &mainWindow);
