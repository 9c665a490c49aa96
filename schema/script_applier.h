#pragma once

#include "catalog.h"
#include "script_statement.h"

#include <QList>

// Applies the creation scripts to a database that already holds (part of) the schema:
// what is missing is added, nothing that holds rows is dropped or narrowed.
namespace schema {

// A generator that gives the keys of a table column.
struct KeyGenerator
{
    QString generator;
    QString table;
    QString column;
};

class ScriptApplier
{
public:
    explicit ScriptApplier(fb::Database &db) : m_db(db), m_catalog(db) {}

    // The database must hold no triggers, views, procedures or functions of its own
    // any more: those are created afresh from the scripts.
    void apply(const QList<ScriptStatement> &statements);

    // The generators that fill keys in the scripts' triggers.
    static QList<KeyGenerator> keyGenerators(const QList<ScriptStatement> &statements);

    // The unique keys and foreign keys that the rows in the database do not satisfy:
    // each left out, with the rows that stop it (the upgrade never deletes data).
    const QStringList &keysLeftOut() const { return m_keysLeftOut; }

private:
    void applyForeignKey(const ScriptStatement &s);
    void executeKey(const ScriptStatement &s);
    // The rows (at most a few) that break a unique key, or none.
    QStringList duplicates(const ScriptStatement &s);
    QStringList orphans(const ScriptStatement &s);
    void applyTable(const ScriptStatement &s);
    void applyIndex(const ScriptStatement &s);
    void applyView(const ScriptStatement &s);
    void applyInsert(const ScriptStatement &s);
    void execute(const QString &sql);

    fb::Database &m_db;
    Catalog m_catalog;
    QStringList m_keysLeftOut;
};

} // namespace schema
