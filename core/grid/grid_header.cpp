/*
 * Draws a horizontal header whose upper half can carry a title shared by adjacent columns. Group
 * names come from the model through GroupRole; an empty name means an ordinary full-height
 * section. A single named group makes the size hint two lines tall, and painting merges neighbours
 * of equal name, slice by slice.
 */
#include "grid_header.h"

#include "grid_model.h"

#include <QPainter>

namespace grid {

GridHeaderView::GridHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // The model appends sort arrows to the title text, so Qt's own indicator would show the order
    // twice.
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QString GridHeaderView::groupOf(int logical) const
{
    return model() ? model()->headerData(logical, Qt::Horizontal, GridModel::GroupRole).toString() : QString();
}

bool GridHeaderView::hasGroups() const
{
    for (int i = 0; i < count(); ++i) {
        if (!groupOf(i).isEmpty())
            return true;
    }
    return false;
}

QSize GridHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (hasGroups())
        size.setHeight(2 * fontMetrics().height() + 12);
    return size;
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    const QString group = groupOf(logical);
    if (group.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    const int half = rect.height() / 2;
    // The group cell spans its neighbours; each section paints its own slice of it.
    int first = visualIndex(logical);
    // Neighbours are sought by visual position because sections can move: a foreign column between
    // two members splits the group into two cells.
    int last = first;
    while (first > 0 && groupOf(logicalIndex(first - 1)) == group)
        --first;
    while (last < count() - 1 && groupOf(logicalIndex(last + 1)) == group)
        ++last;
    const int left = sectionViewportPosition(logicalIndex(first));
    const int lastLogical = logicalIndex(last);
    const int right = sectionViewportPosition(lastLogical) + sectionSize(lastLogical);

    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(left, rect.top(), right - left, half);
    option.text = group;
    option.textAlignment = Qt::AlignCenter;
    option.section = logical;
    painter->save();
    // The style draws the whole group cell and the clip passes this section's part: of three 80
    // pixel columns, the middle one shows pixels 80 to 159 of 240.
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    QHeaderView::paintSection(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
                              logical);
}

} // namespace grid
