#include "annual.h"

#include "app/frm_main.h"

void registerAnnualCommands(TfrmMainF &mainWindow)
{
    (void)mainWindow;
}
