/*
 * Converts values to display text and writes text as RTF. displayText does no escaping, so its
 * result must still pass through escape or appendEscaped before it enters a document.
 * appendEscaped walks the UTF-16 units in order and hands those from 0x80 up, line separators
 * excepted, to appendUnicode; all of them only add to the end of the output, and nothing is kept
 * between calls.
 */
#include "rtf_text.h"

#include "db/win1251.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace rtftext {

namespace {

void appendUnicode(QByteArray &out, char16_t unit, bool cp1251)
{
    // \u takes a signed 16-bit number. Written by hand: a report writes it for
    // every Cyrillic letter of every row.
    char buffer[16];
    char *p = buffer;
    *p++ = '\\';
    *p++ = 'u';
    // Units from 0x8000 up turn negative: 0xFFFD is written as -3, while 0x0416 stays 1046.
    int number = static_cast<qint16>(unit);
    if (number < 0) {
        *p++ = '-';
        number = -number;
    }
    char digits[8];
    // Digits come out lowest first and are copied back in reverse; do-while still yields one digit
    // for zero.
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number);
    while (count)
        *p++ = digits[--count];
    char fallback;
    if (cp1251 && fb::win1251::encodeUnit(unit, &fallback)) {
        static const char hex[] = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(fallback);
        *p++ = '\\';
        *p++ = '\'';
        *p++ = hex[b >> 4];
        *p++ = hex[b & 0xF];
    } else {
        *p++ = '?';
    }
    out.append(buffer, p - buffer);
}

} // namespace

QByteArray escape(const QString &text, bool cp1251)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    appendEscaped(out, text, cp1251);
    return out;
}

void appendEscaped(QByteArray &out, QStringView text, bool cp1251)
{
    // The fallback count must be one whatever \ucN the template has in force here, so a
    // value with a character written as \u goes in a group of its own.
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) {
        // U+2028 and U+2029 become \line below, so they need no group.
        return c.unicode() >= 0x80 && c.unicode() != 0x2028 && c.unicode() != 0x2029;
    });
    if (wide)
        out += "{\\uc1 ";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += "\\line ";
        } else if (c == u'\n' || c == 0x2028 || c == 0x2029) {
            out += "\\line ";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            appendUnicode(out, c, cp1251);
        }
    }
    if (wide)
        out += '}';
}

QString displayText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // The bound keeps the cast to qint64 in range: 3.0 prints "3", 2.5 prints "2.50", and
        // infinity or NaN takes the line below.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'f', 2);
    }
    default:
        return value.toString();
    }
}

} // namespace rtftext
