// The register in memory answers every search as the statement over the published view
// does, and follows the database when it is read again.
#include "web_fixture.h"

#include "data_generator.h"
#include "public_register.h"
#include "register_index.h"
#include "statement_search.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using web::PublicRegister;
using web::SearchFilters;
using web::SearchResult;

// Gives a failed comparison its label: the filters' cache key, with each 0x1f control character
// turned into '|', because the control character wouldn't show in the test output.
std::string describe(const SearchFilters &f)
{
    return f.cacheKey().replace(QChar(0x1f), QLatin1Char('|')).toStdString();
}

// Flattens a page into one string per document, ten fields in a fixed order. Comparing two such
// lists catches a differing field, a missing document and a changed order alike.
QStringList rowsOf(const SearchResult &r)
{
    QStringList rows;
    for (const web::PublicDocument &d : r.documents)
        rows << QStringList{d.kind, d.number, d.issued, d.validUntil, d.operatorName, d.bulstat, d.objectKind,
                            d.objectName, d.settlement, d.address}
                    .join(QLatin1Char('|'));
    return rows;
}

// The snapshot and the statement give the same count and the same page, row by row.
void expectSameAsTheStatement(fb::Database &db, const web::RegisterSnapshot &snapshot, const SearchFilters &f)
{
    const SearchResult fromStatement = webtest::searchByStatement(db, f);
    const SearchResult fromMemory = snapshot.search(f);
    // The total is compared apart from the rows because a page past the end has no rows to show
    // while its count must still agree. EXPECT rather than ASSERT lets both differences of one
    // case be reported.
    EXPECT_EQ(fromMemory.total, fromStatement.total) << describe(f);
    EXPECT_EQ(rowsOf(fromMemory), rowsOf(fromStatement)) << describe(f);
}

// Builds filters inside an expression: the function changes just the fields its case is about, and
// the others keep their defaults. It runs before this returns, so a lambda may capture a loop
// variable by reference.
SearchFilters filters(std::function<void(SearchFilters &)> set)
{
    SearchFilters f;
    set(f);
    return f;
}

// Connects as the web user in its reader role, so that the snapshots of the shared register are
// read with that user's rights and not the administrator's.
fb::ConnectionParams webUserParams(const webtest::Register &reg)
{
    fb::ConnectionParams params;
    params.database = reg.database;
    params.user = reg.webUser;
    params.role = QStringLiteral("KV_WEB_READER");
    QFile file(reg.passwordFile);
    file.open(QIODevice::ReadOnly);
    // A line end after the password in the file would become part of the password, hence the
    // trimming.
    params.password = QString::fromUtf8(file.readAll()).trimmed();
    return params;
}

// A generated municipality: a thousand documents in force, real names, numbers, periods.
TEST(RegisterSnapshot, AnswersAsTheStatementOnAGeneratedRegister)
{
    // The seed and the last date are fixed, not taken from the clock, so the generator gets the
    // same input on each run.
    GeneratorOptions o;
    o.database = testdb::freshSchemaDatabase(QStringLiteral("web-demo"));
    o.size = DataSize::demo();
    o.seed = 7;
    o.until = QDate(2025, 6, 30);
    o.rowsPerCommit = 2000;
    DataGenerator(o).run();
    fb::Database db;
    db.open(testdb::localParams(o.database));
    PublicRegister reg(db);
    // Read once, after the generator has finished. Nothing below writes to the database, so the
    // snapshot and the later statements work on the same documents.
    const auto snapshot = reg.readSnapshot();
    // On an empty or tiny register the two searches would agree without proving much, so the test
    // stops here.
    ASSERT_GT(snapshot->documentCount(), 500);
    EXPECT_EQ(snapshot->kinds().size(), reg.kinds().size());

    // The empty filter comes first. "%" and "_" are the wildcards of SQL LIKE and have to be
    // matched as plain characters. The period is tried with both ends, with the end alone and with
    // the start alone, there on a leap day.
    QList<SearchFilters> cases = {
        {},
        filters([](SearchFilters &f) { f.page = 3; f.pageSize = 7; }),
        filters([](SearchFilters &f) { f.page = 500; f.pageSize = 20; }), // past the end: the count still comes
        filters([](SearchFilters &f) { f.operatorName = QStringLiteral("ООД"); }),
        filters([](SearchFilters &f) { f.operatorName = QStringLiteral("еоод"); f.page = 2; }),
        filters([](SearchFilters &f) { f.objectName = QStringLiteral("магазин"); f.pageSize = 50; }),
        filters([](SearchFilters &f) { f.objectName = QStringLiteral("%"); }),
        filters([](SearchFilters &f) { f.operatorName = QStringLiteral("_"); }),
        filters([](SearchFilters &f) { f.settlement = QStringLiteral("гр."); }),
        filters([](SearchFilters &f) { f.number = QStringLiteral("0"); }),
        filters([](SearchFilters &f) { f.from = QDate(2020, 1, 1); f.to = QDate(2020, 12, 31); }),
        filters([](SearchFilters &f) { f.to = QDate(2017, 1, 1); }),
        filters([](SearchFilters &f) { f.from = QDate(2024, 2, 29); }),
        filters([](SearchFilters &f) { f.operatorName = QStringLiteral("no such name"); }),
    };
    // One case for each kind the snapshot knows. The second page of ten is empty for a kind with
    // ten documents or fewer, and its total still has to agree.
    for (const web::DocumentKind &k : snapshot->kinds())
        cases << filters([&](SearchFilters &f) { f.kind = k.id; f.page = 2; f.pageSize = 10; });
    // Parts of the names, numbers and settlements of documents from all over the list, as a visitor types them.
    const SearchResult all = webtest::searchByStatement(db, filters([](SearchFilters &f) { f.pageSize = 1000; }));
    // Steps of 97 spread the samples over the list: with 1000 documents they are 0, 97, 194 and so
    // on up to 970, eleven documents with five searches each.
    for (int i = 0; i < all.documents.size(); i += 97) {
        const web::PublicDocument &d = all.documents[i];
        // The pieces are cut from inside, from the end and from the start of the fields, and their
        // case is changed, so the searches depend on partial matching without regard to case. The
        // number loses its last character and stays a beginning, as a number is matched from its
        // start.
        cases << filters([&](SearchFilters &f) { f.operatorName = d.operatorName.mid(2, 5).toLower(); })
              << filters([&](SearchFilters &f) { f.objectName = d.objectName.right(4).toUpper(); })
              << filters([&](SearchFilters &f) { f.settlement = d.settlement.mid(3); })
              << filters([&](SearchFilters &f) { f.number = d.number.left(d.number.size() - 1).toLower(); })
              << filters([&](SearchFilters &f) {
                     f.operatorName = d.operatorName.left(3);
                     // A period around the document's own issue date, 40 days each way: 01.07.2024
                     // gives 22.05.2024 to 10.08.2024. The format must be the one the search
                     // writes, or the parsed date is invalid.
                     f.from = QDate::fromString(d.issued, QStringLiteral("dd.MM.yyyy")).addDays(-40);
                     f.to = f.from.addDays(80);
                 });
    }
    for (const SearchFilters &f : cases)
        expectSameAsTheStatement(db, *snapshot, f);
}

// Each test gets its own web user connection for reading, while changes go through the shared
// register's administrator. Rows added by a test have an ID of 100 or more, and TearDown deletes
// those, so the next test finds the register as it was.
class RegisterIndexOnTheServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!webtest::sharedRegister().available())
            GTEST_SKIP() << "no test server (run through ctest)";
        db.open(webUserParams(webtest::sharedRegister()));
    }
    // GoogleTest runs this after a skipped SetUp too, so availability is checked again before the
    // administrator's connection is used.
    void TearDown() override
    {
        if (webtest::sharedRegister().available())
            admin("delete from DOCS where ID >= 100");
    }
    static void admin(const QString &sql)
    {
        webtest::sharedRegister().admin->executeImmediate(sql);
    }
    // Adds a document with DOCSTATUS 0, which a reading of the register publishes; the refresh
    // test sets it to 1 to take it out again. The id fills both places marked %1, ID and DOCN, and
    // has to be 100 or more for TearDown to remove the row.
    static void issue(int id, const QString &number)
    {
        admin(QStringLiteral("insert into DOCS (ID, KINDDOC, DOCNUM, DOCN, DOCDATE, DOCSTATUS, OMANAGERS, MOBJ_ID, "
                             "HASSROK, NY, NM) values (%1, 1, '%2', %1, '01.07.2024', 0, 1, 1, 0, 2024, 7)")
                  .arg(id)
                  .arg(number));
    }
    // Lists the numbers on the first page, in the order the snapshot gives them. It asks the
    // snapshot and not the database, so it shows what was read even after the rows have changed.
    QStringList numbersFound(const web::RegisterSnapshot &snapshot, const QString &number)
    {
        QStringList numbers;
        for (const web::PublicDocument &d : snapshot.search(filters([&](SearchFilters &f) { f.number = number; })).documents)
            numbers << d.number;
        return numbers;
    }
    fb::Database db;
};

TEST_F(RegisterIndexOnTheServer, LettersCaseAndWildcardsAsTheStatementHasThem)
{
    PublicRegister reg(db);
    const auto snapshot = reg.readSnapshot();
    struct Case
    {
        const char *what;
        SearchFilters filters;
        // Expected in page order, since lists compare position by position: Р-0002 stands before
        // Р-0001.
        QStringList numbers;
    } cases[] = {
        {"Cyrillic in small letters", filters([](SearchFilters &f) { f.operatorName = QStringLiteral("зора еоод"); }),
         {QStringLiteral("Р-0002"), QStringLiteral("Р-0001")}},
        {"Cyrillic in mixed letters", filters([](SearchFilters &f) { f.objectName = QStringLiteral("кАФЕ сЛЪН"); }),
         {QStringLiteral("Р-0006"), QStringLiteral("У-0003")}},
        {"a settlement's part", filters([](SearchFilters &f) { f.settlement = QStringLiteral("ЗОРН"); }),
         {QStringLiteral("Р-0002"), QStringLiteral("Р-0001")}},
        {"percent is a letter", filters([](SearchFilters &f) { f.operatorName = QStringLiteral("%"); }),
         {QStringLiteral("Р-0006")}},
        {"underscore is a letter", filters([](SearchFilters &f) { f.operatorName = QStringLiteral("о_б"); }),
         {QStringLiteral("Р-0006")}},
        {"no wildcard between the letters", filters([](SearchFilters &f) { f.operatorName = QStringLiteral("С%О"); }), {}},
        {"backslash is a letter", filters([](SearchFilters &f) { f.operatorName = QStringLiteral("\\"); }), {}},
        {"a number in small letters", filters([](SearchFilters &f) { f.number = QStringLiteral("у-00"); }),
         {QStringLiteral("У-0003")}},
        {"a number's start only", filters([](SearchFilters &f) { f.number = QStringLiteral("0001"); }), {}},
        {"the term's end is shown", filters([](SearchFilters &f) { f.number = QStringLiteral("Р-0002"); }),
         {QStringLiteral("Р-0002")}},
    };
    for (const Case &c : cases) {
        QStringList numbers;
        for (const web::PublicDocument &d : snapshot->search(c.filters).documents)
            numbers << d.number;
        // Checked against the written list as well as the statement, so a mistake shared by both
        // searches would still show.
        EXPECT_EQ(numbers, c.numbers) << c.what;
        expectSameAsTheStatement(db, *snapshot, c.filters);
    }
    // Index 9 is the last case, the full number Р-0002. A case inserted before it moves the index.
    const SearchResult term = snapshot->search(cases[9].filters);
    ASSERT_EQ(term.documents.size(), 1);
    EXPECT_EQ(term.documents[0].validUntil, QStringLiteral("31.12.2099"));
    EXPECT_EQ(term.documents[0].address, QStringLiteral("ул. Липа № 7"));
}

TEST_F(RegisterIndexOnTheServer, ARefreshFindsWhatWasIssuedOrStoppedSince)
{
    // The index gets a function and calls it on refresh, so each refresh reads the register anew
    // over this test's connection.
    web::RegisterIndex index([this] { return PublicRegister(db).readSnapshot(); });
    EXPECT_EQ(index.current(), nullptr) << "nothing before the first reading";
    ASSERT_TRUE(index.refresh());
    // Later counts are compared with this one, so the test doesn't depend on how many documents
    // the fixture holds.
    const int before = index.current()->documentCount();

    issue(100, QStringLiteral("Н-0100"));
    EXPECT_EQ(numbersFound(*index.current(), QStringLiteral("Н-")), QStringList()) << "the snapshot stays as it was read";
    ASSERT_TRUE(index.refresh());
    EXPECT_EQ(numbersFound(*index.current(), QStringLiteral("Н-")), QStringList{QStringLiteral("Н-0100")});
    EXPECT_EQ(index.current()->documentCount(), before + 1);

    // The row stays in DOCS and just its status changes, so the next reading has to leave it out
    // by status.
    admin(QStringLiteral("update DOCS set DOCSTATUS = 1 where ID = 100"));
    ASSERT_TRUE(index.refresh());
    EXPECT_EQ(numbersFound(*index.current(), QStringLiteral("Н-")), QStringList()) << "a stopped document leaves";
    EXPECT_EQ(index.current()->documentCount(), before);
}

TEST_F(RegisterIndexOnTheServer, AFailedRefreshKeepsThePreviousSnapshot)
{
    // The reader looks at this flag on each call, so the test can make a reading fail and succeed
    // again without breaking the real connection.
    bool databaseAnswers = true;
    web::RegisterIndex index([&] {
        if (!databaseAnswers)
            throw fb::Error(QStringLiteral("connection lost to the database"), 0, fb::Error::Kind::ConnectionLost);
        return PublicRegister(db).readSnapshot();
    });
    // The reader throws, and refresh() has to turn that into false instead of letting the error
    // through.
    EXPECT_FALSE([&] {
        databaseAnswers = false;
        return index.refresh();
    }());
    EXPECT_EQ(index.current(), nullptr) << "a failed first reading leaves nothing to answer from";

    databaseAnswers = true;
    ASSERT_TRUE(index.refresh());
    const auto read = index.current();
    issue(101, QStringLiteral("Н-0101"));
    databaseAnswers = false;
    EXPECT_FALSE(index.refresh());
    // Compares the pointers, not the contents: a failed refresh must leave the very same snapshot
    // in place.
    EXPECT_EQ(index.current(), read) << "the visitors keep the previous reading";
    EXPECT_EQ(numbersFound(*index.current(), QStringLiteral("Р-0001")), QStringList{QStringLiteral("Р-0001")});

    databaseAnswers = true;
    // Document 101 was issued before the failed refresh; the next good one has to catch up with
    // it.
    ASSERT_TRUE(index.refresh());
    EXPECT_EQ(numbersFound(*index.current(), QStringLiteral("Н-")), QStringList{QStringLiteral("Н-0101")});
}

// The running service reads the register again by itself.
TEST_F(RegisterIndexOnTheServer, TheServiceShowsADocumentIssuedAfterItStarted)
{
    // Refreshes each second and keeps no answers: the same search is repeated below, and a cached
    // answer could go on saying 0.
    webtest::Service service(webtest::sharedRegister(),
                             {QStringLiteral("--refresh-seconds"), QStringLiteral("1"), QStringLiteral("--cache-seconds"),
                              QStringLiteral("0")});
    ASSERT_TRUE(service.started()) << service.startError().toStdString();
    const QString search = QStringLiteral("/api/documents?number=") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Н-")));
    EXPECT_EQ(service.get(search).json().value(QStringLiteral("total")).toInt(), 0);
    issue(102, QStringLiteral("Н-0102"));
    QElapsedTimer waited;
    waited.start();
    int total = 0;
    // Asks again five times a second or less and stops at the first hit. A reply without a total
    // reads as 0 and merely means another wait. Fifteen seconds leave a slow machine many refresh
    // intervals.
    while (total == 0 && waited.elapsed() < 15000) {
        QThread::msleep(200);
        total = service.get(search).json().value(QStringLiteral("total")).toInt();
    }
    EXPECT_EQ(total, 1) << "within a few refresh intervals";
}

} // namespace
