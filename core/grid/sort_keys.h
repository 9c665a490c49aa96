#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace grid {

// The values of one column made ready for sorting, once per row: a sort then
// compares plain numbers and strings instead of converting and case-folding
// both values of every one of its million comparisons.
//
// The order: NULL first; numbers by value; dates by time; texts without regard
// to letter case (code point order is the Bulgarian alphabet's); texts that are
// dates kept as "dd.mm.yyyy" by date. Values of different kinds compare by their
// texts.
class SortColumnKeys
{
public:
    explicit SortColumnKeys(const QList<QVariant> &values);
    // <0, 0 or >0 as value a sorts before, with or after value b.
    int compare(int a, int b) const;

    // The same order for two single values.
    static int compareValues(const QVariant &a, const QVariant &b);

private:
    enum class Kind : quint8 { Null, Number, Date, Text };
    struct Key
    {
        Kind kind = Kind::Null;
        bool dateText = false;
        double number = 0; // a number, or a date's milliseconds
        QString text;      // folded text; "yyyymmdd" for a date kept as text
        QString mixedText; // folded text of a number or date, when the column mixes kinds
    };
    static Key keyOf(const QVariant &value);
    static int compareKeys(const Key &x, const Key &y);

    QList<Key> m_keys;
};

} // namespace grid
