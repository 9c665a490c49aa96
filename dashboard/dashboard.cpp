/*
 * Runs the board for the current date over the active window.
 */
#include "dashboard.h"

#include "frm_dashboard.h"

#include "data/datam.h"

#include <QApplication>

void ShowDashboard()
{
    TfrmDashboardF form(Datam->connectionParams(), QDate::currentDate(), QApplication::activeWindow());
    form.exec();
}
