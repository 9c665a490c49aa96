#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace grid {

// A search prefix compared with a text as the database gave it, in WIN1251 bytes, each
// byte case-folded through a table of the code page: a keystroke of the incremental
// search then decodes and folds no row's text. The answer is the same as folding the
// decoded text and comparing it with the folded prefix.
class FoldedPrefix
{
public:
    // The folded prefix in the code page; empty when a character of it is not in the
    // code page (no stored text can start with it then, but the caller asks the slow way).
    static std::optional<FoldedPrefix> of(const QString &prefix);

    enum class Match { Yes, No, Unknown };
    // Unknown when a byte of the text folds into something the code page lacks.
    Match matches(const char *text, qsizetype size) const;

private:
    QByteArray m_folded;
};

} // namespace grid
