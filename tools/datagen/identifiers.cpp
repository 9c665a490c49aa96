/*
 * Builds random identification numbers, drawing the digits from the caller's RandomSource. For
 * three of the four kinds the last digit is computed from a weighted sum of the leading ones,
 * modulo 11; the foreigner's number is digits alone. Nothing here remembers earlier results, so
 * two calls can return the same number.
 */
#include "identifiers.h"

#include "random_source.h"

#include <array>

namespace identifiers {

namespace {

constexpr std::array<int, 9> kEgnWeights = {2, 4, 8, 5, 10, 9, 7, 3, 6};
constexpr std::array<int, 9> kTaxNumberWeights = {4, 3, 2, 7, 6, 5, 4, 3, 2};

QString randomDigits(RandomSource &rng, int count)
{
    QString s;
    s.reserve(count);
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + rng.below(10));
    return s;
}

int digitAt(const QString &s, int i)
{
    return s.at(i).unicode() - u'0';
}

int weightedSum(const QString &s, const std::array<int, 9> &weights)
{
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += digitAt(s, i) * weights[size_t(i)];
    return sum;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString egn(const QDate &birth, bool female, RandomSource &rng)
{
    int month = birth.month();
    // The century is folded into the month: March is written 23 for births before 1900, 03 up to
    // 1999 and 43 from 2000 on.
    if (birth.year() >= 2000)
        month += 40;
    else if (birth.year() < 1900)
        month += 20;
    // Two digits of the birth region, then one whose parity tells the sex.
    const int serial = rng.below(100) * 10 + rng.below(5) * 2 + (female ? 1 : 0);
    QString s = twoDigits(birth.year() % 100) + twoDigits(month) + twoDigits(birth.day())
                + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'));
    // The second modulo turns a remainder of 10 into 0. A woman born on 15 March 2003 with serial
    // 127 gives 034315127, sum 169, remainder 4, so the last digit is 4.
    s += QChar(u'0' + weightedSum(s, kEgnWeights) % 11 % 10);
    return s;
}

QString taxNumber(RandomSource &rng)
{
    for (;;) {
        const QString s = QChar(u'1' + rng.below(9)) + randomDigits(rng, 8);
        const int r = weightedSum(s, kTaxNumberWeights) % 11;
        if (r == 1)
            continue; // no check digit exists for these nine digits
        return s + QChar(u'0' + (r == 0 ? 0 : 11 - r));
    }
}

QString bulstat(RandomSource &rng)
{
    const QString s = QChar(u'1' + rng.below(9)) + randomDigits(rng, 7);
    int sum = 0;
    int sumShifted = 0;
    for (int i = 0; i < 8; ++i) {
        sum += (i + 1) * digitAt(s, i);
        sumShifted += (i + 3) * digitAt(s, i);
    }
    int r = sum % 11;
    // The first sum uses weights 1 to 8. Remainder 10 is not a digit, so the sum with weights 3 to
    // 10 decides, and a second 10 becomes 0.
    if (r == 10) {
        r = sumShifted % 11;
        if (r == 10)
            r = 0;
    }
    return s + QChar(u'0' + r);
}

QString foreignerNumber(RandomSource &rng)
{
    return QChar(u'1' + rng.below(9)) + randomDigits(rng, 9);
}

} // namespace identifiers
