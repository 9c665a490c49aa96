#pragma once

#include <QElapsedTimer>
#include <QTableView>

#include <optional>

namespace grid {

class GridModel;

// The table of a register grid: whole-row multi-selection, leading columns that
// stay in place when it scrolls sideways, and search by typing in the current column.
//
// A keystroke never waits for rows still to be read: when the typed text is not
// among the rows read so far, the search goes on as the model reads further rows
// in idle time, and moves to the row once it comes. Moving elsewhere meanwhile
// drops it.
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
    // Whether a typed search is still waiting for rows to be read.
    bool isSearchPending() const { return m_pending.has_value(); }

protected:
    // Enter acts on the current row (the form's activation: pick, open, edit) and goes no
    // further: it must not also press the dialog's default button.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    // A typed search that has looked at the rows read so far.
    struct PendingSearch
    {
        int column = 0;
        int from = 0; // where it started; rows above it are looked at last
        int next = 0; // the first row it has not looked at yet
    };
    void continueSearch();
    void moveToFound(int row, int column);

    void updateFrozenColumns();
    void updateFrozenGeometry();
    int frozenWidth() const;

    GridModel *m_model = nullptr;
    QTableView *m_frozen = nullptr;
    int m_frozenCount = 0;
    QString m_search;
    QElapsedTimer m_searchTimer;
    std::optional<PendingSearch> m_pending;
    QList<QMetaObject::Connection> m_modelConnections;
    bool m_movingToFound = false;
};

} // namespace grid
