#pragma once

#include "data/connection_settings.h"

#include <QString>

// Where a new database of this account goes by default (the user's data folder).
QString DefaultLocalDatabasePath();

// When this account has no database yet, the first-start window asks for one and the
// choice is stored. False when the clerk left it without choosing (the program ends).
bool EnsureDatabaseChosen(const ConnectionSettingsStore &store = ConnectionSettingsStore());
