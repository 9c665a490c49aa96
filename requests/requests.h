#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Opening routines of the forms of a request's own parts, which the entry card of
// the incoming register and the card of an issued document both open: each creates
// its form, runs it modally and frees it, and hands its result back as the return value.

// The number and date editor of a request, which saves them: the request's Runiq when
// saved, 0 when nothing was.
int EditRequestNumber(int runiq);
// The warning of a number and date registered already.
QString DuplicateRequestText(const QString &number, const QDate &date);
// The viewer of request kinds and their print templates.
void ShowRequestKinds();

// The documents to attach to a request, and the fees paid for it.
void MakeAttach(int runiq);
void AttachedTaxes(int runiq);

// The choice of how the issued document a request names is searched: 0 by its data,
// 1 by its operator.
std::optional<int> ChooseDocSearchMethod();
// The search of issued documents; the chosen document's Id.
std::optional<int> SearchIssuedDoc();
