#pragma once

#include "grid_column.h"
#include "grid_export.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

class QAction;

namespace fb {
class Database;
class Transaction;
}

namespace grid {

class GridFooterBar;
class GridModel;
class GridTable;

// The register grid that every list form shows: configured by its columns,
// filled from one statement, sorted by clicking titles (Ctrl+click adds a
// further sort column), with an optional footer row, copying, export of the
// marked rows and printing.
//
// Opened on the database, the grid reads in a read transaction of its own that
// ends when the last row is read, and a reload reads in a new one. Opened in a
// caller's transaction, the statement stays open while rows are still to be
// read and a commit of that transaction ends it. Tearing down the grid, the
// transaction and the connection in any order is safe.
class GridView : public QWidget
{
    Q_OBJECT
public:
    // model: a model of the caller's own (a subclass for a special list); the grid
    // makes its own when none is given.
    explicit GridView(QWidget *parent = nullptr, GridModel *model = nullptr);

    void setColumns(const GridColumns &columns);
    void setKeyField(const QString &field);
    GridModel *model() const { return m_model; }
    GridTable *table() const { return m_table; }

    void open(fb::Database &db, const QString &sql, const QVariantHash &parameters = {});
    void open(fb::Transaction &transaction, const QString &sql, const QVariantHash &parameters = {});
    // Runs the statement again and keeps the current row (by key) where it can.
    void reload();

    // Makes the row with that key current; false when there is none.
    bool locate(const QVariant &key);
    int currentRow() const;
    QVariant currentKey() const;
    QVariant currentValue(const QString &field) const;
    // Marked rows in shown order; the current row when none is marked.
    QList<int> selectedRows() const;

    void setFooterVisible(bool visible);
    bool isFooterVisible() const { return m_footerVisible; }

    // Lines printed above and below the rows.
    void setHeadingLines(const QStringList &lines) { m_heading = lines; }
    void setFootingLines(const QStringList &lines) { m_footing = lines; }

    void copySelection();
    void selectAllRows();
    // Writes the marked rows (all rows when none is marked); reports a failure to the user.
    bool exportSelection(const QString &path, ExportFormat format);
    // Asks for a file name and exports to it.
    void exportSelectionAs(ExportFormat format);
    void printPreview();
    bool printToPdf(const QString &path);
    void printToPdfAs();

    QAction *copyAction() const { return m_copy; }
    QAction *selectAllAction() const { return m_selectAll; }

signals:
    void currentRowChanged(int row);
    // Double click or Enter on a row.
    void rowActivated(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOpened();
    bool locateIn(const QVariant &key, int column);
    void onHeaderClicked(int column);
    // Reads the rows still to come; false when the grid went away meanwhile.
    bool readRestKeepingWindowPainted();
    void showError(const QString &text);

    GridModel *m_model;
    GridTable *m_table;
    GridFooterBar *m_footer;
    QAction *m_copy;
    QAction *m_selectAll;
    bool m_footerVisible = false;
    QStringList m_heading;
    QStringList m_footing;
};

} // namespace grid
