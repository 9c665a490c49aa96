#pragma once

#include <QString>

#include <functional>

namespace fb {
class Query;
}

// The lines of one issued document in an information window (an object's, an
// operator's): number, date, kind, status, working hours and validity, from the
// current row of a document list (RDOCNUM, RDOCDATE, RKINDDOCNAME, RDOCSTATUSNAME,
// RWORKTIME_AM, RWORKTIME_PM, RHASSROK, RDOCTODATE).
void AppendDocumentLines(const fb::Query &docs, const std::function<void(const QString &, const QString &)> &add);
