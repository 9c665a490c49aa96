/*
 * Checks identifiers by length, digits and a weighted sum modulo 11 whose remainder decides the
 * check digit. Each validator first makes sure that the text is all digits, because the digit
 * helpers convert characters without testing them. The checks keep no state and only answer true
 * or false.
 */
#include "util/validators.h"

#include "util/numbers_dates.h"

#include <array>

namespace {

constexpr std::array<int, 9> kEgnWeights = {2, 4, 8, 5, 10, 9, 7, 3, 6};
constexpr std::array<int, 9> kTaxNumberWeights = {4, 3, 2, 7, 6, 5, 4, 3, 2};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(const QString &s, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (!isAsciiDigit(s.at(i)))
            return false;
    }
    return true;
}

// The value of the 1-based digit position of a text already checked to be digits.
int digit(const QString &s, int position)
{
    return s.at(position - 1).unicode() - u'0';
}

int weightedSum(const QString &s, const std::array<int, 9> &weights)
{
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += digit(s, i + 1) * weights[i];
    return sum;
}

} // namespace

bool IsValidEgn(const QString &s)
{
    if (s.size() != 10 || !allDigits(s, 0, 10))
        return false;
    const int yy = digit(s, 1) * 10 + digit(s, 2);
    int month = digit(s, 3) * 10 + digit(s, 4);
    int year = 1900 + yy;
    // The month also carries the century: 21 to 32 means 18yy, 41 to 52 means 20yy, and 1 to 12
    // means 19yy. "0545" is thus May 2005.
    if (month >= 21 && month <= 32) {
        month -= 20;
        year = 1800 + yy;
    } else if (month >= 41 && month <= 52) {
        month -= 40;
        year = 2000 + yy;
    } else if (month < 1 || month > 12) {
        return false;
    }
    const int day = digit(s, 5) * 10 + digit(s, 6);
    if (day < 1 || day > DaysInMonth(year, month))
        return false;
    // A remainder of 10 does not fit one digit, so the second modulo turns it into 0.
    const int check = weightedSum(s, kEgnWeights) % 11 % 10;
    return check == digit(s, 10);
}

bool IsValidTaxNumber(const QString &s)
{
    if (s.size() != 10 || !allDigits(s, 0, 10))
        return false;
    const int r = weightedSum(s, kTaxNumberWeights) % 11;
    // A remainder of 1 would call for the check digit 11 - 1 = 10, so no number can match it.
    if (r == 1)
        return false;
    if (r == 0)
        return digit(s, 10) == 0;
    return digit(s, 10) == 11 - r;
}

bool IsValidBulstat(const QString &s)
{
    QString text = s;
    // At most one non-digit is dropped, at the front or else at the end; ten plain digits keep
    // their length and fail the size test below.
    if (text.size() == 10) {
        if (!isAsciiDigit(text.front()))
            text.remove(0, 1);
        else if (!isAsciiDigit(text.back()))
            text.chop(1);
    }
    if (text.size() != 9 && text.size() != 13)
        return false;
    if (!allDigits(text, 0, text.size()))
        return false;

    // The weights are 1 to 8, and 3 to 10 when the first remainder is 10. For 12345678 the sum is
    // 204, and 204 % 11 = 6 must be the ninth digit.
    int sum = 0;
    int sumShifted = 0;
    for (int i = 1; i <= 8; ++i) {
        sum += i * digit(text, i);
        sumShifted += (i + 2) * digit(text, i);
    }
    int r = sum % 11;
    if (r == 10) {
        r = sumShifted % 11;
        if (r == 10)
            r = 0;
    }
    if (r != digit(text, 9))
        return false;
    if (text.size() == 9)
        return true;

    // The longer form adds a check over digits 9 to 12: 123456786001 gives 12 + 0 + 0 + 5 = 17, so
    // the last digit must be 6.
    r = (2 * digit(text, 9) + 7 * digit(text, 10) + 3 * digit(text, 11) + 5 * digit(text, 12)) % 11;
    if (r == 10)
        r = (4 * digit(text, 9) + 9 * digit(text, 10) + 5 * digit(text, 11) + 7 * digit(text, 12)) % 11 % 10;
    return r == digit(text, 13);
}
