/*
 * Rewrites the text in one pass from left to right, copying literals and comments whole so that a
 * colon or question mark inside them is not taken for a parameter.
 */
#include "named_parameters.h"

#include "sql_text.h"

namespace fb {

QString translateNamedParameters(const QString &sql, QStringList *namesInOrder)
{
    QString out;
    out.reserve(sql.size());
    namesInOrder->clear();
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isNameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (const qsizetype skipped = qMax(sqltext::quotedLength(sql, i), sqltext::commentLength(sql, i))) {
            out += QStringView(sql).mid(i, skipped);
            i += skipped;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            // Names are kept in upper case without the colon: "A=:id and B=?" becomes "A=? and
            // B=?" with the list "ID", "", one entry per placeholder and in the same order.
            namesInOrder->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            i = j;
        } else if (c == QLatin1Char('?')) {
            namesInOrder->append(QString());
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace fb
