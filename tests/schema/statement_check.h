#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statements the program runs - the stores' as the stores build them, the rest
// from tests/schema/statements.sql - and the check that prepares them against a
// database without running them.
namespace statementcheck {

struct Statement
{
    int line = 0; // in the file, or the place in its store's list
    QString sql;
    QString source = QStringLiteral("statements.sql");
};

// One statement per line of the file; "--" lines are comments.
QList<Statement> formStatements();
// Every statement of every store, named by its store.
QList<Statement> storeStatements();

// Prepares each statement in its own handle; returns one line per failure.
QStringList failuresOf(fb::Database &db, const QList<Statement> &statements);

} // namespace statementcheck
