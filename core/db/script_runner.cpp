/*
 * Cuts a script into statements in one pass, then sends them to the database in order. Text is
 * gathered up to the terminator in force, and a shared closing step decides whether it is a
 * statement, a change of terminator or a client command to drop.
 */
#include "script_runner.h"

#include "database.h"
#include "sql_text.h"

#include <QRegularExpression>

namespace fb {

QStringList ScriptRunner::split(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clientOnly(
        QStringLiteral("^(SET\\s+(AUTODDL|NAMES|SQL\\s+DIALECT|ECHO|BAIL|LIST|STATS|PLAN)\\b|COMMIT(\\s+WORK)?$)"),
        QRegularExpression::CaseInsensitiveOption);

    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    // Set by anything but blanks and comments, so a stretch holding only those yields no
    // statement.
    bool hasCode = false;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto finish = [&]() {
        const QString text = current.trimmed();
        current.clear();
        const bool code = hasCode;
        hasCode = false;
        if (!code)
            return;
        // Leading comments would hide a SET TERM from the checks below.
        QString bare = text;
        static const QRegularExpression leadingComments(QStringLiteral("^(\\s*(--[^\\n]*\\n|/\\*.*?\\*/))*\\s*"),
                                                        QRegularExpression::DotMatchesEverythingOption);
        bare.remove(leadingComments);
        const auto m = setTerm.match(bare);
        // In "SET TERM ^ ;" the text before ";" is "SET TERM ^", so "^" takes over; a later "SET
        // TERM ; ^" puts ";" back.
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        if (clientOnly.match(bare).hasMatch())
            return;
        statements.append(text);
    };

    while (i < n) {
        const QChar c = script.at(i);
        // Literals and comments are taken whole before the terminator is looked for, so the ";" in
        // 'a;b' ends nothing.
        if (const qsizetype literal = sqltext::quotedLength(script, i)) {
            current += QStringView(script).mid(i, literal);
            hasCode = true;
            i += literal;
        } else if (const qsizetype comment = sqltext::commentLength(script, i)) {
            current += QStringView(script).mid(i, comment);
            i += comment;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
        } else {
            if (!c.isSpace())
                hasCode = true;
            current += c;
            ++i;
        }
    }
    // The last statement may come without a terminator.
    finish();
    return statements;
}

void ScriptRunner::run(Database &db, const QString &script)
{
    // The first failure stops the run, and the statements after it are not sent.
    for (const QString &statement : split(script)) {
        try {
            db.executeImmediate(statement);
        } catch (const Error &e) {
            const QString head = statement.left(200);
            throw Error(QStringLiteral("%1\n-- in statement:\n%2").arg(e.message(), head), e.gdsCode(), e.kind(),
                        e.sqlCode());
        }
    }
}

} // namespace fb
