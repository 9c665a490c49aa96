/*
 * Runs each dialog as a local object with the active window as its parent: exec() blocks until the
 * dialog closes, and the form leaves that parent on return. Receipts go straight to ShowReceipts
 * with the caller's own parent.
 */
#include "reports.h"

#include "frm_number_analysis.h"
#include "frm_prepare_spr.h"
#include "frm_srok.h"
#include "receipts_report.h"

#include <QApplication>

void ShowMissingNumbers()
{
    TfrmListNPf form(QApplication::activeWindow());
    form.exec();
}

void ShowLastNumbers()
{
    TfrmLastNPf form(QApplication::activeWindow());
    form.exec();
}

void ShowRegisterReports()
{
    TfrmPrepareSprF form(QApplication::activeWindow());
    form.exec();
}

void ShowExpiringTerms()
{
    TfrmSrokF form(QApplication::activeWindow());
    form.exec();
}

void ShowExpiringTermsList(const TermsQuery &query)
{
    TfrmSrokSprF list(query, QApplication::activeWindow());
    list.exec();
}

void ShowProtocolReceipts(const QVariantList &operatorIds, QWidget *parent)
{
    ShowReceipts(operatorIds, parent);
}
