#include "folded_prefix.h"

#include "db/win1251.h"

#include <algorithm>
#include <array>

namespace grid {
namespace {

// Every byte of the code page with its case-folded byte; -1 when the folded character
// is not one byte of the code page.
const std::array<short, 256> &foldingTable()
{
    static const std::array<short, 256> table = [] {
        std::array<short, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString folded = fb::win1251::decode(&byte, 1).toCaseFolded();
            char out = 0;
            t[size_t(b)] = folded.size() == 1 && fb::win1251::encodeUnit(folded.at(0).unicode(), &out) ? short(uchar(out))
                           : b == 0                                                                       ? short(0)
                                                                                                          : short(-1);
        }
        return t;
    }();
    return table;
}

} // namespace

std::optional<FoldedPrefix> FoldedPrefix::of(const QString &prefix)
{
    FoldedPrefix p;
    const QString folded = prefix.toCaseFolded();
    if (!fb::win1251::tryEncode(folded, &p.m_folded) || p.m_folded.size() != folded.size())
        return std::nullopt;
    return p;
}

FoldedPrefix::Match FoldedPrefix::matches(const char *text, qsizetype size) const
{
    const std::array<short, 256> &fold = foldingTable();
    const qsizetype n = std::min(size, m_folded.size());
    for (qsizetype i = 0; i < n; ++i) {
        const short f = fold[uchar(text[i])];
        if (f < 0)
            return Match::Unknown;
        if (f != short(uchar(m_folded[i])))
            return Match::No;
    }
    // Every byte looked at folded into one byte: a shorter text folds into a shorter one.
    return size < m_folded.size() ? Match::No : Match::Yes;
}

} // namespace grid
