/*
 * Tests the database layer against a real Firebird engine: binding and reading values, refusals,
 * transaction scopes, conflicts, retries, cancelling and attaching. Most cases share one database
 * held by the DatabaseLayer fixture, which empties ITEMS before each test, so a test relies only
 * on rows it wrote itself. Work goes through a scope object that owns a transaction and Query
 * objects run inside it; results are then checked from a later scope, which sees only what was
 * committed. Tests that close, drop or outlive a connection, or that cancel late, create a
 * database of their own so the shared one is not disturbed. Two tests start a second process to
 * attach to the same kind of file.
 */
#include "db/query.h"
#include "db/field_table.h"
#include "support/test_database.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

using fb::Query;
using fb::ReadScope;
using fb::WriteScope;
using fb::TransactionOptions;

// Creating a database is slow compared with a test, so one is made for the suite and only the rows
// are renewed. Anything else a test changes in it, such as the generator's value or an extra
// table, carries over to the tests that follow.
class DatabaseLayer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // release() hands ownership to the raw static pointer, so TearDownTestSuite must delete
        // it.
        s_db = testdb::createEmpty(QStringLiteral("layer")).release();
        // Other tests lean on these limits: NAME holds 40 characters, CODE pads to 5, and the
        // primary key on ID is what makes a repeated insert fail. MADE is declared as date yet
        // must keep a time of day, which works because a date in SQL dialect 1 is a timestamp.
        s_db->executeImmediate(QStringLiteral(
            "create table ITEMS (ID integer not null primary key, NAME varchar(40), CODE char(5), "
            "QTY smallint, PRICE double precision, AMOUNT numeric(15,2), MADE date, NOTES blob sub_type 1, "
            "IMG blob sub_type 0)"));
        s_db->executeImmediate(QStringLiteral("create generator GEN_ITEMS"));
        // A selectable procedure: each suspend hands one row to the caller, so N = 3 gives (1,2),
        // (2,4), (3,6) and N = 0 gives no row.
        s_db->executeImmediate(QStringLiteral(
            "create procedure DOUBLES (N integer) returns (I integer, TWICE integer) as begin "
            "I = 1; while (I <= N) do begin TWICE = I * 2; suspend; I = I + 1; end end"));
        // There is no suspend here, so it is run with "execute procedure" and returns its one set
        // of outputs.
        s_db->executeImmediate(QStringLiteral(
            "create procedure NEXT_ITEM returns (N integer) as begin N = gen_id(GEN_ITEMS, 1); end"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    // Clears ITEMS only. GEN_ITEMS keeps counting from test to test, so tests compare its values
    // with each other and not with fixed numbers.
    void SetUp() override { s_db->executeImmediate(QStringLiteral("delete from ITEMS")); }

    static int countItems()
    {
        // A read transaction of its own counts committed rows only; work still pending in a
        // caller's scope does not show. A test that wants to prove a write happened must commit
        // before it calls this.
        ReadScope tr(*s_db);
        Query q(tr, QStringLiteral("select count(*) N from ITEMS"));
        q.execFirst();
        return q.toInt(QStringLiteral("n"));
    }

    static fb::Database *s_db;
};

fb::Database *DatabaseLayer::s_db = nullptr;

TEST_F(DatabaseLayer, CyrillicTextRoundTripsAndNullStaysApartFromEmpty)
{
    // One prepared insert writes both rows. The second run rebinds every parameter, and CODE and
    // NOTES need an explicit bindNull or they would keep the values of the first row.
    fb::inWriteScope(*s_db, [&](fb::Transaction &tr) {
        Query ins(tr, QStringLiteral("insert into ITEMS (ID, NAME, CODE, NOTES) values (:id, :name, :code, :notes)"));
        ins.bind(QStringLiteral("id"), 1);
        ins.bind(QStringLiteral("name"), QStringLiteral("Община Ямбол — ЁЪЬ"));
        ins.bind(QStringLiteral("code"), QStringLiteral("Ж1"));
        ins.bind(QStringLiteral("notes"), QStringLiteral("ред 1\nред 2 „кавички“"));
        ins.exec();
        ins.bind(QStringLiteral("id"), 2);
        ins.bind(QStringLiteral("name"), QString(QLatin1String("")));
        ins.bindNull(QStringLiteral("code"));
        ins.bindNull(QStringLiteral("notes"));
        ins.exec();
    });
    ReadScope tr(*s_db);
    Query q(tr, QStringLiteral("select * from ITEMS order by ID"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The names are asked for in lower, mixed and upper case on purpose: column lookup ignores
    // case.
    EXPECT_EQ(q.str(QStringLiteral("name")), QStringLiteral("Община Ямбол — ЁЪЬ"));
    // "Ж1" is two characters, so a char(5) column returns it with three spaces added.
    EXPECT_EQ(q.str(QStringLiteral("Code")), QStringLiteral("Ж1   ")) << "CHAR keeps its padding";
    EXPECT_EQ(q.str(QStringLiteral("NOTES")), QStringLiteral("ред 1\nред 2 „кавички“"));
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.isNull(QStringLiteral("NAME")));
    EXPECT_TRUE(q.str(QStringLiteral("NAME")).isEmpty());
    EXPECT_TRUE(q.isNull(QStringLiteral("CODE")));
    EXPECT_TRUE(q.isNull(QStringLiteral("NOTES")));
    EXPECT_FALSE(q.next());
}

// Longer than the column: the message names the field and its limit, and nothing is written.
TEST_F(DatabaseLayer, TextLongerThanItsColumnIsRefusedWithFieldAndLimit)
{
    WriteScope tr(*s_db);
    Query ins(tr, QStringLiteral("insert into ITEMS (ID, NAME) values (1, :name)"));
    // One character over the limit of 40, in Cyrillic, so the count in the message has to be
    // characters and not the bytes of some encoding.
    ins.bind(QStringLiteral("name"), QString(41, QChar(0x0416)));
    try {
        ins.exec();
        FAIL() << "accepted 41 characters into a column of 40";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.kind(), fb::Error::Kind::TooLong);
        EXPECT_EQ(e.message(), QStringLiteral("Полето NAME допуска най-много 40 знака, а въведените са 41"));
    }
    // A form's caption of the field, when the statement has one, instead of the column.
    ins.setParameterCaption(QStringLiteral("NAME"), QStringLiteral("Наименование"));
    // Runs again without binding again: the refused value is still bound, and only the wording of
    // the message changes.
    try {
        ins.exec();
        FAIL() << "accepted 41 characters into a column of 40";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Полето „Наименование“ допуска най-много 40 знака, а въведените са 41"));
    }
    // The refusals left the transaction open, so it is ended by hand before the count and before
    // the next scope starts.
    tr.rollback();
    EXPECT_EQ(countItems(), 0);
    WriteScope again(*s_db);
    // A Query belongs to the scope it was made with, and that one has ended; only its text is
    // reused. Exactly 40 characters is the boundary that must still pass.
    Query fits(again, ins.sql());
    fits.bind(QStringLiteral("name"), QString(40, QChar(0x0416)));
    EXPECT_NO_THROW(fits.exec());
    again.commit();
}

// A search for text the database cannot hold (outside WIN1251, longer than the column)
// finds nothing; it does not fail.
TEST_F(DatabaseLayer, SearchForTextTheDatabaseCannotHoldFindsNothing)
{
    s_db->executeImmediate(QStringLiteral("insert into ITEMS (ID, NAME) values (1, 'Иван')"));
    WriteScope tr(*s_db);
    Query q(tr, QStringLiteral("select ID from ITEMS where NAME = :name or NAME like :pattern"));
    // Three different reasons a value cannot be in the column: an emoji outside the code page, 41
    // characters against a limit of 40, and a zero character inside the text. Each is bound to
    // both the equality and the LIKE, since either could raise an error on its own.
    for (const QString &text : {QStringLiteral("Иван 😀"), QString(41, QLatin1Char('x')), QStringLiteral("a") + QChar(0)}) {
        q.bind(QStringLiteral("name"), text);
        q.bind(QStringLiteral("pattern"), text);
        EXPECT_FALSE(q.execFirst()) << text.toStdString();
    }
    // The same statement is used once more, to show that a search skipped for an impossible value
    // leaves nothing behind that would spoil the next one.
    q.bind(QStringLiteral("name"), QStringLiteral("Иван"));
    q.bind(QStringLiteral("pattern"), QStringLiteral("Иван"));
    EXPECT_TRUE(q.execFirst()) << "and the statement still finds what is there";
}

// The counterpart of the search test: in a search such text simply matches nothing, but in a write
// it has to raise an error, since storing substitute characters would lose the user's text without
// notice.
TEST_F(DatabaseLayer, TextTheCodePageCannotHoldIsRefusedNotReplaced)
{
    WriteScope tr(*s_db);
    Query ins(tr, QStringLiteral("insert into ITEMS (ID, NAME) values (1, :name)"));
    ins.bind(QStringLiteral("name"), QStringLiteral("名前"));
    try {
        ins.exec();
        FAIL() << "accepted text WIN1251 cannot hold";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.kind(), fb::Error::Kind::Encoding);
    }
    tr.rollback();
    EXPECT_EQ(countItems(), 0);
}

TEST_F(DatabaseLayer, TypedValuesRoundTrip)
{
    WriteScope tr(*s_db);
    // A leap day with a time down to milliseconds, so a conversion that drops the time, or cuts it
    // to whole seconds, makes the comparison below fail.
    const QDateTime made(QDate(2024, 2, 29), QTime(13, 45, 7, 250));
    Query ins(tr, QStringLiteral("insert into ITEMS (ID, QTY, PRICE, AMOUNT, MADE) values (?, ?, ?, ?, ?)"));
    // Unnamed parameters are bound by position, counted from 0. The first goes to ID, so 7 is the
    // key and -3 the quantity.
    ins.bind(0, 7);
    ins.bind(1, QVariant::fromValue<short>(-3));
    ins.bind(2, 12.345);
    ins.bind(3, 1234.56);
    ins.bind(4, made);
    ins.exec();
    EXPECT_EQ(ins.rowsAffected(), 1);

    // The row is found by its timestamp, so the value has to survive unchanged as a parameter as
    // well as in the result. It is read in the transaction that wrote it, which sees its own
    // uncommitted insert.
    Query q(tr, QStringLiteral("select QTY, PRICE, AMOUNT, MADE, ID from ITEMS where MADE = :d"));
    q.bind(QStringLiteral("d"), made);
    ASSERT_TRUE(q.execFirst());
    EXPECT_EQ(q.value(QStringLiteral("qty")).toInt(), -3);
    EXPECT_DOUBLE_EQ(q.toDouble(QStringLiteral("PRICE")), 12.345);
    EXPECT_DOUBLE_EQ(q.toDouble(QStringLiteral("AMOUNT")), 1234.56);
    EXPECT_EQ(q.dateTime(QStringLiteral("MADE")), made);
    EXPECT_EQ(q.toInt(QStringLiteral("ID")), 7);

    // Dates typed as "dd.mm.yyyy" text reach a date column as the engine reads them.
    Query byText(tr, QStringLiteral("select count(*) N from ITEMS where cast(MADE as date) >= :d"));
    // With dots the engine takes the day first. The row was made on that same day at 13:45, so
    // ">=" holds whether the cast keeps the time or not.
    byText.bind(QStringLiteral("d"), QStringLiteral("29.02.2024"));
    ASSERT_TRUE(byText.execFirst());
    EXPECT_EQ(byText.toInt(QStringLiteral("N")), 1);
}

TEST_F(DatabaseLayer, NamedParameterUsedTwiceAndUnknownNames)
{
    WriteScope tr(*s_db);
    // ":a" and ":A" are one parameter, because names ignore case. A single bind of 20 therefore
    // fills both places and the sum is 40.
    Query q(tr, QStringLiteral("select cast(:a as integer) + cast(:A as integer) as S, cast(:b as varchar(5)) B "
                               "from RDB$DATABASE"));
    q.bind(QStringLiteral("a"), 20);
    q.bind(QStringLiteral("B"), QStringLiteral("x"));
    ASSERT_TRUE(q.execFirst());
    EXPECT_EQ(q.toInt(QStringLiteral("s")), 40);
    // A misspelt name must raise an error on both sides, when binding a parameter and when reading
    // a column; a silent null would hide the mistake.
    EXPECT_THROW(q.bind(QStringLiteral("nope"), 1), fb::Error);
    EXPECT_THROW(q.value(QStringLiteral("NOPE")), fb::Error);
}

TEST_F(DatabaseLayer, TypedTextNeverBecomesSql)
{
    WriteScope tr(*s_db);
    Query ins(tr, QStringLiteral("insert into ITEMS (ID, NAME) values (:id, :name)"));
    // Each text would change the meaning of the statement if it were pasted into it: end it, make
    // the condition true for every row, or, with ":id", look like a parameter of the very insert
    // that carries it.
    const QStringList hostile = {QStringLiteral("'; delete from ITEMS; --"), QStringLiteral("x' or '1'='1"),
                                 QStringLiteral("\" or \"\"=\""), QStringLiteral(":id")};
    for (int i = 0; i < hostile.size(); ++i) {
        ins.bind(QStringLiteral("id"), i + 1);
        ins.bind(QStringLiteral("name"), hostile[i]);
        ins.exec();
    }
    Query find(tr, QStringLiteral("select ID from ITEMS where NAME = :name"));
    for (int i = 0; i < hostile.size(); ++i) {
        find.bind(QStringLiteral("name"), hostile[i]);
        // Each search must return its own row and no second one. Had "x' or '1'='1" been read as
        // SQL, it would have matched all four rows.
        ASSERT_TRUE(find.execFirst());
        EXPECT_EQ(find.toInt(QStringLiteral("ID")), i + 1);
        EXPECT_FALSE(find.next());
    }
    tr.commit();
    EXPECT_EQ(countItems(), hostile.size());
}

TEST_F(DatabaseLayer, RowsAffectedAndReturning)
{
    WriteScope tr(*s_db);
    // The key comes from the generator inside the statement, and "returning" makes the insert
    // produce a row, which is why it is run with execFirst and read like a select.
    Query ins(tr, QStringLiteral("insert into ITEMS (ID, NAME) values (gen_id(GEN_ITEMS, 1), :n) returning ID"));
    ins.bind(QStringLiteral("n"), QStringLiteral("a"));
    ASSERT_TRUE(ins.execFirst());
    const int first = ins.toInt(QStringLiteral("ID"));
    ins.bind(QStringLiteral("n"), QStringLiteral("b"));
    ASSERT_TRUE(ins.execFirst());
    // Compared with the previous key, not with 1 and 2: the generator is shared by the suite and a
    // rollback does not turn it back.
    EXPECT_EQ(ins.toInt(QStringLiteral("ID")), first + 1);
    EXPECT_EQ(ins.rowsAffected(), 1);

    Query upd(tr, QStringLiteral("update ITEMS set QTY = 1"));
    upd.exec();
    // Counts the two rows inserted above in this same, still uncommitted transaction.
    EXPECT_EQ(upd.rowsAffected(), 2);
    Query del(tr, QStringLiteral("delete from ITEMS where ID = -1"));
    del.exec();
    // Matching no row is an ordinary result of 0, not an error, so a caller that needs a row to
    // exist has to check the count.
    EXPECT_EQ(del.rowsAffected(), 0);
}

TEST_F(DatabaseLayer, SelectableAndExecutableProcedures)
{
    WriteScope tr(*s_db);
    Query sel(tr, QStringLiteral("select * from DOUBLES(:n)"));
    sel.bind(QStringLiteral("n"), 3);
    sel.exec();
    QList<int> twice;
    while (sel.next())
        twice << sel.toInt(QStringLiteral("TWICE"));
    EXPECT_EQ(twice, (QList<int>{2, 4, 6}));

    // Reused with new parameters: the statement is prepared once.
    sel.bind(QStringLiteral("n"), 0);
    // With N = 0 the loop in DOUBLES never reaches suspend, so there is no first row; the rows of
    // the earlier run must not show through either.
    EXPECT_FALSE(sel.execFirst());

    Query exe(tr, QStringLiteral("execute procedure NEXT_ITEM"));
    ASSERT_TRUE(exe.execFirst());
    const int a = exe.toInt(QStringLiteral("N"));
    // Running it again calls the procedure again, and the generator moves on by one; a cached
    // result would give the same number twice.
    ASSERT_TRUE(exe.execFirst());
    EXPECT_EQ(exe.toInt(QStringLiteral("N")), a + 1);
    EXPECT_FALSE(exe.next());
}

TEST_F(DatabaseLayer, BinaryAndTextBlobsOfSeveralMegabytes)
{
    // The extra 17 bytes make the length odd, 3145745, so when the blob is sent in pieces of an
    // even size the last piece is a short one. The buffer starts uninitialized, and the loop below
    // has to fill every byte.
    QByteArray image(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The i / 7 term keeps the pattern from repeating every 256 bytes: a byte and the one 256
    // places on differ by 36 or 37. Pieces lost, doubled or put in the wrong order therefore show
    // up in the comparison.
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char((i * 31 + i / 7) & 0xFF);
    // 200000 numbered lines come to 2088890 characters, and each carries Cyrillic letters, so the
    // text must be converted correctly across the borders between pieces too.
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("ред %1\n").arg(i);

    WriteScope tr(*s_db);
    Query ins(tr, QStringLiteral("insert into ITEMS (ID, IMG, NOTES) values (1, :img, :notes)"));
    ins.bind(QStringLiteral("img"), image);
    ins.bind(QStringLiteral("notes"), text);
    ins.exec();
    // The read scope below is another transaction and would not see the blobs before this commit.
    tr.commit();

    ReadScope read(*s_db);
    Query q(read, QStringLiteral("select IMG, NOTES from ITEMS where ID = 1"));
    ASSERT_TRUE(q.execFirst());
    EXPECT_EQ(q.value(QStringLiteral("IMG")).toByteArray(), image);
    EXPECT_EQ(q.str(QStringLiteral("NOTES")), text);
}

TEST_F(DatabaseLayer, TransactionsAreIsolated)
{
    // All three transactions are open at the same time on one connection. The default options of a
    // write scope give a snapshot; only the third asks for read committed.
    WriteScope writer(*s_db);
    WriteScope snapshot(*s_db);
    WriteScope committed(*s_db, TransactionOptions::readCommittedNoWait());
    Query count(snapshot, QStringLiteral("select count(*) N from ITEMS"));
    count.execFirst();
    EXPECT_EQ(count.toInt(QStringLiteral("N")), 0);

    Query ins(writer, QStringLiteral("insert into ITEMS (ID) values (1)"));
    ins.exec();
    Query seen(committed, QStringLiteral("select count(*) N from ITEMS"));
    seen.execFirst();
    EXPECT_EQ(seen.toInt(QStringLiteral("N")), 0) << "uncommitted work is invisible";

    // From here the two readers part: "seen" runs again and counts 1, while "count", in the
    // snapshot that began before the commit, still counts 0.
    writer.commit();
    seen.execFirst();
    EXPECT_EQ(seen.toInt(QStringLiteral("N")), 1) << "read committed sees the commit";
    count.execFirst();
    EXPECT_EQ(count.toInt(QStringLiteral("N")), 0) << "a snapshot keeps its view until it ends";
    snapshot.commit();
    WriteScope later(*s_db);
    // Takes over the text of "count" but not the statement, whose transaction ended with the
    // commit above.
    Query recount(later, count.sql());
    recount.execFirst();
    EXPECT_EQ(recount.toInt(QStringLiteral("N")), 1) << "a new snapshot sees the commit";
}

// The transaction of one user action: started by its constructor, rolled back
// when it goes out of scope uncommitted, and never restarted by a statement.
TEST_F(DatabaseLayer, ScopesEndWithTheirBlock)
{
    {
        // The inner block is the test: its closing brace destroys the scope without a commit, and
        // the checks after it look at what remains.
        fb::WriteScope scope(*s_db);
        EXPECT_TRUE(scope.isActive()) << "started in the constructor";
        Query(scope, "insert into ITEMS (ID, NAME) values (1, 'отказан')").exec();
    }
    EXPECT_EQ(countItems(), 0) << "left uncommitted, it rolled back";
    EXPECT_EQ(s_db->activeTransactionCount(), 0);

    {
        fb::WriteScope scope(*s_db);
        Query(scope, "insert into ITEMS (ID, NAME) values (2, 'записан')").exec();
        scope.commit();
        EXPECT_THROW(Query(scope, "insert into ITEMS (ID) values (3)").exec(), fb::Error)
            << "a statement after the end is refused, not run in a new transaction";
    }
    EXPECT_EQ(countItems(), 1);

    // Row 4 goes in, then row 2 collides with the one committed above. The error leaves the
    // function passed in, inWriteScope ends the transaction without a commit and lets the error
    // through, so row 4 disappears as well and the count stays 1.
    EXPECT_THROW(fb::inWriteScope(*s_db,
                                  [](fb::Transaction &tr) {
                                      Query(tr, "insert into ITEMS (ID) values (4)").exec();
                                      Query(tr, "insert into ITEMS (ID) values (2)").exec(); // duplicate key
                                  }),
                 fb::Error);
    EXPECT_EQ(countItems(), 1) << "a failed action leaves nothing";
    EXPECT_EQ(s_db->activeTransactionCount(), 0);

    fb::ReadScope read(*s_db);
    EXPECT_TRUE(read.options().readOnly);
    EXPECT_THROW(Query(read, "insert into ITEMS (ID) values (5)").exec(), fb::Error) << "a read scope only reads";
}

TEST_F(DatabaseLayer, AWriteScopeWaitsForALockABoundedTime)
{
    // Each temporary scope starts a transaction just to have its options read, and ends it with
    // the statement.
    EXPECT_TRUE(fb::WriteScope(*s_db).options().wait);
    EXPECT_GT(fb::WriteScope(*s_db).options().lockTimeoutSeconds, 0) << "never for ever";
}

// A plain record for the field table test; the table reaches its members through member pointers.
struct Item
{
    int id = 0;
    QString name;
};

const fb::FieldTable<Item> &itemFields()
{
    using namespace fb;
    // Built once, on first use. ID is marked Read only, so this table leaves it out of the
    // inserted columns and asks for the new key back with Returning.
    static const FieldTable<Item> table(QStringLiteral("ITEMS"), QStringLiteral("ID"),
                                        {intField("ID", &Item::id, 0, Read), textField("NAME", &Item::name, false)});
    return table;
}

// A record's columns written once give every statement and binding; each text names
// its columns as bound parameters only.
TEST_F(DatabaseLayer, FieldTableGivesTheStatementsAndTheBinding)
{
    const fb::FieldTable<Item> &t = itemFields();
    EXPECT_EQ(t.selectByKey(), QStringLiteral("Select ID, NAME from ITEMS where ID=:ID"));
    EXPECT_EQ(t.insert(), QStringLiteral("Insert into ITEMS(NAME) values(:NAME) Returning ID"));
    EXPECT_EQ(t.update(), QStringLiteral("Update ITEMS set NAME=:NAME where ID=:ID"));
    // ID is not a written field in this table, so once NAME is taken out, in whatever case it is
    // given, no written column is left.
    EXPECT_EQ(t.without({QStringLiteral("name")}).columns(fb::Written), QStringList());

    // The same record and columns, but ID may now be inserted as well. That one flag changes the
    // insert text and drops the Returning, while the update still uses ID only in its where
    // clause.
    const fb::FieldTable<Item> own(QStringLiteral("ITEMS"), QStringLiteral("ID"),
                                   {fb::intField("ID", &Item::id, 0, fb::Read | fb::Insert),
                                    fb::textField("NAME", &Item::name)});
    EXPECT_EQ(own.insert(), QStringLiteral("Insert into ITEMS(ID,NAME) values(:ID,:NAME)"))
        << "a record that brings its own key needs no Returning";
    EXPECT_EQ(own.update(), QStringLiteral("Update ITEMS set NAME=:NAME where ID=:ID")) << "the key is not updated";

    const int id = 7;
    // The row is inserted through "own" because it carries the key. The text of t.insert() leaves
    // ID out, and nothing in ITEMS fills it in, so the not null key would refuse the row.
    fb::inWriteScope(*s_db, [&](fb::Transaction &tr) {
        Query q(tr, own.insert());
        own.bind(q, Item{id, QStringLiteral("Име с ' кавичка")}, fb::Insert);
        q.exec();
    });
    fb::inWriteScope(*s_db, [&](fb::Transaction &tr) {
        Query q(tr, t.update());
        // The key is passed separately: ID is not an updated field, yet the where clause of the
        // statement still has an :ID to fill.
        t.bind(q, Item{id, QStringLiteral("Ново")}, fb::Update, id);
        q.exec();
        EXPECT_EQ(q.rowsAffected(), 1);
    });
    fb::ReadScope tr(*s_db);
    Query q(tr, t.selectByKey());
    q.bind(QStringLiteral("ID"), id);
    ASSERT_TRUE(q.execFirst());
    Item read;
    t.read(q, read);
    EXPECT_EQ(read.id, id);
    EXPECT_EQ(read.name, QStringLiteral("Ново"));
}

TEST_F(DatabaseLayer, FailedStatementInsideGuardLeavesNothing)
{
    s_db->executeImmediate(QStringLiteral("insert into ITEMS (ID, NAME) values (5, 'existing')"));
    // The first insert is valid and succeeds; the second repeats the committed key 5. Only row 5
    // may remain, which shows that the whole action is undone and not just the failing statement.
    EXPECT_THROW(fb::inWriteScope(*s_db,
                                  [&](fb::Transaction &tr) {
                                      Query a(tr, QStringLiteral("insert into ITEMS (ID, NAME) values (6, 'first')"));
                                      a.exec();
                                      Query b(tr, QStringLiteral("insert into ITEMS (ID, NAME) values (5, 'duplicate key')"));
                                      b.exec();
                                  }),
                 fb::Error);
    EXPECT_EQ(s_db->activeTransactionCount(), 0);
    EXPECT_EQ(countItems(), 1);
}

TEST_F(DatabaseLayer, LockConflictIsReportedAsOne)
{
    s_db->executeImmediate(QStringLiteral("insert into ITEMS (ID, NAME) values (1, 'row')"));
    // Stays open with an uncommitted update of row 1 while both cases below run, so each of them
    // meets the lock.
    WriteScope first(*s_db);
    Query a(first, QStringLiteral("update ITEMS set NAME = 'first' where ID = 1"));
    a.exec();

    // The engine reports a conflict differently when it refuses at once and when a wait runs out.
    // Callers should not need to know which it was, so isLockConflict() must be true for both.
    struct Case
    {
        const char *what;
        TransactionOptions options;
    };
    TransactionOptions bounded = TransactionOptions::snapshot();
    // One second keeps the waiting case short: the lock is not released until the loop is over, so
    // the wait is bound to run out.
    bounded.lockTimeoutSeconds = 1;
    for (const Case &c : {Case{"nowait", TransactionOptions::readCommittedNoWait()}, Case{"bounded wait", bounded}}) {
        WriteScope second(*s_db, c.options);
        Query b(second, QStringLiteral("update ITEMS set NAME = 'second' where ID = 1"));
        try {
            b.exec();
            FAIL() << c.what << ": no conflict";
        } catch (const fb::Error &e) {
            EXPECT_TRUE(e.isLockConflict()) << c.what << ": " << e.what();
        }
    }
    first.rollback();
}

TEST_F(DatabaseLayer, OtherErrorsCarryTheEngineCodeAndAreNotConflicts)
{
    WriteScope tr(*s_db);
    Query q(tr, QStringLiteral("select NO_SUCH_COLUMN from ITEMS"));
    try {
        q.exec();
        FAIL();
    } catch (const fb::Error &e) {
        // Code that retries on a conflict must not retry this error: a missing column is still
        // missing the next time.
        EXPECT_FALSE(e.isLockConflict());
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_COLUMN"))) << e.what();
    }
}

// A load commits batch by batch: each commit ends the cursors of its batch, and a
// statement prepared once runs on in the next batch's transaction.
TEST_F(DatabaseLayer, ABatchCommitEndsCursorsAndTheLoadGoesOn)
{
    for (int i = 1; i <= 3; ++i)
        s_db->executeImmediate(QStringLiteral("insert into ITEMS (ID) values (%1)").arg(i));
    // Unlike a write scope, this one can commit and carry on: commitBatch() ends one transaction
    // and starts the next, while commit() ends the last one for good.
    fb::BatchScope tr(*s_db);
    Query q(tr, QStringLiteral("select ID from ITEMS order by ID"));
    q.exec();
    // Only the first of three rows is fetched, so the cursor is still open, with rows waiting,
    // when the batch is committed.
    ASSERT_TRUE(q.next());
    tr.commitBatch();
    EXPECT_TRUE(tr.isActive()) << "the next batch began at once";
    // Reads as the end of the rows, not as an error. A loop that commits while it is still
    // fetching would stop early without notice, so it has to run its select again after each
    // batch.
    EXPECT_FALSE(q.next()) << "the cursor ended with its transaction";
    EXPECT_EQ(q.execFirst(), true) << "and the statement runs again in a new one";
    tr.commit();
    EXPECT_FALSE(tr.isActive());
    EXPECT_THROW(q.exec(), fb::Error) << "after the last commit nothing runs unseen";
}

TEST_F(DatabaseLayer, TwoProcessesOpenOneEmbeddedFile)
{
    // The shared connection stays attached to the file while the other process writes to it, which
    // is the point of the test. SetUp does not touch PROBE, so it is recreated here to be sure it
    // is empty.
    s_db->executeImmediate(QStringLiteral("recreate table PROBE (WHO varchar(20))"));
    QProcess probe;
    probe.start(QStringLiteral(KOVENTA_ATTACH_PROBE), {s_db->params().database, QStringLiteral("other")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    // The probe exits with 1 on a database error, which it prints to standard error, and with 2
    // when arguments are missing.
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    // Opened only after the other process has finished, so that its committed row is in this
    // snapshot.
    WriteScope tr(*s_db);
    Query q(tr, QStringLiteral("select WHO from PROBE"));
    ASSERT_TRUE(q.execFirst());
    EXPECT_EQ(q.str(QStringLiteral("WHO")), QStringLiteral("other"));
}

// The system's lock folder may be closed to the user (the server package makes it
// 0770 for its group); the program's own root brings a lock folder of its own.
TEST(EmbeddedEngine, LocksInAFolderOfItsOwnRoot)
{
    auto created = testdb::createEmpty(QStringLiteral("own-lock"));
    created->executeImmediate(QStringLiteral("create table PROBE (WHO varchar(20))"));
    const QString path = created->params().database;
    // Closed before the probe starts, because the probe will use a different lock folder, and
    // processes attached to one embedded file can only coordinate through a shared one.
    created->close();

    QTemporaryDir cache;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Either variable, if set on the machine, would send the engine to another root or lock
    // folder. The cache folder is a temporary one, so the user's real cache is neither used nor
    // able to make the test pass.
    env.remove(QStringLiteral("FIREBIRD"));
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(KOVENTA_ATTACH_PROBE), {path, QStringLiteral("own lock")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    const QFileInfo lock(cache.path() + QStringLiteral("/koventa/firebird/lock"));
    ASSERT_TRUE(lock.isDir());
    // Masks out everything but the rights of group and others; none of those bits may be left.
    EXPECT_EQ(lock.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions()) << "the lock folder is the user's alone";
    EXPECT_FALSE(QDir(lock.filePath()).isEmpty()) << "the engine did not lock there";
}

TEST(ServerPath, CreatesAndUsesADatabaseOverLoopback)
{
    const testdb::Server server = testdb::testServer();
    if (!server.available)
        GTEST_SKIP() << "no test server (run through ctest)";
    fb::ConnectionParams params;
    // "host:path" is how the client names a file on a server, so the path is the server's own and
    // not one on this machine.
    params.database = server.address + QLatin1Char(':') + server.dataDir + QStringLiteral("/remote.fdb");
    params.password = server.password;
    fb::Database db;
    db.create(params);
    db.executeImmediate(QStringLiteral("create table T (NAME varchar(20))"));
    fb::inWriteScope(db, [](fb::Transaction &tr) {
        Query ins(tr, QStringLiteral("insert into T values (:n)"));
        ins.bind(QStringLiteral("n"), QStringLiteral("Сървър"));
        ins.exec();
    });
    ReadScope tr(db);
    // mon$database has one row, so the join gives the single row of T together with the dialect of
    // the database just created.
    Query q(tr, QStringLiteral("select NAME, mon$sql_dialect D from T, mon$database"));
    ASSERT_TRUE(q.execFirst());
    EXPECT_EQ(q.str(QStringLiteral("NAME")), QStringLiteral("Сървър"));
    EXPECT_EQ(q.toInt(QStringLiteral("D")), 1);

    // The client asks for Srp and an encrypted wire with every server.
    Query security(tr, QStringLiteral("select rdb$get_context('SYSTEM', 'WIRE_ENCRYPTED') E, A.MON$AUTH_METHOD M "
                                      "from MON$ATTACHMENTS A where A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    ASSERT_TRUE(security.execFirst());
    EXPECT_EQ(security.str(QStringLiteral("E")).trimmed(), QStringLiteral("TRUE"));
    EXPECT_EQ(security.str(QStringLiteral("M")).trimmed(), QStringLiteral("Srp"));
    // Ends the read transaction early, before the connection under it goes away with drop().
    tr.end();

    fb::ConnectionParams wrong = params;
    wrong.password = QStringLiteral("not-the-password");
    fb::Database other;
    EXPECT_THROW(other.open(wrong), fb::Error);
    // Removes the file from the server; the name is fixed, so a file left there would stand in the
    // way of the next create.
    db.drop();
}

} // namespace

namespace {

TEST(Attachment, AValueTooLongForTheAttachmentIsRefusedNotCut)
{
    // Only the parameters of this database are needed; its own connection is closed so that
    // "other" is the one that attaches.
    auto db = testdb::createEmpty(QStringLiteral("long-password"));
    fb::ConnectionParams params = db->params();
    db->close();
    // One more than 255, the largest length a single byte can state. A password cut to fit would
    // be a different password, so the call must fail and its message must name the limit.
    params.password = QString(256, QLatin1Char('x'));
    fb::Database other;
    try {
        other.open(params);
        ADD_FAILURE() << "attached with a password cut to 255 characters";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("255"))) << e.what();
    }
    // Exactly at the limit it must open. The file is opened by the embedded engine, which does not
    // check the password, so a made-up one will do.
    params.password = QString(255, QLatin1Char('x'));
    EXPECT_NO_THROW(other.open(params));
}

TEST(StatementLifetime, AStatementMayOutliveItsTransactionAndConnection)
{
    auto db = testdb::createEmpty(QStringLiteral("lifetime"));
    db->executeImmediate(QStringLiteral("create table T (N integer)"));
    db->executeImmediate(QStringLiteral("insert into T values (1)"));
    db->executeImmediate(QStringLiteral("insert into T values (2)"));
    // Held by a pointer so that the transaction can be ended while the statement made from it
    // still exists.
    auto tr = std::make_unique<fb::ReadScope>(*db);
    fb::Query q(*tr, QStringLiteral("select N from T"));
    q.exec();
    ASSERT_TRUE(q.next());
    tr.reset(); // a form torn down with rows still unread
    // The second row was never fetched, but its cursor went with the transaction: reading on
    // reports no more rows, while running the statement again is an error.
    EXPECT_FALSE(q.next());
    EXPECT_THROW(q.exec(), fb::Error);
    // The connection goes before the statement. Both the close() below and the destructor of q
    // then run with nothing left in the engine to release, and must cope with that.
    db.reset();
    q.close();
}

} // namespace

namespace {

TEST(ConflictRetry, TwoStationsTakingNumbersTogetherEachGetEveryOneOnce)
{
    auto setup = testdb::createEmpty(QStringLiteral("retry"));
    setup->executeImmediate(QStringLiteral("create table COUNTER (ID integer not null primary key, N integer)"));
    setup->executeImmediate(QStringLiteral("insert into COUNTER values (1, 0)"));
    const fb::ConnectionParams params = setup->params();

    constexpr int kPerStation = 150;
    // One slot for each thread, so neither writes where the other does; they are read only after
    // both joins.
    QList<int> taken[2];
    QString failures[2];
    // Each station opens its own connection, as separate workstations would, and both compete for
    // the single row of COUNTER.
    auto station = [&](int which) {
        try {
            fb::Database db;
            db.open(params);
            fb::TransactionOptions options;
            // With read committed, a new attempt starts from the value the other station last
            // committed. A snapshot would keep hitting the row changed since it began.
            options.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
            options.lockTimeoutSeconds = 5;
            for (int i = 0; i < kPerStation; ++i)
                taken[which] << fb::inWriteScopeRetrying(db, options, [](fb::Transaction &tr) {
                    // This function may run more than once for one number, so it must not change
                    // anything outside the transaction. The number is appended to "taken" from the
                    // return value, after the call has succeeded, so an attempt that was rolled
                    // back leaves no trace.
                    fb::Query next(tr, QStringLiteral("update COUNTER set N = N + 1 where ID = 1 returning N"));
                    return next.execFirst() ? next.toInt(QStringLiteral("N")) : 0;
                });
        } catch (const fb::Error &e) {
            // An exception that left the thread's function would end the whole process, so the
            // message is kept for the main thread to check.
            failures[which] = e.message();
        }
    };
    std::thread first(station, 0);
    std::thread second(station, 1);
    first.join();
    second.join();

    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();
    QList<int> all = taken[0] + taken[1];
    std::sort(all.begin(), all.end());
    QList<int> expected;
    // Two stations of 150 must give 1 to 300 with no gap and no repeat. The 0 returned when no row
    // is updated is not in that range, so it would fail the comparison too.
    for (int n = 1; n <= 2 * kPerStation; ++n)
        expected << n;
    EXPECT_EQ(all, expected) << "every number handed out exactly once";
}

} // namespace

TEST_F(DatabaseLayer, AStatementCancelledFromAnotherThreadStopsWithAnError)
{
    // Long enough that only a cancel ends it within the test's time.
    const QString busy = QStringLiteral(
        "execute block returns (N integer) as declare I integer = 0; begin "
        "while (I < 2000000000) do I = I + 1; N = I; suspend; end");
    // Atomic because the main thread polls it while the reader runs. "failure" and "finished" are
    // plain variables, read only after the join.
    std::atomic_bool done = false;
    QString failure;
    bool finished = false;
    std::thread reader([&] {
        try {
            ReadScope tr(*s_db);
            Query q(tr, busy);
            finished = q.execFirst();
        } catch (const fb::Error &e) {
            failure = e.message();
        }
        // Set after the try block, so the cancelling loop ends whether the statement finished or
        // was stopped.
        done = true;
    });
    // The reader may not have started its statement yet: cancel until it has ended.
    while (!done) {
        s_db->cancelOperation();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    reader.join();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(failure.contains(QStringLiteral("cancel"), Qt::CaseInsensitive)) << failure.toStdString();
    // A cancel with nothing running stops nothing: the attachment reads on.
    s_db->cancelOperation();
    EXPECT_EQ(countItems(), 0);
}

// A cancel that comes as a statement ends stops the engine's next call, the scope's
// rollback: the transaction must end all the same, or the attachment could not close.
TEST(Cancel, ACancelAsAStatementEndsLeavesNoTransactionOpen)
{
    auto owner = testdb::createEmpty(QStringLiteral("cancel-late"));
    // An attachment of its own, so the cancels hit only this reader and the close at the end can
    // be checked.
    fb::Database reader;
    reader.open(owner->params());
    std::atomic_bool done = false;
    // Written by the reading thread alone and looked at after the join, so it needs no lock.
    int cancelled = 0;
    std::thread reading([&] {
        // Every round makes a new scope. A cancel may hit its start, the query or the rollback in
        // its destructor, and the next round must still be able to begin.
        for (int i = 0; i < 300; ++i) {
            try {
                ReadScope tr(reader);
                Query q(tr, QStringLiteral("select count(*) from RDB$RELATIONS"));
                q.execFirst();
            } catch (const fb::Error &) {
                ++cancelled;
            }
        }
        done = true;
    });
    // Cancels close together, with a pause now and then, so that on a busy machine too
    // some statements run to their end between them and some are stopped at every step.
    for (int n = 1; !done; ++n) {
        reader.cancelOperation();
        // Nineteen pauses of 0.2 ms and then one of 20 ms, so about 24 ms for each set of twenty
        // cancels.
        std::this_thread::sleep_for(n % 20 == 0 ? std::chrono::microseconds(20000) : std::chrono::microseconds(200));
    }
    reading.join();
    EXPECT_EQ(reader.activeTransactionCount(), 0);
    EXPECT_NO_THROW(reader.close()) << "a transaction was left open in the engine";
    EXPECT_LT(cancelled, 300) << "some statements ran between the cancels";
}
