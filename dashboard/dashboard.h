#pragma once

// Opening routine of the board.

// "Табло": the year at a glance, read on the data module's database.
void ShowDashboard();
