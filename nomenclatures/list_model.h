#pragma once

#include "grid/grid_model.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The rows of a small register as its grid shows them: a key per row and one
// text per column. The nomenclature lists are short, so they are read whole and
// handed to the register grid as rows.
class ListModel : public grid::GridModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString title;
        int width = 100;
        bool bold = false;
        bool pictureOnly = false; // the cell's text only chooses its picture
    };
    struct Row
    {
        QVariant key;
        QStringList cells;
    };

    explicit ListModel(QList<Column> columns, QObject *parent = nullptr);

    void setRows(QList<Row> rows);
    // The row as shown (after any sorting by the clerk).
    Row rowAt(int row) const;
    const QList<Column> &columns() const { return m_columns; }

    // A picture for a cell (the kind column of the required documents).
    std::function<QVariant(const Row &row, int column)> decoration;

    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Column> m_columns;
    QStringList m_fields;
};
