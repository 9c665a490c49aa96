#pragma once

#include "request_sections.h"

#include <QList>
#include <QStringList>

class QTableWidget;

namespace reqsection {

// Fills the right-hand list of a card (an application's or an issued document's) with
// a section's lines: "Параметър"/"Стойност", or "Документ"/"Данни за документа" for
// the attached documents; each line's icon by its kind; the top line selected.
void fillSectionList(QTableWidget *list, const QList<Line> &lines, bool documents);
// What the list shows, line by line: the two texts.
QList<QStringList> sectionListText(const QTableWidget *list);

} // namespace reqsection
