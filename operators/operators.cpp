#include "operators.h"

#include "app/frm_main.h"

void registerOperatorCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(QStringLiteral("operators"), [] { ChooseOman(0); });
}
