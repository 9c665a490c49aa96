#pragma once

#include <QWidget>

namespace grid {

class GridTable;

// The footer row under a grid: each column's sum, count or fixed text, kept
// under its column as the grid scrolls and its columns are resized.
class GridFooterBar : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooterBar(GridTable *table, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintCell(QPainter &painter, int column, int x, int width);

    GridTable *m_table;
};

} // namespace grid
