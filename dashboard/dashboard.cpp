#include "dashboard.h"

#include "frm_dashboard.h"

#include "app/frm_main.h"
#include "data/datam.h"

#include <QApplication>

void ShowDashboard()
{
    TfrmDashboardF form(Datam->connectionParams(), QDate::currentDate(), QApplication::activeWindow());
    form.exec();
}

void registerDashboardCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::Dashboard, [] { ShowDashboard(); });
}
