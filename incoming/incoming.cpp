#include "incoming.h"

#include "app/commands.h"
#include "app/frm_main.h"

void registerIncomingCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::RemoveIncoming, [] { RemoveIncoming(); });
}
