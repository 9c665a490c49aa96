// Every statement the program runs is prepared (never run) against a fresh database, so that
// a missing column, a wrong name or a wrong parameter shows here long before its form is
// opened: the stores' statements as the stores themselves build them, the composed searches
// with all their choices made (test_source_statements.cpp checks the literals of the sources).

#include "schema/statement_check.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using statementcheck::failuresOf;

TEST(StoreStatements, EveryStatementOfEveryStorePrepares)
{
    const QList<statementcheck::Statement> statements = statementcheck::storeStatements();
    EXPECT_GT(statements.size(), 100) << "the stores' lists are missing or cut short";
    auto db = testdb::openFreshSchema(QStringLiteral("store-statements"));
    const QStringList failures = failuresOf(*db, statements);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " statements do not prepare:\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
}

// The check itself must notice a wrong name, or it would pass on anything.
TEST(StoreStatements, AWrongColumnIsReported)
{
    auto db = testdb::openFreshSchema(QStringLiteral("statements-wrong"));
    const QString source = QStringLiteral("SomeStore");
    const QStringList failures = failuresOf(*db, {{1, QStringLiteral("Select NoSuchColumn from Cfg"), source},
                                                  {2, QStringLiteral("Select * from ShowDocDuties(:n)"), source},
                                                  {3, QStringLiteral("Select * from NoSuchView"), source}});
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures.at(0).startsWith(QLatin1String("SomeStore:1:")));
    EXPECT_TRUE(failures.at(1).startsWith(QLatin1String("SomeStore:3:")));
}

} // namespace
