/*
 * Paints a strip of summary cells lined up with a table's columns. The widget keeps no texts or
 * positions: a scroll, resize or move in the table triggers a repaint, which takes the geometry
 * from the table's header and the texts from its model. Scrolling columns are painted before the
 * frozen ones, and that order lets the frozen cells cover what slid beneath them.
 */
#include "grid_footer.h"

#include "grid_model.h"
#include "grid_table.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace grid {

GridFooterBar::GridFooterBar(GridTable *table, QWidget *parent) : QWidget(parent), m_table(table)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto repaint = [this] { update(); };
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(table->horizontalHeader(), &QHeaderView::sectionMoved, this, repaint);
}

QSize GridFooterBar::sizeHint() const
{
    // The height follows the font: a 16 pixel text line gives 24.
    return {100, fontMetrics().height() + 8};
}

void GridFooterBar::paintCell(QPainter &painter, int column, int x, int width)
{
    const QRect cell(x, 0, width, height() - 1);
    painter.fillRect(cell, palette().button());
    painter.setPen(palette().mid().color());
    painter.drawRect(cell.adjusted(0, 0, -1, 0));
    painter.setPen(palette().buttonText().color());
    // The model is used unchecked; paintEvent returns before calling here when there is none.
    const QString text = m_table->gridModel()->footerText(column);
    painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, text);
}

void GridFooterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    GridModel *model = m_table->gridModel();
    if (!model)
        return;
    const QHeaderView *header = m_table->horizontalHeader();
    // The table's cells start after its frame; this bar sits right under the table.
    const int origin = m_table->mapTo(this->parentWidget(), QPoint(0, 0)).x() - x() + m_table->frameWidth();
    // Keeps a half-scrolled column's cell from running past the width of the table's viewport.
    painter.setClipRect(QRect(origin, 0, m_table->viewport()->width(), height()));
    for (int col = m_table->frozenCount(); col < model->columnCount(); ++col) {
        if (!header->isSectionHidden(col))
            paintCell(painter, col, origin + header->sectionViewportPosition(col), header->sectionSize(col));
    }
    // Frozen cells ignore the scroll offset: widths 50 and 70 put them at origin and origin + 50.
    int x = origin;
    for (int col = 0; col < m_table->frozenCount() && col < model->columnCount(); ++col) {
        paintCell(painter, col, x, header->sectionSize(col));
        x += header->sectionSize(col);
    }
}

} // namespace grid
