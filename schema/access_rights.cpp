#include "access_rights.h"
#include "db/query.h"

#include <QMap>
#include <QSet>

namespace schema {
namespace {

// The lowest access level whose commands read, add, change or remove the rows of a
// relation; 0: no level does (only the database's own code, through its grants below).
// A higher level has every right of a lower one.
struct RelationRights
{
    const char *relation;
    int read;
    int add;
    int change;
    int remove;
    // A lower level than `change` that may change only these columns (blank-separated).
    int changeSomeLevel = 0;
    const char *someColumns = nullptr;
};

// Level 1: the everyday registration work (applications with their documents, fees and
// letters; new objects, owners, operators and managers; the kinds of objects) and the
// registers and reports of every level. Level 2: processing, issuing and the register of
// issued documents with its objects, sums, payments, sanctions, protocols and scanned
// pages; changing and removing objects, owners, operators and managers. Level 3: the
// nomenclatures, the municipality's data and switches, the users, the kinds of issued
// documents and their numbering, the year's closing, removing applications, documents
// and the objects of a document, and the record of changes.
// Removing an application or a document goes through DELREQUEST and DELETEDOCS only.
const RelationRights kRelations[] = {
    // configuration, users, counters
    {"CFG", 1, 0, 3, 0},
    {"PROPS", 1, 0, 3, 0},
    {"PASSW", 3, 3, 3, 3},
    {"KV_MY_USER", 1, 0, 0, 0},
    {"ACCESSLV", 1, 0, 0, 0},
    {"KV_SCHEMA_VERSION", 1, 0, 0, 0},
    {"UNIQ_ID", 3, 0, 3, 0},
    {"KV_AUDIT", 3, 0, 0, 0},
    // the owner details the documents print: the installation's, every clerk's documents read them
    {"KV_OWNEROPTIONS", 1, 3, 3, 3},
    // the closings made: the year's closing records itself and reads the last one
    {"KV_CLOSINGS", 3, 3, 0, 0},
    // addresses and nomenclatures
    {"REGIONS", 1, 3, 3, 3},
    {"EKNM", 1, 3, 3, 3},
    {"STREETS", 1, 3, 3, 3},
    {"REQKIND", 1, 3, 3, 3},
    {"REQSTATUS", 1, 3, 3, 3},
    {"KINDDOC", 1, 0, 3, 0},
    {"DOCSTATUS", 1, 3, 3, 3},
    {"OBJVID", 1, 1, 1, 1},
    {"T_RVID", 1, 3, 3, 3},
    {"T_PVID", 1, 3, 3, 3},
    {"KINDOWNER", 1, 3, 3, 3},
    {"KINDATTACHDOCS", 1, 3, 3, 3},
    {"KINDSANCTION", 1, 3, 3, 3},
    {"KINDSANCTIONBY", 1, 3, 3, 3},
    {"KINDMAYORACTS", 1, 3, 3, 3},
    {"DEFYTAX", 1, 3, 3, 3},
    // the incoming register: the decision on an application is level 2's
    {"REQUEST", 1, 1, 2, 0, 1,
     "R_IN R_DATE REQKIND MOBJ_ID OMANAGERS MANAGER OOWNERS_ID OREG_ID NOTES REQUESTNOTE WORKTIME_AM WORKTIME_PM"},
    {"ATTACHEDDOCS", 1, 1, 1, 1},
    {"ATTACHEDTAXES", 1, 1, 1, 1},
    {"SENTMAILS", 1, 1, 1, 1},
    // objects, owners, operators
    {"MOBJ", 1, 1, 2, 2},
    {"OOWNERS", 1, 1, 2, 2},
    {"OBJOWNERS", 1, 1, 2, 2},
    {"OREG", 1, 1, 2, 2},
    {"OMANAGERS", 1, 1, 2, 2},
    {"MANAGER", 1, 1, 2, 2},
    // issued documents
    {"DOCS", 1, 2, 2, 0},
    {"DOCS2", 2, 2, 2, 2},
    {"DOCOBJ", 1, 2, 2, 3},
    {"SANCTION", 1, 2, 2, 2},
    {"DUTIES", 1, 2, 2, 2},
    {"PAIMENTS", 1, 2, 2, 2},
    {"SCANNEDIMG", 2, 2, 2, 0},
    // views
    {"OBST", 1, 0, 0, 0},
    {"GETMYOBST", 1, 0, 0, 0},
    {"PROCCFG", 1, 0, 0, 0},
    {"VIEWREQUEST", 1, 0, 0, 0},
    {"VIEWMOBJ", 1, 0, 0, 0},
    {"SHOWALLOMANAGERS", 1, 0, 0, 0},
    {"ALLDOCS", 1, 0, 0, 0},
    {"PREPARED_TO_PROT", 2, 0, 0, 0},
    {"DOCS_FREE_SUMI", 2, 0, 0, 0},
    {"SHOWALLDOCDUTIES", 1, 0, 0, 0},
    {"PREPAREDMAILS", 1, 0, 0, 0},
    {"GETSENTMAILS", 1, 0, 0, 0},
    {"GETSTOPEDMAILS", 1, 0, 0, 0},
};

// The lowest level that runs a procedure or function.
struct RoutineRights
{
    const char *name;
    int level;
    bool function = false;
};

const RoutineRights kRoutines[] = {
    {"KV_TEXT_TO_DATE", 1, true},
    {"KV_DAY", 1, true},
    // counters and lookups
    {"GETRUNIQ", 1},
    {"GENNEWN_IN", 1},
    {"GETSCANNEDIMGID", 2},
    {"GETDOCNUM", 2},
    {"KV_STEP_DOCNUM", 2},
    {"GETFIRMA", 1},
    {"GETPERSON", 1},
    // what the forms and reports read
    {"SHOWOBJOWNERSMAIN", 1},
    {"SHOWOREGPEROWNER", 1},
    {"SHOWOMANAGERS", 1},
    {"VIEWMANAGER", 1},
    {"SHOWMANPEROMAN", 1},
    {"GETMYOBJ", 1},
    {"VIEWOWNERSOBJ", 1},
    {"VIEWOMANAGERSOBJ", 1},
    {"VIEWDOCMOREOBJ", 1},
    {"VIEWINFOOBJEX", 1},
    {"ALLOBJFORDOC", 1},
    {"SHOWMYDOC", 1},
    {"DOCS_TO_OMANAGER", 1},
    {"DOCSANCTION", 1},
    {"MAKED_PROT", 2},
    {"DOCS_WITH_DATE", 1},
    {"GETATTACHEDDOCS", 1},
    {"KV_REQUESTS_BY_EGN", 1},
    {"SHOWDOCDUTIES", 1},
    {"SHOWPAIDBYPERIOD", 1},
    {"KV_REQUEST_GAPS", 1, true},
    // writes
    {"KV_ADD_MISSING_ATTACHEDDOCS", 1},
    {"KV_MARK_ATTACHEDDOCS_LOADED", 1},
    {"LOADATTACHEDDOCS", 1},
    {"PRELOADATTACHEDDOCS", 1},
    {"LOADR", 1},
    {"ADDOBJTODOC", 2},
    {"DELREQUEST", 3},
    {"DELETEDOCS", 3},
    // the record of changes
    {"KV_AUDIT_EVENT", 1},
    {"KV_AUDIT_PURGE", 3},
};

// Generators a level uses directly: UNIQ_ID shows and moves these three, and whoever
// reads a view that calls GEN_ID needs the right himself.
const RoutineRights kGenerators[] = {
    {"GEN_N_IN", 3},
    {"GEN_N_OUT", 3},
    {"GEN_SCANNEDIMG_ID", 3},
};

QString join(const QStringList &parts)
{
    return parts.join(QStringLiteral(", "));
}

// The grants of one level's role, from the declaration.
QStringList roleGrants(int level, const QSet<QString> &relations, const QSet<QString> &routines,
                       const QSet<QString> &generators)
{
    const QString role = levelRole(level);
    QStringList out;
    for (const RelationRights &r : kRelations) {
        const QString name = QString::fromLatin1(r.relation);
        if (!relations.contains(name))
            continue;
        QStringList privileges;
        auto allows = [level](int lowest) { return lowest > 0 && level >= lowest; };
        if (allows(r.read))
            privileges << QStringLiteral("SELECT");
        if (allows(r.add))
            privileges << QStringLiteral("INSERT");
        if (allows(r.change))
            privileges << QStringLiteral("UPDATE");
        else if (allows(r.changeSomeLevel))
            privileges << QStringLiteral("UPDATE (%1)")
                              .arg(join(QString::fromLatin1(r.someColumns).split(u' ', Qt::SkipEmptyParts)));
        if (allows(r.remove))
            privileges << QStringLiteral("DELETE");
        if (!privileges.isEmpty())
            out << QStringLiteral("GRANT %1 ON %2 TO ROLE %3").arg(join(privileges), name, role);
    }
    for (const RoutineRights &r : kRoutines) {
        const QString name = QString::fromLatin1(r.name);
        if (level >= r.level && routines.contains(name))
            out << QStringLiteral("GRANT EXECUTE ON %1 %2 TO ROLE %3")
                       .arg(r.function ? QStringLiteral("FUNCTION") : QStringLiteral("PROCEDURE"), name, role);
    }
    for (const RoutineRights &g : kGenerators) {
        const QString name = QString::fromLatin1(g.name);
        if (level >= g.level && generators.contains(name))
            out << QStringLiteral("GRANT USAGE ON GENERATOR %1 TO ROLE %2").arg(name, role);
    }
    return out;
}

QStringList strings(fb::Transaction &tr, const QString &sql)
{
    fb::Query q(tr, sql);
    q.exec();
    QStringList values;
    while (q.next())
        values << q.value(0).toString().trimmed();
    return values;
}

// What each procedure, trigger, function and view of the schema uses, as the database
// records it: the code object is granted the rights it needs on each, so a role that may
// run a procedure (or write a table with triggers) needs no right on what the code touches.
QStringList moduleGrants(fb::Transaction &tr)
{
    fb::Query q(tr, QStringLiteral(
        "select distinct trim(D.RDB$DEPENDENT_NAME), D.RDB$DEPENDENT_TYPE, trim(D.RDB$DEPENDED_ON_NAME), "
        "D.RDB$DEPENDED_ON_TYPE from RDB$DEPENDENCIES D "
        "where D.RDB$DEPENDENT_TYPE in (1, 2, 5, 15) and D.RDB$DEPENDED_ON_TYPE in (0, 1, 5, 7, 14, 15) "
        "and D.RDB$DEPENDED_ON_NAME not starting with 'RDB$' and D.RDB$DEPENDED_ON_NAME not starting with 'MON$' "
        "and D.RDB$DEPENDED_ON_NAME not starting with 'SEC$' "
        "and D.RDB$DEPENDENT_NAME not in (select RDB$TRIGGER_NAME from RDB$CHECK_CONSTRAINTS) "
        "and D.RDB$DEPENDENT_NAME not in (select RDB$TRIGGER_NAME from RDB$TRIGGERS where RDB$SYSTEM_FLAG = 1) "
        "order by 1, 3"));
    q.exec();
    // One statement per code object and object used.
    QMap<QPair<QString, QString>, QString> grants;
    while (q.next()) {
        const QString module = q.value(0).toString();
        const int moduleType = q.value(1).toInt();
        const QString used = q.value(2).toString();
        const int usedType = q.value(3).toInt();
        if (module == used)
            continue;
        QString grantee;
        switch (moduleType) {
        case 1: grantee = QStringLiteral("VIEW"); break;
        case 2: grantee = QStringLiteral("TRIGGER"); break;
        case 5: grantee = QStringLiteral("PROCEDURE"); break;
        default: grantee = QStringLiteral("FUNCTION"); break;
        }
        QString what;
        switch (usedType) {
        case 0:
        case 1: what = QStringLiteral("SELECT, INSERT, UPDATE, DELETE ON %1"); break;
        case 5: what = QStringLiteral("EXECUTE ON PROCEDURE %1"); break;
        case 7: what = QStringLiteral("USAGE ON EXCEPTION %1"); break;
        case 14: what = QStringLiteral("USAGE ON GENERATOR %1"); break;
        default: what = QStringLiteral("EXECUTE ON FUNCTION %1"); break;
        }
        // A view is only ever read through.
        if (moduleType == 1 && usedType <= 1)
            what = QStringLiteral("SELECT ON %1");
        grants.insert({module, used}, QStringLiteral("GRANT %1 TO %2 %3").arg(what.arg(used), grantee, module));
    }
    return grants.values();
}

// Takes back every right a role holds now, one by one as the database lists them: a right
// the declaration no longer gives must not linger. (REVOKE ALL ON ALL would do it at once,
// but it reads the server's security database, which a clerk's embedded engine may not.)
QStringList revokesOf(fb::Transaction &tr, const QString &role)
{
    fb::Query q(tr, QStringLiteral("select distinct trim(RDB$RELATION_NAME), RDB$PRIVILEGE, trim(RDB$FIELD_NAME), "
                                   "RDB$OBJECT_TYPE from RDB$USER_PRIVILEGES where RDB$USER = :role and "
                                   "RDB$USER_TYPE = 13 and RDB$PRIVILEGE <> 'M'"));
    q.bind(QStringLiteral("role"), role);
    q.exec();
    QStringList out;
    while (q.next()) {
        const QString object = q.value(0).toString();
        const QString privilege = q.value(1).toString().trimmed();
        const QString column = q.value(2).toString();
        const int type = q.value(3).toInt();
        QString what;
        if (privilege == QLatin1String("X"))
            what = type == 15 ? QStringLiteral("EXECUTE ON FUNCTION %1") : QStringLiteral("EXECUTE ON PROCEDURE %1");
        else if (privilege == QLatin1String("G"))
            what = type == 7 ? QStringLiteral("USAGE ON EXCEPTION %1") : QStringLiteral("USAGE ON SEQUENCE %1");
        else if (privilege == QLatin1String("S"))
            what = QStringLiteral("SELECT ON %1");
        else if (privilege == QLatin1String("I"))
            what = QStringLiteral("INSERT ON %1");
        else if (privilege == QLatin1String("D"))
            what = QStringLiteral("DELETE ON %1");
        else if (privilege == QLatin1String("U"))
            what = column.isEmpty() ? QStringLiteral("UPDATE ON %1") : QStringLiteral("UPDATE (") + column + QStringLiteral(") ON %1");
        else if (privilege == QLatin1String("R"))
            what = column.isEmpty() ? QStringLiteral("REFERENCES ON %1")
                                    : QStringLiteral("REFERENCES (") + column + QStringLiteral(") ON %1");
        else
            continue;
        out << QStringLiteral("REVOKE %1 FROM ROLE %2").arg(what.arg(object), role);
    }
    return out;
}

} // namespace

QStringList accessStatements(fb::Database &db)
{
    fb::ReadScope tr(db);
    const QStringList relationList = strings(
        tr, QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    const QStringList routineList = strings(
        tr, QStringLiteral("select RDB$PROCEDURE_NAME from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                           "union select RDB$FUNCTION_NAME from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    const QStringList roles = strings(tr, QStringLiteral("select RDB$ROLE_NAME from RDB$ROLES"));
    const QStringList generatorList = strings(
        tr, QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    const QSet<QString> generators(generatorList.begin(), generatorList.end());
    const QSet<QString> relations(relationList.begin(), relationList.end());
    const QSet<QString> routines(routineList.begin(), routineList.end());

    QStringList out;
    for (int level = 1; level <= kAccessLevels; ++level) {
        if (!roles.contains(levelRole(level)))
            continue;
        // What a role had before is taken back first.
        out << revokesOf(tr, levelRole(level));
        out << roleGrants(level, relations, routines, generators);
    }
    out << moduleGrants(tr);
    return out;
}

void grantAccess(fb::Database &db)
{
    const QStringList statements = accessStatements(db);
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        for (const QString &sql : statements) {
            try {
                fb::Query(tr, sql).exec();
            } catch (const fb::Error &e) {
                throw fb::Error(QStringLiteral("%1\n-- in statement:\n%2").arg(e.message(), sql), e.gdsCode(), e.kind(),
                                e.sqlCode());
            }
        }
    });
}

} // namespace schema
