/*
 * Checks how SQL statements are found in C++ source text, then tries the ones found in the
 * program's own sources on a real schema. The parameterized cases feed short source texts to
 * statementsInSource() and compare the SQL it returns, which pins down joining, escapes and
 * filtering without a database. The last test takes the list from programSourceStatements() and
 * passes it with a fresh database to failuresOf(), whose messages become the failure text.
 */
#include "source_statements.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using statementcheck::Statement;
using statementcheck::statementsInSource;

// An empty expected list means that nothing in the source may be taken for a statement.
struct ExtractCase
{
    const char *what;
    const char *source;
    QStringList expected;
};

class SourceStatements : public ::testing::TestWithParam<ExtractCase>
{
};

TEST_P(SourceStatements, AreFoundAsTheCompilerJoinsThem)
{
    QStringList found;
    for (const Statement &s : statementsInSource(QString::fromUtf8(GetParam().source), QStringLiteral("x.cpp")))
        found << s.sql;
    // The whole list is compared, so an extra statement or a changed order fails just as a wrong
    // text does.
    EXPECT_EQ(found, GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceStatements,
    ::testing::Values(
        ExtractCase{"one literal", "const char k[] = \"Select * from Cfg\";", {QStringLiteral("Select * from Cfg")}},
        ExtractCase{"adjacent literals over lines and comments",
                    "const char k[] = \"Select Id \" // the key\n  \"from Mobj \"\n /* c */ \"where Id=:pId;\";",
                    {QStringLiteral("Select Id from Mobj where Id=:pId")}},
        ExtractCase{"inside QStringLiteral, any case", "q(QStringLiteral(\"update Cfg set NYear=:y\"));",
                    {QStringLiteral("update Cfg set NYear=:y")}},
        ExtractCase{"escaped quotes stay in the text", "\"Select \\\"a\\\" from Cfg\"",
                    {QStringLiteral("Select \"a\" from Cfg")}},
        ExtractCase{"texts that are no statements",
                    "\"Изберете вид\"; \"selection\"; \"Select database\"; '\"'; \" where Id=1\"", {}},
        ExtractCase{"a text put together with arg() is left to its users", "\"Select %1 from Cfg\"", {}},
        ExtractCase{"a commented-out statement is not code", "// \"Select * from Gone\"\n/* \"Delete from Gone\" */", {}}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

// Every statement written in the program's sources prepares against a fresh database:
// a renamed column or a wrong parameter in any form or store shows here. A new
// subsystem's folder belongs in the list of programSourceStatements().
TEST(SourceStatementsOfTheProgram, EveryOnePrepares)
{
    const QList<Statement> statements = statementcheck::programSourceStatements();
    // An empty list has no failures and would let the check below pass, so the count guards
    // against that.
    EXPECT_GT(statements.size(), 100) << "the sources were not found or not read";
    auto db = testdb::openFreshSchema(QStringLiteral("source-statements"));
    const QStringList failures = statementcheck::failuresOf(*db, statements);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " statements do not prepare:\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
}

} // namespace
