#include "annual.h"

#include "app/frm_main.h"
#include "frm_duty_dialogs.h"
#include "frm_paiments.h"

#include <QApplication>

void ShowPayments(int docId)
{
    TfrmPaimentsF form(docId, QApplication::activeWindow());
    form.exec();
}

int EditDuty(int docId, int dutyId)
{
    TfrmAddDutiesF form(docId, dutyId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

int EditPayment(int paymentId, int docId)
{
    TfrmAddPaimentF form(paymentId, docId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

void ShowInfoDuties(const QList<AnnualFeeRow> &rows)
{
    TfrmInfoDutiesF form(rows, QApplication::activeWindow());
    form.exec();
}

void ShowSumsPaid()
{
    TfrmShowSumiF form(QApplication::activeWindow());
    form.exec();
}

void registerAnnualCommands(TfrmMainF &mainWindow)
{
    mainWindow.setCommandAction(Command::PaidInPeriod, [] { ShowSumsPaid(); });
}
