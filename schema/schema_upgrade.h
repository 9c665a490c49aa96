#pragma once

#include "catalog.h"
#include "script_statement.h"

// Brings a database to the latest schema in place, without losing a row:
// a database made by an older version of this schema, or one of the original
// system restored from its backup (it records no version: version 0).
//
// The work, in order: checks that change nothing and refuse what cannot be done
// safely; the triggers, views, procedures and functions are dropped; each numbered
// step's own moves of data before the scripts; the scripts applied (missing tables,
// columns, indexes, generators and installation rows added, code recreated); each
// step's moves after the scripts; the key generators raised above the stored keys;
// the version recorded. Each part checks what is there first, so an upgrade that
// stopped half way can simply be run again.
namespace schema {

class SchemaUpgrade
{
public:
    SchemaUpgrade(fb::Database &db, int latestVersion) : m_db(db), m_catalog(db), m_latest(latestVersion) {}

    // Returns the version the database had.
    int run(const QList<ScriptStatement> &scripts);

    // The unique and foreign keys the data did not allow, with the rows that stop them.
    const QStringList &keysLeftOut() const { return m_keysLeftOut; }

private:
    void checkBeforeChanges(int from, const QList<ScriptStatement> &scripts);
    void checkLoginsUnique();
    void checkViewNamesFree(const QList<ScriptStatement> &scripts);
    void dropCodeObjects();
    void raiseKeyGenerators(const QList<ScriptStatement> &scripts);
    void recordVersion();

    fb::Database &m_db;
    Catalog m_catalog;
    int m_latest;
    QStringList m_keysLeftOut;
};

// Raises a generator to at least `value`; never lowers it.
void raiseGenerator(fb::Database &db, const QString &generator, qlonglong value);

} // namespace schema
