#include "incoming.h"

#include "data/datam.h"
#include "frm_req_flt.h"
#include "frm_req_kind_0.h"
#include "frm_req_process.h"
#include "frm_req_spr.h"
#include "frm_req_to_work.h"
#include "util/messages.h"

#include <QApplication>

bool RequestsEnabled()
{
    if (Datam->HasREqNeeded == 1)
        return true;
    ShowInfo(QStringLiteral("За да използвате работа със заявления е необходимо Администратора да разреши този режим "
                            "на работа"));
    return false;
}

// No choice ends silently, as the clerk just closed the search. Status 0 opens the card; status 2,
// for example, gets the warning instead.
void EditChosenRequest(const std::optional<ChosenRequest> &chosen)
{
    if (!chosen)
        return;
    // Once processed (status 1 to 3) a request is only read, in its information form.
    if (chosen->status > 0) {
        ShowWarning(QStringLiteral("Избраният от Вас вх.документ е със статус непозволяващ извършване на промени по него"));
        return;
    }
    ShowRequestCard(chosen->runiq);
}

void EditRequest()
{
    EditChosenRequest(SearchRequest());
}

void ProcessRequests()
{
    TfrmReqFltF filter(QApplication::activeWindow());
    // Three ways to stop: the dialog was cancelled, it holds no filter, or its statement is blank.
    // The order matters, as the filter is dereferenced only after it is known to exist.
    if (filter.exec() != QDialog::Accepted || !filter.filter() || filter.filter()->statement.sql.trimmed().isEmpty())
        return;
    const RequestFilter chosen = *filter.filter();
    ShowRequestsToWork(chosen.statement, chosen.description);
}

void ShowRequestsToWork(const SearchStatement &statement, const QString &description)
{
    // activeWindow() is null when no window of the application is active; the form then simply has
    // no parent.
    TfrmReqToWorkF form(statement, description, QApplication::activeWindow());
    form.exec();
}

void RefuseRequest(int runiq, const QString &description)
{
    TfrmReqNOf form(runiq, description, QApplication::activeWindow());
    form.exec();
}

void WithdrawRequest(int runiq, const QString &description)
{
    TfrmReqOutf form(runiq, description, QApplication::activeWindow());
    form.exec();
}

void ProcessRequest(int runiq)
{
    // The constructor does the loading, so isLoaded() has to be asked before exec(); otherwise an
    // empty card would open after the error.
    TfrmReqProcessf form(runiq, QApplication::activeWindow());
    if (form.isLoaded()) // else the load error was shown
        form.exec();
}

void ShowRequestInfo(int runiq)
{
    TfrmReqInfof form(runiq, QApplication::activeWindow());
    if (form.isLoaded())
        form.exec();
}

void RequestInfo()
{
    // Unlike EditChosenRequest(), no status is refused here, because the information form only
    // reads.
    const std::optional<ChosenRequest> chosen = SearchRequest();
    if (chosen && chosen->runiq > 0)
        ShowRequestInfo(chosen->runiq);
}

void IncomingReports()
{
    TfrmReqFlt2F form(QApplication::activeWindow());
    form.exec();
}

void ShowRequestReport(const SearchStatement &statement, const QString &description)
{
    TfrmReqSprF form(statement, description, QApplication::activeWindow());
    form.exec();
}
