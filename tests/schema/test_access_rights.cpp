// What each access level's role may do in the database, with the program's own statements:
// every one runs for the administrators, and a lower level is refused exactly the
// statements of the commands above it (tests/schema/level_refusals.txt). The embedded
// engine checks a named user's rights as a server does, so the roles are tried here on
// the fixture's database; tests/deploy checks them again on a server with isql.

#include "schema/access_rights.h"
#include "db/query.h"
#include "schema/audit_trail.h"
#include "source_statements.h"
#include "statement_check.h"
#include "support/test_database.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using statementcheck::Statement;

// A user of the given level's role on the database: granted the role as the
// administrators' users form grants it, and attached with it.
std::unique_ptr<fb::Database> attachAsLevel(const QString &path, int level)
{
    const QString user = QStringLiteral("KV_TEST_CLERK%1").arg(level);
    {
        fb::Database owner;
        owner.open(testdb::localParams(path));
        owner.executeImmediate(QStringLiteral("GRANT %1 TO USER %2").arg(schema::levelRole(level), user));
    }
    auto db = std::make_unique<fb::Database>();
    fb::ConnectionParams params = testdb::localParams(path);
    params.user = user;
    params.role = schema::levelRole(level);
    db->open(params);
    return db;
}

// Every statement the program runs that a level's role could be asked to: the stores'
// (with the searches they compose) and the forms' own. The public register's service has a role of its own.
QList<Statement> programStatements()
{
    QList<Statement> all = statementcheck::storeStatements();
    all += statementcheck::statementsInSources(
        QStringLiteral(KOVENTA_SOURCE_DIR),
        {QStringLiteral("core"), QStringLiteral("nomenclatures"), QStringLiteral("administration"),
         QStringLiteral("incoming"), QStringLiteral("letters"), QStringLiteral("objects"), QStringLiteral("operators"),
         QStringLiteral("documents"), QStringLiteral("annual"), QStringLiteral("reports"), QStringLiteral("tervona")});
    QList<Statement> distinct;
    QSet<QString> seen;
    for (const Statement &s : std::as_const(all)) {
        const QString key = s.sql.simplified();
        if (key.contains(QLatin1String("KV_WEB_"), Qt::CaseInsensitive))
            continue;
        if (!seen.contains(key)) {
            seen.insert(key);
            distinct << s;
        }
    }
    return distinct;
}

// The statements a role may not prepare, each as "<level>\t<statement>".
QStringList refusedTo(fb::Database &db, int level, const QList<Statement> &statements)
{
    QStringList refused;
    fb::ReadScope tr(db);
    for (const Statement &s : statements) {
        try {
            fb::Query q(tr, s.sql);
            q.prepare();
        } catch (const fb::Error &e) {
            if (!e.message().contains(QLatin1String("no permission")))
                ADD_FAILURE() << s.source.toStdString() << ':' << s.line << " fails for another reason: "
                              << e.message().toStdString();
            refused << QStringLiteral("%1\t%2").arg(level).arg(s.sql.simplified());
        }
    }
    return refused;
}

QStringList expectedRefusals()
{
    QFile file(QStringLiteral(KOVENTA_SOURCE_DIR "/tests/schema/level_refusals.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines << line.trimmed();
    }
    return lines;
}

// A right a level's role was given outside the declaration (by hand, or by an older
// version) is taken back at the next grant: tables, columns, procedures, functions and
// generators alike, each by its own revoke (no statement that needs the server's security
// database, which a clerk's embedded engine cannot read).
TEST(LevelRights, ARightOutsideTheDeclarationIsTakenBack)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("level-rights-back"));
    fb::Database owner;
    owner.open(testdb::localParams(path));
    for (const char *sql : {"GRANT UPDATE ON PASSW TO ROLE KV_LEVEL1", "GRANT UPDATE (NUM) ON KINDDOC TO ROLE KV_LEVEL1",
                            "GRANT DELETE ON DOCS TO ROLE KV_LEVEL2", "GRANT EXECUTE ON PROCEDURE DELETEDOCS TO ROLE KV_LEVEL1",
                            "GRANT USAGE ON SEQUENCE GEN_N_OUT TO ROLE KV_LEVEL1"})
        owner.executeImmediate(QString::fromLatin1(sql));
    const QStringList statements = schema::accessStatements(owner);
    for (const QString &sql : statements)
        EXPECT_FALSE(sql.contains(QLatin1String(" ON ALL FROM "), Qt::CaseInsensitive)) << sql.toStdString();
    schema::grantAccess(owner);
    fb::ReadScope tr(owner);
    fb::Query q(tr, QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = :role and "
                                   "RDB$RELATION_NAME = :object and RDB$PRIVILEGE = :privilege"));
    const auto held = [&](const char *role, const char *object, const char *privilege) {
        q.bind(QStringLiteral("role"), QString::fromLatin1(role));
        q.bind(QStringLiteral("object"), QString::fromLatin1(object));
        q.bind(QStringLiteral("privilege"), QString::fromLatin1(privilege));
        q.execFirst();
        const int n = q.value(0).toInt();
        q.close();
        return n;
    };
    EXPECT_EQ(held("KV_LEVEL1", "PASSW", "U"), 0);
    EXPECT_EQ(held("KV_LEVEL1", "KINDDOC", "U"), 0);
    EXPECT_EQ(held("KV_LEVEL2", "DOCS", "D"), 0);
    EXPECT_EQ(held("KV_LEVEL1", "DELETEDOCS", "X"), 0);
    EXPECT_EQ(held("KV_LEVEL1", "GEN_N_OUT", "G"), 0);
    EXPECT_GT(held("KV_LEVEL1", "MOBJ", "I"), 0) << "what the declaration gives stays given";
    EXPECT_GT(held("KV_LEVEL3", "DELETEDOCS", "X"), 0);
}

TEST(LevelRights, EachLevelIsRefusedExactlyTheCommandsAboveIt)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("level-rights"));
    const QList<Statement> statements = programStatements();
    ASSERT_GT(statements.size(), 300);
    QStringList refused;
    for (int level = 1; level <= schema::kAccessLevels; ++level) {
        auto db = attachAsLevel(path, level);
        refused += refusedTo(*db, level, statements);
    }
    refused.sort();
    QStringList expected = expectedRefusals();
    expected.sort();
    const QSet<QString> refusedSet(refused.begin(), refused.end());
    const QSet<QString> expectedSet(expected.begin(), expected.end());
    QStringList unexpected, missing;
    for (const QString &line : std::as_const(refused))
        if (!expectedSet.contains(line))
            unexpected << line;
    for (const QString &line : std::as_const(expected))
        if (!refusedSet.contains(line))
            missing << line;
    EXPECT_TRUE(unexpected.isEmpty()) << "refused, but not listed in level_refusals.txt (a level's command that "
                                         "cannot run, or a right taken away):\n"
                                      << unexpected.join(u'\n').toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "listed in level_refusals.txt, but allowed now (a right given):\n"
                                   << missing.join(u'\n').toStdString();
}

// What the issue of a clerk's rights is about: a level-1 clerk in a tool of his own.
struct Refusal
{
    int level;
    const char *what;
    const char *sql;
};

class LevelRefusal : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(LevelRefusal, TheDatabaseRefusesIt)
{
    static const QString path = testdb::freshSchemaDatabase(QStringLiteral("level-refusals"));
    const Refusal &r = GetParam();
    auto db = attachAsLevel(path, r.level);
    try {
        db->executeImmediate(QString::fromUtf8(r.sql));
        ADD_FAILURE() << "level " << r.level << " may " << r.what;
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("no permission"))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRefusal,
    ::testing::Values(
        Refusal{1, "raise itself to an administrator", "update PASSW set ACCESSLEVEL = 3"},
        Refusal{1, "add a user", "insert into PASSW (NAME, SHORTUNAME, ACCESSLEVEL) values ('x', 'X', 3)"},
        Refusal{1, "rename an access level", "update ACCESSLV set NAME = 'x'"},
        Refusal{1, "change the municipality's data", "update CFG set OWNER = 'x'"},
        Refusal{1, "change the year", "update CFG set NYEAR = 2000"},
        Refusal{1, "change the switches", "update PROPS set HASWEB = 1"},
        Refusal{1, "change the numbering", "update KINDDOC set NUM = 5"},
        Refusal{1, "move the counters", "update UNIQ_ID set N_IN = 1"},
        Refusal{1, "step a generator", "select gen_id(GEN_N_IN, 1000) from rdb$database"},
        Refusal{1, "delete a document", "delete from DOCS"},
        Refusal{1, "delete a document through its procedure", "execute procedure DELETEDOCS(1)"},
        Refusal{1, "remove an application", "execute procedure DELREQUEST(1)"},
        Refusal{1, "delete an object", "delete from MOBJ"},
        Refusal{1, "decide an application", "update REQUEST set REQSTATUS = 1"},
        Refusal{1, "issue a document", "insert into DOCS (KINDDOC, DOCNUM) values (1, '1')"},
        Refusal{1, "read the record of changes", "select count(*) from KV_AUDIT"},
        Refusal{1, "read the users' password hashes", "select PASSW from PASSW"},
        Refusal{1, "choose the installation's owner options",
                "update or insert into KV_OWNEROPTIONS (OPTIONKEY, OPTIONVALUE) values ('x', 1) matching (OPTIONKEY)"},
        Refusal{2, "change the installation's owner options", "update KV_OWNEROPTIONS set OPTIONVALUE = 0"},
        Refusal{2, "remove the installation's owner options", "delete from KV_OWNEROPTIONS"},
        Refusal{2, "change a user", "update PASSW set ACCESSLEVEL = 3"},
        Refusal{2, "close the year", "update CFG set NYEAR = 2000"},
        Refusal{2, "set the numbering", "update KINDDOC set NUM = 5"},
        Refusal{2, "delete a document", "execute procedure DELETEDOCS(1)"},
        Refusal{3, "change the record of changes", "update KV_AUDIT set ACTION = 'x'"},
        Refusal{3, "delete from the record of changes", "delete from KV_AUDIT"},
        Refusal{3, "write an entry of its own", "insert into KV_AUDIT (ID, AT_TIME, ACTION) values (-1, 'NOW', 'x')"},
        Refusal{3, "write an entry through the database's own procedure",
                "execute procedure KV_AUDIT_WRITE('UPDATE', 'MOBJ', '1', null, null, 'x')"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

} // namespace
