#pragma once

#include "grid/grid_column.h"

#include <QList>
#include <QString>

// A register list as its form opens it: the statement, the grid's columns, the
// column a clerk sorts by and the one he types into.
struct RegisterList
{
    QString name;          // short name used in benchmark names
    QString title;         // the register's title, for the report
    QString sql;
    grid::GridColumns columns;
    QString keyField;
    int sortColumn = 0;
    int searchColumn = 0;
};

const QList<RegisterList> &registerLists();
