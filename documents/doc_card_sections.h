#pragma once

#include "doc_card_store.h"
#include "requests/request_sections.h"

#include <optional>

// The lines the document card shows for its sections that the entry card of a
// request does not have; the operator, representative, attached documents and
// fees are the entry card's own lines (reqsection).
namespace docsection {

using reqsection::Icon;
using reqsection::Line;

// The verification code, when the document has one, is shown as it is printed.
QList<Line> documentLines(const std::optional<IssuedDocRow> &doc, const QString &verifyCode = {});
// The main object with its sanitary permit and report, then the additional objects;
// the information of a document leaves the permits and reports out.
QList<Line> objectLines(const std::optional<ObjectRow> &object, const QList<DocObjectRow> &moreObjects,
                        bool withPermits = true);
// The application of the document, then the others filed about it.
QList<Line> requestLines(const RequestRecord &request, const QList<RequestRecord> &others);
QList<Line> sanctionLines(const QList<SanctionRow> &sanctions);
QList<Line> feeLines(const QList<FeeRow> &fees);
QList<Line> dutyLines(const QList<DutyRow> &duties);

} // namespace docsection
