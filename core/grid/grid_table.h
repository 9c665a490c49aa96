#pragma once

#include <QElapsedTimer>
#include <QTableView>

namespace grid {

class GridModel;

// The table of a register grid: whole-row multi-selection, leading columns that
// stay in place when it scrolls sideways, and search by typing in the current column.
class GridTable : public QTableView
{
    Q_OBJECT
public:
    explicit GridTable(QWidget *parent = nullptr);

    void setGridModel(GridModel *model);
    GridModel *gridModel() const { return m_model; }

    // Leading columns that do not scroll sideways; 0 for none.
    void setFrozenCount(int count);
    int frozenCount() const { return m_frozenCount; }
    QTableView *frozenView() const { return m_frozen; }

    void keyboardSearch(const QString &search) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // The text typed so far by the incremental search.
    const QString &searchText() const { return m_search; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void updateFrozenColumns();
    void updateFrozenGeometry();
    int frozenWidth() const;

    GridModel *m_model = nullptr;
    QTableView *m_frozen = nullptr;
    int m_frozenCount = 0;
    QString m_search;
    QElapsedTimer m_searchTimer;
};

} // namespace grid
