/*
 * Extends a table view with frozen leading columns and a typed search that copes with rows still
 * being read. The frozen columns are a second QTableView laid over the left edge; it shares the
 * model and the selection model and is kept in step in scrolling, widths and geometry. Typing
 * enters at keyboardSearch(), which for a model that reads ahead leaves a PendingSearch;
 * continueSearch() resumes it as rows arrive, and it ends in moveToFound(), in a miss or when the
 * current cell changes. The model has to be set through setGridModel(), which renews these ties.
 */
#include "grid_table.h"

#include "grid_header.h"
#include "grid_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace grid {

GridTable::GridTable(QWidget *parent) : QTableView(parent)
{
    setHorizontalHeader(new GridHeaderView(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setAlternatingRowColors(true);
    // The hidden vertical header still decides the row height. A fixed height, the font's plus 6
    // pixels, lets setFrozenCount() copy it so that the rows of both views line up.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void GridTable::setGridModel(GridModel *model)
{
    // Drops just the connections made below; cutting everything between the model and this table
    // would also take those QTableView makes for itself.
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    // A pending search holds row and column numbers of the old model, so it must not outlive the
    // switch.
    m_pending.reset();
    m_model = model;
    setModel(model);
    if (model) {
        // A reset forgets the typed text as well, while a new row order drops only the waiting
        // search: its row numbers no longer fit, but the text can still be typed further.
        m_modelConnections = {
            connect(model, &QAbstractItemModel::rowsInserted, this, &GridTable::continueSearch),
            connect(model, &GridModel::allRowsRead, this, &GridTable::continueSearch),
            // A list read afresh is searched afresh.
            connect(model, &QAbstractItemModel::modelReset, this, [this] {
                m_pending.reset();
                m_search.clear();
            }),
            connect(model, &QAbstractItemModel::layoutChanged, this, [this] { m_pending.reset(); })};
    }
    // setModel() gives each view a selection model of its own, so the shared one has to be handed
    // over again after both calls, or the two halves of a row would be marked separately.
    if (m_frozen) {
        m_frozen->setModel(model);
        m_frozen->setSelectionModel(selectionModel());
    }
    updateFrozenColumns();
}

void GridTable::setFrozenCount(int count)
{
    // A negative count is taken as 0. The overlay is made on first need and afterwards only hidden
    // or shown, so its connections are made once.
    m_frozenCount = std::max(0, count);
    if (m_frozenCount > 0 && !m_frozen) {
        m_frozen = new QTableView(this);
        m_frozen->setHorizontalHeader(new GridHeaderView(m_frozen));
        // Keys stay with the main table, whose current cell and search serve both views.
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->verticalHeader()->hide();
        m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_frozen->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setWordWrap(false);
        m_frozen->setAlternatingRowColors(true);
        m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
        // The overlay is a sibling of the viewport and must lie above it, or the scrolled cells
        // would cover it.
        viewport()->stackUnder(m_frozen);
        if (model()) {
            m_frozen->setModel(model());
            m_frozen->setSelectionModel(selectionModel());
        }
        // The pair doesn't loop, because a scroll bar emits valueChanged only when its value
        // really changes.
        connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            if (logical < m_frozenCount) {
                m_frozen->setColumnWidth(logical, size);
                updateFrozenGeometry();
            }
        });
        // Header clicks on the frozen part sort like clicks on the main header.
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, horizontalHeader(),
                &QHeaderView::sectionClicked);
    }
    if (m_frozen)
        m_frozen->setVisible(m_frozenCount > 0);
    updateFrozenColumns();
}

void GridTable::updateFrozenColumns()
{
    if (!m_frozen || !model())
        return;
    // The overlay holds all columns of the model and hides the unfrozen ones, so a column number
    // means the same in both views.
    for (int col = 0; col < model()->columnCount(); ++col) {
        m_frozen->setColumnHidden(col, col >= m_frozenCount);
        if (col < m_frozenCount)
            m_frozen->setColumnWidth(col, columnWidth(col));
    }
    updateFrozenGeometry();
}

int GridTable::frozenWidth() const
{
    // Stops at the model's real column count, so a frozen count larger than that adds nothing.
    int width = 0;
    for (int col = 0; col < m_frozenCount && model() && col < model()->columnCount(); ++col)
        width += columnWidth(col);
    return width;
}

void GridTable::updateFrozenGeometry()
{
    if (!m_frozen || m_frozenCount == 0)
        return;
    // Equal header heights make the first rows start at the same level. The overlay is a child of
    // the table itself, not of the viewport, so its position has to allow for the frame.
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
}

void GridTable::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && currentIndex().isValid() && state() != EditingState) {
        emit activated(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

// QTableView also lays itself out anew when its headers change, without a resize event, and the
// overlay has to follow then too.
void GridTable::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

QModelIndex GridTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Keep the current cell out from under the frozen columns.
    if (m_frozenCount > 0 && action == MoveLeft && current.column() >= m_frozenCount
        && visualRect(current).topLeft().x() < frozenWidth()) {
        // With frozen columns 200 pixels wide, a cell at x 150 and the bar at 500, the new value
        // is 450, which moves the cell to x 200, just clear of them. This arithmetic needs the
        // per-pixel scrolling set in the constructor.
        const int newValue = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozenWidth();
        horizontalScrollBar()->setValue(newValue);
    }
    return current;
}

void GridTable::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // A frozen cell is always in sight sideways; only its row needs scrolling to.
    if (index.isValid() && index.column() < m_frozenCount && m_frozenCount < model()->columnCount())
        QTableView::scrollTo(model()->index(index.row(), m_frozenCount), hint);
    else
        QTableView::scrollTo(index, hint);
}

void GridTable::keyboardSearch(const QString &search)
{
    if (!m_model || search.isEmpty())
        return;
    // Keys in quick succession build one text: "a" then "b" looks for "ab", but after a longer
    // pause for "b" alone.
    if (!m_searchTimer.isValid() || m_searchTimer.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    m_searchTimer.restart();
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    // A new search starts below the current row; a growing one may stay on it.
    const int from = current.isValid() ? current.row() + (m_search.isEmpty() ? 1 : 0) : 0;
    m_search += search;
    if (!m_model->readsAhead()) {
        const int row = m_model->findPrefix(column, m_search, from);
        if (row >= 0)
            moveToFound(row, column);
        return;
    }
    // Replaces a search still waiting for the shorter text; the longer one looks again from its
    // own starting row.
    m_pending = PendingSearch{column, from, from};
    continueSearch();
}

void GridTable::continueSearch()
{
    if (!m_pending || !m_model)
        return;
    PendingSearch &p = *m_pending;
    const int end = m_model->rowCount();
    // When the last of 10 rows is current, a new search has from 10: this range is empty, and the
    // round from the top covers rows 0 to 9.
    int row = m_model->findPrefixInRows(p.column, m_search, p.next, end);
    if (row < 0 && !m_model->isComplete()) {
        // Started at row 40 with 500 rows read and no match, the search goes on at row 500 when
        // more arrive, so no row is looked at twice.
        p.next = std::max(p.next, end); // the rows still to come are looked at as they arrive
        return;
    }
    if (row < 0) // every row is read: round to the top
        row = m_model->findPrefixInRows(p.column, m_search, 0, std::min(p.from, end));
    // p refers into m_pending, so the column is copied before the reset. The reset comes before
    // the move, and a search that found nothing ends here as well.
    const int column = p.column;
    m_pending.reset();
    if (row >= 0)
        moveToFound(row, column);
}

void GridTable::moveToFound(int row, int column)
{
    const QModelIndex found = m_model->index(row, column);
    // setCurrentIndex() calls currentChanged() before it returns; the flag tells it that the
    // search itself made the move and not the user.
    m_movingToFound = true;
    selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_movingToFound = false;
    scrollTo(found);
}

void GridTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The clerk went elsewhere: a search still waiting for rows must not pull him back.
    if (!m_movingToFound)
        m_pending.reset();
}

} // namespace grid
