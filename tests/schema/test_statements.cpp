// Every statement the program runs is prepared (never run) against a fresh database, so that
// a missing column, a wrong name or a wrong parameter shows here long before its form exists:
// the stores' statements as the stores themselves build them, the rest from statements.sql.

#include "schema/statement_check.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using statementcheck::failuresOf;
using statementcheck::formStatements;

TEST(FormStatements, FileHoldsTheStatements)
{
    EXPECT_GT(formStatements().size(), 200) << "tests/schema/statements.sql is missing or cut short";
}

TEST(StoreStatements, EveryStatementOfEveryStorePrepares)
{
    const QList<statementcheck::Statement> statements = statementcheck::storeStatements();
    EXPECT_GT(statements.size(), 100) << "the stores' lists are missing or cut short";
    auto db = testdb::openFreshSchema(QStringLiteral("store-statements"));
    const QStringList failures = failuresOf(*db, statements);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " statements do not prepare:\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
}

TEST(FormStatements, EveryStatementPreparesAgainstAFreshDatabase)
{
    auto db = testdb::openFreshSchema(QStringLiteral("statements"));
    const QStringList failures = failuresOf(*db, formStatements());
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " statements do not prepare:\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
}

// The check itself must notice a wrong name, or it would pass on anything.
TEST(FormStatements, AWrongColumnIsReported)
{
    auto db = testdb::openFreshSchema(QStringLiteral("statements-wrong"));
    const QStringList failures = failuresOf(*db, {{1, QStringLiteral("Select NoSuchColumn from Cfg")},
                                                  {2, QStringLiteral("Select * from ShowDocDuties(:n)")},
                                                  {3, QStringLiteral("Select * from NoSuchView")}});
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures.at(0).startsWith(QLatin1String("statements.sql:1:")));
    EXPECT_TRUE(failures.at(1).startsWith(QLatin1String("statements.sql:3:")));
}

} // namespace
