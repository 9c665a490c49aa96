/*
 * Turns each cell of a column into a typed key once, then compares keys by row index. The
 * constructor builds them with keyOf and, once it knows which kinds the column holds, adds the
 * texts that compareKeys reads for unlike kinds. Keys therefore belong with the others of their
 * own object, and compareValues builds a two-value object instead of comparing loose keys.
 */
#include "sort_keys.h"

#include "display_format.h"

#include <QDateTime>

namespace grid {

namespace {

bool isDateTextValue(const QString &s)
{
    return s.size() == 10 && s.at(2) == QLatin1Char('.') && s.at(5) == QLatin1Char('.');
}

template<typename T>
int threeWay(const T &x, const T &y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

SortColumnKeys::Key SortColumnKeys::keyOf(const QVariant &value)
{
    Key k;
    if (!value.isValid() || value.isNull())
        return k;
    if (isNumericValue(value)) {
        k.kind = Kind::Number;
        k.number = value.toDouble();
    } else if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        k.kind = Kind::Date;
        k.number = double(value.toDateTime().toMSecsSinceEpoch());
    } else {
        k.kind = Kind::Text;
        const QString s = value.toString();
        k.dateText = isDateTextValue(s);
        // Year, month and day in that order make a string comparison a date comparison:
        // "05.03.2021" becomes "20210305", which sorts before "20210401" from "01.04.2021".
        k.text = k.dateText ? s.mid(6) + s.mid(3, 2) + s.left(2) : s.toCaseFolded();
        // Date texts and plain texts are both of kind Text, so they can meet in a column for which
        // the constructor adds no texts.
        if (k.dateText)
            k.mixedText = s.toCaseFolded();
    }
    return k;
}

SortColumnKeys::SortColumnKeys(const QList<QVariant> &values)
{
    m_keys.reserve(values.size());
    bool numbers = false;
    bool dates = false;
    bool texts = false;
    for (const QVariant &v : values) {
        m_keys.append(keyOf(v));
        numbers |= m_keys.last().kind == Kind::Number;
        dates |= m_keys.last().kind == Kind::Date;
        texts |= m_keys.last().kind == Kind::Text;
    }
    // Values of different kinds compare by their texts: keep those texts only
    // for a column that needs them.
    if (int(numbers) + int(dates) + int(texts) > 1) {
        for (int i = 0; i < m_keys.size(); ++i) {
            Key &k = m_keys[i];
            if (k.kind == Kind::Number || k.kind == Kind::Date)
                k.mixedText = values.at(i).toString().toCaseFolded();
        }
    }
}

int SortColumnKeys::compareKeys(const Key &x, const Key &y)
{
    if (x.kind == Kind::Null || y.kind == Kind::Null)
        return x.kind == y.kind ? 0 : (x.kind == Kind::Null ? -1 : 1);
    if (x.kind != y.kind) {
        // A plain text is already folded in text; the other keys keep their folded form in
        // mixedText.
        const QString &a = x.kind == Kind::Text && !x.dateText ? x.text : x.mixedText;
        const QString &b = y.kind == Kind::Text && !y.dateText ? y.text : y.mixedText;
        return a.compare(b);
    }
    if (x.kind != Kind::Text)
        return threeWay(x.number, y.number);
    if (x.dateText == y.dateText)
        return x.text.compare(y.text);
    // A date kept as text against another text: both as folded texts.
    return (x.dateText ? x.mixedText : x.text).compare(y.dateText ? y.mixedText : y.text);
}

int SortColumnKeys::compare(int a, int b) const
{
    return compareKeys(m_keys.at(a), m_keys.at(b));
}

int SortColumnKeys::compareValues(const QVariant &a, const QVariant &b)
{
    SortColumnKeys keys({a, b});
    return keys.compare(0, 1);
}

} // namespace grid
