/*
 * Appends rows to a grid's columns and hands single cells back, storing each column in the compact
 * form its values have allowed so far. A column takes its kind from the first value that is not
 * NULL and falls back to QVariants when a later one does not fit. Once the kind is known, a NULL
 * is a flag plus a placeholder in the current storage, so one row index serves flags and values
 * alike. Readers test the flag first, because a placeholder looks like a real value. reset() has
 * to come before the first appendRaw(), which stores only as many fields as there are columns.
 */
#include "column_store.h"

#include "db/query.h"
#include "db/win1251.h"

#include <limits>

namespace grid {

namespace {

// A text column stops sharing its texts when, after this many rows, more than one
// row in two holds a text of its own (names, numbers), or when it has this many
// distinct texts: looking them up would cost more than it saves.
constexpr int kSharingTrialRows = 1000;
// The limit is tested after a text is added, so a column briefly holds 20001 texts with codes 0 to
// 20000, which still fit 16 bits.
constexpr int kMostDistinctTexts = 20000;
static_assert(kMostDistinctTexts < 65536, "a row's text code is 16 bits");

} // namespace

void ColumnStore::reset(int columnCount)
{
    // New Column objects also drop the kind, the widths and the sharing decision learned from the
    // previous rows.
    m_columns.assign(size_t(qMax(columnCount, 0)), Column());
    m_rows = 0;
}

void ColumnStore::appendRaw(const fb::Query &query)
{
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const fb::Query::RawCell cell = query.rawCell(i);
        if (cell.kind == fb::Query::RawCell::Kind::Null)
            m_columns[size_t(i)].appendNull();
        else
            m_columns[size_t(i)].appendCell(cell, query, i);
    }
    ++m_rows;
}

void ColumnStore::appendRow(const QVariantList &row)
{
    if (row.size() > qsizetype(m_columns.size()))
        m_columns.resize(size_t(row.size()));
    for (int i = 0; i < int(m_columns.size()); ++i) {
        Column &c = m_columns[size_t(i)];
        // A column a row does not reach is NULL in it; rows made before a wider one too.
        while (int(c.nulls.size()) < m_rows)
            c.appendNull();
        c.appendVariant(i < row.size() ? row.at(i) : QVariant());
    }
    // Raised only after the loop, which pads columns up to the old count; raised earlier, it would
    // give each column one NULL too many.
    ++m_rows;
}

QVariant ColumnStore::value(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= int(m_columns.size()))
        return {};
    const Column &c = m_columns[size_t(column)];
    if (row >= int(c.nulls.size()) || c.nulls[size_t(row)])
        return {};
    return c.value(row);
}

bool ColumnStore::holdsTexts(int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return false;
    const Column::Kind kind = m_columns[size_t(column)].kind;
    // A column of NULLs alone counts as a text column here, yet textBytes() still returns false
    // for its cells.
    return kind == Column::Kind::Text || kind == Column::Kind::Null;
}

bool ColumnStore::textBytes(int row, int column, const char **data, qsizetype *size) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= int(m_columns.size()))
        return false;
    const Column &c = m_columns[size_t(column)];
    if (c.kind != Column::Kind::Text || row >= int(c.nulls.size()) || c.nulls[size_t(row)])
        return false;
    // The pointer handed out leads into the column's own storage, so it must be used before the
    // next append or reset.
    if (c.repeats) {
        const QByteArray &text = c.distinct[c.codes[size_t(row)]];
        *data = text.constData();
        *size = text.size();
    } else {
        // Each row begins where the one before it ends: with ends 3, 3, 8 row 1 is empty and row 2
        // takes bytes 3 to 7.
        const quint32 begin = row == 0 ? 0 : c.ends[size_t(row) - 1];
        *data = c.bytes.data() + begin;
        *size = qsizetype(c.ends[size_t(row)] - begin);
    }
    return true;
}

void ColumnStore::Column::appendPlaceholder()
{
    // Zeros are used because they fit the narrow forms, so a NULL does not widen a column. Text
    // code 0 may not exist in the distinct list yet, which is why the null flag has to be checked
    // before the code is followed.
    switch (kind) {
    case Kind::Text:
        if (repeats)
            codes.push_back(0);
        else
            ends.push_back(quint32(bytes.size()));
        break;
    case Kind::Int:
        appendInt(0);
        break;
    case Kind::Timestamp:
        appendTimestamp(0);
        break;
    case Kind::LongLong:
        numbers.push_back(0);
        break;
    case Kind::Real:
        reals.push_back(0);
        break;
    case Kind::Other:
        variants.append(QVariant());
        break;
    case Kind::Null:
        break;
    }
}

void ColumnStore::Column::appendText(const char *text, qsizetype size)
{
    if (repeats) {
        // Looked up by the engine's bytes as they lie in its buffer: nothing is
        // copied or decoded for a text the column holds already.
        const auto found = codeOfText.constFind(QByteArray::fromRawData(text, size));
        if (found != codeOfText.cend()) {
            codes.push_back(found.value());
        } else {
            const quint16 code = quint16(distinct.size());
            // The stored text is a deep copy, and the hash key shares it. The lookup key above
            // only points into the engine's buffer and must not be kept.
            distinct.emplace_back(text, size);
            decoded.emplace_back();
            codeOfText.insert(distinct.back(), code);
            codes.push_back(code);
        }
        const qsizetype rows = qsizetype(codes.size());
        // When a text lands on row 1000, 501 distinct texts end the sharing (1002 > 1000) and 500
        // keep it.
        if ((rows == kSharingTrialRows && qsizetype(distinct.size()) * 2 > rows)
            || qsizetype(distinct.size()) > kMostDistinctTexts)
            stopSharingTexts();
        return;
    }
    bytes.insert(bytes.end(), text, text + size);
    ends.push_back(quint32(bytes.size()));
}

void ColumnStore::Column::stopSharingTexts()
{
    // Relies on the null flag of the newest row being in place already, since its code is in the
    // list too. A NULL adds no bytes and repeats the previous end.
    for (size_t row = 0; row < codes.size(); ++row) {
        if (!nulls[row]) {
            const QByteArray &text = distinct[codes[row]];
            bytes.insert(bytes.end(), text.cbegin(), text.cend());
        }
        ends.push_back(quint32(bytes.size()));
    }
    repeats = false;
    codes = {};
    codeOfText = {};
    distinct = {};
    decoded = {};
}

void ColumnStore::Column::appendInt(qint64 number)
{
    // The first number outside -32768 to 32767, say 40000, moves the earlier ones to 32 bits; the
    // column does not narrow again.
    if (!wideInts && (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())) {
        ints.assign(shorts.cbegin(), shorts.cend());
        shorts = {};
        wideInts = true;
    }
    if (wideInts)
        ints.push_back(qint32(number));
    else
        shorts.push_back(qint16(number));
}

void ColumnStore::Column::appendTimestamp(qint64 key)
{
    // The key is the engine's day in the upper 32 bits and its time of day in the lower.
    if (!wideTimes && (key & 0xffffffff) != 0) {
        // Stored days become full keys with a zero time: day 2 turns into 2 * 2^32, the same key
        // the engine's midnight would give.
        numbers.reserve(days.size() + 1);
        for (const qint32 day : days)
            numbers.push_back(qint64(day) << 32);
        days = {};
        wideTimes = true;
    }
    if (wideTimes)
        numbers.push_back(key);
    else
        days.push_back(qint32(key >> 32));
}

void ColumnStore::Column::appendNull()
{
    nulls.push_back(true);
    appendPlaceholder();
}

void ColumnStore::Column::becomeKind(Kind k)
{
    // The first value of a column that held only NULLs so far sets its kind.
    kind = k;
    // Must run before the new value's flag is pushed: the flags then count just the earlier NULL
    // rows, each of which needs a placeholder.
    const size_t before = nulls.size();
    for (size_t i = 0; i < before; ++i)
        appendPlaceholder();
}

void ColumnStore::Column::becomeVariants()
{
    // A value of another kind than the column's (rows built in code): the column
    // keeps QVariants from then on.
    QList<QVariant> values;
    // The values are read out while the kind and the old storage still stand, because value()
    // chooses its source by them; clearing comes after.
    values.reserve(qsizetype(nulls.size()));
    for (int i = 0; i < int(nulls.size()); ++i)
        values.append(nulls[size_t(i)] ? QVariant() : value(i));
    bytes = {};
    ends = {};
    codes = {};
    codeOfText = {};
    distinct = {};
    decoded = {};
    shorts = {};
    ints = {};
    days = {};
    numbers = {};
    reals = {};
    variants = std::move(values);
    kind = Kind::Other;
}

void ColumnStore::Column::appendCell(const fb::Query::RawCell &cell, const fb::Query &query, int column)
{
    if (kind == Kind::Null)
        becomeKind(cell.kind);
    // appendVariant() pushes a flag of its own, so this path returns before the push below;
    // otherwise the row would be counted twice.
    if (cell.kind != kind || kind == Kind::Other) {
        // Blobs, octets and the rarer types: converted as the database layer converts them.
        appendVariant(const_cast<fb::Query &>(query).cellValue(column));
        return;
    }
    // The flag goes in before the value, as appendText() may call stopSharingTexts(), which reads
    // the flags of all rows including this one.
    nulls.push_back(false);
    switch (kind) {
    case Kind::Text:
        appendText(cell.text, cell.size);
        break;
    case Kind::Int:
        appendInt(cell.number);
        break;
    case Kind::Timestamp:
        appendTimestamp(cell.number);
        break;
    case Kind::LongLong:
        numbers.push_back(cell.number);
        break;
    case Kind::Real:
        reals.push_back(cell.real);
        break;
    case Kind::Null:
    case Kind::Other:
        break;
    }
}

void ColumnStore::Column::appendVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        appendNull();
        return;
    }
    // A column without values yet becomes a QVariant column even for a string, so texts from
    // appendRow() are not reported by holdsTexts().
    if (kind == Kind::Null)
        becomeKind(Kind::Other);
    else if (kind != Kind::Other)
        becomeVariants();
    nulls.push_back(false);
    variants.append(v);
}

QVariant ColumnStore::Column::value(int row) const
{
    switch (kind) {
    case Kind::Text: {
        if (repeats) {
            const quint16 code = codes[size_t(row)];
            std::optional<QString> &text = decoded[code];
            // Decoded on first request and kept, so later rows with the same code share one
            // QString. The cache is mutable because reading is const.
            if (!text)
                text = fb::win1251::decode(distinct[code]);
            return *text;
        }
        const quint32 begin = row == 0 ? 0 : ends[size_t(row) - 1];
        return fb::win1251::decode(bytes.data() + begin, qsizetype(ends[size_t(row)] - begin));
    }
    case Kind::Int:
        return wideInts ? int(ints[size_t(row)]) : int(shorts[size_t(row)]);
    case Kind::LongLong:
        return qlonglong(numbers[size_t(row)]);
    case Kind::Timestamp:
        return fb::Query::timestampValue(wideTimes ? numbers[size_t(row)] : qint64(days[size_t(row)]) << 32);
    case Kind::Real:
        return reals[size_t(row)];
    case Kind::Other:
        return variants.at(row);
    case Kind::Null:
        break;
    }
    return {};
}

} // namespace grid
