#include "util/numbers_dates.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<int, 12> kDaysOfMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int, 11> kDocKindOfReqKind = {0, 1, 2, 3, 4, -1, -1, 1, 0, 2, 5};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double Round2(double x)
{
    const double scaled = x > 0 ? x * 100 + 0.5 : x * 100 - 0.5;
    // Adding zero turns the -0.0 of a tiny negative sum into 0.0, which prints without a sign.
    return std::trunc(scaled) / 100 + 0.0;
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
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
        while (digits.size() < width)
            digits.prepend(fill);
    }
    return prefix.trimmed() + digits.trimmed();
}

int DocKindOfReqKind(int reqKind)
{
    if (reqKind < 0 || reqKind >= int(kDocKindOfReqKind.size()))
        return -1;
    return kDocKindOfReqKind[reqKind];
}
