#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

// The values the forms refuse, refused by the database as well (CHECK constraints), so
// that a tool or a future form cannot store them: sums of money within the forms'
// ranges (which no infinity or NaN is), dates kept as text that are real dd.mm.yyyy
// dates or empty, and statuses and switches within their meanings.
namespace schema {

struct ValueCheck
{
    QString name;       // the constraint
    QString table;
    QString column;
    QString condition;  // what every row must satisfy (NULL passes, as in every CHECK)
    QString meaning;    // the same in the administrator's words
};

// Every check, as declared.
QList<ValueCheck> valueChecks();

// Adds each missing check whose rows all satisfy it. One that stored rows break is left
// out and described, with those rows (at most a few), in the returned list; no row is
// changed. The next run adds it once the rows are corrected.
QStringList addValueChecks(fb::Database &db);

} // namespace schema
