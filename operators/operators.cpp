/*
 * Ties two main window commands to the register, opened without a preselected operator, and the
 * search.
 */
#include "operators.h"

#include "app/frm_main.h"

void registerOperatorCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::Operators, [] { ChooseOman(0); });
    mainWindow.setCommandAction(Command::OperatorSearch, [] { SearchOman(); });
}
