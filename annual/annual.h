#pragma once

#include "annual_fee_row.h"
#include "sums_report_store.h"

#include <QList>

#include <functional>
#include <optional>

class QWidget;

// Opening routines of the annual sums' forms: each creates its form, runs it
// modally and frees it, and hands its result back as the return value.

// The annual sums of a document and their payments.
void ShowPayments(int docId);
// A year's sum due of a document; the saved duty's Id, 0 when nothing was saved. 0 enters a new one.
int EditDuty(int dutyId, int docId);
// A payment of a document; the saved payment's Id, 0 when nothing was saved. 0 enters a new one.
int EditPayment(int paymentId, int docId);
// The annual fees of the documents of one person, from the rows the operator search gathered.
void ShowInfoDuties(const QList<AnnualFeeRow> &rows);
// The sums paid in a period per kind of document.
void ShowSumsPaid();

// The numbering settings of the kinds of issued documents.
void ShowNumberingSettings();
// The numbering of one kind; the kind when it was saved, empty when not (the kinds of
// documents are numbered from 0, so no id can stand for "nothing").
std::optional<int> EditKindNumbering(int kindId);
// The backup a closing offers first: runs the administration's backup window and hands
// back the file it made, empty when none was made.
using BackupRoutine = std::function<QString(QWidget *parent)>;
// Installs that backup (the program's start does, as the annual sums know no administration).
void SetClosingBackup(BackupRoutine routine);
// The annual closing of the registers.
void ShowAnnualClosing();
// The menu's way to the closing: the warning about the archive first; only Yes opens it.
void StartAnnualClosing();
// The default annual fees of the kinds for a new year.
void ShowFeeSettings(int ny);
// One default fee row (DEFYTAX.ID); its id when it was saved, 0 when not.
int EditFeeSetting(int settingId);

// The condition and list of the documents without annual sums.
void ShowDocsWithoutSums();
void ShowDocsFreeSumi(const ReportStatement &statement, const QString &title);
// The condition and list of the annual sums of a range of years.
void ShowDutiesReport();
void ShowDutiesOfYears(const ReportStatement &statement, const QString &title);
