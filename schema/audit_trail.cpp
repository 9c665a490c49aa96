/*
 * Turns one declared list of tables into database triggers that record inserts, updates and
 * deletes. The list is matched by name with the tables parsed from the schema scripts, the SQL of
 * a trigger is built from the columns found there, and createAuditTriggers runs it. At run time a
 * trigger gathers the changed columns into one text and hands it to KV_AUDIT_WRITE, so the tables
 * and that procedure must exist before the triggers are made. Switching the record off and on
 * finds the triggers again by their shared name prefix.
 */
#include "audit_trail.h"

#include "catalog.h"
#include "schema_installer.h"

namespace schema {
namespace {

// Empty parts are skipped, so a text without words gives an empty list and not a list with one
// empty name, and two spaces in a row do no harm.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

AuditedTable audited(const char *table, const char *key, const char *parentTable = "", const char *parentColumn = "",
                     const char *hidden = "", const char *left = "", const char *counters = "")
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), QString::fromLatin1(parentTable),
            QString::fromLatin1(parentColumn), words(hidden), words(left), words(counters)};
}

// Text longer than this is recorded by its beginning.
constexpr int kLongTextKept = 4000;

// Builds an SQL expression, not a value. The length in front lets a reader cut the text apart
// whatever characters it holds: Sofia becomes 5:Sofia and an empty text 0:, while NULL, which
// makes the whole concatenation NULL, becomes a single dash.
QString valueToken(const QString &value)
{
    return QStringLiteral("COALESCE(CHAR_LENGTH(%1) || ':' || %1, '-')").arg(value);
}

} // namespace

// Built once, on the first call. Table and column names must be spelled as the parsed scripts give
// them, since they are compared exactly. PASSW hides its column of the same name, so stored
// password hashes are not copied into the record.
const QList<AuditedTable> &auditedTables()
{
    static const QList<AuditedTable> tables = {
        // applications, their documents, fees and letters
        audited("REQUEST", "RUNIQ"),
        audited("ATTACHEDDOCS", "ID", "REQUEST", "RUNIQ"),
        audited("ATTACHEDTAXES", "ID", "REQUEST", "RUNIQ"),
        audited("SENTMAILS", "ID", "REQUEST", "RUNIQ"),
        // issued documents, their objects, sums, payments, sanctions and pages
        audited("DOCS", "ID", "", "", "", "KV_DOCDATE_D"),
        audited("DOCS2", "ID"),
        audited("DOCOBJ", "ID", "DOCS", "DOCID"),
        audited("DUTIES", "ID", "DOCS", "DOCID"),
        audited("PAIMENTS", "ID", "DOCS", "DOCID"),
        audited("SANCTION", "ID", "DOCS", "DOC_ID"),
        audited("SCANNEDIMG", "ID", "DOCS", "MOBJID", "OBJIMG"),
        // objects and owners
        audited("MOBJ", "ID"),
        audited("OOWNERS", "ID", "MOBJ", "MOBJID"),
        audited("OBJOWNERS", "ID", "MOBJ", "MOBJID"),
        audited("OREG", "ID", "OOWNERS", "OWNERS_ID"),
        // operators and managers
        audited("OMANAGERS", "ID"),
        audited("MANAGER", "ID", "OMANAGERS", "OMANAGERS_ID"),
        // nomenclatures
        audited("REGIONS", "REGIONCODE"),
        audited("EKNM", "NASMECODE"),
        audited("STREETS", "ID"),
        audited("REQKIND", "ID"),
        audited("REQSTATUS", "ID"),
        // A number taken steps the kind's counter by one: it is recorded with the document
        // it is given to. Setting the counter otherwise is a change of the numbering.
        audited("KINDDOC", "ID", "", "", "", "", "NUM"),
        audited("DOCSTATUS", "ID"),
        audited("OBJVID", "ID"),
        audited("T_RVID", "ID"),
        audited("T_PVID", "F_PVID"),
        audited("KINDOWNER", "ID"),
        audited("KINDATTACHDOCS", "ID"),
        audited("KINDSANCTION", "ID"),
        audited("KINDSANCTIONBY", "ID"),
        audited("KINDMAYORACTS", "ID"),
        audited("DEFYTAX", "ID"),
        // users and settings
        audited("PASSW", "CODE", "", "", "PASSW"),
        audited("ACCESSLV", "CODE"),
        audited("CFG", "ID"),
        audited("PROPS", "ID"),
        audited("KV_OWNEROPTIONS", "OPTIONKEY"),
    };
    return tables;
}

// The prefix is repeated as a literal in the query of setAuditActive; change both together, or the
// triggers can no longer be switched.
QString auditTriggerName(const QString &table)
{
    return QStringLiteral("KVA_") + table;
}

namespace {

// Writes one IF per recorded column. In an insert every OLD value is NULL and in a delete every
// NEW value is, so the same comparison serves all three events and columns that are NULL add
// nothing. A NAME changed from Sofia to Varna adds NAME=5:Sofia5:Varna.
QString triggerOf(const AuditedTable &t, const QList<ColumnDefinition> &columns)
{
    QStringList body;
    for (const ColumnDefinition &c : columns) {
        if (t.left.contains(c.name))
            continue;
        // The type is the text written in the script, so spacing and case are evened out before it
        // is searched.
        const QString type = c.type.simplified().toUpper();
        const bool blob = type.startsWith(QLatin1String("BLOB"));
        const bool textBlob = blob && type.contains(QLatin1String("TEXT"));
        // With the counter at 7, an update to 8 is passed over, while 9 or 6 is recorded. UPDATING
        // keeps the exception away from inserts and deletes.
        const QString step = t.counters.contains(c.name)
            ? QStringLiteral(" AND NOT (UPDATING AND NEW.%1 = OLD.%1 + 1)").arg(c.name)
            : QString();
        // IS DISTINCT FROM treats two NULLs as equal and NULL against a value as a change; a plain
        // <> would give NULL there and the change would be lost.
        const QString changed =
            QStringLiteral("  IF (NEW.%1 IS DISTINCT FROM OLD.%1%2) THEN\n    C = C || '%1='").arg(c.name, step);
        // A hidden column, or a blob not declared as TEXT, leaves two asterisks as a sign that it
        // changed.
        if (t.hidden.contains(c.name) || (blob && !textBlob)) {
            body << changed + QStringLiteral(" || '**';");
            continue;
        }
        // Cuts the recorded value only. The comparison above uses the whole column, so a change
        // beyond the kept beginning can appear with two equal values.
        auto value = [&](const QString &row) {
            const QString column = row + QLatin1Char('.') + c.name;
            return textBlob ? QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR %2) AS VARCHAR(%2))").arg(column).arg(kLongTextKept)
                            : column;
        };
        body << changed + QStringLiteral(" || %1 || %2;").arg(valueToken(value(QStringLiteral("OLD"))),
                                                                valueToken(value(QStringLiteral("NEW"))));
    }
    // NEW comes first, so a row moved to another parent is recorded under the new one; a delete
    // has no NEW values and falls back to OLD.
    auto either = [](const QString &column) {
        return column.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("COALESCE(NEW.%1, OLD.%1)").arg(column);
    };
    const QString parentTable = t.parentTable.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(t.parentTable);
    // The high position makes this run after the table's other AFTER triggers with lower
    // positions. An update that changes no recorded column leaves C empty and writes nothing. The
    // multi-argument arg() fills all places in one pass, so a percent sign inside the body is not
    // taken for a place.
    return QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2 ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 32000\n"
                          "AS\n"
                          "  DECLARE C VARCHAR(32000) = '';\n"
                          "BEGIN\n"
                          "%3\n"
                          "  IF (C <> '') THEN\n"
                          "    EXECUTE PROCEDURE KV_AUDIT_WRITE(IIF(INSERTING, 'INSERT', IIF(UPDATING, 'UPDATE', 'DELETE')),\n"
                          "      '%2', %4, %5, %6, C);\n"
                          "END")
        .arg(auditTriggerName(t.table), t.table, body.join(u'\n'), either(t.key), parentTable, either(t.parentColumn));
}

} // namespace

// The statements follow the order of the declaration. A declared table that no script creates
// yields no statement and no error.
QStringList auditTriggerStatements(const QList<ScriptStatement> &scripts)
{
    QStringList out;
    for (const AuditedTable &t : auditedTables()) {
        for (const ScriptStatement &s : scripts) {
            if (s.kind == ScriptStatement::Kind::Table && s.name == t.table) {
                out << triggerOf(t, s.columns);
                break;
            }
        }
    }
    return out;
}

// Can be repeated, because the statements are CREATE OR ALTER; doing so also makes triggers active
// that setAuditActive had switched off.
void createAuditTriggers(fb::Database &db)
{
    QList<ScriptStatement> scripts;
    for (const QString &name : scriptNames())
        scripts += parseScript(scriptText(name));
    for (const QString &sql : auditTriggerStatements(scripts)) {
        try {
            db.executeImmediate(sql);
        } catch (const fb::Error &e) {
            // Adds the beginning of the statement to the message but keeps the codes and kind, so
            // callers can still tell errors apart by them.
            throw fb::Error(QStringLiteral("%1\n-- in statement:\n%2").arg(e.message(), sql.left(300)), e.gdsCode(),
                            e.kind(), e.sqlCode());
        }
    }
}

void setAuditActive(fb::Database &db, bool active)
{
    Catalog catalog(db);
    // STARTING WITH takes the underscore literally, where LIKE would read it as any one character.
    const QStringList triggers = catalog.strings(QStringLiteral(
        "select RDB$TRIGGER_NAME from RDB$TRIGGERS where RDB$TRIGGER_NAME starting with 'KVA_'"));
    for (const QString &trigger : triggers)
        db.executeImmediate(QStringLiteral("ALTER TRIGGER %1 %2").arg(trigger, active ? QStringLiteral("ACTIVE")
                                                                                        : QStringLiteral("INACTIVE")));
}

} // namespace schema
