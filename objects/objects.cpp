#include "objects.h"

#include "app/frm_main.h"

void registerObjectCommands(TfrmMainF &mainWindow)
{
    // Opened from the menu the register picks nothing: its result is ignored.
    mainWindow.setCommandAction(Command::Objects, [] { ChooseMobj(0); });
}
