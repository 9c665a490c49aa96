#pragma once

#include "db/transaction.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>

namespace fb {
class Query;
} // namespace fb

// The load's rows, committed every few thousand, so that a large data set goes in
// in batches: neither one huge transaction nor one per row.
class BatchCommit
{
public:
    BatchCommit(fb::Database &db, int rowsPerCommit);

    void rowWritten();
    // Commits the rows so far; the load goes on in the next batch.
    void commit();
    // Commits the last rows; nothing more is written.
    void finish();
    fb::Transaction &transaction() { return m_scope; }
    qint64 rowsWritten() const { return m_total; }

    // Asked after every row; when it says true the load stops with an error.
    std::function<bool()> stopRequested;

private:
    fb::BatchScope m_scope;
    int m_rowsPerCommit;
    int m_pending = 0;
    qint64 m_total = 0;
};

// One table's insert, prepared once and run again for every row.
class TableWriter
{
public:
    TableWriter(BatchCommit &batch, const QString &table, const QStringList &columns);
    ~TableWriter();
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    // The values in the order of the columns; an invalid QVariant is NULL.
    void insert(std::initializer_list<QVariant> values) { insert(QVariantList(values)); }
    void insert(const QVariantList &values);
    const QString &table() const { return m_table; }
    qint64 rows() const { return m_rows; }

private:
    BatchCommit &m_batch;
    QString m_table;
    int m_columnCount;
    std::unique_ptr<fb::Query> m_insert;
    qint64 m_rows = 0;
};
