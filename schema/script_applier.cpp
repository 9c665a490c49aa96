#include "script_applier.h"

#include "db/query.h"
#include "schema_upgrade.h"

#include <QRegularExpression>

namespace schema {
namespace {

// Tables that hold exactly one row: their installation row goes only into an empty table.
bool isOneRowTable(const QString &table)
{
    return table == QLatin1String("CFG") || table == QLatin1String("PROPS");
}

} // namespace

void ScriptApplier::apply(const QList<ScriptStatement> &statements)
{
    using Kind = ScriptStatement::Kind;
    for (const ScriptStatement &s : statements) {
        switch (s.kind) {
        case Kind::Exception:
            execute(QStringLiteral("CREATE OR ALTER") + s.sql.mid(int(qstrlen("CREATE"))));
            break;
        case Kind::Table:
            applyTable(s);
            break;
        case Kind::Index:
            applyIndex(s);
            break;
        case Kind::Generator:
            if (!m_catalog.hasGenerator(s.name))
                execute(s.sql);
            break;
        case Kind::SetGenerator:
            // Never back: values above it may be in use already.
            raiseGenerator(m_db, s.name, s.value);
            break;
        case Kind::View:
            applyView(s);
            break;
        case Kind::Trigger:
        case Kind::Procedure:
        case Kind::Function:
            execute(s.sql);
            break;
        case Kind::Insert:
            applyInsert(s);
            break;
        case Kind::Update:
            // The scripts' updates fill a new column of the rows already there or put an
            // old way of writing a value into the new one; each touches only rows that
            // still need it, so running it again changes nothing.
            execute(s.sql);
            break;
        case Kind::ForeignKey:
            applyForeignKey(s);
            break;
        case Kind::Role:
            if (!m_catalog.hasRole(s.name))
                execute(s.sql);
            break;
        case Kind::Grant:
            // The views were made afresh above and lost their grants with the old ones;
            // granting what is granted already changes nothing.
            execute(s.sql);
            break;
        case Kind::Other:
            // A new kind of statement in the scripts needs its own rule here first.
            throw fb::Error(QStringLiteral("Обновяването не познава оператора:\n%1").arg(s.sql.left(200)), 0,
                            fb::Error::Kind::Usage);
        }
    }
}

void ScriptApplier::applyTable(const ScriptStatement &s)
{
    if (!m_catalog.hasRelation(s.name)) {
        execute(s.sql);
        return;
    }
    const QHash<QString, ColumnInfo> existing = m_catalog.columns(s.name);
    for (const ColumnDefinition &column : s.columns) {
        const auto it = existing.constFind(column.name);
        if (it == existing.constEnd()) {
            execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(s.name, column.name, column.definition()));
            continue;
        }
        // Only ever widen: a narrower type could cut stored text.
        if (column.textLength > 0 && it->isText && it->textLength > 0 && it->textLength < column.textLength)
            execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(s.name, column.name, column.type));
        if (!column.defaultValue.isEmpty() && !it->hasDefault)
            execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                        .arg(s.name, column.name, column.defaultValue));
        // Callers rely on a not-null column with a default never being null: an empty
        // value of an older database takes the default.
        if (!column.defaultValue.isEmpty() && column.notNull)
            execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(s.name, column.name, column.defaultValue));
    }
    if (!s.primaryKeyName.isEmpty() && !m_catalog.hasPrimaryKey(s.name))
        execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)")
                    .arg(s.name, s.primaryKeyName, s.primaryKeyColumns.join(QStringLiteral(", "))));
}

void ScriptApplier::applyIndex(const ScriptStatement &s)
{
    if (m_catalog.hasIndex(s.name))
        return;
    // An index of another name on the same columns serves as well, except for a unique one.
    const bool unique = s.sql.contains(QLatin1String(" UNIQUE "), Qt::CaseInsensitive);
    if (!unique && m_catalog.hasIndexOn(s.table, s.indexColumns))
        return;
    if (unique) {
        if (const QStringList rows = duplicates(s); !rows.isEmpty()) {
            m_keysLeftOut << QStringLiteral("%1 (%2 в %3 не се повтарят) не е добавен; повтарят се:\n  %4")
                                 .arg(s.name, s.indexColumns.join(QStringLiteral(", ")), s.table,
                                      rows.join(QStringLiteral("\n  ")));
            return;
        }
        executeKey(s);
        return;
    }
    execute(s.sql);
}

void ScriptApplier::executeKey(const ScriptStatement &s)
{
    // The rows were checked; should the engine still refuse the key, it is named, not fatal.
    try {
        m_db.executeImmediate(s.sql);
    } catch (const fb::Error &e) {
        m_keysLeftOut << QStringLiteral("%1 не е добавен: %2").arg(s.name, e.message());
    }
}

namespace {
constexpr int kRowsListed = 20;

QString rowText(const fb::Query &q)
{
    QStringList values;
    for (int i = 0; i < q.columnCount(); ++i) {
        const QVariant v = q.value(i);
        values << QStringLiteral("%1=%2").arg(q.columnName(i), v.isValid() ? v.toString().trimmed() : QStringLiteral("NULL"));
    }
    return values.join(QStringLiteral(", "));
}

QStringList listRows(fb::Database &db, const QString &sql)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, sql);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << rowText(q);
    return rows;
}
} // namespace

// Names come from the scripts, never from input.
QStringList ScriptApplier::duplicates(const ScriptStatement &s)
{
    const QString columns = s.indexColumns.join(QStringLiteral(", "));
    // The engine takes keys that are NULL in every column as different; a NULL in some of
    // them compares equal to another NULL there, as GROUP BY groups them.
    QStringList allNull;
    for (const QString &c : s.indexColumns)
        allNull << c + QStringLiteral(" IS NULL");
    return listRows(m_db, QStringLiteral("SELECT FIRST %1 %2, COUNT(*) ROWS_ FROM %3 WHERE NOT (%4) GROUP BY %2 HAVING COUNT(*) > 1")
                              .arg(kRowsListed)
                              .arg(columns, s.table, allNull.join(QStringLiteral(" AND "))));
}

QStringList ScriptApplier::orphans(const ScriptStatement &s)
{
    QStringList shown = m_catalog.primaryKeyColumns(s.table);
    QStringList notNull, matches;
    for (int i = 0; i < s.indexColumns.size(); ++i) {
        shown << s.indexColumns.at(i);
        notNull << QStringLiteral("C.%1 IS NOT NULL").arg(s.indexColumns.at(i));
        matches << QStringLiteral("P.%1 = C.%2").arg(s.referencedColumns.value(i), s.indexColumns.at(i));
    }
    for (QString &c : shown)
        c = QStringLiteral("C.") + c;
    return listRows(m_db, QStringLiteral("SELECT FIRST %1 %2 FROM %3 C WHERE %4 AND NOT EXISTS (SELECT 1 FROM %5 P WHERE %6)")
                              .arg(kRowsListed)
                              .arg(shown.join(QStringLiteral(", ")), s.table, notNull.join(QStringLiteral(" AND ")),
                                   s.referencedTable, matches.join(QStringLiteral(" AND "))));
}

void ScriptApplier::applyForeignKey(const ScriptStatement &s)
{
    if (m_catalog.hasConstraint(s.name))
        return;
    if (const QStringList rows = orphans(s); !rows.isEmpty()) {
        m_keysLeftOut << QStringLiteral("%1 (%2.%3 сочи ред на %4) не е добавен; редове без такъв ред в %4:\n  %5")
                             .arg(s.name, s.table, s.indexColumns.join(QStringLiteral(", ")), s.referencedTable,
                                  rows.join(QStringLiteral("\n  ")));
        return;
    }
    executeKey(s);
}

void ScriptApplier::applyView(const ScriptStatement &s)
{
    // A table of the same name was checked to be empty before the upgrade began.
    if (m_catalog.hasRelation(s.name) && !m_catalog.isView(s.name))
        execute(QStringLiteral("DROP TABLE ") + s.name);
    execute(s.sql);
}

void ScriptApplier::applyInsert(const ScriptStatement &s)
{
    // The version is recorded once the whole upgrade has gone through.
    if (s.name == QLatin1String("KV_SCHEMA_VERSION") || s.insertColumns.isEmpty()
        || s.insertColumns.size() != s.insertValues.size())
        return;
    // A row of the installation data is added only when its key is not used yet: the
    // database's own rows (names, numbering) are kept as they are.
    const QString exists = isOneRowTable(s.name)
        ? QStringLiteral("SELECT 1 FROM %1").arg(s.name)
        : QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3").arg(s.name, s.insertColumns.first(), s.insertValues.first());
    execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM RDB$DATABASE WHERE NOT EXISTS (%4)")
                .arg(s.name, s.insertColumns.join(QStringLiteral(", ")), s.insertValues.join(QStringLiteral(", ")),
                     exists));
}

void ScriptApplier::execute(const QString &sql)
{
    try {
        m_db.executeImmediate(sql);
    } catch (const fb::Error &e) {
        throw fb::Error(QStringLiteral("%1\n-- in statement:\n%2").arg(e.message(), sql.left(300)), e.gdsCode(),
                        e.kind(), e.sqlCode());
    }
}

QList<KeyGenerator> ScriptApplier::keyGenerators(const QList<ScriptStatement> &statements)
{
    static const QRegularExpression fill(QStringLiteral("NEW\\.(\\w+)\\s*=\\s*GEN_ID\\s*\\(\\s*(\\w+)\\s*,\\s*1\\s*\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<KeyGenerator> keys;
    for (const ScriptStatement &s : statements) {
        if (s.kind != ScriptStatement::Kind::Trigger)
            continue;
        for (auto it = fill.globalMatch(s.sql); it.hasNext();) {
            const auto m = it.next();
            keys.append({m.captured(2).toUpper(), s.table, m.captured(1).toUpper()});
        }
    }
    return keys;
}

} // namespace schema
