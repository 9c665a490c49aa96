#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statements the forms run (tests/schema/statements.sql), and the check that
// prepares them against a database without running them.
namespace statementcheck {

struct Statement
{
    int line = 0;
    QString sql;
};

// One statement per line of the file; "--" lines are comments.
QList<Statement> formStatements();

// Prepares each statement in its own handle; returns one line per failure.
QStringList failuresOf(fb::Database &db, const QList<Statement> &statements);

} // namespace statementcheck
