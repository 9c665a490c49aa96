/*
 * Turns a cell's value into the text to show, following a format string such as "#,##0.00".
 * formatValue() picks the route by the value's type and the format: dates go to Qt's date
 * patterns, numbers through parseNumber() and formatNumber(). spreadsheetNumberFormat() builds on
 * the same parsed NumberPattern, so both read a format alike.
 */
#include "display_format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace grid {

namespace {

struct NumberPattern
{
    QString prefix;
    QString suffix;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool valid = false;
};

// "#,##0.0# кг" gives grouping, minDecimals 1, maxDecimals 2 and the suffix " кг". In the whole
// part only the comma matters: zeros there do not pad, so "000" shows 5 as 5.
NumberPattern parseNumber(const QString &format)
{
    static const QRegularExpression re(QStringLiteral("^([^#0]*?)([#0,]*[#0](?:\\.[#0]*)?)(.*)$"));
    NumberPattern p;
    const auto m = re.match(format);
    if (!m.hasMatch())
        return p;
    p.prefix = m.captured(1);
    const QString digits = m.captured(2);
    p.suffix = m.captured(3);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    p.grouping = whole.contains(QLatin1Char(','));
    p.minDecimals = static_cast<int>(fraction.count(QLatin1Char('0')));
    p.maxDecimals = static_cast<int>(fraction.size());
    p.valid = true;
    return p;
}

bool isDatePattern(const QString &format)
{
    return format.contains(QLatin1String("dd")) || format.contains(QLatin1String("yy"));
}

QString formatNumber(double value, const NumberPattern &p)
{
    const QLocale locale;
    const double scale = std::pow(10.0, p.maxDecimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0; // never "-0,00"
    QString text = QString::number(rounded, 'f', p.maxDecimals);
    // Optional zeros are cut from the right until minDecimals are left, then a bare point: with
    // "0.##" 2.50 becomes 2.5 and 2.00 becomes 2. A format without decimals skips this, so 100
    // keeps its zeros.
    if (p.maxDecimals > p.minDecimals) {
        while (text.endsWith(QLatin1Char('0')) && text.size() - text.indexOf(QLatin1Char('.')) - 1 > p.minDecimals)
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // The sign is set aside, or grouping would count it as a digit and put a separator between it
    // and 123 in -123.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (p.grouping) {
        // Goes from the right, so an insertion does not move the places still to come: 1234567 is
        // split at 4, then at 1.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, locale.groupSeparator());
    }
    QString result = negative ? locale.negativeSign() + whole : whole;
    if (!fraction.isEmpty())
        result += locale.decimalPoint() + fraction;
    return p.prefix + result + p.suffix;
}

} // namespace

bool isNumberFormat(const QString &format)
{
    return !format.isEmpty() && !isDatePattern(format) && parseNumber(format).valid;
}

bool isNumericValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        const QDateTime dt = value.toDateTime();
        if (isDatePattern(format))
            return type == QMetaType::QDate ? value.toDate().toString(format) : dt.toString(format);
        // A time of exactly midnight is taken as no time of day, and the date is shown alone.
        if (type == QMetaType::QDate || dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    // Text that reads as a number is formatted too; a value that does not convert falls through
    // and is shown as it is.
    if (isNumberFormat(format)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return formatNumber(number, parseNumber(format));
    }
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    if (type == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString spreadsheetNumberFormat(const QString &format)
{
    const NumberPattern p = parseNumber(format);
    if (!p.valid)
        return {};
    auto quoted = [](const QString &text) {
        // A quote inside the text would end the quoted part early, so it is dropped.
        return text.isEmpty() ? QString() : QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QString()) + QLatin1Char('"');
    };
    // "##0.0# кг" becomes 0.0#" кг".
    QString digits = p.grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (p.maxDecimals > 0)
        digits += QLatin1Char('.') + QString(p.minDecimals, QLatin1Char('0')) + QString(p.maxDecimals - p.minDecimals, QLatin1Char('#'));
    return quoted(p.prefix) + digits + quoted(p.suffix);
}

} // namespace grid
