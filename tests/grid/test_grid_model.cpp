/*
 * Checks how the grid turns database rows into shown text, sorted order, footers and search
 * results, and how it reads long lists piece by piece. Formatting and value comparison are tested
 * as plain functions through tables of cases; the rest goes through a model that gets its columns
 * and key field first and is then opened on a statement. The long-list tests follow the number of
 * rows read so far, which grows on request, in idle time, or when an operation such as sorting
 * needs the whole list. Others compare the stored values with a direct query and check what
 * happens when the transaction ends or the engine fails midway.
 */
#include "db/query.h"
#include "db/win1251.h"
#include "grid/display_format.h"
#include "grid/folded_prefix.h"
#include "grid/grid_model.h"
#include "grid/sort_keys.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

using grid::GridModel;
using grid::SortKey;

namespace {

// One value with its format and the text expected for it; the label names the case in failure
// messages.
struct FormatCase
{
    const char *what;
    QVariant value;
    QString format;
    QString shown;
};
// GoogleTest finds this by argument-dependent lookup and prints the label instead of the bytes of
// the struct.
void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.what; }

class DisplayFormats : public ::testing::TestWithParam<FormatCase>
{
protected:
    // These cases do not use GridFixture, so they set the locale themselves; otherwise the decimal
    // comma would depend on the machine or on the tests run before.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria)); }
};

TEST_P(DisplayFormats, ShowValues)
{
    EXPECT_EQ(grid::formatValue(GetParam().value, GetParam().format), GetParam().shown);
}

// The no-break space that separates thousands. Written by its code because in a literal it looks
// just like a plain space.
const QString nbsp(QChar(0x00A0));

// Rounding comes before the sign is decided: -0.001 with two decimals gives "0,00" and not
// "-0,00". Text is formatted only if it reads as a number, so "7.5" becomes "7,50" while "abc"
// passes unchanged. The tests are named by index because GoogleTest allows only letters, digits
// and underscores in names, and the labels contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Grid, DisplayFormats,
    ::testing::Values(
        FormatCase{"two decimals", 1234.5, "##0.00", "1234,50"},
        FormatCase{"grouped thousands", 1234567.891, "#,##0.00", "1" + nbsp + "234" + nbsp + "567,89"},
        FormatCase{"currency text after the digits", 12.0, "##0.00 лв.", "12,00 лв."},
        FormatCase{"whole numbers with a unit", 3, "0 бр.", "3 бр."},
        FormatCase{"a negative zero is zero", -0.001, "##0.00", "0,00"},
        FormatCase{"negative sums", -1234.5, "#,##0.00", "-1" + nbsp + "234,50"},
        FormatCase{"optional decimals", 2.5, "0.##", "2,5"},
        FormatCase{"date", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "dd.MM.yyyy", "05.03.2024"},
        FormatCase{"date without a format", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "", "05.03.2024"},
        FormatCase{"NULL shows nothing", QVariant(), "#,##0.00", ""},
        FormatCase{"text under a number format stays", QStringLiteral("abc"), "##0.00", "abc"},
        FormatCase{"number kept as text is formatted", QStringLiteral("7.5"), "##0.00", "7,50"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

// The optional leading digits of "##0.00" are dropped and the unit is quoted together with the
// space before it, so a spreadsheet takes it as literal text. In "#,##0.00" the same marks carry
// the thousands grouping and have to stay.
TEST(SpreadsheetFormats, KeepDigitsAndQuoteText)
{
    EXPECT_EQ(grid::spreadsheetNumberFormat(QStringLiteral("##0.00 лв.")), QStringLiteral("0.00\" лв.\""));
    EXPECT_EQ(grid::spreadsheetNumberFormat(QStringLiteral("#,##0.00")), QStringLiteral("#,##0.00"));
    EXPECT_FALSE(grid::isNumberFormat(QStringLiteral("dd.MM.yyyy")));
}

class GridModelTest : public GridFixture
{
protected:
    // Columns and key field are set before the opening. The key is ID, which the statement returns
    // but no column shows, so a key need not be a visible column.
    void SetUp() override
    {
        model.setColumns(columns());
        model.setKeyField(QStringLiteral("ID"));
        model.open(*s_db, QString::fromLatin1(kSelect));
    }
    void TearDown() override { model.clear(); }

    // The keys in the present row order, which makes an expected order short to write. It sees
    // only the rows already read; the five rows of DOCS are all there after the opening.
    QList<int> ids()
    {
        QList<int> out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.keyOf(r).toInt();
        return out;
    }

    GridModel model;
};

// The arguments are row, then column. Row 3 has status 2, for which the column has no value text,
// so the number itself is shown; the NULL sum in row 2 gives an empty text.
TEST_F(GridModelTest, ShowsFormattedValuesAndValueTexts)
{
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.displayText(3, 3), "1" + nbsp + "234,56");
    EXPECT_EQ(model.displayText(2, 3), QString());
    EXPECT_EQ(model.displayText(0, 4), QStringLiteral("НЕ"));
    EXPECT_EQ(model.displayText(1, 4), QStringLiteral("ДА"));
    EXPECT_EQ(model.displayText(3, 4), QStringLiteral("2"));
    EXPECT_EQ(model.displayText(0, 5), QStringLiteral("15.01.2024"));
    // The role holds combined alignment flags, so only the right-hand bit is tested and a vertical
    // flag does not matter.
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, GridModel::GroupRole).toString(), QStringLiteral("Документ"));
}

// The sort keys to apply, the first one being the most significant, and the document IDs expected
// from top to bottom.
struct SortCase
{
    const char *what;
    QList<SortKey> keys;
    QList<int> ids;
};
void PrintTo(const SortCase &c, std::ostream *os) { *os << c.what; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which GridModelTest
// already brings in.
class GridSorting : public GridModelTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(GridSorting, OrdersRows)
{
    model.setSortKeys(GetParam().keys);
    EXPECT_EQ(ids(), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, GridSorting,
    ::testing::Values(
        SortCase{"Cyrillic names, letter case ignored", {{2, Qt::AscendingOrder}}, {4, 2, 1, 5, 3}},
        SortCase{"names descending", {{2, Qt::DescendingOrder}}, {3, 5, 1, 2, 4}},
        SortCase{"dates kept as text sort as dates", {{1, Qt::AscendingOrder}}, {5, 2, 3, 4, 1}},
        SortCase{"NULL before every number", {{3, Qt::AscendingOrder}}, {3, 5, 1, 2, 4}},
        SortCase{"status, then sum descending", {{4, Qt::AscendingOrder}, {3, Qt::DescendingOrder}}, {1, 3, 2, 5, 4}},
        SortCase{"no keys: the statement's order", {}, {1, 2, 3, 4, 5}}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

struct OrderCase
{
    const char *what;
    QVariant a;
    QVariant b;
    int sign; // of compare(a, b)
};
void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.what; }

class SortOrderOfValues : public ::testing::TestWithParam<OrderCase> {};

// Each pair is compared both ways. A comparison that changed its mind when the arguments are
// swapped would give a sort no consistent order to work with.
TEST_P(SortOrderOfValues, ComparesAsAClerkReadsThem)
{
    const OrderCase &c = GetParam();
    // Only the sign of the result counts, so its size is reduced to -1, 0 or 1 before comparing.
    const auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    EXPECT_EQ(sign(grid::SortColumnKeys::compareValues(c.a, c.b)), c.sign);
    EXPECT_EQ(sign(grid::SortColumnKeys::compareValues(c.b, c.a)), -c.sign) << "the other way round";
}

const QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

// Values of different kinds fall back to their texts: the number 10 comes before the text "9"
// because '1' is less than '9', although 9 is the smaller number. Two texts that both read as
// dates go by date, so 31.12.2023 precedes 01.01.2024, but a date text beside the plain "1" is
// compared as text again.
INSTANTIATE_TEST_SUITE_P(
    Grid, SortOrderOfValues,
    ::testing::Values(
        OrderCase{"NULL before a number", QVariant(), 0, -1},
        OrderCase{"NULL before a text", QVariant(), QStringLiteral(""), -1},
        OrderCase{"two NULLs are equal", QVariant(), QVariant(), 0},
        OrderCase{"numbers by value, not by text", 9, 10, -1},
        OrderCase{"integers and decimals together", 2, 1.5, 1},
        OrderCase{"dates by time", day(2023, 12, 31), day(2024, 1, 1), -1},
        OrderCase{"dates kept as text by date", QStringLiteral("31.12.2023"), QStringLiteral("01.01.2024"), -1},
        OrderCase{"same month, by day", QStringLiteral("02.03.2024"), QStringLiteral("10.03.2024"), -1},
        OrderCase{"letter case ignored", QStringLiteral("иван"), QStringLiteral("ИВАН"), 0},
        OrderCase{"Cyrillic in the alphabet's order", QStringLiteral("Ъгъл"), QStringLiteral("юг"), -1},
        OrderCase{"a shorter text first", QStringLiteral("Петров"), QStringLiteral("петрова"), -1},
        OrderCase{"a number and a text by their texts", 10, QStringLiteral("9"), -1},
        OrderCase{"a date text and a plain text by their texts", QStringLiteral("01.01.2024"), QStringLiteral("1"), -1}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

// The arrow shows the direction, and the number after it the rank of the key, not of the column:
// column 4 was given first and gets 1. A single key has no number, and a column that is no longer
// a key loses its mark.
TEST_F(GridModelTest, SortMarksNumberSeveralColumns)
{
    model.setSortKeys({{4, Qt::AscendingOrder}, {3, Qt::DescendingOrder}});
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Срочен \u25B21"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Сума \u25BC2"));
    model.setSortKeys({{2, Qt::DescendingOrder}});
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Лице \u25BC"));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Срочен"));
}

// The sum is 10.10 + 20.20 + 1234.56 + 0.04 = 1264.90; the NULL in row 2 adds nothing. The count
// takes in every row, and a column without a footer kind gives an empty text.
TEST_F(GridModelTest, FooterSumsCountsAndTexts)
{
    EXPECT_EQ(model.footerText(0), QStringLiteral("Брой"));
    EXPECT_EQ(model.footerText(1), QStringLiteral("5"));
    EXPECT_EQ(model.footerText(3), "1" + nbsp + "264,90");
    EXPECT_EQ(model.footerText(2), QString());
}

// A key matches whether given as a number or as text; an unknown or NULL key gives -1.
TEST_F(GridModelTest, LocatesByKeyAndSearchesWithCyrillicCaseFolding)
{
    EXPECT_EQ(model.rowOfKey(4), 3);
    EXPECT_EQ(model.rowOfKey(QStringLiteral("4")), 3);
    EXPECT_EQ(model.rowOfKey(99), -1);
    EXPECT_EQ(model.rowOfKey(QVariant()), -1);

    // The last argument is the row to start from, itself included: from 0 "иван петров" matches at
    // once, from 1 the next match is "ИВАНОВ ЕООД" in row 4.
    EXPECT_EQ(model.findPrefix(2, QStringLiteral("ИВАН"), 0), 0);
    EXPECT_EQ(model.findPrefix(2, QStringLiteral("иван"), 1), 4);
    EXPECT_EQ(model.findPrefix(2, QStringLiteral("янко"), 0), 2);
    EXPECT_EQ(model.findPrefix(2, QStringLiteral("Ж"), 0), -1);
    EXPECT_EQ(model.findPrefix(4, QStringLiteral("да"), 0), 1); // the shown text, not the value
}

// The search compares the database's WIN1251 bytes, each folded through a table; for
// every character of the code page, in a text or a prefix, that gives what folding the
// shown text gives (a byte it cannot tell is left to the slow way).
TEST(FoldedPrefix, AgreesWithFoldingTheShownTextForEveryCharacterOfTheCodePage)
{
    // Counts the comparisons really made, since the skipped ones prove nothing.
    int compared = 0;
    // Both loops start at 1, leaving out the zero byte.
    for (int t = 1; t < 256; ++t) {
        const QByteArray text = QByteArray(1, char(t)) + "ж";
        const QString shown = fb::win1251::decode(text).toCaseFolded();
        for (int p = 1; p < 256; ++p) {
            const QString character = fb::win1251::decode(QByteArray(1, char(p)));
            // The character is tried in both letter cases, and then with a second character after
            // it, so that prefixes longer than one character are covered too.
            for (const QString &prefix : {character.toUpper(), character.toLower(), character + QStringLiteral("Ж")}) {
                const std::optional<grid::FoldedPrefix> folded = grid::FoldedPrefix::of(prefix);
                // Some prefixes have no folded form; then there is nothing to compare.
                if (!folded)
                    continue;
                const grid::FoldedPrefix::Match match = folded->matches(text.constData(), text.size());
                if (match == grid::FoldedPrefix::Match::Unknown)
                    continue;
                ++compared;
                // Checks the answer in both directions: a Yes must be a real match and a No must
                // not hide one.
                EXPECT_EQ(match == grid::FoldedPrefix::Match::Yes, shown.startsWith(prefix.toCaseFolded()))
                    << "text byte " << t << ", prefix " << prefix.toStdString();
            }
        }
    }
    // There are 255 × 255 × 3 = 195,075 combinations, so at most about a quarter may be skipped.
    // Without this limit the test would pass even if each answer were Unknown.
    EXPECT_GT(compared, 150000) << "nearly every pair is answered from the bytes";
}

// Small integers and dates at midnight are kept narrow until a row needs more; the rows
// before keep their values when the column widens.
TEST_F(GridModelTest, NarrowNumbersAndDatesWidenWithoutChangingEarlierRows)
{
    // A model of its own, because the fixture's one is already open on DOCS.
    GridModel rows;
    rows.setColumns({{.field = "N"}, {.field = "D"}, {.field = "E"}});
    // The second row forces the widening: 40000 does not fit in a signed 16-bit number, whose
    // largest value is 32767, and the date brings a time of 10:30. The last column starts with a
    // NULL, which has to stay NULL after -70000 arrives.
    rows.open(*s_db, QStringLiteral(
                         "select 7 as N, cast('01.02.2024' as date) as D, cast(null as integer) as E from rdb$database "
                         "union all select 40000, cast('02.02.2024 10:30:00' as date), -70000 from rdb$database "
                         "union all select -3, cast('03.02.2024' as date), 5 from rdb$database"));
    ASSERT_EQ(rows.rowCount(), 3);
    const QList<QVariantList> expected{
        {7, QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QVariant()},
        {40000, QDateTime(QDate(2024, 2, 2), QTime(10, 30)), -70000},
        {-3, QDateTime(QDate(2024, 2, 3), QTime(0, 0)), 5}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(rows.rawValue(r, c), expected[r][c]) << "row " << r << ", column " << c;
}

// The row is committed in a separate transaction after the model was opened, so only a fresh
// reading can show it.
TEST_F(GridModelTest, ReloadSeesCommittedWorkOfOthers)
{
    {
        fb::WriteScope writer(*s_db);
        fb::Query(writer, QStringLiteral("insert into DOCS (ID, NAME) values (6, 'Нов')")).exec();
        writer.commit();
    }
    model.reload();
    EXPECT_EQ(model.rowCount(), 6);
    // The database is shared by the suite, whose other tests expect five rows. The check above is
    // an EXPECT, so this clean-up runs even if it fails.
    s_db->executeImmediate(QStringLiteral("delete from DOCS where ID = 6"));
}

// A register of 100,000 rows: the first rows are there at once and the rest
// come in batches; whole-list work reads them all.
TEST(GridModelLarge, HundredThousandRowsComeInBatches)
{
    auto db = testdb::createEmpty(QStringLiteral("large"));
    db->executeImmediate(QStringLiteral("create table BIG (ID integer not null, NAME varchar(40))"));
    db->executeImmediate(QStringLiteral(
        "execute block as declare i integer = 1; begin while (i <= 100000) do begin "
        "insert into BIG values (:i, 'Име ' || :i); i = i + 1; end end"));
    // Database, transaction and model are declared in this order so that they are destroyed in
    // reverse, the model first.
    fb::ReadScope tr(*db);
    GridModel model;
    model.setColumns({{.field = "ID", .title = "N", .footer = grid::Footer::Count}, {.field = "NAME", .title = "Име"}});
    model.setKeyField(QStringLiteral("ID"));
    model.open(tr, QStringLiteral("select * from BIG order by ID"));

    EXPECT_EQ(model.rowCount(), GridModel::kBatch);
    EXPECT_TRUE(model.canFetchMore());
    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 2 * GridModel::kBatch);

    // A key lookup may read on until it meets the key, and stops there: key 5432 is in row 5431
    // and the list is still incomplete.
    EXPECT_EQ(model.rowOfKey(5432), 5431);
    EXPECT_LT(model.rowCount(), 100000);

    // The largest ID is in the last row to arrive, so a descending sort is right only after the
    // whole list has been read. Key 1 then ends up in row 99999.
    model.setSortKeys({{0, Qt::DescendingOrder}});
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.keyOf(0).toInt(), 100000);
    EXPECT_EQ(model.footerText(0), QStringLiteral("100000"));
    EXPECT_EQ(model.rowOfKey(1), 99999);
}

// Follows the row count to see how far each search had to read. The searches build on one another,
// since rows once read stay in the model.
TEST_F(LargeList, SearchReadsOnlyAsFarAsItsMatch)
{
    model.open(tr, QStringLiteral("select * from BIG order by ID"));

    EXPECT_EQ(model.findPrefix(1, QStringLiteral("име 5"), 0), 4) << "found among the rows already read";
    EXPECT_EQ(model.rowCount(), GridModel::kBatch) << "nothing more was read for it";
    EXPECT_EQ(model.findPrefix(1, QStringLiteral("ЯН"), 0), 14999) << "further rows are read until it matches";
    EXPECT_LT(model.rowCount(), 20000);
    EXPECT_EQ(model.findPrefix(1, QStringLiteral("жж"), 0), -1);
    EXPECT_EQ(model.rowCount(), 20000) << "no match looks at every row";
    // The search starts below "Име 16" in row 15, so the first match is "Име 16000" in row 15999.
    // The next one starts at the last row, "Име 20000", and goes on from the top to row 2.
    EXPECT_EQ(model.findPrefix(1, QStringLiteral("име 16"), 15000), 15999) << "from the current row on";
    EXPECT_EQ(model.findPrefix(1, QStringLiteral("име 3"), 19999), 2) << "and round to the top";
}


TEST_F(LargeList, ReadsTheRestInIdleTimeInSlices)
{
    int inserts = 0;
    // Connected before the opening so that no insertion is missed. One signal for the whole rest
    // would mean that it was read in a single piece.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    model.open(tr, QStringLiteral("select * from BIG order by ID"));
    EXPECT_EQ(model.rowCount(), GridModel::kBatch) << "only the first rows before the window gets its events";

    ASSERT_TRUE(waitUntilComplete());
    EXPECT_EQ(model.rowCount(), 20000);
    EXPECT_EQ(model.keyOf(19999).toInt(), 20000);
    EXPECT_EQ(model.displayText(14999, 1), QStringLiteral("Яница"));
    EXPECT_GT(inserts, 1) << "the window had its events between the slices";
}

TEST_F(LargeList, ReadsOnlyAsTheViewAsksWhenReadAheadIsOff)
{
    model.setReadAhead(false);
    model.open(tr, QStringLiteral("select * from BIG order by ID"));
    // Twenty turns of the event loop give idle-time reading its chance; the row count must not
    // move. Switching read-ahead on later has to resume the reading without a new opening.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), GridModel::kBatch);
    model.setReadAhead(true);
    EXPECT_TRUE(waitUntilComplete());
}

TEST_F(LargeList, ACommitEndsReadingWithTheRowsReadSoFar)
{
    QStringList failures;
    QObject::connect(&model, &GridModel::readFailed, [&](const QString &m) { failures << m; });
    model.open(tr, QStringLiteral("select * from BIG order by ID"));
    // Ends the transaction under the open cursor. The turns of the event loop that follow let any
    // idle-time reading already waiting run into this.
    tr.end();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), GridModel::kBatch);
    // Complete means that no more rows will come, not that the statement was read to its end.
    EXPECT_TRUE(model.isComplete()) << "nothing more can come from a closed cursor";
    EXPECT_TRUE(failures.isEmpty());
    // The model is a fixture member and outlives this transaction, so the reading is finished
    // before the scope ends.
    fb::ReadScope again(*s_db);
    model.open(again, QStringLiteral("select * from BIG order by ID"));
    EXPECT_TRUE(waitUntilComplete());
    EXPECT_EQ(model.rowCount(), 20000);
}

// Opened on the database the grid reads in a read transaction of its own: it
// stays open only while rows are still to come, and a reload reads in a new one.
TEST_F(LargeList, OwnReadTransactionLastsAsLongAsTheReading)
{
    // The fixture's transaction is ended first, so the counts below take in only the one the grid
    // opens for itself.
    tr.end();
    model.open(*s_db, QStringLiteral("select * from BIG order by ID"));
    EXPECT_EQ(model.rowCount(), GridModel::kBatch);
    EXPECT_EQ(s_db->activeTransactionCount(), 1) << "the rest is still to be read";
    ASSERT_TRUE(waitUntilComplete()) << "idle-time reading goes on in the grid's own transaction";
    EXPECT_EQ(model.rowCount(), 20000);
    EXPECT_EQ(s_db->activeTransactionCount(), 0) << "ended with the last row";

    s_db->executeImmediate(QStringLiteral("insert into BIG values (20001, 'Последен')"));
    model.reload();
    ASSERT_TRUE(waitUntilComplete());
    EXPECT_EQ(model.rowCount(), 20001) << "a reload sees the work committed meanwhile";
    // Puts the shared table back to 20,000 rows for the other tests of the suite.
    s_db->executeImmediate(QStringLiteral("delete from BIG where ID = 20001"));

    model.open(*s_db, QStringLiteral("select * from BIG order by ID"));
    model.clear();
    EXPECT_EQ(s_db->activeTransactionCount(), 0) << "clearing the grid ends its reading";
}

TEST_F(LargeList, RepeatedTextsShareOneCopy)
{
    model.open(tr, QStringLiteral("select ID, trim(iif(mod(ID, 2) = 0, 'четен', 'нечетен')) as PARITY, NAME from BIG "
                                  "order by ID"));
    model.fetchAll();
    // QString shares its buffer between copies, so equal data pointers in the checks below mean
    // that both rows refer to one stored text. Row 1 holds ID 2 and row 19999 holds ID 20000, both
    // even.
    const auto text = [&](int row, const char *field) { return model.rawValue(row, QString::fromLatin1(field)).toString(); };
    EXPECT_EQ(text(1, "PARITY"), QStringLiteral("четен"));
    EXPECT_EQ(text(1, "PARITY").constData(), text(19999, "PARITY").constData()) << "one copy for every even row";
    EXPECT_NE(text(0, "PARITY").constData(), text(1, "PARITY").constData());
    EXPECT_EQ(text(14999, "NAME"), QStringLiteral("Яница")) << "distinct texts stay as they are";
}

TEST_F(LargeList, AFailureWhileReadingIsReportedAndKeepsTheGoodRows)
{
    QStringList failures;
    QObject::connect(&model, &GridModel::readFailed, [&](const QString &m) { failures << m; });
    // Row 12,000 divides by zero: the engine fails on it while the rows are read.
    model.open(tr, QStringLiteral("select ID, NAME, 1 / (ID - 12000) as X from BIG order by ID"));
    EXPECT_TRUE(waitUntilComplete());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_GE(model.rowCount(), GridModel::kBatch);
    EXPECT_LT(model.rowCount(), 12000);
    // IDs start at 1 without gaps, so the key of the last row equals the number of rows. A lost,
    // doubled or half-read row would break this.
    EXPECT_EQ(model.keyOf(model.rowCount() - 1).toInt(), model.rowCount()) << "every row kept is whole and in order";
}

} // namespace

namespace {

// The grid keeps its rows column by column as the engine gives them and makes each
// value only when asked: every kind of column gives back exactly what the database
// layer reads (value and type), NULLs included, in the first rows and after many.
TEST(GridModelValues, EveryKindOfColumnGivesWhatTheDatabaseLayerReads)
{
    auto db = testdb::createEmpty(QStringLiteral("values"));
    db->executeImmediate(QStringLiteral(
        "create table V (ID integer not null, SMALL smallint, BIG numeric(18,0), MONEY numeric(15,2), "
        "REAL_ double precision, FIXED char(6), NAME varchar(40), KIND varchar(20), MADE date, NOTE blob sub_type 1, "
        "RAW varchar(8) character set octets)"));
    // The NULLs recur at different intervals in different columns, so rows have many mixtures of
    // NULL and value: row ID 7 lacks only SMALL among the first columns, ID 35 lacks BIG as well.
    // NOTE and RAW are filled only in each 500th and 400th row, long after the first ones.
    db->executeImmediate(QStringLiteral(
        "execute block as declare i integer = 1; begin while (i <= 3000) do begin "
        "insert into V values (:i, iif(mod(:i, 7) = 0, null, mod(:i, 300)), iif(mod(:i, 5) = 0, null, :i * 1000), "
        ":i / 100.0, iif(mod(:i, 11) = 0, null, :i / 3.0), iif(mod(:i, 13) = 0, null, 'Ч' || mod(:i, 9)), "
        "'Име ' || :i, iif(mod(:i, 3) = 0, null, iif(mod(:i, 2) = 0, 'Разрешително', 'Лиценз')), "
        "iif(mod(:i, 17) = 0, null, dateadd(:i day to cast('01.01.2020' as date))), "
        "iif(mod(:i, 500) = 0, 'Бележка ' || :i, null), iif(mod(:i, 400) = 0, 'ab', null)); i = i + 1; end end"));
    const QString sql = QStringLiteral("select * from V order by ID");
    fb::ReadScope tr(*db);
    GridModel model;
    // Only ID is set up as a column; the other fields are still read and can be asked for by name.
    model.setColumns({{.field = "ID", .title = "N"}});
    model.open(tr, sql);
    model.fetchAll();
    ASSERT_EQ(model.rowCount(), 3000);

    // The same statement is run again through the plain query layer, and its rows are the standard
    // the model is held to. The ordering by ID keeps both in step.
    fb::ReadScope check(*db);
    fb::Query q(check, sql);
    q.exec();
    int row = 0;
    int mismatches = 0;
    while (q.next()) {
        for (int c = 0; c < q.columnCount(); ++c) {
            const QVariant expected = q.value(c);
            const QVariant shown = model.rawValue(row, q.columnName(c));
            // Types are compared separately because QVariant treats numbers of different types as
            // equal when their values agree.
            if (expected.typeId() != shown.typeId() || expected != shown) {
                // Only the first five differences are written out, while the total is still
                // checked at the end; a fault in one column could otherwise give thousands of
                // messages.
                if (++mismatches <= 5)
                    ADD_FAILURE() << "row " << row << ' ' << q.columnName(c).toStdString() << ": "
                                  << expected.toString().toStdString() << " / " << shown.toString().toStdString();
            }
        }
        ++row;
    }
    EXPECT_EQ(row, 3000);
    EXPECT_EQ(mismatches, 0);
}

// Rows built in code keep their values as given, whatever mixes a column holds.
TEST(GridModelValues, RowsBuiltInCodeKeepTheirValues)
{
    GridModel model;
    model.setColumns({{.field = "A", .title = "A"}, {.field = "B", .title = "B"}});
    // Column A holds a number, a text, a NULL and a date in turn. The last row is shorter than the
    // column list, and its missing value has to read as NULL.
    const QList<QVariantList> rows{{1, QStringLiteral("текст")},
                                   {QStringLiteral("две"), QVariant()},
                                   {QVariant(), 2.5},
                                   {QDate(2024, 5, 1)}};
    model.setRows({QStringLiteral("A"), QStringLiteral("B")}, rows);
    ASSERT_EQ(model.rowCount(), 4);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c) {
            // QList::value gives an invalid QVariant past the end, which is just what is expected
            // for the short row.
            const QVariant expected = rows[r].value(c);
            EXPECT_EQ(model.rawValue(r, c), expected) << r << ',' << c;
            EXPECT_EQ(model.rawValue(r, c).typeId(), expected.typeId()) << r << ',' << c;
        }
}

} // namespace
