#pragma once

#include <QHeaderView>

namespace grid {

// Column titles on two lines: a group title over neighbouring columns that share
// it, and each column's own title under it. Columns without a group use both lines.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeaderView(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override;

private:
    QString groupOf(int logical) const;
    bool hasGroups() const;
};

} // namespace grid
