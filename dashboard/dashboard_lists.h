#pragma once

#include "dashboard_store.h"

#include "annual/sums_report_store.h"
#include "documents/doc_register_store.h"
#include "incoming/request_filters.h"
#include "reports/terms_store.h"

#include <functional>

// The registers a bar of the board opens, each narrowed to what the bar counted. The
// openers are the registers' own opening routines unless a test replaces them.
struct DashboardLists
{
    // The processing list of the waiting requests, and the report list of the incoming register.
    std::function<void(const RequestFilter &)> openWaitingRequests;
    std::function<void(const RequestFilter &)> openRequestReport;
    // The register of issued documents.
    std::function<void(const RegisterCondition &)> openIssuedDocuments;
    // The list of annual sums, with its title line.
    std::function<void(const ReportStatement &, const QString &)> openAnnualSums;
    // The documents whose terms end within the days.
    std::function<void(const TermsQuery &)> openExpiringTerms;

    static DashboardLists registers();

    // The requests of a month in a status: the waiting ones where they are processed,
    // the others in the register's report.
    void requestsOfMonth(int year, int month, const DashboardName &status) const;
    // The documents of a kind issued in a year.
    void documentsOfYear(int year, const DashboardName &kind) const;
    // Every annual sum of a year, with what was paid against it.
    void sumsOfYear(int year) const;
    // The sums of a year that are not paid in full.
    void debtorsOfYear(int year) const;
    // The terms that end within the days from the board's today, as the board counted them.
    void termsEnding(int days, const QDate &today) const;
};
