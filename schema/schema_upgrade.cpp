#include "schema_upgrade.h"

#include "access_rights.h"
#include "audit_trail.h"
#include "auth/password_hash.h"
#include "db/query.h"
#include "schema_installer.h"
#include "value_checks.h"
#include "script_applier.h"
#include "util/verification_code.h"

namespace schema {
namespace {

fb::Error refusal(const QString &message)
{
    return fb::Error(message + QStringLiteral("\nБазата данни не е променена."), 0, fb::Error::Kind::Usage);
}

// ---------------------------------------------------------------- numbered steps

// What one version adds beyond the scripts: moves of data the scripts cannot express.
struct UpgradeStep
{
    int version; // the version the step brings the database to
    void (*beforeScripts)(fb::Database &);
    void (*afterScripts)(fb::Database &);
};

// The original system kept its counters in a one-row table UNIQ_ID; here they live in
// generators behind a view of that name. The stored values move into the generators
// (never lowering one) and the table makes room for the view.
void moveUniqIdIntoGenerators(fb::Database &db)
{
    Catalog catalog(db);
    if (!catalog.hasRelation(QStringLiteral("UNIQ_ID")) || catalog.isView(QStringLiteral("UNIQ_ID")))
        return;
    static const struct
    {
        const char *column;
        const char *generator;
    } counters[] = {{"N_IN", "GEN_N_IN"}, {"N_OUT", "GEN_N_OUT"}, {"SCANNEDIMG_ID", "GEN_SCANNEDIMG_ID"}};
    const auto columns = catalog.columns(QStringLiteral("UNIQ_ID"));
    for (const auto &c : counters) {
        const QString generator = QString::fromLatin1(c.generator);
        if (!catalog.hasGenerator(generator))
            db.executeImmediate(QStringLiteral("CREATE GENERATOR ") + generator);
        if (columns.contains(QString::fromLatin1(c.column)))
            raiseGenerator(db, generator,
                           catalog.scalar(QStringLiteral("SELECT MAX(%1) FROM UNIQ_ID").arg(QString::fromLatin1(c.column))));
    }
    db.executeImmediate(QStringLiteral("DROP TABLE UNIQ_ID"));
}

// The original system kept passwords as typed. Each becomes a salted hash of itself, so
// every user logs in with the password he had. Trailing blanks never counted in the old
// comparison (a fixed-width column pads them), so they are left out of the hash.
void hashClearPasswords(fb::Database &db)
{
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        fb::Query read(tr, QStringLiteral("SELECT CODE, PASSW FROM PASSW WHERE PASSW IS NOT NULL"));
        read.exec();
        QList<QPair<QVariant, QString>> clear;
        while (read.next()) {
            const QString stored = read.str(QStringLiteral("PASSW"));
            if (!passwordhash::isHash(stored))
                clear.append({read.value(QStringLiteral("CODE")), stored});
        }
        fb::Query write(tr, QStringLiteral("UPDATE PASSW SET PASSW = :passw WHERE CODE = :code"));
        for (const auto &[code, password] : std::as_const(clear)) {
            QString typed = password;
            while (typed.endsWith(QLatin1Char(' ')))
                typed.chop(1);
            write.bind(QStringLiteral("passw"), passwordhash::hash(typed));
            write.bind(QStringLiteral("code"), code);
            write.exec();
        }
    });
}

// Version 3 keyed a document's number by its digits (DOCN), which refused two different
// numbers with the same digits; the number as issued (DOCNUM) takes its place.
void dropDigitsNumberKey(fb::Database &db)
{
    Catalog catalog(db);
    if (catalog.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_DOCS_KIND_YEAR_NUMBER'")) > 0)
        db.executeImmediate(QStringLiteral("DROP INDEX UX_DOCS_KIND_YEAR_NUMBER"));
}

// Version 7 prints a verification code on every document. The documents issued before get
// theirs here, drawn from the secure random source as an issue draws them, which the
// scripts cannot do. Only documents without a code are touched, in transactions of a few
// thousand rows, so that an upgrade stopped half way goes on where it stopped.
void giveVerificationCodes(fb::Database &db)
{
    QList<QVariant> ids;
    {
        fb::ReadScope read(db);
        fb::Query q(read, QStringLiteral("SELECT ID FROM DOCS WHERE KV_VERIFYCODE IS NULL"));
        q.exec();
        while (q.next())
            ids.append(q.value(QStringLiteral("ID")));
    }
    constexpr int kRowsPerTransaction = 5000;
    for (qsizetype first = 0; first < ids.size(); first += kRowsPerTransaction) {
        fb::inWriteScope(db, [&](fb::Transaction &tr) {
            fb::Query write(tr, QStringLiteral("UPDATE DOCS SET KV_VERIFYCODE = :code WHERE ID = :id AND KV_VERIFYCODE IS NULL"));
            for (qsizetype i = first; i < std::min(ids.size(), first + kRowsPerTransaction); ++i) {
                write.bind(QStringLiteral("id"), ids.at(i));
                // A code drawn twice (once in 10^12 upgrades) is refused by the key: draw again.
                for (int attempt = 1;; ++attempt) {
                    write.bind(QStringLiteral("code"), verificationcode::generate());
                    try {
                        write.exec();
                        break;
                    } catch (const fb::Error &e) {
                        if (!e.isUniqueViolation() || attempt == 3)
                            throw;
                    }
                }
            }
        });
    }
}

// Version 10 drops indexes that others make needless. The documents whose term ends in a
// period are read by status and term together (IX_DOCS_STATUS_TODATE, made by the
// scripts): the term's index alone, read beside it, would bring back the reading of every
// ended document. And an index on the columns of a key (a foreign key's, a unique one's)
// only costs a page written at every insert: it goes where that key is there (the
// upgrade leaves out a key that the rows do not satisfy, and the index then stays).
void dropNeedlessIndexes(fb::Database &db)
{
    static const struct
    {
        const char *index;
        const char *coveredBy; // empty: needless in any case
    } kNeedless[] = {
        {"IX_DOCS_DOCTODATE", ""},
        {"IX_ATTACHEDDOCS_RUNIQ", "FK_ATTACHEDDOCS_REQUEST"},
        {"IX_ATTACHEDTAXES_RUNIQ", "FK_ATTACHEDTAXES_REQUEST"},
        {"IX_DOCOBJ_MOBJID", "FK_DOCOBJ_MOBJ"},
        {"IX_DOCS_MOBJ_ID", "FK_DOCS_MOBJ"},
        {"IX_DUTIES_DOCID_NY", "UX_DUTIES_DOCID_NY"},
        {"IX_OBJOWNERS_MOBJID", "FK_OBJOWNERS_MOBJ"},
        {"IX_OBJOWNERS_OOWNERSID", "FK_OBJOWNERS_OOWNERS"},
        {"IX_OREG_OWNERS_ID", "FK_OREG_OOWNERS"},
        {"IX_REQUEST_R_IN", "UX_REQUEST_NUMBER_DATE"},
        {"IX_REQUEST_DOCID", "FK_REQUEST_DOCS"},
        {"IX_REQUEST_MOBJ_ID", "FK_REQUEST_MOBJ"},
        {"IX_SANCTION_DOC_ID", "FK_SANCTION_DOCS"},
        {"IX_SCANNEDIMG_MOBJID", "FK_SCANNEDIMG_DOCS"},
        {"IX_SENTMAILS_RUNIQ", "FK_SENTMAILS_REQUEST"},
    };
    Catalog catalog(db);
    const auto exists = [&](const char *index) {
        return catalog.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'")
                                  .arg(QString::fromLatin1(index)))
            > 0;
    };
    for (const auto &n : kNeedless) {
        if (exists(n.index) && (!*n.coveredBy || exists(n.coveredBy)))
            db.executeImmediate(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(n.index)));
    }
}

const UpgradeStep kSteps[] = {
    {1, moveUniqIdIntoGenerators, hashClearPasswords},
    {4, dropDigitsNumberKey, nullptr},
    {7, nullptr, giveVerificationCodes},
    {10, nullptr, dropNeedlessIndexes},
};

QStringList viewNames(const QList<ScriptStatement> &scripts)
{
    QStringList names;
    for (const ScriptStatement &s : scripts) {
        if (s.kind == ScriptStatement::Kind::View)
            names << s.name;
    }
    return names;
}

} // namespace

void raiseGenerator(fb::Database &db, const QString &generator, qlonglong value)
{
    Catalog catalog(db);
    if (value > catalog.scalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator)))
        db.executeImmediate(QStringLiteral("SET GENERATOR %1 TO %2").arg(generator).arg(value));
}

int SchemaUpgrade::run(const QList<ScriptStatement> &scripts)
{
    // Its creation was cut off: there is nothing to upgrade from, and nobody can log in to it.
    if (completion(m_db) == Completion::Incomplete)
        throw refusal(QStringLiteral("Създаването на базата данни е било прекъснато и тя не е завършена. "
                                     "Създайте я отново с --init-db."));
    const int from = m_catalog.hasRelation(QStringLiteral("KV_SCHEMA_VERSION"))
        ? int(m_catalog.scalar(QStringLiteral("SELECT MAX(VERSION) FROM KV_SCHEMA_VERSION")))
        : 0;
    if (from == m_latest)
        return from;
    checkBeforeChanges(from, scripts);
    dropCodeObjects();
    for (const UpgradeStep &step : kSteps) {
        if (step.version > from && step.beforeScripts)
            step.beforeScripts(m_db);
    }
    ScriptApplier applier(m_db);
    applier.apply(scripts);
    m_keysLeftOut = applier.keysLeftOut();
    for (const UpgradeStep &step : kSteps) {
        if (step.version > from && step.afterScripts)
            step.afterScripts(m_db);
    }
    raiseKeyGenerators(scripts);
    // Values the forms refuse, refused by the database too where the stored rows allow it.
    m_keysLeftOut += addValueChecks(m_db);
    // The code objects were made afresh and lost their grants; the record of changes
    // starts again after the data moves above.
    createAuditTriggers(m_db);
    grantAccess(m_db);
    recordVersion();
    return from;
}

void SchemaUpgrade::checkBeforeChanges(int from, const QList<ScriptStatement> &scripts)
{
    if (from > m_latest)
        throw refusal(QStringLiteral("Базата данни е от по-нова версия (%1) на програмата; тази програма познава версия %2.")
                          .arg(from)
                          .arg(m_latest));
    if (!m_catalog.hasRelation(QStringLiteral("PASSW")) || !m_catalog.hasRelation(QStringLiteral("CFG")))
        throw refusal(QStringLiteral("Базата данни не е база данни на регистъра (липсват таблиците PASSW и CFG)."));
    checkLoginsUnique();
    checkViewNamesFree(scripts);
}

// Login names become unique. Which of two users with the same name keeps it is the
// administrator's decision, so the upgrade names them and stops.
void SchemaUpgrade::checkLoginsUnique()
{
    if (!m_catalog.columns(QStringLiteral("PASSW")).contains(QStringLiteral("SHORTUNAME")))
        return;
    const QStringList twice = m_catalog.strings(QStringLiteral(
        "SELECT SHORTUNAME FROM PASSW WHERE SHORTUNAME IS NOT NULL GROUP BY SHORTUNAME HAVING COUNT(*) > 1"));
    if (!twice.isEmpty())
        throw refusal(QStringLiteral("Имената за вход в системата трябва да са различни, а в таблицата PASSW "
                                     "повече от един потребител има името: %1. Дайте им различни имена и "
                                     "пуснете обновяването отново.")
                          .arg(twice.join(QStringLiteral(", "))));
}

// A relation of the schema that is a view here may be a table in an older database.
// An empty one is replaced; one that holds rows is not ours to drop.
void SchemaUpgrade::checkViewNamesFree(const QList<ScriptStatement> &scripts)
{
    QStringList holding;
    for (const QString &name : viewNames(scripts)) {
        if (name == QLatin1String("UNIQ_ID") || !m_catalog.hasRelation(name) || m_catalog.isView(name))
            continue;
        if (m_catalog.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + name) > 0)
            holding << name;
    }
    if (!holding.isEmpty())
        throw refusal(QStringLiteral("Таблиците %1 съдържат редове, а в тази версия са изгледи. Пренесете или "
                                     "изтрийте редовете им и пуснете обновяването отново.")
                          .arg(holding.join(QStringLiteral(", "))));
}

// Triggers, views, procedures and functions hold no rows: they are all recreated from the
// scripts. Views, procedures and functions use one another, so each round drops what
// nothing uses any more.
void SchemaUpgrade::dropCodeObjects()
{
    for (const QString &trigger : m_catalog.userTriggers())
        m_db.executeImmediate(QStringLiteral("DROP TRIGGER ") + trigger);
    for (;;) {
        QStringList objects;
        for (const QString &v : m_catalog.userViews())
            objects << QStringLiteral("VIEW ") + v;
        for (const QString &p : m_catalog.userProcedures())
            objects << QStringLiteral("PROCEDURE ") + p;
        for (const QString &f : m_catalog.userFunctions())
            objects << QStringLiteral("FUNCTION ") + f;
        if (objects.isEmpty())
            return;
        int dropped = 0;
        QString lastError;
        for (const QString &object : std::as_const(objects)) {
            try {
                m_db.executeImmediate(QStringLiteral("DROP ") + object);
                ++dropped;
            } catch (const fb::Error &e) {
                lastError = e.message();
            }
        }
        if (dropped == 0)
            throw fb::Error(QStringLiteral("Обектите %1 не могат да бъдат премахнати:\n%2")
                                .arg(objects.join(QStringLiteral(", ")), lastError),
                            0, fb::Error::Kind::Usage);
    }
}

// Rows brought over keep their keys; the generators must start above them.
void SchemaUpgrade::raiseKeyGenerators(const QList<ScriptStatement> &scripts)
{
    QList<KeyGenerator> keys = ScriptApplier::keyGenerators(scripts);
    keys.append({QStringLiteral("GEN_REQUEST_RUNIQ"), QStringLiteral("REQUEST"), QStringLiteral("RUNIQ")});
    for (const KeyGenerator &key : std::as_const(keys))
        raiseGenerator(m_db, key.generator,
                       m_catalog.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key.column, key.table)));
}

void SchemaUpgrade::recordVersion()
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query(tr, QStringLiteral("DELETE FROM KV_SCHEMA_VERSION")).exec();
        fb::Query insert(tr, QStringLiteral("INSERT INTO KV_SCHEMA_VERSION (VERSION) VALUES (:v)"));
        insert.bind(QStringLiteral("v"), m_latest);
        insert.exec();
    });
}

} // namespace schema
