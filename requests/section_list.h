#pragma once

#include "request_sections.h"

#include <QList>
#include <QStringList>

class QSplitter;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace reqsection {

// One row of a card's left-hand list of sections.
struct SectionRow
{
    const char *name;
    const char *description;
};

// The two panes of a card: the sections on the left ("Номенклатура", "Описание"), the
// chosen section's lines on the right, the right one taking the width the window gains.
QSplitter *buildSectionPanes(QWidget *parent, const QList<SectionRow> &sections, QTreeWidget *&sectionList,
                             QTableWidget *&lineList);

// Fills the right-hand list of a card (an application's or an issued document's) with
// a section's lines: "Параметър"/"Стойност", or "Документ"/"Данни за документа" for
// the attached documents; each line's icon by its kind; the top line selected.
void fillSectionList(QTableWidget *list, const QList<Line> &lines, bool documents);
// What the list shows, line by line: the two texts.
QList<QStringList> sectionListText(const QTableWidget *list);

} // namespace reqsection
