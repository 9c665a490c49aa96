#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The rows of a small register as its grid shows them: a key per row and one
// text per column. The nomenclature lists are short, so they are read whole.
class ListModel : public QAbstractTableModel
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
    const Row &rowAt(int row) const { return m_rows.at(row); }
    int rowOfKey(const QVariant &key) const;
    const QList<Column> &columns() const { return m_columns; }

    // A picture for a cell (the kind column of the required documents).
    std::function<QVariant(const Row &row, int column)> decoration;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Column> m_columns;
    QList<Row> m_rows;
};
