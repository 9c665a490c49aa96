/*
 * Builds the two-pane view of a card and moves text in and out of its right-hand table.
 * buildSectionPanes runs once per view and hands back both lists through its reference parameters;
 * fillSectionList then replaces the table's whole content for each section shown, and
 * sectionListText reads the displayed cells back. No state is kept here: the widgets hold
 * everything, and Qt's parent ownership frees them with the splitter.
 */
#include "section_list.h"

#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>

namespace reqsection {

namespace {

QIcon iconOf(const QTableWidget *list, Icon icon)
{
    switch (icon) {
    case Icon::Section:
        return list->style()->standardIcon(QStyle::SP_FileDialogInfoView);
    case Icon::DocPresent:
        return list->style()->standardIcon(QStyle::SP_DialogApplyButton);
    case Icon::DocMissing:
        return list->style()->standardIcon(QStyle::SP_DialogCancelButton);
    case Icon::None:
        break;
    }
    return {};
}

} // namespace

QSplitter *buildSectionPanes(QWidget *parent, const QList<SectionRow> &sections, QTreeWidget *&sectionList,
                             QTableWidget *&lineList)
{
    auto *split = new QSplitter(parent);
    sectionList = new QTreeWidget(split);
    sectionList->setRootIsDecorated(false);
    sectionList->setHeaderLabels({QStringLiteral("Номенклатура"), QStringLiteral("Описание")});
    for (const SectionRow &s : sections)
        new QTreeWidgetItem(sectionList, {QString::fromUtf8(s.name), QString::fromUtf8(s.description)});
    // Measured only after the rows are in, because the pane width below builds on it: a 120 pixel
    // column asks for 380 on the left against 600.
    sectionList->resizeColumnToContents(0);
    lineList = new QTableWidget(split);
    lineList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lineList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lineList->setSelectionMode(QAbstractItemView::SingleSelection);
    lineList->verticalHeader()->hide();
    lineList->verticalHeader()->setDefaultSectionSize(lineList->fontMetrics().height() + 6);
    lineList->setWordWrap(false);
    lineList->horizontalHeader()->setStretchLastSection(true);
    split->setStretchFactor(1, 1);
    split->setSizes({sectionList->columnWidth(0) + 260, 600});
    return split;
}

void fillSectionList(QTableWidget *list, const QList<Line> &lines, bool documents)
{
    // Clearing drops the header texts too, so they are set again on every fill.
    list->clear();
    list->setColumnCount(2);
    list->setHorizontalHeaderLabels(documents
                                        ? QStringList{QStringLiteral("Документ"), QStringLiteral("Данни за документа")}
                                        : QStringList{QStringLiteral("Параметър"), QStringLiteral("Стойност")});
    list->setColumnWidth(0, 180);
    list->setColumnWidth(1, 350);
    // The rows must exist before setItem, which ignores cells outside the table.
    list->setRowCount(static_cast<int>(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        auto *first = new QTableWidgetItem(line.parameter);
        first->setIcon(iconOf(list, line.icon));
        list->setItem(i, 0, first);
        list->setItem(i, 1, new QTableWidgetItem(line.value));
    }
    if (!lines.isEmpty())
        list->selectRow(0);
}

// A cell without an item yields an empty text, so every row gives exactly two strings.
QList<QStringList> sectionListText(const QTableWidget *list)
{
    QList<QStringList> out;
    for (int i = 0; i < list->rowCount(); ++i)
        out << QStringList{list->item(i, 0) ? list->item(i, 0)->text() : QString(),
                           list->item(i, 1) ? list->item(i, 1)->text() : QString()};
    return out;
}

} // namespace reqsection
