/*
 * Checks two scanners of SQL text, neither of which needs a database here. One turns named
 * placeholders into question marks and lists their names; the other cuts a script into single
 * statements. Both have to tell live SQL from literals and comments, where a colon or a terminator
 * is plain text. The translations are a table of cases run by one parameterised test, and the
 * script is a single text split once.
 */
#include "db/named_parameters.h"
#include "db/script_runner.h"

#include <gtest/gtest.h>

namespace {

// The names hold one entry for each question mark of the expected text, in the same order, so that
// values can be bound by position.
struct TranslationCase
{
    const char *what;
    const char *sql;
    const char *expected;
    QStringList names;
};

class NamedParameters : public ::testing::TestWithParam<TranslationCase>
{
};

TEST_P(NamedParameters, TranslatesOnlyRealPlaceholders)
{
    const auto &c = GetParam();
    QStringList names;
    EXPECT_EQ(fb::translateNamedParameters(QString::fromUtf8(c.sql), &names), QString::fromUtf8(c.expected)) << c.what;
    EXPECT_EQ(names, c.names) << c.what;
}

// A name used twice is listed twice, and a mark that was positional from the start gets an empty
// name to keep the places aligned.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParameters,
    ::testing::Values(
        TranslationCase{"plain names, upper-cased", "select * from T where A=:a and B = :Bee", "select * from T where A=? and B = ?",
                        {"A", "BEE"}},
        TranslationCase{"repeated name keeps every place", "select :x, :X from RDB$DATABASE", "select ?, ? from RDB$DATABASE",
                        {"X", "X"}},
        TranslationCase{"colon inside single quotes", "select ':no' from T where A=:yes", "select ':no' from T where A=?", {"YES"}},
        TranslationCase{"colon inside dialect-1 double-quoted string", "select \"a:b\" from T", "select \"a:b\" from T", {}},
        TranslationCase{"doubled quote does not end the literal", "select 'it''s :x' from T where a=:p",
                        "select 'it''s :x' from T where a=?", {"P"}},
        TranslationCase{"line comment", "select 1 -- :c\nfrom T where a=:p", "select 1 -- :c\nfrom T where a=?", {"P"}},
        TranslationCase{"block comment", "select /* :c */ 1 from T where a=:p", "select /* :c */ 1 from T where a=?", {"P"}},
        TranslationCase{"positional marks", "insert into T values (?, ?)", "insert into T values (?, ?)", {"", ""}},
        TranslationCase{"Cyrillic text around", "select 'Община: :x' from T where N=:имe", "select 'Община: :x' from T where N=?",
                        {QStringLiteral("ИМE")}},
        TranslationCase{"names with digits and underscore", "execute procedure P(:n_1, :cDnom2)", "execute procedure P(?, ?)",
                        {"N_1", "CDNOM2"}}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(ScriptSplit, HonoursTerminatorsCommentsAndLiterals)
{
    // After SET TERM ^ the semicolons inside the procedure's body no longer end a statement; the
    // second SET TERM brings them back.
    const QString script = QStringLiteral(
        "-- header comment\n"
        "create table T (A integer, B varchar(10) default ';');\n"
        "/* a ; in a comment */\n"
        "SET TERM ^ ;\n"
        "create procedure P returns (X integer) as begin X = 1; suspend; end^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "insert into T values (1, 'x;y');\n");
    const QStringList statements = fb::ScriptRunner::split(script);
    // Three statements are left: the table, the procedure and the insert. SET TERM and COMMIT are
    // not returned, and the terminators are cut off. ASSERT guards the indexing below.
    ASSERT_EQ(statements.size(), 3) << statements.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(statements[0].contains(QStringLiteral("default ';'")));
    EXPECT_TRUE(statements[1].startsWith(QStringLiteral("create procedure P")));
    EXPECT_TRUE(statements[1].endsWith(QStringLiteral("suspend; end")));
    EXPECT_TRUE(statements[2].endsWith(QStringLiteral("'x;y')")));
}

} // namespace
