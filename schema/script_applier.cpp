#include "script_applier.h"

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
    execute(s.sql);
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
