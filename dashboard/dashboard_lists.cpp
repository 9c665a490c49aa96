/*
 * Turns a bar of the board into the filter of a list and hands it to one of the replaceable
 * openers. registers() binds these to the real opening routines; a struct filled by hand must set
 * each opener it uses, since calling an empty std::function throws.
 */
#include "dashboard_lists.h"

#include "annual/annual.h"
#include "documents/documents.h"
#include "incoming/incoming.h"
#include "reports/reports.h"

namespace {

// The status the processing list shows, the only one it shows.
constexpr int kWaiting = 0;

} // namespace

DashboardLists DashboardLists::registers()
{
    DashboardLists lists;
    lists.openWaitingRequests = [](const RequestFilter &f) { ShowRequestsToWork(f.statement, f.description); };
    lists.openRequestReport = [](const RequestFilter &f) { ShowRequestReport(f.statement, f.description); };
    lists.openIssuedDocuments = [](const RegisterCondition &c) { ShowIssuedDocuments(c); };
    lists.openAnnualSums = [](const ReportStatement &s, const QString &title) { ShowDutiesOfYears(s, title); };
    lists.openExpiringTerms = [](const TermsQuery &q) { ShowExpiringTermsList(q); };
    return lists;
}

void DashboardLists::requestsOfMonth(int year, int month, const DashboardName &status) const
{
    RequestConditions c;
    c.from = QDate(year, month, 1);
    // Needs the first day set above, from which the month's length is taken: February 2024 gives
    // the 1st to the 29th.
    c.to = QDate(year, month, c.from->daysInMonth());
    // The waiting status is not put into the conditions, as the list opened here shows no other.
    if (status.id == kWaiting) {
        openWaitingRequests(WaitingRequestsFilter(c));
        return;
    }
    c.status = ChosenName{status.id, status.name};
    openRequestReport(RequestReportFilter(c));
}

void DashboardLists::documentsOfYear(int year, const DashboardName &kind) const
{
    RegisterCondition c;
    c.period = true;
    c.fromMonth = 1;
    c.fromYear = year;
    c.toMonth = 12;
    c.toYear = year;
    c.kind = kind.id;
    c.kindName = kind.name;
    openIssuedDocuments(c);
}

void DashboardLists::sumsOfYear(int year) const
{
    // Statement and title are built from the same arguments and must change together, or the
    // heading would not describe the rows.
    openAnnualSums(SumsReportStore::dutiesOfYears(year, year, -1, DutyStatus::All),
                   SumsReportStore::dutiesTitle(year, year, QString(), DutyStatus::All));
}

void DashboardLists::debtorsOfYear(int year) const
{
    openAnnualSums(SumsReportStore::dutiesOfYears(year, year, -1, DutyStatus::Due),
                   SumsReportStore::dutiesTitle(year, year, QString(), DutyStatus::Due));
}

void DashboardLists::termsEnding(int days, const QDate &today) const
{
    // The day comes from the caller, not the clock, so a board left open past midnight still opens
    // the period it counted.
    openExpiringTerms(BuildTermsQuery(days, today));
}
