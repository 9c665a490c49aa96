#pragma once

#include <QDate>
#include <QString>

#include <optional>

class TfrmMainF;

// Opening routines of the incoming register's forms: each creates its form, runs
// it modally and frees it, and hands its result back as the return value.

// A request chosen in the register's search.
struct ChosenRequest
{
    int runiq = 0;
    int status = 0;
    int kind = 0;
};

// Incoming number and date of a request, as its small editor returns them.
struct RequestNumber
{
    QString number;
    QDate date;
};

// The new incoming document; true when a request was entered and its card closed.
bool NewRequest();
// The entry card of one request (its six sections, printing of the application).
void ShowRequestCard(int runiq);
// The choice of how an issued document is searched: 0 by its data, 1 by its operator.
std::optional<int> ChooseDocSearchMethod();
// The search of issued documents; the chosen document's Id.
std::optional<int> SearchIssuedDoc();
// The number and date editor of a request; the edited pair, nothing on "Изход".
std::optional<RequestNumber> EditRequestNumber(const RequestNumber &current);
// The viewer of request kinds and their print templates.
void ShowRequestKinds();

// The documents to attach to a request, and the fees paid for it.
void MakeAttach(int runiq);
void AttachedTaxes(int runiq);

// The request search used by other commands; nothing when closed without a choice.
std::optional<ChosenRequest> SearchRequest();
// The search of incoming documents from which a waiting request is removed.
void RemoveIncoming();

// Gives the main window's incoming commands their forms.
void registerIncomingCommands(TfrmMainF &mainWindow);
