/*
 * Pulls SQL statements out of C++ source text with a small hand-written scanner. Text enters at
 * statementsInSource, which walks it once, passes over comments and character literals, joins
 * adjacent string literals and keeps the joined texts that isStatement accepts; the folder
 * functions feed it files and gather the results. The helpers take the position and line counter
 * by reference, so each carries on where the last one stopped. The position may end beyond the
 * last character, which is why loops compare it with the size before reading.
 */
#include "source_statements.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace statementcheck {

namespace {

// Reads the body of a literal that starts after its opening quote; returns its
// text with the common escapes undone and leaves pos after the closing quote.
QString readLiteral(const QString &text, qsizetype &pos, int &line)
{
    QString value;
    while (pos < text.size() && text.at(pos) != QLatin1Char('"')) {
        QChar c = text.at(pos++);
        if (c == QLatin1Char('\\') && pos < text.size()) {
            const QChar e = text.at(pos++);
            // Only \n and \t are translated; after any other backslash the next character is taken
            // as it stands. So \" adds a quote to the value and does not end the literal.
            c = e == QLatin1Char('n') ? QLatin1Char('\n') : e == QLatin1Char('t') ? QLatin1Char('\t') : e;
        } else if (c == QLatin1Char('\n')) {
            ++line;
        }
        value += c;
    }
    // On a literal that is never closed this leaves pos at size + 1, which the callers' size
    // checks treat as the end of the text.
    ++pos;
    return value;
}

// Skips white space and comments; counts the lines passed.
void skipGap(const QString &text, qsizetype &pos, int &line)
{
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == QLatin1Char('\n')) {
            ++line;
            ++pos;
        } else if (c.isSpace()) {
            ++pos;
        } else if (text.mid(pos, 2) == QLatin1String("//")) {
            // Stops on the newline itself, so that the next pass of the outer loop counts it.
            while (pos < text.size() && text.at(pos) != QLatin1Char('\n'))
                ++pos;
        } else if (text.mid(pos, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), pos + 2);
            const qsizetype stop = end < 0 ? text.size() : end + 2;
            line += int(text.mid(pos, stop - pos).count(QLatin1Char('\n')));
            pos = stop;
        } else {
            return;
        }
    }
}

bool isStatement(const QString &literal)
{
    // A select counts only with a "from" after it, which keeps out labels such as "Select a file".
    // The dot matches newlines too, so the two words may stand on different lines of one
    // statement.
    static const QRegularExpression keyword(QStringLiteral("^\\s*(select\\s.*\\sfrom\\s|insert\\s|update\\s|delete\\s|"
                                                           "execute\\s+(procedure|block)\\s)"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    // A text with %1 places is put together at run time; its parts are checked where it is used.
    return keyword.match(literal).hasMatch() && !literal.contains(QLatin1Char('%'));
}

} // namespace

QList<Statement> statementsInSource(const QString &text, const QString &fileName)
{
    QList<Statement> out;
    qsizetype pos = 0;
    int line = 1;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == QLatin1Char('\n')) {
            ++line;
            ++pos;
        } else if (text.mid(pos, 2) == QLatin1String("//") || text.mid(pos, 2) == QLatin1String("/*")) {
            skipGap(text, pos, line);
        } else if (c == QLatin1Char('\'')) {
            // A character literal ('"' among them) is no string.
            ++pos;
            // A backslash takes the next character with it: in '\'' the middle quote is stepped
            // over and the last one ends the literal.
            while (pos < text.size() && text.at(pos) != QLatin1Char('\'')) {
                if (text.at(pos) == QLatin1Char('\\'))
                    ++pos;
                ++pos;
            }
            ++pos;
        } else if (c == QLatin1Char('"')) {
            const int startLine = line;
            ++pos;
            QString joined = readLiteral(text, pos, line);
            for (;;) {
                // Looks ahead on copies. If no further literal follows, pos and line stay just
                // behind the closing quote and the main loop scans the gap itself; if one does,
                // the copies are taken over.
                qsizetype next = pos;
                int nextLine = line;
                skipGap(text, next, nextLine);
                if (next >= text.size() || text.at(next) != QLatin1Char('"'))
                    break;
                pos = next + 1;
                line = nextLine;
                joined += readLiteral(text, pos, line);
            }
            // Tested after joining, because a first piece such as "select ID " has no "from" yet;
            // with "from DOCS" on the next line it is accepted, under the line of the first piece.
            if (isStatement(joined)) {
                QString sql = joined.trimmed();
                // Trimming comes first, so that a semicolon followed by white space is still found
                // at the end.
                if (sql.endsWith(QLatin1Char(';')))
                    sql.chop(1);
                out.append({startLine, sql, fileName});
            }
        } else {
            ++pos;
        }
    }
    return out;
}

QList<Statement> statementsInSources(const QString &sourceDir, const QStringList &folders)
{
    QList<Statement> out;
    for (const QString &folder : folders) {
        QDirIterator files(sourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            // Cuts the source directory and the slash after it: with "/src" as the directory,
            // "/src/core/a.cpp" is reported as "core/a.cpp".
            out += statementsInSource(QString::fromUtf8(file.readAll()), path.mid(sourceDir.size() + 1));
        }
    }
    return out;
}

QList<Statement> programSourceStatements()
{
    return statementsInSources(
        QStringLiteral(KOVENTA_SOURCE_DIR),
        {QStringLiteral("core"), QStringLiteral("nomenclatures"), QStringLiteral("administration"),
         QStringLiteral("requests"), QStringLiteral("incoming"), QStringLiteral("letters"), QStringLiteral("objects"),
         QStringLiteral("operators"), QStringLiteral("documents"), QStringLiteral("annual"), QStringLiteral("reports"),
         QStringLiteral("dashboard"), QStringLiteral("tervona"), QStringLiteral("web"), QStringLiteral("tools/stations"),
         QStringLiteral("setup"), QStringLiteral("app")});
}

} // namespace statementcheck
