/*
 * Runs the modal windows of the annual sums. Each routine that opens a form builds it on the stack
 * with the active window as parent, blocks in exec() and destroys it on return, so callers receive
 * at most an id. The editors report an id only after the dialog was accepted. The menu's way to
 * the closing first asks for confirmation, and the fee editor first loads its record, so either
 * can end without a window.
 */
#include "annual.h"

#include "data/datam.h"
#include "frm_annual_reports.h"
#include "frm_duty_dialogs.h"
#include "frm_end_year.h"
#include "frm_paiments.h"
#include "frm_sums_reports.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QApplication>

void ShowPayments(int docId)
{
    TfrmPaimentsF form(docId, QApplication::activeWindow());
    form.exec();
}

int EditDuty(int dutyId, int docId)
{
    TfrmAddDutiesF form(dutyId, docId, QApplication::activeWindow());
    // savedId() has to be read here, while the form still exists. Since 0 means nothing was saved,
    // a caller can test the result directly.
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

void ShowNumberingSettings()
{
    TfrmMakeNewYearF form(QApplication::activeWindow());
    form.exec();
}

std::optional<int> EditKindNumbering(int kindId)
{
    TfrmNewYearEdf form(kindId, QApplication::activeWindow());
    // Kind 0 is a real kind: saving it returns an optional that holds 0, so callers must test
    // whether there is a value, not whether the value is zero.
    return form.exec() == QDialog::Accepted ? std::optional<int>(kindId) : std::nullopt;
}

void ShowAnnualClosing()
{
    TfrmEndYF form(QApplication::activeWindow());
    form.exec();
}

void StartAnnualClosing()
{
    // The question is asked only on this path; calling ShowAnnualClosing directly opens the form
    // without it.
    if (!Confirm(QStringLiteral("Действията в този модул се изпълняват задължително само след надеждно направен и "
                                "съхранен архив на базата данни! Всички последици от неизпълнението на това "
                                "задължително условие е за сметка на Потребителя на продукта!\n\nЖелаете ли да "
                                "продължите?")))
        return;
    ShowAnnualClosing();
}

void ShowFeeSettings(int ny)
{
    TfrmEndYCfgY form(ny, QApplication::activeWindow());
    form.exec();
}

int EditFeeSetting(int settingId)
{
    FeeSettingRecord setting;
    bool found = false;
    ClosingStore store(Datam->db);
    // A read that guarded() reports as failed and a row that is gone both give 0, the same as a
    // cancelled edit.
    if (!guarded([&] { found = store.loadFeeSetting(settingId, setting); }) || !found)
        return 0;
    TfrmEdNewYF form(setting, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? settingId : 0;
}

void ShowDocsWithoutSums()
{
    TfrmPrepareNoYsF form(QApplication::activeWindow());
    form.exec();
}

void ShowDocsFreeSumi(const ReportStatement &statement, const QString &title)
{
    TfrmDocs_Free_SumiF form(statement, title, QApplication::activeWindow());
    form.exec();
}

void ShowDutiesReport()
{
    TfrmGetYF form(QApplication::activeWindow());
    form.exec();
}

void ShowDutiesOfYears(const ReportStatement &statement, const QString &title)
{
    TfrmYSf form(statement, title, QApplication::activeWindow());
    form.exec();
}
