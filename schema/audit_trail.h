#pragma once

#include "db/database.h"
#include "script_statement.h"

#include <QList>
#include <QString>
#include <QStringList>

// The record of changes (KV_AUDIT, 080_audit.sql): the tables whose every insert, update
// and delete the database records, declared once, and the triggers made from that
// declaration and the tables' columns in the scripts.
namespace schema {

struct AuditedTable
{
    QString table;
    QString key;          // the column that names a row
    QString parentTable;  // the record whose history the row belongs to as well (an
    QString parentColumn; // application's fees, a document's payments), empty if none
    QStringList hidden;   // columns recorded as changed without their values
    QStringList left;     // columns not recorded (kept by the database from others)
    QStringList counters; // columns whose step by one (a number taken) is not recorded
};

// Every audited table, as declared.
const QList<AuditedTable> &auditedTables();

// The name of a table's audit trigger.
QString auditTriggerName(const QString &table);

// The trigger of each audited table, for the columns the scripts give it.
QStringList auditTriggerStatements(const QList<ScriptStatement> &scripts);

// Creates (or replaces) the audit triggers on an open database with the program's scripts.
void createAuditTriggers(fb::Database &db);

// Switches the recording of changes off and on again: for the bulk loads of the data
// generator and for measuring what the record costs. Only the database's owner may.
void setAuditActive(fb::Database &db, bool active);

} // namespace schema
