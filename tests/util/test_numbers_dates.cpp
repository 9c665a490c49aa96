/*
 * Runs the helpers for rounding, typed numbers, money, dates and document numbers against inputs
 * with known results, mostly as tables of rows. The tests share no state and touch no files, so
 * they may run in any order. The loops use EXPECT, not ASSERT, so one bad row does not hide those
 * after it, and each failure prints the input that caused it. Texts go through QString::fromUtf8
 * where they may hold Cyrillic.
 */
#include "util/numbers_dates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RoundCase
{
    double x;
    // Compared with EXPECT_DOUBLE_EQ, which allows a few units in the last place, so a decimal
    // such as 2.13 with no exact binary form can stand here.
    double expected;
};

// A half moves away from zero on both sides: 2.125 lies midway between 2.12 and 2.13 and gives
// 2.13, while -2.125 gives -2.13. Rounding halves upwards would give -2.12 and fail.
TEST(Round2, RoundsHalvesAwayFromZero)
{
    // Inputs that are exact in binary, so a half is really a half.
    const RoundCase cases[] = {
        {2.125, 2.13},   {-2.125, -2.13}, {0.125, 0.13}, {-0.125, -0.13}, {1.375, 1.38},
        {-1.375, -1.38}, {2.124, 2.12},   {-2.124, -2.12}, {2.5, 2.5},    {100.0, 100.0},
        {99.994, 99.99}, {1234567.875, 1234567.88},
    };
    for (const RoundCase &c : cases)
        EXPECT_DOUBLE_EQ(Round2(c.x), c.expected) << c.x;
}

TEST(Round2, ZeroAndTinyNegativesHaveNoSign)
{
    for (double x : {0.0, -0.0, -0.004, 0.004}) {
        EXPECT_EQ(Round2(x), 0.0) << x;
        // The comparison above cannot see a negative zero, because -0.0 == 0.0 holds. Only signbit
        // tells them apart, and without this check -0.004 could come back as -0.0 and be printed
        // with a minus.
        EXPECT_FALSE(std::signbit(Round2(x))) << x;
    }
}

struct TypedNumberCase
{
    const char *typed;
    int decimals;
    TypedNumber::Status status;
    // Compared only when the status is Number; in the other rows the 0 just fills the place.
    double value;
};

TEST(TypedNumbers, TakeTheCommaOrThePointAndNothingElse)
{
    using S = TypedNumber::Status;
    // One separator at most is accepted, so "1.234,5" is no number, whichever sign was meant for
    // thousands. Digits may be absent on one side of it (",5" is 0.5, "5," is 5) but not on both.
    // The last letter of "12а" is Cyrillic. Too many decimals has its own status: "120,555" is
    // well formed but has three where two are allowed.
    const TypedNumberCase cases[] = {
        {"120,5", 2, S::Number, 120.5},     {"120.5", 2, S::Number, 120.5},   {" 7 ", 2, S::Number, 7},
        {"0,05", 2, S::Number, 0.05},       {",5", 2, S::Number, 0.5},        {"5,", 2, S::Number, 5},
        {"-3,25", 2, S::Number, -3.25},     {"3", 0, S::Number, 3},           {"", 2, S::Empty, 0},
        {"   ", 2, S::Empty, 0},            {"1.234,5", 2, S::NotANumber, 0}, {"1,234.5", 2, S::NotANumber, 0},
        {"1 200", 2, S::NotANumber, 0},     {"12а", 2, S::NotANumber, 0},     {",", 2, S::NotANumber, 0},
        {"-", 2, S::NotANumber, 0},         {"1e3", 2, S::NotANumber, 0},     {"+5", 2, S::NotANumber, 0},
        {"120,555", 2, S::TooManyDecimals, 0}, {"3,5", 0, S::TooManyDecimals, 0},
    };
    for (const TypedNumberCase &c : cases) {
        const TypedNumber n = ParseTypedNumber(QString::fromUtf8(c.typed), c.decimals);
        EXPECT_EQ(n.status, c.status) << c.typed;
        if (c.status == S::Number) {
            EXPECT_DOUBLE_EQ(n.value, c.value) << c.typed;
        }
    }
}

TEST(TypedNumbers, AreShownWithTheDecimalComma)
{
    EXPECT_EQ(FormatTypedNumber(120.5, 2), QStringLiteral("120,50"));
    EXPECT_EQ(FormatTypedNumber(3, 0), QStringLiteral("3"));
    // Negative zero must be shown without its sign.
    EXPECT_EQ(FormatTypedNumber(-0.0, 2), QStringLiteral("0,00"));
    // Eight digits before the comma stay ungrouped and do not turn into exponent form.
    EXPECT_EQ(FormatTypedNumber(99999999.99, 2), QStringLiteral("99999999,99"));
}

TEST(Money, ShownInCentsWithTheCurrency)
{
    // In binary 0.1 + 0.2 is slightly more than 0.3, and the excess must not reach the text. 7.999
    // shows that the cents are rounded, not cut: they carry into the whole part and give 8,00.
    const std::pair<double, const char *> cases[] = {
        {12.5, "12,50 лв."}, {0.1 + 0.2, "0,30 лв."}, {7.999, "8,00 лв."}, {0, "0,00 лв."}, {1500, "1500,00 лв."}};
    for (const auto &[sum, shown] : cases)
        EXPECT_EQ(FormatLeva(sum), QString::fromUtf8(shown)) << sum;
}

TEST(DateHelpers, LeapYears)
{
    // 1900 and 1800 divide by 100 but not by 400, so they are ordinary years; 2000 and 1600 divide
    // by 400 and are leap years.
    const std::pair<int, bool> cases[] = {{2024, true}, {2023, false}, {1900, false}, {2000, true}, {1800, false}, {1600, true}};
    for (const auto &[year, leap] : cases)
        EXPECT_EQ(IsLeapYear(year), leap) << year;
}

struct MonthCase
{
    int year;
    int month;
    int days;
};

TEST(DateHelpers, DaysInMonth)
{
    // Months 0 and 13 lie just outside the valid range and must give 0 days. February appears in
    // both century cases, so the length has to follow the full leap-year rule.
    const MonthCase cases[] = {
        {2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {2023, 3, 31},
        {2023, 4, 30}, {2023, 6, 30}, {2023, 7, 31}, {2023, 8, 31}, {2023, 9, 30}, {2023, 11, 30},
        {2023, 12, 31}, {2023, 0, 0}, {2023, 13, 0},
    };
    for (const MonthCase &c : cases)
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(DateHelpers, IsDateTextChecksTheShapeOnly)
{
    const std::pair<const char *, bool> cases[] = {
        {"01.02.2024", true},
        {"  01.02.2024 ", true},   // trimmed first
        {"31.13.2024", true},      // the values are the caller's matter
        {"12.3..2024", true},      // digits or points, points at 3 and 6
        {"1.2.2024", false},
        {"01/02/2024", false},
        {"01.02.20a4", false},
        {"01.02.20244", false},
        {"01-02.2024", false},
        {"01.02.2024 x", false},
        {"", false},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(IsDateText(QString::fromUtf8(text)), expected) << text;
}

struct DocNumCase
{
    const char *prefix;
    int number;
    int width;
    const char *fill;
    const char *expected;
};

TEST(FormatDocNum, PadsWithTheFillText)
{
    // The width is a minimum for the number without its prefix, and longer numbers are not cut.
    // With the fill "ab" and width 4, "7" grows to "ab7", still too short, and then to "abab7",
    // which overshoots because a fill text is added whole.
    const DocNumCase cases[] = {
        {"Л-", 42, 5, "0", "Л-00042"},
        {"Л-", 42, 5, " ", "Л-42"},      // a blank fill disappears in the trimming
        {"Л-", 42, 5, "", "Л-42"},       // no fill, no padding
        {"Л-", 123456, 5, "0", "Л-123456"},
        {" Р ", 7, 3, "0", "Р007"},      // the prefix is trimmed
        {"", 7, 4, "ab", "abab7"},        // whole fill texts while shorter than the width
        {"A", 5, 0, "0", "A5"},
    };
    for (const DocNumCase &c : cases)
        EXPECT_EQ(FormatDocNum(QString::fromUtf8(c.prefix), c.number, c.width, QString::fromUtf8(c.fill)),
                  QString::fromUtf8(c.expected))
            << c.prefix << c.number;
}

TEST(DocKindOfReqKind, FixedTable)
{
    // Kinds 5 and 6 lie inside the table yet map to -1, the same answer as for -1 and 11 outside
    // it. The mapping cannot be reversed: 0 and 8 both give 0, 1 and 7 give 1, 2 and 9 give 2.
    const std::pair<int, int> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, -1}, {6, -1}, {7, 1}, {8, 0}, {9, 2}, {10, 5},
        {-1, -1}, {11, -1},
    };
    for (const auto &[reqKind, docKind] : cases)
        EXPECT_EQ(DocKindOfReqKind(reqKind), docKind) << reqKind;
}

} // namespace

TEST(DocNumDigits, AllDigitsInTheirOrder)
{
    // Digits are joined across whatever separates them, so "P5-017" gives 5017. 2147483647 is the
    // largest 32-bit int; one more gives 0, not a wrapped value. A result of 0 can therefore mean
    // no digits, a zero number or one too large.
    const struct {
        const char *number;
        int expected;
    } cases[] = {
        {"123", 123},        {"AB12C3", 123},     {"P5-017", 5017},     {"ЛТ-0042", 42},
        {"АБВ", 0},          {"", 0},             {"2147483647", 2147483647},
        {"2147483648", 0},   {"99999999999", 0},  {"0007", 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocNumDigits(QString::fromUtf8(c.number)), c.expected) << c.number;
}

TEST(Money, KeptAndShownInWholeCents)
{
    // The same sum is rounded once as a number and once as text, and both must agree: -3.456 is
    // kept as -3.46 and shown as -3,46.
    struct Case
    {
        double sum;
        double kept;
        const char *shown;
    } cases[] = {
        {12.5, 12.50, "12,50 лв."},
        {0, 0, "0,00 лв."},
        {0.1 + 0.2, 0.30, "0,30 лв."},   // a float's tail never shows
        {1234567.891, 1234567.89, "1234567,89 лв."},
        {-3.456, -3.46, "-3,46 лв."},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(MoneyCents(c.sum), c.kept) << c.sum;
        EXPECT_EQ(FormatLeva(c.sum), QString::fromUtf8(c.shown)) << c.sum;
    }
}
