#pragma once

#include <QString>
#include <QStringList>

namespace fb {

class Database;

// Runs a script of statements separated by ";" (or the terminator set by
// "SET TERM x ;") as isql would, committing after each statement.
class ScriptRunner
{
public:
    static QStringList split(const QString &script);
    static void run(Database &db, const QString &script);
};

} // namespace fb
