#pragma once

#include "column_store.h"
#include "grid_column.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <memory>

namespace fb {
class Database;
class Query;
class ReadScope;
class Transaction;
} // namespace fb

namespace grid {

struct SortKey
{
    int column = 0; // grid column
    Qt::SortOrder order = Qt::AscendingOrder;
    bool operator==(const SortKey &) const = default;
};

// The rows of a register grid: the result of one statement. The first batch is
// read at once so that the first rows show however many follow; the rest are
// read while the window is idle, a short slice at a time, so that the window
// never freezes and a search or a sort rarely has to wait for them.
// Sorting, footers, searching and locating work in memory on all rows.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    void setColumns(GridColumns columns);
    const GridColumns &columns() const { return m_columns; }
    // The result column that identifies a row (for locating and keeping the current row).
    void setKeyField(const QString &field) { m_keyField = field; }
    const QString &keyField() const { return m_keyField; }

    // Runs a statement with bound parameters in a read transaction of the grid's
    // own and shows its first rows; the transaction ends when the last row is read.
    void open(fb::Database &db, const QString &sql, const QVariantHash &parameters = {});
    // The same in the caller's transaction, for a caller that reads the list
    // together with other statements; ending that transaction ends the reading.
    void open(fb::Transaction &transaction, const QString &sql, const QVariantHash &parameters = {});
    // Rows built in code, for lists that are not one statement.
    void setRows(const QStringList &fields, QList<QVariantList> rows);
    // Runs the statement again: in a new read transaction of its own, so that
    // other stations' work is seen (a caller's transaction: after the caller ended it).
    void reload();
    void clear();

    // Result columns and raw values.
    QStringList fields() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    QVariant rawValue(int row, const QString &field) const;
    QVariant rawValue(int row, int column) const; // by grid column
    QString displayText(int row, int column) const;
    // The shown text of a value in a column.
    QString valueText(const QVariant &value, int column) const;

    // Reads every remaining row.
    void fetchAll();
    bool isComplete() const { return !canFetchMoreRows(); }
    // Whether the rows still to come are read in idle time (on by default); when
    // off, they are read only as the view scrolls to them or a caller asks.
    void setReadAhead(bool on);
    bool readsAhead() const { return m_readAhead; }

    // Sorting by several columns; an empty list restores the statement's order.
    void setSortKeys(const QList<SortKey> &keys);
    const QList<SortKey> &sortKeys() const { return m_sortKeys; }

    // The footer's text under a column (sums and counts over all rows).
    QString footerText(int column);

    // The row with that key, reading further rows as needed; -1 when absent.
    int rowOfKey(const QVariant &key);
    QVariant keyOf(int row) const;
    // The first row from `from` on (wrapping around) whose shown text in `column`
    // starts with `prefix`, letter case ignored (Cyrillic included); -1 when none.
    int findPrefix(int column, const QString &prefix, int from);
    // The same among the rows already read, in shown rows [begin, end); reads nothing.
    int findPrefixInRows(int column, const QString &prefix, int begin, int end);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    // Role of the title group (upper title line) in headerData.
    static constexpr int GroupRole = Qt::UserRole + 1;

    static constexpr int kBatch = 1000;
    // Longest time one idle-time read keeps the window from its events.
    static constexpr int kReadAheadSliceMs = 8;
    // The read-ahead looks again this often while the windows' thread waits for a server.
    static constexpr int kWaitingForServerRetryMs = 100;

signals:
    void footerChanged();
    // Reading further rows failed (a lost connection); the rows read so far stay.
    void readFailed(const QString &message);
    // The last row has been read, or reading ended on a failure.
    void allRowsRead();

private:
    bool canFetchMoreRows() const;
    const QString &foldedText(int storedRow, int column);
    // Reads up to maxRows further rows into the store, or for at most budgetMs when
    // that is not negative; they are shown by showReadRows().
    void readRows(int maxRows, qint64 budgetMs = -1);
    void showReadRows();
    // Reads and shows further rows, reporting a failure through readFailed.
    void readFurther(int maxRows, qint64 budgetMs);
    void stopReading();
    void readAheadSlice();
    void scheduleReadAhead();
    void mapColumns();
    void applySort();
    int storageRow(int row) const { return m_order.isEmpty() ? row : m_order.at(row); }

    GridColumns m_columns;
    QList<int> m_columnField; // grid column -> result column, -1 when absent
    QString m_keyField;

    void openIn(fb::Transaction &transaction, const QString &sql, const QVariantHash &parameters);
    void endOwnTransaction();

    fb::Database *m_db = nullptr; // set when the grid reads in its own transaction
    std::unique_ptr<fb::ReadScope> m_ownTransaction;
    fb::Transaction *m_transaction = nullptr;
    QString m_sql;
    QVariantHash m_parameters;
    std::unique_ptr<fb::Query> m_query;
    quint64 m_generation = 0;
    bool m_atEnd = true;
    bool m_readAhead = true;
    QTimer m_readAheadTimer;

    QStringList m_fields;
    ColumnStore m_store;
    int m_shown = 0; // rows of the store the views know of; the rest are being read
    QList<int> m_order; // shown row -> stored row, when sorted
    QList<SortKey> m_sortKeys;
    QHash<int, QString> m_footerCache;
    QHash<int, QStringList> m_foldedTexts; // search texts by grid column, in stored row order
};

} // namespace grid
