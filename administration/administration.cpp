/*
 * Connects four main menu commands to their dialogs; each handler keeps a pointer to the main
 * window as the dialog's parent, so the window must outlive the handlers.
 */
#include "administration.h"

#include "app/frm_main.h"
#include "frm_backup.h"
#include "frm_owner.h"
#include "owner_options.h"

void registerAdministrationCommands(TfrmMainF &mainWindow)
{
    QWidget *parent = &mainWindow;
    mainWindow.setCommandAction(Command::GeneralParameters, [parent] { ShowGeneralSettings(parent); });
    mainWindow.setCommandAction(Command::OwnerOptions, [parent] { EditOwnerOptions(parent); });
    mainWindow.setCommandAction(Command::Backup, [parent] { ShowBackup(parent); });
    mainWindow.setCommandAction(Command::Restore, [parent] { ShowRestore(parent); });
}
