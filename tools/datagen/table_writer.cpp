/*
 * Writes rows through prepared inserts and commits them in batches. TableWriter::insert() runs its
 * statement in the transaction of the shared BatchCommit and then reports the row, which may
 * trigger a commit, so several writers fill the same batch. finish() has to follow the last row,
 * because a batch that is not full is not committed by itself.
 */
#include "table_writer.h"

#include "db/query.h"

#include <stdexcept>

BatchCommit::BatchCommit(fb::Database &db, int rowsPerCommit)
    : m_scope(db)
    , m_rowsPerCommit(rowsPerCommit)
{
}

void BatchCommit::rowWritten()
{
    if (stopRequested && stopRequested())
        throw std::runtime_error("interrupted; the database was not changed");
    ++m_total;
    // With 1000 rows per commit, rows 1000 and 2000 commit, and row 2001 counts as 1 again.
    if (++m_pending >= m_rowsPerCommit)
        commit();
}

void BatchCommit::commit()
{
    m_scope.commitBatch();
    m_pending = 0;
}

void BatchCommit::finish()
{
    m_scope.commit();
    m_pending = 0;
}

TableWriter::TableWriter(BatchCommit &batch, const QString &table, const QStringList &columns)
    : m_batch(batch)
    , m_table(table)
    , m_columnCount(int(columns.size()))
{
    QStringList marks;
    for (int i = 0; i < m_columnCount; ++i)
        marks << QStringLiteral("?");
    m_insert = std::make_unique<fb::Query>(
        batch.transaction(),
        QStringLiteral("Insert into %1(%2) values(%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    m_insert->prepare();
}

TableWriter::~TableWriter() = default;

void TableWriter::insert(const QVariantList &values)
{
    if (int(values.size()) != m_columnCount)
        throw std::logic_error("TableWriter: the values do not match the columns of " + m_table.toStdString());
    int i = 0;
    for (const QVariant &v : values)
        m_insert->bind(i++, v);
    m_insert->exec();
    ++m_rows;
    m_batch.rowWritten();
}
