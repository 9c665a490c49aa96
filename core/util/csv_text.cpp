/*
 * Turns a separated list's bytes into numbered rows of trimmed fields. decode() gives the text;
 * parse() cuts it into lines, settles the separator on the first line it keeps and splits the kept
 * lines by it. Lines are cut before quotes are read, so a quoted field ends with its line.
 */
#include "csv_text.h"

#include "db/win1251.h"

#include <QStringDecoder>

namespace csvtext {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result becomes a QString, so this assignment must come
    // before hasError() is asked.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return fb::win1251::decode(bytes);
}

namespace {

QChar separatorOf(const QString &line)
{
    QChar found;
    bool quoted = false;
    // `a,b;c` gives ';' though the ',' comes first, while `"a;b",c` gives ','.
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char(';'))
            return c;
        else if (!quoted && c == QLatin1Char(',') && found.isNull())
            found = c;
    }
    return found.isNull() ? QChar(QLatin1Char(';')) : found;
}

QStringList split(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Tested before the closing quote, or `"a ""b"""` would lose its inner quotes instead
            // of giving `a "b"`.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // No separator follows the last field: `a;` gives two fields, the second empty.
    fields << field.trimmed();
    return fields;
}

} // namespace

QList<Row> parse(const QString &text)
{
    QList<Row> rows;
    QChar separator;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        if (separator.isNull())
            separator = separatorOf(line);
        rows.append({int(i + 1), split(line, separator)});
    }
    return rows;
}

} // namespace csvtext
