/*
 * Builds an in-memory register from rows of code-page bytes and answers searches with one pass
 * over those rows. add() swaps each text for its place among the distinct texts of its column.
 * finish() then sorts the document numbers, moves the rows to the new places, decodes the texts
 * for display and lays out the folded names. search() has a Matcher resolve the text filters
 * against the distinct texts first, so that testing a row only compares integers and looks up
 * flags. The calls must run add(), then finish() once, then search(): finish() drops the Builder
 * that add() writes to.
 */
#include "register_snapshot.h"

#include "db/win1251.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace web {
namespace {

// Each byte of the code page in capitals, as QChar::toUpper has it; a letter whose capital
// the code page lacks stays as it is.
const std::array<char, 256> &capitals()
{
    // Filled on the first call; C++ makes other threads that arrive meanwhile wait until the table
    // is complete.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            t[b] = byte;
            const QString letter = fb::win1251::decode(&byte, 1);
            // 0xE0 (а) becomes 0xC0 (А). The micro sign 0xB5 has the Greek capital Mu, which the
            // code page lacks, so it keeps its own byte.
            char upper = 0;
            if (letter.size() == 1 && fb::win1251::encodeUnit(letter[0].toUpper().unicode(), &upper))
                t[b] = upper;
        }
        return t;
    }();
    return table;
}

QByteArray folded(QByteArrayView text)
{
    const auto &table = capitals();
    QByteArray out(text.size(), Qt::Uninitialized);
    // One byte gives one byte, so lengths do not change. The cast matters: where char is signed, a
    // Cyrillic byte would be a negative index.
    std::transform(text.begin(), text.end(), out.begin(), [&](char c) { return table[uchar(c)]; });
    return out;
}

// The spaces QString::trimmed takes away, as the code page writes them (0xA0: no-break space).
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || uchar(c) == 0xA0;
}

QByteArrayView trimmed(QByteArrayView text)
{
    // Only the view is narrowed, with no copy, so the result lives as long as the caller's bytes.
    // A text of spaces alone ends as an empty view.
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

} // namespace

// The distinct texts of each column while the rows come, found again by their bytes.
class RegisterSnapshot::Builder
{
public:
    quint32 intern(int column, QByteArrayView bytes)
    {
        QHash<QByteArray, quint32> &ids = m_ids[column];
        // The key borrows the caller's bytes for the lookup, so a text seen before costs no
        // allocation.
        if (const auto it = ids.constFind(QByteArray::fromRawData(bytes.data(), bytes.size())); it != ids.cend())
            return *it;
        // A new text needs a copy of its own, because the row's views end with add().
        const QByteArray copy = bytes.toByteArray();
        // The size before the append is the index the text is about to get, so an id is also a
        // position in distinct().
        const auto id = quint32(m_distinct[column].size());
        ids.insert(copy, id);
        m_distinct[column].append(copy);
        return id;
    }
    const QList<QByteArray> &distinct(int column) const { return m_distinct[column]; }

private:
    std::array<QHash<QByteArray, quint32>, ColumnCount> m_ids;
    std::array<QList<QByteArray>, ColumnCount> m_distinct;
};

// One search's filters, made ready once to be tried on every row.
class RegisterSnapshot::Matcher
{
public:
    Matcher(const RegisterSnapshot &s, const SearchFilters &f) : m_kind(f.kind)
    {
        if (!f.number.isEmpty()) {
            // Numbers are issued in capitals ("А-12"); a visitor may type them in small letters.
            m_byNumber = true;
            // Both spellings are looked up, because a number is compared byte by byte, without
            // folding. A row passes when its number lies in either range.
            m_asTyped = numbersStartingWith(s.m_numbers, f.number);
            m_inCapitals = numbersStartingWith(s.m_numbers, f.number.toUpper());
            m_none = m_none || (m_asTyped.isEmpty() && m_inCapitals.isEmpty());
        }
        const auto name = [this](NameFilter &filter, const FoldedTexts &texts, const QString &part) {
            if (part.isEmpty())
                return;
            QByteArray bytes;
            filter.on = true;
            // A part the code page cannot write leaves the flags empty, and the line below then
            // counts the filter as one that nothing passes.
            if (fb::win1251::tryEncode(part, &bytes))
                filter.holds = texts.holding(folded(bytes));
            m_none = m_none || std::find(filter.holds.begin(), filter.holds.end(), 1) == filter.holds.end();
        };
        name(m_operator, s.m_operators, f.operatorName);
        name(m_object, s.m_objects, f.objectName);
        name(m_settlement, s.m_settlements, f.settlement);
        // A missing end keeps the widest int as its limit, so a period with one date is open on
        // the other side.
        if (f.from.isValid())
            m_from = dayNumber(f.from);
        if (f.to.isValid())
            m_to = dayNumber(f.to);
        m_byPeriod = f.from.isValid() || f.to.isValid();
    }

    // A filter no document passes: no row needs to be looked at.
    bool none() const { return m_none; }

    bool operator()(const StoredRow &row) const
    {
        if (m_kind >= 0 && row.kind != m_kind)
            return false;
        // A document without a readable issue date fails as soon as either end of the period is
        // given.
        if (m_byPeriod && (!row.hasIssuedDay || row.issuedDay < m_from || row.issuedDay > m_to))
            return false;
        if (m_byNumber && !m_asTyped.holds(row.text[Number]) && !m_inCapitals.holds(row.text[Number]))
            return false;
        return m_operator.passes(row.text[Operator]) && m_object.passes(row.text[Object])
            && m_settlement.passes(row.text[Settlement]);
    }

private:
    struct Range
    {
        quint32 from = 0, to = 0;
        // Half open: "to" is one past the last place, and the default 0, 0 holds nothing.
        bool holds(quint32 n) const { return n >= from && n < to; }
        bool isEmpty() const { return from >= to; }
    };
    struct NameFilter
    {
        bool on = false;
        std::vector<char> holds; // by the place of the name in its column
        bool passes(quint32 name) const { return !on || (name < holds.size() && holds[name]); }
    };

    static Range numbersStartingWith(const QList<QByteArray> &sorted, const QString &start)
    {
        QByteArray bytes;
        if (!fb::win1251::tryEncode(start, &bytes))
            return {};
        // The numbers that start with a text follow one another in the sorted list.
        const auto first = std::lower_bound(sorted.begin(), sorted.end(), bytes);
        // With "А-1", "А-12", "А-13", "Б-2" sorted and "А-1" asked for, the lower bound is 0 and
        // the run stops at 3, giving places 0 to 2. This needs the byte order finish() sorts by.
        const auto last = std::partition_point(first, sorted.end(),
                                               [&](const QByteArray &n) { return n.startsWith(bytes); });
        return {quint32(first - sorted.begin()), quint32(last - sorted.begin())};
    }

    int m_kind;
    bool m_none = false;
    bool m_byNumber = false;
    Range m_asTyped, m_inCapitals;
    bool m_byPeriod = false;
    int m_from = std::numeric_limits<int>::min();
    int m_to = std::numeric_limits<int>::max();
    NameFilter m_operator, m_object, m_settlement;
};

// Gives one flag for each distinct text, at the same index that the rows store, so Matcher can
// test a row without touching its text.
std::vector<char> RegisterSnapshot::FoldedTexts::holding(QByteArrayView foldedPart) const
{
    std::vector<char> holds(starts.size(), 0);
    if (foldedPart.isEmpty())
        return holds;
    // The part holds no NUL (the request's check refuses control characters), so a match
    // never runs from one text into the next.
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    for (const char *at = begin; at < end;) {
        const void *hit = memmem(at, size_t(end - at), foldedPart.data(), size_t(foldedPart.size()));
        if (!hit)
            break;
        const auto offset = quint32(static_cast<const char *>(hit) - begin);
        // The text hit is the last one that starts at or before the offset. With starts 0 and 3, a
        // hit at 1 gives text 0 and a hit at 3 gives text 1.
        const auto text = size_t(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1);
        holds[text] = 1;
        // One hit settles a text, so the search goes on at the start of the next one.
        at = text + 1 < starts.size() ? begin + starts[text + 1] : end;
    }
    return holds;
}

RegisterSnapshot::RegisterSnapshot() : m_builder(std::make_unique<Builder>()) {}

// Defined here because unique_ptr can destroy a Builder only where the class is complete; the
// header just declares it.
RegisterSnapshot::~RegisterSnapshot() = default;

int RegisterSnapshot::dayNumber(const QDate &date)
{
    // 17.11.1858 is day 0 and 01.01.2000 is day 51544; earlier dates are negative.
    return int(QDate(1858, 11, 17).daysTo(date));
}

void RegisterSnapshot::add(const Row &row)
{
    StoredRow stored{row.kind, row.issuedDay, row.hasIssuedDay, {}};
    for (int c = 0; c < ColumnCount; ++c) {
        // A number is kept as the database has it, so that its start is compared as there.
        stored.text[c] = m_builder->intern(c, c == Number ? row.texts[c] : trimmed(row.texts[c]));
    }
    // Rows are never reordered later, so the order of the calls is the order of the results and of
    // the pages.
    m_rows.push_back(stored);
}

void RegisterSnapshot::finish(QList<DocumentKind> kinds, Municipality municipality, QDateTime readAt)
{
    // Decoding in the order of the ids keeps the places stored in the rows valid. Numbers are left
    // out because they get new places below.
    for (int c = 0; c < ColumnCount; ++c) {
        if (c == Number)
            continue;
        for (const QByteArray &text : m_builder->distinct(c))
            m_texts[c].append(fb::win1251::decode(text));
    }

    const QList<QByteArray> &numbers = m_builder->distinct(Number);
    // "order" lists old ids by sorted place, and "place" is its inverse. If "В", "А", "Б" came in
    // as 0, 1, 2, order is 1, 2, 0 and place is 2, 0, 1, so a row holding 0 now holds 2.
    std::vector<quint32> order(size_t(numbers.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return numbers[a] < numbers[b]; });
    std::vector<quint32> place(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        place[order[i]] = quint32(i);
        m_numbers.append(numbers[order[i]]);
        // The shown number is trimmed, while m_numbers keeps the raw bytes for the comparison.
        // Both lists must grow together, as one place indexes both.
        m_texts[Number].append(fb::win1251::decode(trimmed(numbers[order[i]]).toByteArray()));
    }
    for (StoredRow &row : m_rows)
        row.text[Number] = place[row.text[Number]];

    const auto fold = [this](FoldedTexts &out, int column) {
        for (const QByteArray &text : m_builder->distinct(column)) {
            // The start is noted before the text is appended, and in id order, so starts[i]
            // belongs to the text that rows know as i.
            out.starts.push_back(quint32(out.bytes.size()));
            out.bytes += folded(text);
            out.bytes += '\0';
        }
    };
    fold(m_operators, Operator);
    fold(m_objects, Object);
    fold(m_settlements, Settlement);

    m_kinds = std::move(kinds);
    m_municipality = std::move(municipality);
    m_readAt = std::move(readAt);
    m_rows.shrink_to_fit();
    m_builder.reset();
}

SearchResult RegisterSnapshot::search(const SearchFilters &f) const
{
    SearchResult result;
    // Set before the early return, so that an empty result also tells how old the register is.
    result.readAt = m_readAt;
    const Matcher matches(*this, f);
    if (matches.none())
        return result;
    // Page 3 of 20 gives first 40 and end 60: the 41st to the 60th match are kept.
    const int first = f.rowsSkipped();
    const int end = first + f.pageSize;
    for (const StoredRow &row : m_rows) {
        if (!matches(row))
            continue;
        // The pass does not stop after the page is full, because total has to count the matches
        // beyond it too.
        if (result.total >= first && result.total < end)
            result.documents.append(document(row));
        ++result.total;
    }
    return result;
}

PublicDocument RegisterSnapshot::document(const StoredRow &row) const
{
    const auto text = [&](Column c) { return m_texts[c][row.text[c]]; };
    // The order must follow the fields of PublicDocument. They are all QString, so a swapped pair
    // would still compile.
    return {text(Kind),     text(Number),     text(Issued), text(ValidUntil), text(Operator),
            text(Bulstat), text(ObjectKind), text(Object), text(Settlement), text(Address)};
}

} // namespace web
