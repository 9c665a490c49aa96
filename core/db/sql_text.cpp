/*
 * Measures the quoted text or comment at a position; a zero lets the caller try the next
 * possibility.
 */
#include "sql_text.h"

namespace fb::sqltext {

qsizetype quotedLength(QStringView sql, qsizetype i)
{
    const QChar quote = sql.at(i);
    if (quote != QLatin1Char('\'') && quote != QLatin1Char('"'))
        return 0;
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql.at(j) != quote)
            continue;
        // In 'it''s' the pair at 3 and 4 is skipped and the quote at 6 closes, giving 7.
        if (j + 1 < sql.size() && sql.at(j + 1) == quote) {
            ++j;
            continue;
        }
        return j + 1 - i;
    }
    return sql.size() - i;
}

qsizetype commentLength(QStringView sql, qsizetype i)
{
    const QStringView rest = sql.mid(i);
    if (rest.startsWith(u"--")) {
        const qsizetype end = rest.indexOf(QLatin1Char('\n'));
        return end < 0 ? rest.size() : end + 1;
    }
    if (rest.startsWith(u"/*")) {
        const qsizetype end = rest.indexOf(u"*/", 2);
        return end < 0 ? rest.size() : end + 2;
    }
    return 0;
}

} // namespace fb::sqltext
