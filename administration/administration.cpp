/*
 * Connects four commands of the main window to the administration's forms, and at a start has the
 * remains of an interrupted restore cleared away. The window itself becomes the parent of the
 * forms.
 */
#include "administration.h"

#include "app/frm_main.h"
#include "data/datam.h"
#include "frm_backup.h"
#include "frm_owner.h"
#include "owner_options.h"
#include "restore_leftovers.h"
#include "util/messages.h"

void registerAdministrationCommands(TfrmMainF &mainWindow)
{
    QWidget *parent = &mainWindow;
    mainWindow.setCommandAction(Command::GeneralParameters, [parent] { ShowGeneralSettings(parent); });
    mainWindow.setCommandAction(Command::OwnerOptions, [parent] { EditOwnerOptions(parent); });
    mainWindow.setCommandAction(Command::Backup, [parent] { ShowBackup(parent); });
    mainWindow.setCommandAction(Command::Restore, [parent] { ShowRestore(parent); });
}

void CleanUpInterruptedRestore()
{
    if (!Datam)
        return;
    // This is a copy, so the role set below applies to the clean-up alone and not to the data
    // module's connection parameters.
    fb::ConnectionParams account = Datam->connectionParams();
    // A server's copy was made with the role of Firebird's administrators; SYSDBA needs none.
    if (IsServerDatabase(Datam->Settings) && account.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0)
        account.role = QStringLiteral("RDB$ADMIN");
    // An empty message means there is nothing to tell the user.
    if (const QString message = restoreleftovers::cleanUp(account); !message.isEmpty())
        ShowWarning(message);
}
