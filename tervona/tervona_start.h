#pragma once

#include "data/connection_settings.h"
#include "db/database.h"

#include <QStringList>

#include <memory>

class TfrmScanF;

// The start of the scanning program: the entry id from the command line, the
// connection from the main program's settings and password store, the window.
// Returns no window when the program must end (after telling the clerk why).
std::unique_ptr<TfrmScanF> StartTervona(const QStringList &arguments, const ConnectionSettingsStore &settings,
                                        fb::Database &db);
