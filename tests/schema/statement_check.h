#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statements the program runs - the stores' as the stores build them, the
// searches as their builders compose them - and the check that prepares them
// against a database without running them.
namespace statementcheck {

struct Statement
{
    int line = 0; // in its source file, or the place in its store's list
    QString sql;
    QString source; // the file or the store
};

// Every statement of every store, and every search composed with all its choices
// made, named by its store or builder.
QList<Statement> storeStatements();

// Prepares each statement in its own handle; returns one line per failure.
QStringList failuresOf(fb::Database &db, const QList<Statement> &statements);

} // namespace statementcheck
