/*
 * Fills a database with requests, documents, sums and terms and checks what DashboardStore::read
 * makes of them. In the counting tests a table of cases serves twice: its rows are inserted
 * through helpers such as addRequest and addDoc, and the expected figures are worked out from the
 * same rows. The rows have to be in before the reading, which returns the whole board at once as a
 * DashboardData. Its lists and lookups are then compared with the figures. The last test stops a
 * reading midway instead and expects nothing from it.
 */
#include "dashboard_fixture.h"

#include "dashboard/dashboard_store.h"

#include <QSet>

namespace {

const QDate kToday(2024, 6, 10);

class DashboardStoreTest : public DashboardTest
{
protected:
    DashboardData read(int year = 2024) { return DashboardStore(datam->db).read(year, kToday); }
};

TEST_F(DashboardStoreTest, RequestsAreCountedByTheMonthOfTheirIncomingDateAndTheirStatus)
{
    struct Case
    {
        const char *what;
        QDateTime incoming;
        int status;
        int month; // 0: not a request of 2024
    };
    const Case cases[] = {
        {"the first moment of the year", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 0, 1},
        {"late on the last day of a month", QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)), 0, 1},
        {"the first day of the next month", QDateTime(QDate(2024, 2, 1), QTime(0, 0)), 1, 2},
        {"a leap day", QDateTime(QDate(2024, 2, 29), QTime(12, 0)), 2, 2},
        {"the same month in another status", QDateTime(QDate(2024, 2, 10), QTime(9, 0)), 1, 2},
        {"the last day of the year", QDateTime(QDate(2024, 12, 31), QTime(18, 0)), 3, 12},
        {"the last moment of the year before", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), 1, 0},
        {"the first day of the year after", QDateTime(QDate(2025, 1, 1), QTime(0, 0)), 0, 0},
    };
    // Keyed by (month, status). The rows give 2 for (1, 0), 2 for (2, 1), 1 for (2, 2) and 1 for
    // (12, 3); value() answers 0 for the other pairs.
    QHash<QPair<int, int>, int> expected;
    int runiq = 0;
    for (const Case &c : cases) {
        addRequest(++runiq, c.incoming, c.status);
        if (c.month > 0)
            ++expected[{c.month, c.status}];
    }
    const DashboardData data = read();
    ASSERT_EQ(data.statuses.size(), 4);
    EXPECT_EQ(data.statusName(2), QStringLiteral("Отказано"));
    for (int month = 1; month <= 12; ++month)
        for (int status = 0; status <= 3; ++status)
            EXPECT_EQ(data.requestsOf(month, status), expected.value({month, status}))
                << "month " << month << ", status " << status;
    // Adds up the list itself, because an entry with a month outside 1 to 12 or a status outside 0
    // to 3 would escape the loop above.
    int counted = 0;
    for (const RequestMonthCount &r : data.requests)
        counted += r.count;
    EXPECT_EQ(counted, 6) << "the two requests of other years are in no month";
}

TEST_F(DashboardStoreTest, DocumentsAreCountedByKindAndYearAsTheRegisterListsThem)
{
    struct Case
    {
        const char *what;
        int kind;
        int year;
        const char *issued;
        bool counted; // in (kind, year)
    };
    const Case cases[] = {
        {"issued on the first day of the year", 1, 2024, "01.01.2024", true},
        {"issued on the last day of the year", 1, 2024, "31.12.2024", true},
        {"in the first year the board shows", 2, 2020, "15.06.2020", true},
        {"in the year before the first one shown", 2, 2019, "31.12.2019", false},
        {"after the year chosen", 3, 2025, "01.01.2025", false},
        {"its year and its issue date disagree", 1, 2024, "20.12.2023", false},
        {"an issue date that is no date", 1, 2024, "31.02.2024", false},
        {"the kind of requests without a document", -1, 2024, "10.05.2024", false},
    };
    // A date that is no date, as an upgraded database may hold: its check was left out.
    exec(QStringLiteral("alter table DOCS drop constraint CHK_DOCS_DOCDATE"));
    // Ends up as 2 for (1, 2024) and 1 for (2, 2020). Its size is later compared with the number
    // of entries on the board, so lookups go through value(), which inserts nothing, and not
    // through [].
    QHash<QPair<int, int>, int> expected;
    int id = 0;
    for (const Case &c : cases) {
        addDoc(++id, c.kind, c.year, QString::fromLatin1(c.issued));
        if (c.counted)
            ++expected[{c.kind, c.year}];
    }
    const DashboardData data = read();
    EXPECT_EQ(data.firstYear(), 2020);
    // Rows that must not count are looked up too. The one dated 20.12.2023 asks for (1, 2024) and
    // expects the 2 of its neighbours; had it been counted, the answer would be 3.
    for (const Case &c : cases)
        EXPECT_EQ(data.documentsOf(c.kind, c.year), expected.value({c.kind, c.year})) << c.what;
    EXPECT_EQ(data.documents.size(), expected.size());
    // Only the kinds with documents in the years shown get a bar.
    QList<int> kinds;
    for (const DashboardName &k : data.kinds)
        kinds << k.id;
    EXPECT_EQ(kinds, (QList<int>{1, 2}));
    EXPECT_EQ(data.kindName(1), QStringLiteral("Разрешение за продажба на алкохолни напитки"));
}

TEST_F(DashboardStoreTest, SumsDueAndPaidPerYearAndTheOperatorsThatStillOwe)
{
    struct Case
    {
        const char *what;
        int operatorId;
        int year;          // of the sum due; 0: no sum due
        double due;
        QList<double> paid; // against the year
        // Judged for this sum alone: each row gets a document of its own, so one sum is not set
        // off against another.
        bool owes;
    };
    const Case cases[] = {
        {"paid in full in two payments", 100, 2024, 100, {60, 40}, false},
        {"paid in part", 101, 2024, 50, {20}, true},
        {"a second sum of the same operator, unpaid", 101, 2024, 30, {}, true},
        {"short by less than half a cent", 102, 2024, 10, {9.996}, false},
        {"paid more than due", 103, 2024, 20, {25}, false},
        {"unpaid in the year before", 105, 2023, 70, {}, true},
        {"before the years shown", 106, 2019, 40, {}, true},
    };
    int docId = 0;
    int rowId = 0;
    for (const Case &c : cases) {
        addDoc(++docId, 1, c.year, QStringLiteral("01.02.%1").arg(c.year), c.operatorId);
        addDuty(++rowId, docId, c.year, c.due);
        for (const double paid : c.paid)
            addPayment(++rowId, docId, c.year, paid);
    }
    // A payment of a year that has no sum due is not paid against any sum.
    addDoc(++docId, 1, 2024, QStringLiteral("01.02.2024"), 104);
    // Were these 15 added, the paid sum of 2024 would be 169.996 instead of 154.996.
    addPayment(++rowId, docId, 2024, 15);

    const DashboardData data = read();
    ASSERT_EQ(data.sums.size(), DashboardStore::kYearsShown);
    for (const YearSums &s : data.sums) {
        // 2024 comes to 210 due, 154.996 paid and one debtor, 2023 to 70, 0 and one. The years
        // 2020 to 2022 expect zeros, so a year without sums still needs its row. The 2019 case
        // matches no year on the board.
        double due = 0;
        double paid = 0;
        QSet<int> debtors;
        for (const Case &c : cases) {
            if (c.year != s.year)
                continue;
            due += c.due;
            for (const double p : c.paid)
                paid += p;
            if (c.owes)
                debtors.insert(c.operatorId);
        }
        EXPECT_NEAR(s.due, due, 0.001) << s.year;
        // The tolerance takes up floating-point error but not the 0.004 missing from operator
        // 102's payment: rounding 9.996 to 10 would fail here.
        EXPECT_NEAR(s.paid, paid, 0.001) << s.year;
        EXPECT_EQ(s.debtors, debtors.size()) << s.year;
    }
    EXPECT_EQ(data.sums.first().year, 2020);
    EXPECT_EQ(data.sums.last().year, 2024);
    EXPECT_EQ(data.sums.last().debtors, 1) << "one operator with two sums is one debtor";
}

TEST_F(DashboardStoreTest, TermsEndingWithinEachWindowIncludeItsFirstAndLastDay)
{
    struct Case
    {
        const char *what;
        int days; // from today
        int hasTerm;
        QVariant status;
        int window; // the smallest window that counts it; 0: none
    };
    const Case cases[] = {
        {"ends today", 0, 1, 0, 30},
        {"ended yesterday", -1, 1, 0, 0},
        {"the 30th day", 30, 1, 0, 30},
        {"the 31st day", 31, 1, 0, 60},
        {"the 60th day", 60, 1, 0, 60},
        {"the 61st day", 61, 1, 0, 90},
        {"the 90th day", 90, 1, 0, 90},
        {"the 91st day", 91, 1, 0, 0},
        {"a document in force without a status", 10, 1, QVariant(), 30},
        {"a withdrawn document", 5, 1, 2, 0},
        {"an ended document", 5, 1, 1, 0},
        {"a document without a term", 5, 0, 0, 0},
    };
    int id = 0;
    for (const Case &c : cases)
        addTermDoc(++id, kToday.addDays(c.days), c.hasTerm, c.status);

    const DashboardData data = read();
    ASSERT_EQ(data.terms.size(), 3);
    for (const TermWindowCount &t : data.terms) {
        // The windows nest, so a document counts in its smallest window and in each longer one: 3
        // within 30 days, 5 within 60 and 7 within 90.
        int expected = 0;
        for (const Case &c : cases)
            expected += c.window > 0 && c.window <= t.days;
        EXPECT_EQ(t.count, expected) << t.days << " days";
    }
    EXPECT_EQ(data.terms.at(0).days, 30);
    EXPECT_EQ(data.terms.at(2).days, 90);
}

TEST_F(DashboardStoreTest, AStoppedReadingEndsWithAnEmptyBoard)
{
    addRequest(1, QDateTime(QDate(2024, 3, 3), QTime(10, 0)), 0);
    // The callback says stop from its third call on; a final count of exactly 3 shows that it is
    // not asked again afterwards.
    int statements = 0;
    const DashboardData data =
        DashboardStore(datam->db).read(2024, kToday, [&statements] { return ++statements > 2; });
    EXPECT_EQ(statements, 3) << "it stops before the third statement";
    // A full reading has a sums row even for years without data, so empty lists mean that nothing
    // is handed out in part.
    EXPECT_TRUE(data.statuses.isEmpty());
    EXPECT_TRUE(data.requests.isEmpty());
    EXPECT_TRUE(data.sums.isEmpty());
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);
}

} // namespace
