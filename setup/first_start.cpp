/*
 * Opens the first-start window only when the store has no database, and writes to the store only
 * after the window was accepted, so leaving it stores nothing.
 */
#include "first_start.h"

#include "frm_first_start.h"

#include <QStandardPaths>

QString DefaultLocalDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/koventa/koventa.fdb");
}

bool EnsureDatabaseChosen(const ConnectionSettingsStore &store)
{
    if (store.hasDatabase())
        return true;
    TfrmFirstStartF form(DefaultLocalDatabasePath(), ServerDefaults::fromInstallationSettings());
    if (form.exec() != QDialog::Accepted)
        return false;
    store.write(form.result());
    return true;
}
