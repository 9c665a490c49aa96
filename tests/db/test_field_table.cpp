// The kinds of fields a record's table declares: each written and read back through a
// real table, with the NULLs and the edge values that matter for it.

#include "db/field_table.h"
#include "support/test_database.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

using fb::Query;

// Written in the cases below as a plain aggregate, so the order of the members is the order of the
// values: id, owner, made, stamp, day, cents, kind, version. A member put in between would shift
// them. The defaults are what "nothing given" means, and kind is optional so that an unset number
// can be told from 0.
struct Sample
{
    int id = 0;
    int owner = 0;
    QDate made;
    QDateTime stamp;
    DayText day;
    qint64 cents = 0;
    std::optional<int> kind;
    qint64 version = 0;
};

// Built at the first call and shared by reference from then on. The order of the fields is the
// order of the columns in the generated statements, which the statement test compares letter by
// letter.
const fb::FieldTable<Sample> &sampleTable()
{
    using R = Sample;
    using namespace fb;
    // The flags decide which statements a column enters. ID is read only, so the insert leaves it
    // to the trigger and the update uses it just as the key. OWNER is read, inserted and matched:
    // it stands in the update's where clause and not among the values set. EDITS has no member in
    // the record and appears in the update alone.
    static const FieldTable<R> table(
        QStringLiteral("SAMPLES"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read), intField("OWNER", &R::owner, 0, Read | Insert | Match),
         dateField("MADE", &R::made), dateField("STAMP", &R::stamp), dayTextField("DAYTEXT", &R::day),
         moneyField("SUMA", &R::cents), optionalField("KIND", &R::kind),
         expressionField<R>("EDITS", "EDITS+1")});
    return table;
}

// The same rows as a record that carries its row's version.
const fb::FieldTable<Sample> &versionedTable()
{
    using R = Sample;
    using namespace fb;
    // SUMA is the one column this table's update sets, so the dates, the day text and the kind of
    // a row stay as they are. The version field adds a column to the select and a condition to the
    // update, and nothing to the values set.
    static const FieldTable<R> table(QStringLiteral("SAMPLES"), QStringLiteral("ID"),
                                     {intField("ID", &R::id, 0, Read), intField("OWNER", &R::owner, 0, Read | Insert | Match),
                                      moneyField("SUMA", &R::cents), versionField(&R::version)});
    return table;
}

class FieldTableTest : public ::testing::Test
{
protected:
    // Runs once for each suite built on this fixture, the parameterised ones included, since
    // googletest counts each derived class as a suite of its own. The tests of one suite share the
    // database and are kept apart by SetUp.
    static void SetUpTestSuite()
    {
        // The raw pointer takes over the ownership here, and TearDownTestSuite has to delete it.
        s_db = testdb::createEmpty(QStringLiteral("fields")).release();
        // MADE and STAMP have the same SQL type, and it holds a time of day too. Whether the time
        // counts is decided by the field of the record: a QDate member drops it, a QDateTime
        // member keeps it.
        s_db->executeImmediate(QStringLiteral(
            "create table SAMPLES (ID integer not null primary key, OWNER integer, MADE date, STAMP date, "
            "DAYTEXT varchar(10), SUMA double precision, KIND integer, EDITS integer default 0 not null)"));
        s_db->executeImmediate(QStringLiteral("create generator GEN_SAMPLES"));
        // The insert statement names no ID, so new.ID arrives as NULL and the generator supplies
        // it; "Returning ID" then brings it back to the caller.
        s_db->executeImmediate(QStringLiteral(
            "create trigger SAMPLES_BI for SAMPLES before insert as begin "
            "if (new.ID is null) then new.ID = gen_id(GEN_SAMPLES, 1); end"));
    }
    static void TearDownTestSuite()
    {
        // The derived suites use this same static pointer one after another, so it is cleared here
        // and set again by the next SetUpTestSuite.
        delete s_db;
        s_db = nullptr;
    }
    // Empties the table but does not reset the generator, so the numbers go on from test to test.
    // A test has to use the id its insert returned and not count on 1.
    void SetUp() override { s_db->executeImmediate(QStringLiteral("delete from SAMPLES")); }

    // Writes through the field table in a write scope of its own, which has ended by the time the
    // id is returned, so a later read in another transaction finds the row.
    static int insert(const Sample &s)
    {
        return fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { return sampleTable().insertRow(tr, s).toInt(); });
    }
    // Expects the row to be there. EXPECT and not ASSERT is used because the function returns a
    // value: for an absent row the failure is recorded and a default Sample goes back.
    static Sample read(int id)
    {
        Sample s;
        fb::ReadScope tr(*s_db);
        EXPECT_TRUE(sampleTable().readRow(tr, id, s));
        return s;
    }
    // A column as the table holds it.
    static QVariant stored(int id, const char *column)
    {
        // Goes round the field table, so a value written wrongly and read back equally wrongly
        // would still show. A column's name cannot be a bound parameter, hence the text
        // replacement for it.
        fb::ReadScope tr(*s_db);
        Query q(tr, QStringLiteral("select %1 V from SAMPLES where ID = :id").arg(QLatin1String(column)));
        q.bind(QStringLiteral("id"), id);
        // NULL comes back as an invalid QVariant. A row that is not there gives a valid text
        // instead, so a check for NULL cannot pass merely because the row is absent.
        return q.execFirst() ? q.value(QStringLiteral("V")) : QVariant(QStringLiteral("no row"));
    }
    // Stores a value exactly as given, without the conversion the field would make, and leaves the
    // other columns to NULL or their defaults. The reading tests need this for content the record
    // itself would not write.
    static int insertRaw(const char *column, const QVariant &value)
    {
        return fb::inWriteScope(*s_db, [&](fb::Transaction &tr) {
            Query q(tr, QStringLiteral("insert into SAMPLES (%1) values (:v) returning ID").arg(QLatin1String(column)));
            q.bind(QStringLiteral("v"), value);
            // The insert has a returning clause, so it is run as a query with one row, and the new
            // ID is taken from that row.
            q.execFirst();
            return q.toInt(QStringLiteral("ID"));
        });
    }

    // Valid between SetUpTestSuite and TearDownTestSuite. It is static because the suite's set-up
    // and the helpers above are static.
    static fb::Database *s_db;
};

fb::Database *FieldTableTest::s_db = nullptr;

// The three texts are compared whole, so a changed order of fields, a lost comma or a column in
// the wrong statement fails here before any row is written.
TEST_F(FieldTableTest, StatementsNameEveryColumnOnceAsABoundParameter)
{
    const fb::FieldTable<Sample> &t = sampleTable();
    EXPECT_EQ(t.selectByKey(), QStringLiteral("Select ID, OWNER, MADE, STAMP, DAYTEXT, SUMA, KIND from SAMPLES where ID=:ID"));
    EXPECT_EQ(t.insert(), QStringLiteral("Insert into SAMPLES(OWNER,MADE,STAMP,DAYTEXT,SUMA,KIND) "
                                         "values(:OWNER,:MADE,:STAMP,:DAYTEXT,:SUMA,:KIND) Returning ID"));
    EXPECT_EQ(t.update(), QStringLiteral("Update SAMPLES set MADE=:MADE, STAMP=:STAMP, DAYTEXT=:DAYTEXT, SUMA=:SUMA, KIND=:KIND, "
                                         "EDITS=EDITS+1 where ID=:ID and OWNER=:OWNER"))
        << "the owner picks the row and is never changed; the counter is the program's own expression";
}

struct RoundTripCase
{
    const char *what;
    Sample record;
};

// googletest finds this by the type of its argument, so it has to stand in the namespace of
// RoundTripCase. Without it a failure would show the case as raw bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.what;
}

class RecordRoundTrip : public FieldTableTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The written record's id is 0, so the id read is compared with the one the insert returned. The
// version is left out, because sampleTable has no field for it.
TEST_P(RecordRoundTrip, ReadsBackWhatItWrote)
{
    const Sample &written = GetParam().record;
    const int id = insert(written);
    ASSERT_GT(id, 0);
    const Sample back = read(id);
    EXPECT_EQ(back.id, id);
    EXPECT_EQ(back.owner, written.owner);
    EXPECT_EQ(back.made, written.made);
    EXPECT_EQ(back.stamp, written.stamp);
    EXPECT_EQ(back.day, written.day);
    EXPECT_EQ(back.cents, written.cents);
    EXPECT_EQ(back.kind, written.kind);
}

// The cases sit at the ends of what each kind holds. The sum of 123456789012 cents is stored as
// 1234567890.12 in a double and has to come back to the same cent. The names of the tests are made
// from the index, because a test name may not hold the blanks and commas of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordRoundTrip,
    ::testing::Values(
        RoundTripCase{"nothing given", Sample{}},
        RoundTripCase{"a leap day, a moment to the millisecond, a sum of a billion leva",
                      Sample{0, 7, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
                             QDate(2024, 2, 29), 123456789012LL, 12}},
        RoundTripCase{"the first and the last day the text holds, one cent owed back, a kind of 0",
                      Sample{0, 1, QDate(1900, 1, 1), QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QDate(1, 1, 1), -1, 0}},
        RoundTripCase{"the last day, the widest kinds", Sample{0, -1, QDate(9999, 12, 31),
                                                               QDateTime(QDate(9999, 12, 31), QTime(12, 0)),
                                                               QDate(9999, 12, 31), 99, INT_MIN}},
        RoundTripCase{"the largest kind, a sum of a few cents", Sample{0, 0, QDate(), QDateTime(), QDate(2000, 1, 9), 5,
                                                                       INT_MAX}}),
    [](const auto &caseInfo) { return "case" + std::to_string(caseInfo.index); });

// Nothing given is NULL in the table, except a day kept as text: the register writes no
// day as an empty text, and a sum of nothing is a sum of 0.
TEST_F(FieldTableTest, NothingGivenIsStoredAsTheRegisterKeepsIt)
{
    // An invalid QVariant is NULL, so the three checks after this one tell NULL from 0 and from an
    // empty text. DAYTEXT has to be an empty text, and a valid value.
    const int id = insert(Sample{});
    EXPECT_FALSE(stored(id, "MADE").isValid());
    EXPECT_FALSE(stored(id, "STAMP").isValid());
    EXPECT_FALSE(stored(id, "KIND").isValid()) << "an empty optional number is NULL, not 0";
    EXPECT_EQ(stored(id, "DAYTEXT"), QVariant(QString()));
    EXPECT_EQ(stored(id, "SUMA").toDouble(), 0.0);

    // The last value is the kind: 0 fills the optional, whereas {} would leave it empty and store
    // NULL.
    const int zero = insert(Sample{0, 0, {}, {}, {}, 0, 0});
    EXPECT_EQ(stored(zero, "KIND"), QVariant(0)) << "and 0 is a number, not NULL";
}

TEST_F(FieldTableTest, DatesAreStoredAsTheDayAtMidnightOrTheMomentGiven)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 30, 5, 120));
    // The same day goes in as a date, as a moment and as text. The day text is stored with two
    // digits for the day and the month, dots between them and the year last.
    const int id = insert(Sample{0, 0, QDate(2024, 3, 5), moment, QDate(2024, 3, 5), 0, {}});
    EXPECT_EQ(stored(id, "MADE").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(stored(id, "STAMP").toDateTime(), moment);
    EXPECT_EQ(stored(id, "DAYTEXT").toString(), QStringLiteral("05.03.2024"));

    // A DATE column that holds a time of day too (written by another program) is still that day.
    fb::inWriteScope(*s_db, [&](fb::Transaction &tr) {
        // Written by plain SQL, because the date field would store midnight and the time of 18:45
        // would never reach the column.
        Query q(tr, QStringLiteral("update SAMPLES set MADE = :m where ID = :id"));
        q.bind(QStringLiteral("m"), QDateTime(QDate(2024, 3, 5), QTime(18, 45)));
        q.bind(QStringLiteral("id"), id);
        q.exec();
    });
    EXPECT_EQ(read(id).made, QDate(2024, 3, 5));
}

// The stored value is a QVariant so that a case can give NULL, QVariant(), as well as an empty
// text, QString(). An invalid day stands for "no day read".
struct DayTextCase
{
    const char *what;
    QVariant stored;
    QDate day;
};

void PrintTo(const DayTextCase &c, std::ostream *os)
{
    *os << c.what;
}

class DayTextReading : public FieldTableTest, public ::testing::WithParamInterface<DayTextCase> {};

TEST_P(DayTextReading, ReadsTheDayOrNone)
{
    // The text goes in raw, since the field would write a day in its own format. What is compared
    // is the date inside the day text, not the text kept beside it.
    const int id = insertRaw("DAYTEXT", GetParam().stored);
    EXPECT_EQ(read(id).day.day, GetParam().day) << GetParam().what;
}

// Days and months of one digit and blanks at the end are accepted. A day 31 of February gives no
// day and is not carried over into March, and a text that begins with the year is not guessed at.
// The case with blanks is exactly the 10 characters the column holds.
INSTANTIATE_TEST_SUITE_P(
    Texts, DayTextReading,
    ::testing::Values(DayTextCase{"a whole date", QStringLiteral("05.03.2024"), QDate(2024, 3, 5)},
                      DayTextCase{"without leading zeros", QStringLiteral("5.3.2024"), QDate(2024, 3, 5)},
                      DayTextCase{"with blanks after it", QStringLiteral("9.2.2024  "), QDate(2024, 2, 9)},
                      DayTextCase{"empty", QString(), QDate()}, DayTextCase{"NULL", QVariant(), QDate()},
                      DayTextCase{"a day that does not exist", QStringLiteral("31.02.2024"), QDate()},
                      DayTextCase{"the other order of its parts", QStringLiteral("2024-03-05"), QDate()},
                      DayTextCase{"a note", QStringLiteral("няма"), QDate()}),
    [](const auto &caseInfo) { return "case" + std::to_string(caseInfo.index); });

// The stored sum is in leva, as the column keeps it; the expected one is in whole cents, as the
// record keeps it.
struct MoneyCase
{
    const char *what;
    QVariant stored;
    qint64 cents;
};

void PrintTo(const MoneyCase &c, std::ostream *os)
{
    *os << c.what;
}

class MoneyReading : public FieldTableTest, public ::testing::WithParamInterface<MoneyCase> {};

// A sum another program stored with more than two decimals is rounded to the cent once,
// as it is read, half a cent away from zero.
TEST_P(MoneyReading, RoundsTheStoredSumToTheCentOnce)
{
    const int id = insertRaw("SUMA", GetParam().stored);
    EXPECT_EQ(read(id).cents, GetParam().cents) << GetParam().what;
}

// 0.125 is exact in binary, so it is a true half: 12.5 cents become 13, and the negative one -13.
// The sum 0.1 + 0.2 is slightly more than 0.3 and still gives 30. For -0.004 there are 0.4 cents,
// which round to 0.
INSTANTIATE_TEST_SUITE_P(
    Sums, MoneyReading,
    ::testing::Values(MoneyCase{"whole cents", 12.5, 1250}, MoneyCase{"half a cent up", 0.125, 13},
                      MoneyCase{"half a cent owed back", -0.125, -13},
                      MoneyCase{"the tail of a floating sum", 0.1 + 0.2, 30},
                      MoneyCase{"less than half a cent owed back is nothing", -0.004, 0},
                      MoneyCase{"the largest sums of the register", 99999999.99, 9999999999LL},
                      MoneyCase{"NULL", QVariant(), 0}),
    [](const auto &caseInfo) { return "case" + std::to_string(caseInfo.index); });

// What the record writes in cents it reads back in the same cents, whatever the sum:
// the leva of a number of cents is never a float's tail away from it.
TEST(MoneyField, EveryNumberOfCentsComesBackExactly)
{
    // The field is used alone, without a table or a database: get gives the value that would be
    // bound, set takes the value that would be read.
    const fb::Field<Sample> field = fb::moneyField("SUMA", &Sample::cents);
    QList<qint64> sums;
    // Every cent from -2000.00 to 2000.00 leva, where a conversion that cuts instead of rounding
    // would show quickly.
    for (qint64 c = -200000; c <= 200000; ++c)
        sums << c;
    // Large sums in growing steps, 1, 10, 73, 514 and so on, with both signs. The bound also keeps
    // c * 7 + 3 far inside the range of qint64.
    for (qint64 c = 1; c < 900000000000000LL; c = c * 7 + 3)
        sums << c << -c;
    for (qint64 cents : std::as_const(sums)) {
        Sample written;
        written.cents = cents;
        Sample back;
        field.set(back, field.get(written));
        // ASSERT stops at the first wrong sum; EXPECT could report hundreds of thousands of them.
        ASSERT_EQ(back.cents, cents);
    }
}

TEST_F(FieldTableTest, AnUpdateChangesOnlyTheRowOfItsOwner)
{
    // The row belongs to owner 3, and each update below has to name that owner to find it.
    const int id = insert(Sample{0, 3, QDate(2024, 1, 1), {}, {}, 100, 1});
    Sample edited = read(id);
    edited.cents = 250;
    // The owner is part of the update's where clause, so with 4 in the record the statement
    // matches no row, even though the id is right, and the save throws.
    edited.owner = 4;
    EXPECT_THROW(
        fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { sampleTable().updateRow(tr, edited, id); }), fb::Error)
        << "the row is not another owner's to change";
    EXPECT_EQ(read(id).cents, 100);
    // The counter is raised by the update statement itself, so 0 shows that no update reached the
    // row.
    EXPECT_EQ(stored(id, "EDITS"), QVariant(0));

    edited.owner = 3;
    fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { sampleTable().updateRow(tr, edited, id); });
    EXPECT_EQ(read(id).cents, 250);
    EXPECT_EQ(stored(id, "EDITS"), QVariant(1)) << "each update raises the counter";

    s_db->executeImmediate(QStringLiteral("delete from SAMPLES"));
    EXPECT_THROW(
        fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { sampleTable().updateRow(tr, edited, id); }), fb::Error)
        << "a row another station deleted is not saved over";
}

TEST_F(FieldTableTest, AMissingRowLeavesTheRecordAsItWas)
{
    // The 42 is a mark: a read that first cleared the record, or filled it with defaults, would
    // lose it.
    Sample s;
    s.cents = 42;
    fb::ReadScope tr(*s_db);
    EXPECT_FALSE(sampleTable().readRow(tr, 12345, s));
    EXPECT_EQ(s.cents, 42);
}

// A note in a day's text column (another program's, or typed before the field took only
// dates) is no day, but it is the clerk's data: read, saved again unchanged, it stays.
TEST_F(FieldTableTest, ANoteInADayColumnSurvivesASaveThatGaveNoDay)
{
    const int id = insert(Sample{0, 3, {}, {}, {}, 100, {}});
    // There is no where clause because SetUp emptied the table and this is its one row. The text
    // is set by SQL, as another program would leave it.
    s_db->executeImmediate(QStringLiteral("update SAMPLES set DAYTEXT = 'до второ'"));
    Sample edited = read(id);
    EXPECT_FALSE(edited.day.isValid());
    // The day text carries two things: the date, invalid here, and the text that could not be read
    // as one. The save writes that text back, so dropping it on reading would erase the note at
    // the next save of any other field.
    EXPECT_EQ(edited.day.unparsed, QStringLiteral("до второ"));
    edited.cents = 700;
    fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { sampleTable().updateRow(tr, edited, id); });
    EXPECT_EQ(stored(id, "DAYTEXT"), QVariant(QStringLiteral("до второ"))) << "the note is written back as it was";
    EXPECT_EQ(stored(id, "SUMA").toDouble(), 7.0);

    // Assigning a date replaces the whole day text, the unread note included, so the note cannot
    // come back at the save.
    edited.day = QDate(2024, 4, 1);
    fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { sampleTable().updateRow(tr, edited, id); });
    EXPECT_EQ(stored(id, "DAYTEXT"), QVariant(QStringLiteral("01.04.2024"))) << "a day typed in its place replaces it";

    // A fresh DayText has neither a date nor an unread text, which is how a field the clerk
    // emptied differs from a note that was merely read.
    edited.day = DayText();
    fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { sampleTable().updateRow(tr, edited, id); });
    EXPECT_EQ(stored(id, "DAYTEXT"), QVariant(QString())) << "and a field emptied is empty";
}

TEST_F(FieldTableTest, AVersionedRecordReadsItsVersionAndTheUpdateRequiresIt)
{
    const fb::FieldTable<Sample> &t = versionedTable();
    // RDB$RECORD_VERSION is a column the server itself provides, so SAMPLES declares none. The
    // update binds the version read earlier under the name ROW_VERSION.
    EXPECT_EQ(t.selectByKey(), QStringLiteral("Select ID, OWNER, SUMA, RDB$RECORD_VERSION from SAMPLES where ID=:ID"));
    EXPECT_EQ(t.update(), QStringLiteral("Update SAMPLES set SUMA=:SUMA where ID=:ID and OWNER=:OWNER and "
                                         "RDB$RECORD_VERSION=:ROW_VERSION"));
    // The same key and owner as in the update but without the version: after an update that
    // matched nothing, this tells a changed row from one that is gone or another owner's.
    EXPECT_EQ(t.rowExists(), QStringLiteral("Select ID from SAMPLES where ID=:ID and OWNER=:OWNER"));
    EXPECT_EQ(t.statements().size(), 4);
    EXPECT_EQ(sampleTable().statements().size(), 3) << "a table without a version needs no second look";
}

// Two clerks read the same row; the first saves, the second's save is refused, and the
// row keeps the first one's change. What decides is the row's version, never the values.
TEST_F(FieldTableTest, ASaveOverAnotherStationsChangeIsRefused)
{
    const fb::FieldTable<Sample> &t = versionedTable();
    const int id = insert(Sample{0, 3, {}, {}, {}, 100, {}});
    // Reads in a scope that ends with the call, so no transaction stays open while the saves below
    // run.
    auto readVersioned = [&] {
        Sample s;
        fb::ReadScope tr(*s_db);
        EXPECT_TRUE(t.readRow(tr, id, s));
        return s;
    };
    // Takes the record as const, so its version stays the one that was read. After a save the
    // record is out of date and has to be read again before the next one.
    auto save = [&](const Sample &s) {
        fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { t.updateRow(tr, s, id); });
    };
    // Both reads come before the first save, so the two records hold the same version, and just
    // the first save can match it.
    Sample first = readVersioned();
    Sample second = readVersioned();
    EXPECT_GT(first.version, 0);
    EXPECT_EQ(first.version, second.version);

    first.cents = 10300;
    save(first);
    second.cents = 100;
    EXPECT_THROW(save(second), fb::RecordChangedMeanwhile);
    EXPECT_EQ(readVersioned().cents, 10300) << "the first clerk's change stays";

    Sample again = readVersioned();
    EXPECT_NE(again.version, first.version) << "each committed update is a new version";
    again.cents = 100;
    EXPECT_NO_THROW(save(again)) << "a record read after the change saves";
    EXPECT_EQ(readVersioned().cents, 100);

    // The first save passes because the version is fresh. It changes no value, yet the second one
    // is refused, since the record still carries the version from before.
    Sample same = readVersioned();
    save(same);
    EXPECT_THROW(save(same), fb::RecordChangedMeanwhile) << "even a save that changed no value is a new version";
}

TEST_F(FieldTableTest, AChangeRolledBackLeavesTheVersionAsItWas)
{
    const fb::FieldTable<Sample> &t = versionedTable();
    const int id = insert(Sample{0, 3, {}, {}, {}, 100, {}});
    Sample edited;
    {
        // The block ends the read transaction before the other writer begins, as when a card is
        // read and then left open.
        fb::ReadScope tr(*s_db);
        ASSERT_TRUE(t.readRow(tr, id, edited));
    }
    {
        fb::WriteScope other(*s_db);
        Query q(other, QStringLiteral("update SAMPLES set SUMA = 5 where ID = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        // Rolled back explicitly, so the sum of 5 is never committed and the version read above
        // still matches.
        other.rollback();
    }
    edited.cents = 250;
    EXPECT_NO_THROW(fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { t.updateRow(tr, edited, id); }))
        << "nothing was changed, so nothing is refused";
    EXPECT_EQ(stored(id, "SUMA").toDouble(), 2.5);
}

TEST_F(FieldTableTest, AVersionedRowDeletedOrOfAnotherOwnerIsNotFoundRatherThanChanged)
{
    const fb::FieldTable<Sample> &t = versionedTable();
    const int id = insert(Sample{0, 3, {}, {}, {}, 100, {}});
    Sample edited;
    {
        fb::ReadScope tr(*s_db);
        ASSERT_TRUE(t.readRow(tr, id, edited));
    }
    // Turns the outcome of a save into a text. The version conflict has its own handler before the
    // general one, so it gives "changed" and cannot be mistaken for the message that the row was
    // not found.
    auto saveMessage = [&](const Sample &s) {
        try {
            fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { t.updateRow(tr, s, id); });
        } catch (const fb::RecordChangedMeanwhile &) {
            return QStringLiteral("changed");
        } catch (const fb::Error &e) {
            return e.message();
        }
        return QStringLiteral("saved");
    };
    // The version is right and the owner is wrong. The look without the version also asks for the
    // owner, so it finds nothing either, and the answer is "not found" and not "changed".
    Sample another = edited;
    another.owner = 4;
    EXPECT_TRUE(saveMessage(another).startsWith(QStringLiteral("Записът не е намерен"))) << "not another owner's row";
    s_db->executeImmediate(QStringLiteral("delete from SAMPLES"));
    EXPECT_TRUE(saveMessage(edited).startsWith(QStringLiteral("Записът не е намерен"))) << "nor a deleted one";
}

} // namespace
