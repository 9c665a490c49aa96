/*
 * Adapts simple rows of a key and some texts to the grid model, which works with named fields. The
 * constructor makes up the field names, setRows() lays the values out in the same order, and
 * rowAt() turns a shown row back into a Row.
 */
#include "list_model.h"

#include <QFont>

namespace {
const QString kKeyField = QStringLiteral("KEY");
}

ListModel::ListModel(QList<Column> columns, QObject *parent)
    : grid::GridModel(parent)
    , m_columns(std::move(columns))
{
    grid::GridColumns gridColumns;
    m_fields << kKeyField;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // Two columns give the fields KEY, C0 and C1, so column i is field i + 1.
        const QString field = QStringLiteral("C%1").arg(i);
        m_fields << field;
        grid::GridColumn c;
        c.field = field;
        c.title = m_columns[i].title;
        c.width = m_columns[i].width;
        c.iconOnly = m_columns[i].pictureOnly;
        gridColumns << c;
    }
    setColumns(gridColumns);
    setKeyField(kKeyField);
}

void ListModel::setRows(QList<Row> rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const Row &row : std::as_const(rows)) {
        QVariantList v{row.key};
        // value() gives an empty string for a missing cell, so a short row still fills every
        // field; surplus cells are dropped.
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            v << row.cells.value(i);
        values << v;
    }
    grid::GridModel::setRows(m_fields, std::move(values));
}

ListModel::Row ListModel::rowAt(int row) const
{
    Row r;
    r.key = keyOf(row);
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        r.cells << rawValue(row, m_fields.at(i + 1)).toString();
    return r;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return grid::GridModel::data(index, role);
    const Column &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // The text is hidden here but remains available to decoration through rowAt().
        return column.pictureOnly ? QVariant() : grid::GridModel::data(index, role);
    case Qt::DecorationRole:
        // decoration may be unset, and calling an empty std::function would throw.
        return decoration ? decoration(rowAt(index.row()), index.column()) : QVariant();
    case Qt::FontRole:
        if (column.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return grid::GridModel::data(index, role);
    default:
        return grid::GridModel::data(index, role);
    }
}
