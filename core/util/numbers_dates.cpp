/*
 * Rounds, reads and prints numbers, and checks dates and document numbers, without keeping any
 * state. Sums of money share one rounding rule: Round2 and Cents repeat the same formula and must
 * be changed together, or sums shown and sums compared would differ. FormatLeva builds on Round2
 * through MoneyCents.
 */
#include "util/numbers_dates.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::array<int, 12> kDaysOfMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int, 11> kDocKindOfReqKind = {0, 1, 2, 3, 4, -1, -1, 1, 0, 2, 5};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// trunc() cuts towards zero, so the half is added with the sum's own sign: 0.125 gives 13 and
// 0.13, -0.125 gives -13 and -0.13.
double Round2(double x)
{
    const double scaled = x > 0 ? x * 100 + 0.5 : x * 100 - 0.5;
    // Adding zero turns the -0.0 of a tiny negative sum into 0.0, which prints without a sign.
    return std::trunc(scaled) / 100 + 0.0;
}

TypedNumber ParseTypedNumber(const QString &text, int decimals)
{
    TypedNumber result;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return result;
    // Set before the scan, so that each early return below refuses the text. A stray letter is
    // found first: "1,234x" is NotANumber even where two decimals are allowed.
    result.status = TypedNumber::Status::NotANumber;
    qsizetype i = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    QString digits = i == 1 ? QStringLiteral("-") : QString();
    qsizetype whole = 0;
    qsizetype fraction = -1; // -1: no separator yet
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isAsciiDigit(c)) {
            digits += c;
            if (fraction < 0)
                ++whole;
            else
                ++fraction;
        } else if ((c == u',' || c == u'.') && fraction < 0) {
            digits += QLatin1Char('.');
            fraction = 0;
        } else {
            return result;
        }
    }
    // ",5" passes with no whole digits, since its fraction counts 1.
    if (whole == 0 && fraction <= 0)
        return result; // a sign or a separator alone
    if (fraction > decimals) {
        result.status = TypedNumber::Status::TooManyDecimals;
        return result;
    }
    result.value = digits.toDouble() + 0.0;
    result.status = TypedNumber::Status::Number;
    return result;
}

QString FormatTypedNumber(double value, int decimals)
{
    return QString::number(value + 0.0, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

double MoneyCents(double sum)
{
    return Round2(sum);
}

qint64 Cents(double sum)
{
    return qint64(std::trunc(sum > 0 ? sum * 100 + 0.5 : sum * 100 - 0.5));
}

double LevaOf(qint64 cents)
{
    return double(cents) / 100.0;
}

QString FormatLeva(double sum)
{
    // Rounded first, so the printed cents agree with what Cents() gives.
    return FormatTypedNumber(MoneyCents(sum), 2) + QStringLiteral(" лв.");
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    // The range check above keeps the index within the table. February 2024 gives 28 + 1 = 29,
    // February 1900 stays at 28.
    return kDaysOfMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsDateText(const QString &s)
{
    const QString text = s.trimmed();
    if (text.size() != 10 || text.at(2) != u'.' || text.at(5) != u'.')
        return false;
    for (QChar c : text) {
        if (!isAsciiDigit(c) && c != u'.')
            return false;
    }
    return true;
}

QString FormatDocNum(const QString &prefix, int number, int width, const QString &fill)
{
    QString digits = QString::number(number);
    if (!fill.isEmpty()) {
        // An empty fill would never lengthen the digits and the loop would not end. Number 7 with
        // width 3 and fill "0" becomes "007".
        while (digits.size() < width)
            digits.prepend(fill);
    }
    return prefix.trimmed() + digits.trimmed();
}

int DocNumDigits(const QString &number)
{
    qint64 value = 0;
    bool any = false;
    for (const QChar ch : number) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            continue;
        any = true;
        value = value * 10 + (ch.unicode() - '0');
        // Checked after each digit: the value never exceeds an int before the next multiplication,
        // so the qint64 cannot overflow however long the text is.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return any ? int(value) : 0;
}

int DocKindOfReqKind(int reqKind)
{
    if (reqKind < 0 || reqKind >= int(kDocKindOfReqKind.size()))
        return -1;
    // Kind 7 gives 1 and kind 10 gives 5, while 5 and 6 hold -1 in the table itself.
    return kDocKindOfReqKind[reqKind];
}
