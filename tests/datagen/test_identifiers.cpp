/*
 * Draws identifiers and plain random numbers from seeded sources and checks each against the
 * program's validators, the digits it must carry or the range it must stay in. The fixed seeds
 * make a failure repeat on the next run. The later tests cover the source itself, since repeatable
 * data needs equal seeds to give equal sequences.
 */
#include "identifiers.h"
#include "random_source.h"

#include "util/validators.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDraws = 2000;

struct BirthCase
{
    const char *what;
    QDate birth;
    bool female;
    const char *monthDigits; // how the month is written in the number
};

const BirthCase kBirths[] = {
    {"a man born in the 1950s", QDate(1953, 7, 14), false, "07"},
    {"a woman born on a leap day", QDate(1984, 2, 29), true, "02"},
    {"someone born after 2000 has 40 added to the month", QDate(2003, 11, 30), true, "51"},
    {"someone born before 1900 has 20 added to the month", QDate(1899, 12, 31), false, "32"},
    {"the first day of a year", QDate(1970, 1, 1), false, "01"},
};

} // namespace

TEST(DatagenIdentifiers, EgnOfEachBirthIsValidAndCarriesTheDateAndSex)
{
    RandomSource rng(7);
    for (const BirthCase &c : kBirths) {
        SCOPED_TRACE(c.what);
        // Many draws for one birth vary the digits that date and sex leave open, and the check
        // digit with them.
        for (int i = 0; i < 200; ++i) {
            const QString egn = identifiers::egn(c.birth, c.female, rng);
            ASSERT_TRUE(IsValidEgn(egn)) << egn.toStdString();
            // Two digits with a leading zero: 2003 gives "03" and 1899 gives "99", so the century
            // shows in the month alone.
            EXPECT_EQ(egn.left(2), QStringLiteral("%1").arg(c.birth.year() % 100, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(egn.mid(2, 2), QString::fromLatin1(c.monthDigits));
            EXPECT_EQ(egn.mid(4, 2).toInt(), c.birth.day());
            // The ninth digit is odd for a woman and even for a man.
            EXPECT_EQ((egn.at(8).unicode() - u'0') % 2 == 1, c.female);
        }
    }
}

TEST(DatagenIdentifiers, EveryDrawnNumberPassesItsValidator)
{
    struct Case
    {
        const char *what;
        QString (*make)(RandomSource &);
        bool (*valid)(const QString &);
        int length;
    };
    const Case cases[] = {
        {"tax number", identifiers::taxNumber, IsValidTaxNumber, 10},
        {"BULSTAT", identifiers::bulstat, IsValidBulstat, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so adding a case does not change the numbers the others draw.
        RandomSource rng(11);
        for (int i = 0; i < kDraws; ++i) {
            const QString s = c.make(rng);
            ASSERT_EQ(s.size(), c.length) << s.toStdString();
            ASSERT_TRUE(c.valid(s)) << s.toStdString();
        }
    }
}

TEST(DatagenIdentifiers, ForeignerNumbersHaveTenDigits)
{
    RandomSource rng(3);
    for (int i = 0; i < 100; ++i) {
        const QString s = identifiers::foreignerNumber(rng);
        ASSERT_EQ(s.size(), 10);
        for (const QChar c : s)
            ASSERT_TRUE(c.isDigit());
    }
}

TEST(DatagenRandom, TheSameSeedGivesTheSameSequenceAndAnotherSeedAnother)
{
    RandomSource a(42);
    RandomSource b(42);
    RandomSource c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const quint64 x = a.next();
        ASSERT_EQ(x, b.next());
        // One equal draw is allowed; a single difference among the 100 is enough.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(DatagenRandom, DrawsStayInTheirRanges)
{
    RandomSource rng(5);
    for (int i = 0; i < 10000; ++i) {
        // Both ends belong to the range here, while uniform() below must stay under 1.
        const int v = rng.between(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
        const double u = rng.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // A choice with weight 0 must not come up, which leaves the indexes 1 and 3.
        const int w = rng.weighted({0, 5, 0, 1});
        ASSERT_TRUE(w == 1 || w == 3);
    }
}

TEST(DatagenRandom, ForkedStreamsAreRepeatableAndApart)
{
    // The root is const, so forking cannot advance it and the same number gives the same stream
    // again.
    const RandomSource root(9);
    RandomSource a = root.fork(1);
    RandomSource again = root.fork(1);
    RandomSource b = root.fork(2);
    EXPECT_EQ(a.next(), again.next());
    // Takes a new fork because `a` has already given its first value.
    EXPECT_NE(root.fork(1).next(), b.next());
}
