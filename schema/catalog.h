#pragma once

#include "db/database.h"

#include <QHash>
#include <QString>
#include <QStringList>

// What a database holds, read from its system tables. Every answer comes from a
// fresh read-committed transaction, so it sees the changes committed just before.
namespace schema {

struct ColumnInfo
{
    bool isText = false;    // CHAR or VARCHAR
    int textLength = 0;     // characters
    bool hasDefault = false;
};

class Catalog
{
public:
    explicit Catalog(fb::Database &db) : m_db(db) {}

    bool hasRelation(const QString &name);
    bool isView(const QString &name);
    bool hasGenerator(const QString &name);
    bool hasRole(const QString &name);
    bool hasIndex(const QString &name);
    // Whether some index of the table has exactly these columns in this order.
    bool hasIndexOn(const QString &table, const QStringList &columns);
    bool hasPrimaryKey(const QString &table);
    bool hasConstraint(const QString &name);
    QStringList primaryKeyColumns(const QString &table);
    QHash<QString, ColumnInfo> columns(const QString &table);

    // Our code objects and the original system's: everything an upgrade drops and recreates.
    QStringList userTriggers();
    QStringList userViews();
    QStringList userProcedures();
    QStringList userFunctions();

    // One integer (or 0 for NULL) from a query without parameters.
    qlonglong scalar(const QString &sql);
    QStringList strings(const QString &sql);

private:
    fb::Database &m_db;
};

} // namespace schema
