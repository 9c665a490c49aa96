#pragma once

#include "terms_store.h"

#include <QVariantList>

class QWidget;
// Opening routines of the register reports: each creates its form, runs it modally
// and frees it.

// The sequence numbers of a kind and year never used.
void ShowMissingNumbers();
// The largest sequence number and the document entered last of a kind and year.
void ShowLastNumbers();
// The register report by period, settlement, kind, status and term ("Regspr.Rtf").
void ShowRegisterReports();
// The documents whose terms end within a number of days ("srok.Rtf").
void ShowExpiringTerms();
// The list of the documents whose terms end within the query's days, without the question.
void ShowExpiringTermsList(const TermsQuery &query);
// The postal receipts of the operators of a protocol's rows, in their order.
void ShowProtocolReceipts(const QVariantList &operatorIds, QWidget *parent);
