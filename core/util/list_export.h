#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QHeaderView;
class QTableView;
class QTreeView;

// One column of a list as it is exported: its caption and its width on screen.
struct ListColumn
{
    QString caption;
    int pixelWidth = 0;
};

// The lines of a list written as a fixed-width text table: a column is a tenth
// of its pixel width wide, values longer than that are cut. An empty list gives
// no lines.
QStringList ListViewToLines(const QList<ListColumn> &columns, const QList<QStringList> &rows);

// Writes those lines to the file, replacing it. Throws ClerkError when the file
// cannot be written.
void ListViewToText(const QList<ListColumn> &columns, const QList<QStringList> &rows, const QString &fileName);
// The visible columns of a model as the header shows them, and its top-level rows.
void ListViewToText(const QAbstractItemModel &model, const QHeaderView &header, const QString &fileName);
void ListViewToText(const QTreeView &view, const QString &fileName);
void ListViewToText(const QTableView &view, const QString &fileName);
