/*
 * Answers questions about a database's structure by querying the Firebird system tables. The
 * yes-or-no questions mostly count matching rows through scalar(), and the lists of names come
 * through strings(); columns() and hasIndexOn() read several fields per row and run their own
 * queries. Nothing is cached: results are copied into Qt values inside a short read transaction
 * that ends with the call. Names given by the caller pass through quoted() before they enter the
 * SQL.
 */
#include "catalog.h"

#include "db/query.h"

namespace schema {
namespace {

// Makes an SQL string literal, not a quoted identifier. Upper case matches how Firebird stores
// names written without double quotes, so an object created with a quoted lower-case name is not
// found. Apostrophes are doubled: o'x becomes 'O''X'.
QString quoted(const QString &name)
{
    QString text = name.toUpper();
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

// The query is run as given, so names in it must already be quoted. No row and a NULL both give 0,
// which suits the counts below but cannot be told from a real zero.
qlonglong Catalog::scalar(const QString &sql)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql);
    return q.execFirst() ? q.value(0).toLongLong() : 0;
}

// Reads the first column only. Names in the system tables can be padded with blanks, and without
// the trimming they would not equal the plain names callers compare them with.
QStringList Catalog::strings(const QString &sql)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql);
    q.exec();
    QStringList values;
    while (q.next())
        values << q.value(0).toString().trimmed();
    return values;
}

// True for views as well as tables, since both live in RDB$RELATIONS; isView() tells them apart.
bool Catalog::hasRelation(const QString &name)
{
    return scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = %1").arg(quoted(name))) > 0;
}

// RDB$VIEW_BLR holds a view's compiled query and is NULL for a table. A name that does not exist
// also gives false.
bool Catalog::isView(const QString &name)
{
    return scalar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = %1 "
                                 "and RDB$VIEW_BLR is not null")
                      .arg(quoted(name)))
        > 0;
}

bool Catalog::hasGenerator(const QString &name)
{
    return scalar(QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = %1").arg(quoted(name))) > 0;
}

bool Catalog::hasRole(const QString &name)
{
    return scalar(QStringLiteral("select count(*) from RDB$ROLES where RDB$ROLE_NAME = %1").arg(quoted(name))) > 0;
}

// Indexes that Firebird makes for keys are found too, under their own index names.
bool Catalog::hasIndex(const QString &name)
{
    return scalar(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = %1").arg(quoted(name))) > 0;
}

// Searches the whole database, not one table, and covers keys, checks and NOT NULL alike.
bool Catalog::hasConstraint(const QString &name)
{
    return scalar(QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = %1")
                      .arg(quoted(name)))
        > 0;
}

// Goes from the constraint to its index, whose segments hold the columns. Sorting by position
// gives a composite key in its declared order; a table without a primary key gives an empty list.
QStringList Catalog::primaryKeyColumns(const QString &table)
{
    return strings(QStringLiteral("select S.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS C "
                                  "join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                  "where C.RDB$RELATION_NAME = %1 and C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                  "order by S.RDB$FIELD_POSITION")
                       .arg(quoted(table)));
}

// The table name is put in upper case here but the column names are not, so they must be passed as
// the catalog stores them.
bool Catalog::hasIndexOn(const QString &table, const QStringList &columns)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, QStringLiteral("select I.RDB$INDEX_NAME, S.RDB$FIELD_NAME from RDB$INDICES I "
                                   "join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                   "where I.RDB$RELATION_NAME = %1 order by I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")
                        .arg(quoted(table)));
    q.exec();
    // Rows arrive sorted by index and position, so appending rebuilds each column list in index
    // order.
    QHash<QString, QStringList> indexes;
    while (q.next())
        indexes[q.value(0).toString().trimmed()] << q.value(1).toString().trimmed();
    // The whole list must match: an index on (A, B) answers neither for (A) nor for (B, A).
    for (const QStringList &segments : std::as_const(indexes)) {
        if (segments == columns)
            return true;
    }
    return false;
}

bool Catalog::hasPrimaryKey(const QString &table)
{
    return scalar(QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = %1 "
                                 "and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'")
                      .arg(quoted(table)))
        > 0;
}

// An unknown table gives an empty hash. A default counts whether it is set on the column or
// inherited from its domain, which is why both sources are tested.
QHash<QString, ColumnInfo> Catalog::columns(const QString &table)
{
    fb::ReadScope tr(m_db);
    // Field types 14 and 37 are CHAR and VARCHAR.
    fb::Query q(tr, QStringLiteral("select RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, "
                                   "iif(RF.RDB$DEFAULT_SOURCE is null and F.RDB$DEFAULT_SOURCE is null, 0, 1) "
                                   "from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                   "where RF.RDB$RELATION_NAME = %1")
                        .arg(quoted(table)));
    q.exec();
    QHash<QString, ColumnInfo> result;
    while (q.next()) {
        ColumnInfo info;
        const int type = q.value(1).toInt();
        info.isText = type == 14 || type == 37;
        info.textLength = q.value(2).toInt();
        info.hasDefault = q.value(3).toInt() != 0;
        result.insert(q.value(0).toString().trimmed(), info);
    }
    return result;
}

// The audit triggers are user triggers too and appear in this list.
QStringList Catalog::userTriggers()
{
    // Triggers behind CHECK constraints belong to their tables and stay.
    return strings(QStringLiteral("select RDB$TRIGGER_NAME from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                  "and RDB$TRIGGER_NAME not in (select RDB$TRIGGER_NAME from RDB$CHECK_CONSTRAINTS)"));
}

QStringList Catalog::userViews()
{
    return strings(QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                  "and RDB$VIEW_BLR is not null"));
}

// Procedures inside a package are left out, as they belong to the package and cannot be dropped on
// their own.
QStringList Catalog::userProcedures()
{
    return strings(QStringLiteral("select RDB$PROCEDURE_NAME from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                  "and RDB$PACKAGE_NAME is null"));
}

QStringList Catalog::userFunctions()
{
    // Only PSQL functions: declared external functions (UDF) are left as they are.
    return strings(QStringLiteral("select RDB$FUNCTION_NAME from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                  "and RDB$PACKAGE_NAME is null and coalesce(RDB$LEGACY_FLAG, 0) = 0"));
}

} // namespace schema
