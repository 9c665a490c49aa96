#include "incoming.h"

#include "app/frm_main.h"

void registerIncomingCommands(TfrmMainF &mainWindow)
{
    (void)mainWindow;
}
