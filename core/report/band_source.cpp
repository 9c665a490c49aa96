/*
 * Gives a report its records one at a time, from a statement or from rows in memory. The reader
 * rewinds, calls next() until it returns false, and takes fields by index in between; names are
 * turned into indexes through fieldIndex().
 */
#include "band_source.h"

#include "rtf_text.h"

#include "db/query.h"

namespace report {

// An unknown name gives an invalid QVariant, the same as an empty field.
QVariant BandSource::value(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? QVariant() : value(i);
}

QString BandSource::displayText(int index) const
{
    return rtftext::displayText(value(index));
}

void QueryBand::rewind()
{
    m_query.close();
    m_query.exec();
}

bool QueryBand::next()
{
    return m_query.next();
}

int QueryBand::fieldIndex(const QString &name) const
{
    return m_query.columnIndex(name);
}

QVariant QueryBand::value(int index) const
{
    return m_query.value(index);
}

RowsBand::RowsBand(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

// With two rows m_current goes -1, 0, 1 and then rests at 2, where value() and displayText() give
// nothing until rewind().
bool RowsBand::next()
{
    if (m_current + 1 >= m_rows.size()) {
        m_current = m_rows.size();
        return false;
    }
    ++m_current;
    return true;
}

int RowsBand::fieldIndex(const QString &name) const
{
    return m_columns.of(name);
}

int ColumnIndex::of(const QString &name) const
{
    const auto known = m_known.constFind(name);
    if (known != m_known.constEnd())
        return *known;
    int found = -1;
    for (int i = 0; i < m_columns.size() && found < 0; ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    }
    // Misses are kept too, as -1. The key is the spelling asked for, so "Name" and "NAME" take an
    // entry each; of columns equal but for case, the first wins.
    m_known.insert(name, found);
    return found;
}

QVariant RowsBand::value(int index) const
{
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    return m_rows.at(m_current).value(index);
}

QString RowsBand::displayText(int index) const
{
    // Without a copy of the value: a report asks for every field of every record.
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    const QVariantList &row = m_rows.at(m_current);
    return index >= 0 && index < row.size() ? rtftext::displayText(row.at(index)) : QString();
}

} // namespace report
