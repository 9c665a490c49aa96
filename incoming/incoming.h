#pragma once

#include "objects/object_search.h"

#include <QDate>
#include <QString>

#include <optional>

// Opening routines of the incoming register's forms: each creates its form, runs
// it modally and frees it, and hands its result back as the return value.

// A request chosen in the register's search.
struct ChosenRequest
{
    int runiq = 0;
    int status = 0;
    int kind = 0;
};

// Whether the administrator allowed the incoming register; the clerk is told when not.
bool RequestsEnabled();
// The new incoming document; the new request's Runiq when one was entered and its card
// closed, 0 when none was.
int NewRequest();
// The request chosen in the search, then its card (see EditChosenRequest).
void EditRequest();
// The entry card of one request (its six sections, printing of the application).
void ShowRequestCard(int runiq);
// The request search used by other commands; nothing when closed without a choice.
std::optional<ChosenRequest> SearchRequest();
// The search of incoming documents from which a waiting request is removed.
void RemoveIncoming();

// The processing of waiting requests: the filter, then the work list of what it chose.
void ProcessRequests();
// The work list of the waiting requests of a filter, described by its line.
void ShowRequestsToWork(const SearchStatement &statement, const QString &description);
// The refusal and the withdrawal of a waiting request; the caller reads its list again.
void RefuseRequest(int runiq, const QString &description);
void WithdrawRequest(int runiq, const QString &description);
// The processing card of a waiting request: the document issued, printed, the letter.
void ProcessRequest(int runiq);
// The read-only information of a request.
void ShowRequestInfo(int runiq);
// The request chosen in the search, then its information.
void RequestInfo();
// The condition dialog of the register's reports, open until "Изход".
void IncomingReports();
// The report list of a report filter.
void ShowRequestReport(const SearchStatement &statement, const QString &description);
