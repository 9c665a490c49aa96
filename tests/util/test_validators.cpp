/*
 * Checks the validators for three kinds of identification number with one table, each row naming
 * the validator, the text and the verdict. Every row becomes a separate parameterised test, which
 * passes its text through check() to the chosen function. The rows cover both the check digits and
 * the rules around them: length, letters and, for an EGN, whether the coded birth date exists.
 */
#include "util/validators.h"

#include <gtest/gtest.h>

namespace {

// Selects the validator for a row; a new value also needs a case in check().
enum class Kind { Egn, TaxNumber, Bulstat };

// The EGN rows rely on the century being coded in the month: 20 is added for the 1800s and 40 for
// the 2000s. Month 25 is thus May of 18xx and month 41 January of 20xx. The century also settles
// 29 February: year 00 is accepted with month 42, which is 2000, and refused with month 02, which
// is 1900.
struct IdCase
{
    // Printed on failure; the generated test names carry only the row's index, which shifts when a
    // row is inserted.
    const char *what;
    Kind kind;
    QString text;
    // For a BULSTAT the length in characters does not settle this: "A123456786" and "1234567860"
    // both have ten, but only the first is nine digits with one letter at an end. The 13-digit
    // form takes no letter in place of a digit, and its first nine digits must pass their own
    // check before the last one counts.
    bool valid;
};

// Gives the three validators one signature, so a single test body can serve all rows.
bool check(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::Egn:
        return IsValidEgn(text);
    case Kind::TaxNumber:
        return IsValidTaxNumber(text);
    case Kind::Bulstat:
        return IsValidBulstat(text);
    }
    // Reached only for a value without a case. Rows of such a kind that expect false would then
    // pass without testing anything.
    return false;
}

// Check digits worked out by hand:
//   EGN weights 2 4 8 5 10 9 7 3 6, sum mod 11, 10 counts as 0.
//   Tax-number weights 4 3 2 7 6 5 4 3 2; r = sum mod 11; r 0 -> 0, r 1 invalid, else 11 - r.
//   BULSTAT: r = sum(i * d_i) mod 11, on 10 sum((i + 2) * d_i) mod 11, on 10 again 0;
//   13 digits: r = (2 d9 + 7 d10 + 3 d11 + 5 d12) mod 11, on 10 (4 d9 + 9 d10 + 5 d11 + 7 d12) mod 11, 10 -> 0.
const IdCase kCases[] = {
    // 7,5,0,1,0,1,0,0,1: 14+20+0+5+0+9+0+0+6 = 54, 54 mod 11 = 10 -> 0
    {"EGN of 1 Jan 1975, remainder 10 counts as 0", Kind::Egn, "7501010010", true},
    {"EGN with a wrong check digit", Kind::Egn, "7501010015", false},
    // 8,5,2,5,1,5,1,2,3: 16+20+16+25+10+45+7+6+18 = 163, mod 11 = 9
    {"EGN month 25 is May of 1885", Kind::Egn, "8525151239", true},
    // 0,4,4,1,0,1,0,0,2: 0+16+32+5+0+9+0+0+12 = 74, mod 11 = 8
    {"EGN month 41 is January of 2004", Kind::Egn, "0441010028", true},
    // 0,4,4,2,2,9,1,2,3: 0+16+32+10+20+81+7+6+18 = 190, mod 11 = 3
    {"EGN 29 Feb 2004, a leap year", Kind::Egn, "0442291233", true},
    // 0,1,0,2,2,9,1,2,3: 0+4+0+10+20+81+7+6+18 = 146, mod 11 = 3 (check digit right, date wrong)
    {"EGN 29 Feb 1901, not a leap year", Kind::Egn, "0102291233", false},
    // 0,0,4,2,2,9,1,2,3: 0+0+32+10+20+81+7+6+18 = 174, mod 11 = 9
    {"EGN 29 Feb 2000, leap by the 400 rule", Kind::Egn, "0042291239", true},
    // 0,0,0,2,2,9,1,2,3: 0+0+0+10+20+81+7+6+18 = 142, mod 11 = 10 -> 0
    {"EGN 29 Feb 1900, not leap by the 100 rule", Kind::Egn, "0002291230", false},
    {"EGN month 0", Kind::Egn, "7500010010", false},
    {"EGN month 13", Kind::Egn, "7513010010", false},
    {"EGN month 33", Kind::Egn, "7533010010", false},
    {"EGN month 53", Kind::Egn, "7553010010", false},
    {"EGN day 0", Kind::Egn, "7501000010", false},
    {"EGN 31 April", Kind::Egn, "7504310010", false},
    {"EGN of nine digits", Kind::Egn, "750101001", false},
    {"EGN of eleven digits", Kind::Egn, "75010100100", false},
    {"EGN with a letter", Kind::Egn, "75010100A0", false},
    {"EGN empty", Kind::Egn, "", false},

    // 1..9: 4+6+6+28+30+30+28+24+18 = 174, mod 11 = 9 -> 11 - 9 = 2
    {"tax number, check 11 - r", Kind::TaxNumber, "1234567892", true},
    {"tax number, wrong check digit", Kind::TaxNumber, "1234567893", false},
    // 0,0,0,0,0,0,0,0,1: 2, mod 11 = 2 -> 9
    {"tax number, remainder 2 gives 9", Kind::TaxNumber, "0000000019", true},
    // 1,0,0,0,0,0,0,0,9: 4+18 = 22, mod 11 = 0 -> 0
    {"tax number, remainder 0 needs 0", Kind::TaxNumber, "1000000090", true},
    {"tax number, remainder 0 with 1", Kind::TaxNumber, "1000000091", false},
    // 1,0,0,0,0,0,0,0,4: 4+8 = 12, mod 11 = 1: no check digit is right
    {"tax number, remainder 1 with 0", Kind::TaxNumber, "1000000040", false},
    {"tax number, remainder 1 with 1", Kind::TaxNumber, "1000000041", false},
    {"tax number, remainder 1 with 9", Kind::TaxNumber, "1000000049", false},
    {"tax number of nine digits", Kind::TaxNumber, "123456789", false},
    {"tax number with a letter", Kind::TaxNumber, "12345678A2", false},

    // 1..8: 1+4+9+16+25+36+49+64 = 204, mod 11 = 6
    {"BULSTAT of 9 digits", Kind::Bulstat, "123456786", true},
    {"BULSTAT of 9 digits, wrong check", Kind::Bulstat, "123456787", false},
    // 1,0,0,0,0,0,0,8: 1+64 = 65, mod 11 = 10; 3+80 = 83, mod 11 = 6
    {"BULSTAT, remainder 10 takes the second weights", Kind::Bulstat, "100000086", true},
    {"BULSTAT, remainder 10 is not taken as 0", Kind::Bulstat, "100000080", false},
    // 0,0,0,0,0,2,8,1: 12+56+8 = 76, mod 11 = 10; 16+72+10 = 98, mod 11 = 10 -> 0
    {"BULSTAT, remainder 10 twice gives 0", Kind::Bulstat, "000002810", true},
    {"BULSTAT, one letter in front of 9 valid digits", Kind::Bulstat, "A123456786", true},
    {"BULSTAT, one Cyrillic letter in front", Kind::Bulstat, "Б123456786", true},
    {"BULSTAT, one letter after 9 valid digits", Kind::Bulstat, "123456786A", true},
    {"BULSTAT, a letter in the middle", Kind::Bulstat, "1234A56786", false},
    {"BULSTAT of 10 digits", Kind::Bulstat, "1234567860", false},
    {"BULSTAT of 8 digits", Kind::Bulstat, "12345678", false},
    {"BULSTAT of 11 digits", Kind::Bulstat, "12345678601", false},
    // d9..d12 = 6,0,0,0: 12, mod 11 = 1
    {"BULSTAT of 13 digits", Kind::Bulstat, "1234567860001", true},
    {"BULSTAT of 13 digits, wrong last check", Kind::Bulstat, "1234567860002", false},
    {"BULSTAT of 13 digits, wrong first check", Kind::Bulstat, "1234567870001", false},
    // 6,0,3,0: 12+9 = 21, mod 11 = 10; 24+15 = 39, mod 11 = 6
    {"BULSTAT of 13, remainder 10 takes the second weights", Kind::Bulstat, "1234567860306", true},
    // 6,0,8,8: 12+24+40 = 76, mod 11 = 10; 24+40+56 = 120, mod 11 = 10 -> 0
    {"BULSTAT of 13, remainder 10 twice gives 0", Kind::Bulstat, "1234567860880", true},
    {"BULSTAT of 13 with a letter", Kind::Bulstat, "123456786000A", false},
    {"BULSTAT empty", Kind::Bulstat, "", false},
};

// Empty because the rows need no set-up; it only ties the tests to IdCase as their parameter type.
class IdentifierValidators : public ::testing::TestWithParam<IdCase>
{
};

TEST_P(IdentifierValidators, AcceptOnlyValidNumbers)
{
    const IdCase &c = GetParam();
    // The text is converted because a QString cannot be written to a standard stream directly.
    EXPECT_EQ(check(c.kind, c.text), c.valid) << c.what << ": " << c.text.toStdString();
}

// Creates one test per row, so a wrong verdict is reported on its own and the remaining rows still
// run. Without this line the TEST_P body would have no rows to run on.
INSTANTIATE_TEST_SUITE_P(Table, IdentifierValidators, ::testing::ValuesIn(kCases));

} // namespace
