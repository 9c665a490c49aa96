/*
 * Turns the text of a creation script into ScriptStatement records by pattern matching, not by
 * full SQL parsing. parseScript cuts the script with fb::ScriptRunner::split and hands the pieces,
 * in their order, to parseStatement, which strips leading comments, finds the kind from the
 * opening words and then has the lists in parentheses taken apart. Names come out in upper case,
 * as Firebird stores unquoted ones, while types, defaults and inserted values keep their letter
 * case. A statement that fits no pattern stays Kind::Other with its text in sql.
 */
#include "script_statement.h"

#include "db/database.h"
#include "db/script_runner.h"

#include <QRegularExpression>

namespace schema {
namespace {

const QRegularExpression::PatternOption kIcase = QRegularExpression::CaseInsensitiveOption;

QString withoutLeadingComments(const QString &sql)
{
    // The dot has to match line breaks for block comments of several lines, and the lazy .*? ends
    // each at its first closing mark. The patterns in parseStatement are anchored at the start, so
    // a comment left in front would turn a statement into Kind::Other.
    static const QRegularExpression leading(QStringLiteral("^(\\s*(--[^\\n]*\\n|/\\*.*?\\*/))*\\s*"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString bare = sql;
    bare.remove(leading);
    return bare.trimmed();
}

// The text between the first "(" at or after `from` and its matching ")".
QString parenthesised(const QString &sql, qsizetype from, qsizetype *end = nullptr)
{
    const qsizetype open = sql.indexOf(QLatin1Char('('), from);
    if (open < 0)
        return {};
    int depth = 0;
    // A doubled quote inside a literal flips this twice and so leaves it as it was: in 'it''s (x'
    // the bracket is still read as text.
    bool quoted = false;
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')') && --depth == 0) {
            if (end)
                *end = i + 1;
            return sql.mid(open + 1, i - open - 1);
        }
    }
    // No matching bracket: the result is empty, as when there is no opening one, and *end keeps
    // the value the caller gave it.
    return {};
}

QStringList upperNames(const QString &list)
{
    QStringList names;
    for (const QString &part : splitTopLevel(list))
        names << part.toUpper();
    return names;
}

ColumnDefinition parseColumn(const QString &text)
{
    // The lazy groups leave the optional tails their share: "Name varchar(40) default 'x' not
    // null" gives NAME, varchar(40), 'x' and notNull. A greedy type would swallow DEFAULT and NOT
    // NULL.
    static const QRegularExpression shape(
        QStringLiteral("^(\\w+)\\s+(.*?)(?:\\s+DEFAULT\\s+(.*?))?(\\s+NOT\\s+NULL)?$"),
        kIcase | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression text_(QStringLiteral("^(?:VAR)?CHAR\\s*\\((\\d+)\\)"), kIcase);
    ColumnDefinition column;
    const auto m = shape.match(text.simplified());
    column.name = m.captured(1).toUpper();
    column.type = m.captured(2);
    column.defaultValue = m.captured(3);
    column.notNull = !m.captured(4).isEmpty();
    const auto t = text_.match(column.type);
    column.textLength = t.hasMatch() ? t.captured(1).toInt() : 0;
    return column;
}

void parseTable(ScriptStatement &s)
{
    static const QRegularExpression primaryKey(
        QStringLiteral("^CONSTRAINT\\s+(\\w+)\\s+PRIMARY\\s+KEY\\s*\\((.*)\\)$"), kIcase);
    // Splitting at the top level keeps a type such as NUMERIC(10,2) or a key of two columns in one
    // part.
    for (const QString &part : splitTopLevel(parenthesised(s.sql, 0))) {
        if (part.startsWith(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive)) {
            const auto m = primaryKey.match(part.simplified());
            if (m.hasMatch()) {
                s.primaryKeyName = m.captured(1).toUpper();
                s.primaryKeyColumns = upperNames(m.captured(2));
            }
            continue; // other constraints (CHECK) guard new rows only; see the upgrade
        }
        s.columns << parseColumn(part);
    }
}

void parseInsert(ScriptStatement &s)
{
    qsizetype end = 0;
    s.insertColumns = upperNames(parenthesised(s.sql, 0, &end));
    // Searching from the end of the column list keeps a column name that contains VALUES from
    // being taken for the keyword.
    const qsizetype values = s.sql.indexOf(QLatin1String("VALUES"), end, Qt::CaseInsensitive);
    s.insertValues = splitTopLevel(parenthesised(s.sql, values));
}

} // namespace

QString ColumnDefinition::definition() const
{
    // Firebird's grammar wants DEFAULT before NOT NULL, the order parseColumn reads too.
    // defaultValue holds SQL text, so a default of '' is two quote characters and is not mistaken
    // for none.
    QString text = type;
    if (!defaultValue.isEmpty())
        text += QStringLiteral(" DEFAULT ") + defaultValue;
    if (notNull)
        text += QStringLiteral(" NOT NULL");
    return text;
}

QStringList splitTopLevel(const QString &text)
{
    QStringList parts;
    QString current;
    int depth = 0;
    bool quoted = false;
    // "A NUMERIC(10,2), B CHAR(1)" gives two parts, since the comma between 10 and 2 is met at
    // depth 1.
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')'))
            --depth;
        else if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // An empty last part is dropped, so empty text gives an empty list. An empty part between two
    // commas is kept, which holds the later parts at their positions.
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

ScriptStatement parseStatement(const QString &sql)
{
    // Tried from top to bottom until one matches; the ^ keeps an INSERT inside a trigger's body
    // from deciding the kind. A pattern ending in $ needs the whole statement to fit: with a
    // terminator left on it, SET GENERATOR GEN_DOCS TO 5 would become Kind::Other.
    static const struct
    {
        ScriptStatement::Kind kind;
        QRegularExpression head;
    } kinds[] = {
        {ScriptStatement::Kind::Exception, QRegularExpression(QStringLiteral("^CREATE\\s+EXCEPTION\\s+(\\w+)"), kIcase)},
        {ScriptStatement::Kind::Table, QRegularExpression(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"), kIcase)},
        {ScriptStatement::Kind::Index,
         QRegularExpression(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)"),
                            kIcase)},
        {ScriptStatement::Kind::Generator,
         QRegularExpression(QStringLiteral("^CREATE\\s+(?:GENERATOR|SEQUENCE)\\s+(\\w+)"), kIcase)},
        {ScriptStatement::Kind::SetGenerator,
         QRegularExpression(QStringLiteral("^SET\\s+GENERATOR\\s+(\\w+)\\s+TO\\s+(-?\\d+)$"), kIcase)},
        {ScriptStatement::Kind::View, QRegularExpression(QStringLiteral("^CREATE\\s+VIEW\\s+(\\w+)"), kIcase)},
        {ScriptStatement::Kind::Trigger,
         QRegularExpression(QStringLiteral("^CREATE\\s+TRIGGER\\s+(\\w+)(?:\\s+FOR\\s+(\\w+))?"), kIcase)},
        {ScriptStatement::Kind::Procedure, QRegularExpression(QStringLiteral("^CREATE\\s+PROCEDURE\\s+(\\w+)"), kIcase)},
        {ScriptStatement::Kind::Function, QRegularExpression(QStringLiteral("^CREATE\\s+FUNCTION\\s+(\\w+)"), kIcase)},
        {ScriptStatement::Kind::Insert, QRegularExpression(QStringLiteral("^INSERT\\s+INTO\\s+(\\w+)"), kIcase)},
        {ScriptStatement::Kind::Update, QRegularExpression(QStringLiteral("^UPDATE\\s+(\\w+)\\s+SET\\b"), kIcase)},
        {ScriptStatement::Kind::Role, QRegularExpression(QStringLiteral("^CREATE\\s+ROLE\\s+(\\w+)$"), kIcase)},
        {ScriptStatement::Kind::Grant,
         QRegularExpression(QStringLiteral("^GRANT\\s+(?:SELECT|EXECUTE)\\s+ON\\s+(?:PROCEDURE\\s+)?(\\w+)\\s+TO\\s+"
                                           "(?:ROLE|PROCEDURE)\\s+\\w+$"),
                            kIcase)},
    };
    ScriptStatement s;
    s.sql = withoutLeadingComments(sql);
    for (const auto &k : kinds) {
        const auto m = k.head.match(s.sql);
        if (!m.hasMatch())
            continue;
        s.kind = k.kind;
        s.name = m.captured(1).toUpper();
        // Group 2 is a number here and a table in the other patterns that have one. A trigger
        // without FOR captures just its name, lastCapturedIndex is then 1 and table stays empty.
        if (k.kind == ScriptStatement::Kind::SetGenerator)
            s.value = m.captured(2).toLongLong();
        else if (m.lastCapturedIndex() >= 2)
            s.table = m.captured(2).toUpper();
        break;
    }
    static const QRegularExpression foreignKey(
        QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+CONSTRAINT\\s+(\\w+)\\s+FOREIGN\\s+KEY.*REFERENCES\\s+(\\w+)"),
        kIcase | QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = foreignKey.match(s.sql); s.kind == ScriptStatement::Kind::Other && m.hasMatch()) {
        s.kind = ScriptStatement::Kind::ForeignKey;
        s.table = m.captured(1).toUpper();
        s.name = m.captured(2).toUpper();
        s.referencedTable = m.captured(3).toUpper();
        // The first pair of brackets holds the referring columns, the first pair after REFERENCES
        // the referenced ones.
        s.indexColumns = upperNames(parenthesised(s.sql, 0));
        s.referencedColumns = upperNames(parenthesised(s.sql, s.sql.indexOf(QLatin1String("REFERENCES"), 0, Qt::CaseInsensitive)));
    }
    if (s.kind == ScriptStatement::Kind::Table)
        parseTable(s);
    else if (s.kind == ScriptStatement::Kind::Index)
        s.indexColumns = upperNames(parenthesised(s.sql, 0));
    else if (s.kind == ScriptStatement::Kind::Insert)
        parseInsert(s);
    return s;
}

QList<ScriptStatement> parseScript(const QString &script)
{
    QList<ScriptStatement> statements;
    for (const QString &sql : fb::ScriptRunner::split(script))
        statements << parseStatement(sql);
    return statements;
}

} // namespace schema
