#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The statements of the creation scripts, told apart by what they create, so that an
// upgrade can add to an existing database only what it lacks.
namespace schema {

struct ColumnDefinition
{
    QString name;
    QString type;          // "VARCHAR(40)", "DOUBLE PRECISION", "BLOB SUB_TYPE TEXT"
    QString defaultValue;  // the text after DEFAULT, empty when none
    bool notNull = false;
    int textLength = 0;    // characters of a CHAR/VARCHAR column, 0 for other types

    // The column as written after its name in CREATE TABLE / ALTER TABLE ADD.
    QString definition() const;
};

struct ScriptStatement
{
    enum class Kind { Exception, Table, Index, Generator, SetGenerator, View, Trigger, Procedure, Function, Insert,
                      Update, ForeignKey, Role, Grant, Other };

    Kind kind = Kind::Other;
    QString name;        // the object created; for Insert and Update the table; for Grant the object granted on
    QString sql;         // the statement without its leading comments

    // Table: its columns and primary key.
    QList<ColumnDefinition> columns;
    QString primaryKeyName;
    QStringList primaryKeyColumns;

    // Index: its table and columns. Trigger: its table. ForeignKey: the referring
    // table and columns (the constraint is the name) and the referenced ones.
    QString table;
    QStringList indexColumns;
    QString referencedTable;
    QStringList referencedColumns;

    // SetGenerator: the value.
    qlonglong value = 0;

    // Insert: the columns and the value texts, in order.
    QStringList insertColumns;
    QStringList insertValues;
};

ScriptStatement parseStatement(const QString &sql);
QList<ScriptStatement> parseScript(const QString &script);

// Splits at commas outside parentheses and quoted text; each part trimmed.
QStringList splitTopLevel(const QString &text);

} // namespace schema
