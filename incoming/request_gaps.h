#pragma once

#include "grid/grid_column.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Database;
}

// What a waiting request lacks of what its processing asks for, as the database tells it
// (KV_REQUEST_GAPS, the lists' column RGAPS): one bit each, in the order of the request
// card's sections. 0 for a complete request and for any decided one.
namespace requestgaps {

enum Gap { Operator = 1, Object = 2, Documents = 4, Fee = 8 };

// The gaps of one request, read afresh.
int read(fb::Database &db, int runiq);
QStringList statements();

// What is missing, in Bulgarian, in the card's order; empty when nothing is.
QStringList missing(int gaps);
// The list's tooltip: "Липсва: ..."; empty when nothing is missing.
QString toolTip(int gaps);
// The lists' column over RGAPS: "непълно" with a warning, what is missing in its tooltip.
grid::GridColumn column();
// The card's sections that lack something (0 operator, 2 object, 3 documents, 5 fees).
QList<int> sections(int gaps);
// The first of them.
std::optional<int> firstSection(int gaps);
// What one section of the card lacks ("Липсва: ..."); empty when nothing.
QString sectionToolTip(int gaps, int section);

} // namespace requestgaps
