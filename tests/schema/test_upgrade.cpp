// The upgrade in place: a database of the original system (tests/schema/legacy_fixture.sql)
// and one of an older version of this schema are brought to the latest schema without
// losing a row; what cannot be done safely is refused before anything changes.

#include "auth/password_hash.h"
#include "db/query.h"
#include "db/script_runner.h"
#include "schema/schema_installer.h"
#include "schema/script_statement.h"
#include "schema/source_statements.h"
#include "schema/statement_check.h"
#include "support/test_database.h"
#include "util/verification_code.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using fb::Query;
using fb::ReadScope;
using fb::WriteScope;
using fb::TransactionOptions;

// A failed open is reported but does not stop the caller, which then goes on with an empty text.
QString fixtureText()
{
    QFile file(QStringLiteral(KOVENTA_SOURCE_DIR "/tests/schema/legacy_fixture.sql"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// A new database in the original system's shape; returns its path, detached.
QString makeLegacyDatabase(const QString &extra = {})
{
    auto db = testdb::createEmpty(QStringLiteral("legacy"));
    // The extra script runs second because it may insert into tables that the fixture creates; a
    // refusal case uses it to spoil a fixture that is otherwise fit for the upgrade.
    fb::ScriptRunner::run(*db, fixtureText());
    if (!extra.isEmpty())
        fb::ScriptRunner::run(*db, extra);
    const QString path = db->params().database;
    db->close();
    return path;
}

// The caller owns the attachment. Tests that need a second look at the same file end one
// attachment and call this again, so that they see what was stored and not what the first
// attachment held.
std::unique_ptr<fb::Database> attach(const QString &path)
{
    auto db = std::make_unique<fb::Database>();
    db->open(testdb::localParams(path));
    return db;
}

// A fresh database made older by the statements given (each committed at once), then
// let go, so that the upgrade attaches to it as to a database another program left.
QString olderDatabase(const QString &name, std::initializer_list<const char *> statements)
{
    const QString path = testdb::freshSchemaDatabase(name);
    auto db = attach(path);
    // The order of the list matters: a key, check or trigger that would refuse or alter a row has
    // to go before the statement that inserts the row, and an object has to go after those that
    // use it.
    for (const char *sql : statements)
        db->executeImmediate(QString::fromUtf8(sql));
    return path;
}

// The first value of the first row; counters and numbers need a writing transaction.
QVariant scalar(fb::Database &db, const QString &sql)
{
    // A query without rows gives an invalid QVariant, which toInt() turns into 0 and toString()
    // into an empty text. A caller that expects 0 therefore cannot tell it from a missing row,
    // except with count(*), which returns a row in any case. The value is taken out before the
    // query is closed and the transaction committed.
    WriteScope tr(db);
    Query q(tr, sql);
    const QVariant value = q.execFirst() ? q.value(0) : QVariant();
    q.close();
    tr.commit();
    return value;
}

// Columns the upgrade is meant to change; each is checked by a test of its own.
bool meantToChange(const QString &table, const QString &column)
{
    // Leaving these columns out of the snapshots lets all the other values be compared exactly
    // before and after the upgrade. The hashes are checked by PasswordsBecomeHashesOfThemselves,
    // the zero by KeepsItsOwnNamesAndAddsTheMissingInstallationRows. A column added here is no
    // longer compared and needs a check of its own.
    return (table == QLatin1String("PASSW") && column == QLatin1String("PASSW")) // hashed
        || (table == QLatin1String("KINDDOC") && column == QLatin1String("NUM")); // NULL becomes 0
}

// Every row of every table of the fixture, with the fixture's columns, in key order.
using Snapshot = QMap<QString, QList<QVariantList>>;
// The tables and columns come from the fixture's script and not from the database, so a column
// that the upgrade adds does not appear and the snapshots of the old and the new schema have the
// same shape.
Snapshot snapshot(fb::Database &db)
{
    Snapshot tables;
    ReadScope tr(db);
    for (const schema::ScriptStatement &s : schema::parseScript(fixtureText())) {
        // The upgrade may raise the counters of UNIQ_ID, which CountersContinueAboveTheStoredKeys
        // checks, and OBST is a table that becomes a view, so neither can be compared row by row.
        if (s.kind != schema::ScriptStatement::Kind::Table || s.name == QLatin1String("UNIQ_ID")
            || s.name == QLatin1String("OBST"))
            continue;
        QStringList columns;
        for (const schema::ColumnDefinition &c : s.columns) {
            if (!meantToChange(s.name, c.name))
                columns << c.name;
        }
        // The number 1 means the first column kept from the fixture. The order matters to
        // RunningItAgainChangesNothing, which compares whole snapshots; EveryRowSurvives looks for
        // each row wherever it stands.
        Query q(tr, QStringLiteral("select %1 from %2 order by 1").arg(columns.join(QStringLiteral(", ")), s.name));
        q.exec();
        QList<QVariantList> rows;
        while (q.next())
            rows << q.row();
        // A table without rows is entered too, with an empty list, so it still counts when two
        // snapshots are compared.
        tables.insert(s.name, rows);
    }
    return tables;
}

// Returns an empty text when the upgrade goes through, which fails a caller that looks for a name
// in the message. An exception other than fb::Error is not caught and fails the test by itself.
// The attachment ends with the function, so the caller examines the database through a new one.
QString upgradeError(const QString &path)
{
    auto db = attach(path);
    try {
        schema::upgrade(*db);
    } catch (const fb::Error &e) {
        return e.message();
    }
    return {};
}

// The legacy database is built, recorded and upgraded once, and the tests of the suite share the
// result through the static members, each with its own attachment. What a test commits is seen by
// the tests after it: CountersContinueAboveTheStoredKeys adds a row to MOBJ, while
// EveryRowSurvives expects exactly two there. The order of declaration, which gtest follows by
// default, is thus part of the set-up.
class LegacyUpgrade : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_path = makeLegacyDatabase();
        {
            // The inner block ends this attachment once the rows are recorded, so the upgrade
            // starts on one of its own, as it does when the program meets an old database.
            auto db = attach(s_path);
            s_before = snapshot(*db);
        }
        auto db = attach(s_path);
        s_versionBefore = schema::upgrade(*db);
    }

    static QString s_path;
    static Snapshot s_before;
    static int s_versionBefore;
};

QString LegacyUpgrade::s_path;
Snapshot LegacyUpgrade::s_before;
// Starts at -1 because 0 is a real result, the version the upgrade reports for a legacy database.
int LegacyUpgrade::s_versionBefore = -1;

TEST_F(LegacyUpgrade, ReachesTheLatestVersion)
{
    // The upgrade returns the version it found, not the one it reached; the version reached is
    // read separately, over a new attachment.
    EXPECT_EQ(s_versionBefore, 0);
    auto db = attach(s_path);
    EXPECT_EQ(schema::installedVersion(*db), schema::latestVersion());
}

TEST_F(LegacyUpgrade, EveryRowSurvives)
{
    auto db = attach(s_path);
    const Snapshot after = snapshot(*db);
    for (auto it = s_before.cbegin(); it != s_before.cend(); ++it) {
        // value() returns a copy, and binding it to a const reference keeps it alive to the end of
        // the loop body. A table missing from the later snapshot gives an empty list, so each of
        // its old rows is reported as lost.
        const QList<QVariantList> &rowsAfter = after.value(it.key());
        // Installation rows may join the nomenclatures; every old row must still be there, unchanged.
        for (const QVariantList &row : it.value())
            EXPECT_TRUE(rowsAfter.contains(row)) << it.key().toStdString() << " lost a row keyed "
                                                 << row.value(0).toString().toStdString();
    }
    // These counts are exact because the upgrade has no installation rows to add to these tables;
    // the loop above would not notice an extra row.
    EXPECT_EQ(after.value(QStringLiteral("MOBJ")).size(), 2);
    EXPECT_EQ(after.value(QStringLiteral("PASSW")).size(), 4);
    EXPECT_EQ(after.value(QStringLiteral("CFG")).size(), 1) << "the one-row table gets no second row";
}

TEST_F(LegacyUpgrade, PasswordsBecomeHashesOfThemselves)
{
    auto db = attach(s_path);
    ReadScope tr(*db);
    Query q(tr, QStringLiteral("select SHORTUNAME, PASSW from PASSW order by CODE"));
    q.exec();
    // The rows come in the order of CODE and the array follows the same order, so each next() is
    // matched with one entry. The fourth row, read after the loop, belongs to the user without a
    // password.
    const struct
    {
        const char *login;
        QString typed;
    } users[] = {{"ADMIN", QStringLiteral("tajna")},
                 {"ИВАНОВА", QStringLiteral("парола1")},
                 {"PETROV", QStringLiteral("abc")}}; // trailing blanks never counted
    for (const auto &user : users) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.str(QStringLiteral("SHORTUNAME")), QString::fromUtf8(user.login));
        const QString stored = q.str(QStringLiteral("PASSW"));
        EXPECT_TRUE(passwordhash::isHash(stored)) << user.login;
        EXPECT_TRUE(passwordhash::verify(user.typed, stored)) << user.login;
        // A check that accepted any text would pass the line above, so the same password with one
        // more letter must be refused.
        EXPECT_FALSE(passwordhash::verify(user.typed + QStringLiteral("x"), stored)) << user.login;
    }
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isNull(QStringLiteral("PASSW"))) << "a user without a password still cannot log in";
    // In SQL a comparison with NULL is neither true nor false, so the user without a password is
    // not counted, and 0 means that every password present has the form of a hash.
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from PASSW where PASSW not like '$argon2id$%'")).toInt(), 0)
        << "no clear password remains";
}

TEST_F(LegacyUpgrade, CountersContinueAboveTheStoredKeys)
{
    auto db = attach(s_path);
    // The stored counter is read before the view that hands out numbers: 41 is the last incoming
    // number used, and GENNEWN_IN must then give 42. The scanned images go the same way, from 12
    // to 13.
    EXPECT_EQ(scalar(*db, QStringLiteral("select N_IN from UNIQ_ID")).toInt(), 41);
    EXPECT_EQ(scalar(*db, QStringLiteral("select N_OUT from UNIQ_ID")).toInt(), 7);
    EXPECT_EQ(scalar(*db, QStringLiteral("select SCANNEDIMG_ID from UNIQ_ID")).toInt(), 12)
        << "raised above the stored image";
    EXPECT_EQ(scalar(*db, QStringLiteral("select NIN from GENNEWN_IN")).toInt(), 42);
    // The fixture has a request with the key 1005, so the next key for a request must lie above
    // it.
    EXPECT_GT(scalar(*db, QStringLiteral("select N from GETRUNIQ")).toInt(), 1005);
    EXPECT_EQ(scalar(*db, QStringLiteral("select RID from GETSCANNEDIMGID")).toInt(), 13);
    EXPECT_EQ(scalar(*db, QStringLiteral("select NNUM from GETDOCNUM(1)")).toInt(), 58) << "numbering goes on";
    // The inserts leave out ID, so the database has to supply it. A generator that stood at or
    // below the highest stored key would give a key already in use or a lower one, which the
    // comparisons catch. ASSERT_TRUE leaves only the lambda when it fails, not the whole test.
    fb::inWriteScope(*db, [&](fb::Transaction &tr) {
        Query mobj(tr, QStringLiteral("insert into MOBJ (NAME) values ('нов') returning ID"));
        ASSERT_TRUE(mobj.execFirst());
        EXPECT_GT(mobj.toInt(QStringLiteral("ID")), 15) << "the generator that was behind";
        Query docs(tr, QStringLiteral("insert into DOCS (DOCNUM) values ('1') returning ID"));
        ASSERT_TRUE(docs.execFirst());
        EXPECT_GT(docs.toInt(QStringLiteral("ID")), 8) << "the generator that was missing";
        Query kind(tr, QStringLiteral("insert into KINDSANCTION (NAME) values ('нова мярка') returning ID"));
        ASSERT_TRUE(kind.execFirst());
        EXPECT_GT(kind.toInt(QStringLiteral("ID")), 6) << "a kind of sanction of the municipality's own keys above";
    });
}

TEST_F(LegacyUpgrade, KeepsItsOwnNamesAndAddsTheMissingInstallationRows)
{
    auto db = attach(s_path);
    // Most cases work in pairs: a row that was renamed locally keeps its name, and the count
    // beside it shows that the missing installation rows were added around it. For KINDDOC the
    // keys from -1 to 5 make 7 rows. The limit ID <= 6 for KINDSANCTION also leaves out the kind
    // that CountersContinueAboveTheStoredKeys inserted above it.
    const struct
    {
        const char *sql;
        QVariant expected;
    } cases[] = {
        {"select NAME from REQKIND where ID = 0", QStringLiteral("Категоризация (старо име)")},
        {"select count(*) from REQKIND", 11},
        {"select REGIONNAME from REGIONS where REGIONCODE = '28'", QStringLiteral("Ямбол (старо)")},
        {"select count(*) from REGIONS", 28},
        {"select NAME from ACCESSLV where CODE = 1", QStringLiteral("Оператор (старо име)")},
        {"select count(*) from ACCESSLV", 3},
        {"select NUM from KINDDOC where ID = 2", 0},
        {"select count(*) from KINDDOC where ID between -1 and 5", 7},
        {"select count(*) from KINDSANCTION where ID <= 6", 2}, // the municipality's own, no starter rows added
        {"select NAME from KINDSANCTION where ID = 6", QStringLiteral("Предписание на кмета")},
        {"select OWNER from CFG", QStringLiteral("Тестово")},
        {"select HASSCANNEDDOCS from PROPS", 1},
    };
    // Both sides are compared as text, so the int 11 in the table and a count that comes back in
    // another integer type both read "11".
    for (const auto &c : cases)
        EXPECT_EQ(scalar(*db, QString::fromUtf8(c.sql)).toString(), c.expected.toString()) << c.sql;
}

TEST_F(LegacyUpgrade, EveryStatementPrepares)
{
    auto db = attach(s_path);
    // The two lists are joined, so an upgraded legacy database has to serve the same statements as
    // a fresh one. A column that the installation script has but the upgrade fails to add to an
    // old table shows here.
    const QStringList failures = statementcheck::failuresOf(
        *db, statementcheck::programSourceStatements() + statementcheck::storeStatements());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LegacyUpgrade, LoginNamesAreUniqueAfterwards)
{
    auto db = attach(s_path);
    WriteScope tr(*db);
    // ADMIN is the login name of a user already stored, so the insert has to be refused. The
    // rollback ends the transaction without leaving anything in the database that the suite
    // shares.
    Query q(tr, QStringLiteral("insert into PASSW (CODE, SHORTUNAME) values (9, 'ADMIN')"));
    EXPECT_THROW(q.exec(), fb::Error);
    tr.rollback();
}

TEST_F(LegacyUpgrade, RunningItAgainChangesNothing)
{
    auto db = attach(s_path);
    // The hash is read on its own because the snapshot leaves the PASSW column out. Argon2 hashes
    // carry a random salt, so hashing again would give a different text even for the same
    // password.
    const QString hashBefore = scalar(*db, QStringLiteral("select PASSW from PASSW where CODE = 1")).toString();
    const Snapshot before = snapshot(*db);
    // gen_id with a step of 0 reads the generator without moving it, so the check does not disturb
    // what it measures. RDB$DATABASE is Firebird's system table with one row.
    const int generatorBefore = scalar(*db, QStringLiteral("select gen_id(GEN_MOBJ_ID, 0) from RDB$DATABASE")).toInt();
    // This time the version found is already the latest one, and that is what the upgrade returns.
    EXPECT_EQ(schema::upgrade(*db), schema::latestVersion());
    EXPECT_EQ(scalar(*db, QStringLiteral("select PASSW from PASSW where CODE = 1")).toString(), hashBefore);
    EXPECT_EQ(snapshot(*db), before);
    EXPECT_EQ(scalar(*db, QStringLiteral("select gen_id(GEN_MOBJ_ID, 0) from RDB$DATABASE")).toInt(), generatorBefore);
}

// ---------------------------------------------------------------- refusals

// What the upgrade refuses, it refuses before changing anything.
TEST(UpgradeRefusal, CasesAreNamedAndNothingChanges)
{
    // Each case spoils its own copy of the legacy database with one extra row; named is the text
    // that the refusal must contain, so that the administrator can find the cause.
    const struct
    {
        const char *what;
        QString extra;
        QString named;
    } cases[] = {
        {"two users share a login name",
         QStringLiteral("INSERT INTO PASSW (CODE, NAME, PASSW, SHORTUNAME) VALUES (5, 'Друга', 'x', 'ИВАНОВА');"),
         QStringLiteral("ИВАНОВА")},
        {"a table that becomes a view holds rows",
         QStringLiteral("INSERT INTO OBST (COBL, COBS, NASMECODE, NASMENAME) VALUES ('28', '001', '28001', 'Ямбол');"),
         QStringLiteral("OBST")},
    };
    for (const auto &c : cases) {
        const QString path = makeLegacyDatabase(c.extra);
        const QString error = upgradeError(path);
        EXPECT_TRUE(error.contains(c.named)) << c.what << ": " << error.toStdString();
        auto db = attach(path);
        EXPECT_EQ(schema::installedVersion(*db), 0) << c.what;
        // A password still in clear text shows that the hashing had not begun when the upgrade was
        // refused.
        EXPECT_EQ(scalar(*db, QStringLiteral("select PASSW from PASSW where CODE = 1")).toString(), QStringLiteral("tajna"))
            << c.what;
        // RDB$VIEW_BLR is filled for views and NULL for tables, so a count of 1 means that UNIQ_ID
        // is still the original table.
        EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'UNIQ_ID' "
                                             "and RDB$VIEW_BLR is null"))
                      .toInt(),
                  1)
            << c.what;
    }
}

TEST(UpgradeRefusal, ADatabaseOfSomethingElse)
{
    auto db = testdb::createEmpty(QStringLiteral("other"));
    db->executeImmediate(QStringLiteral("create table NOTES (ID integer)"));
    EXPECT_THROW(schema::upgrade(*db), fb::Error);
    // The refusal has to come before the table of versions is created, or a database of another
    // program would be left marked as one of this program's.
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'KV_SCHEMA_VERSION'"))
                  .toInt(),
              0);
}

TEST(UpgradeRefusal, ADatabaseOfANewerProgram)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("newer"));
    auto db = attach(path);
    // One above the latest version is enough to stand for a newer program. The upgrade must refuse
    // it and leave the number as it is, since overwriting it would pass the newer schema off as an
    // older one.
    db->executeImmediate(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = %1").arg(schema::latestVersion() + 1));
    EXPECT_THROW(schema::upgrade(*db), fb::Error);
    EXPECT_EQ(schema::installedVersion(*db), schema::latestVersion() + 1);
}

// ---------------------------------------------------------------- an older version of this schema

TEST(OlderSchemaUpgrade, GetsBackWhatTheNewerScriptsHave)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("older"));
    {
        // The attachment used to make the database older ends with this block. The triggers are
        // dropped before the column and the generator they use, because Firebird refuses to drop
        // an object on which another still depends.
        auto db = attach(path);
        // What an older version might have lacked: a view, a procedure, a column, an index,
        // a generator with its trigger (and the record of changes, whose trigger names the column).
        for (const char *sql : {"drop view GETSTOPEDMAILS", "drop procedure SHOWDOCDUTIES", "drop trigger KVA_DOCS",
                                "alter table DOCS drop NOTES",
                                "drop index IX_DOCS_DOCN", "drop trigger DOCS2_BI", "drop generator GEN_DOCS2_ID"})
            db->executeImmediate(QString::fromLatin1(sql));
        // Without the lower mark the upgrade would take the database for a current one, whatever
        // is missing from it.
        db->executeImmediate(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = %1").arg(schema::latestVersion() - 1));
        // This row has to survive the upgrade; it is looked up below through VIEWMOBJ by its key
        // 70.
        fb::inWriteScope(*db, [&](fb::Transaction &tr) {
            Query(tr, QStringLiteral("insert into MOBJ (ID, NAME) values (70, 'стар')")).exec();
        });
    }
    auto db = attach(path);
    EXPECT_EQ(schema::upgrade(*db), schema::latestVersion() - 1);
    // The checks run on a new attachment, so they see the schema as it was stored.
    db->close();
    db = attach(path);
    EXPECT_EQ(schema::installedVersion(*db), schema::latestVersion());
    EXPECT_TRUE(statementcheck::failuresOf(*db, statementcheck::programSourceStatements()).isEmpty());
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IX_DOCS_DOCN'")).toInt(), 1);
    EXPECT_EQ(scalar(*db, QStringLiteral("select RNAME from VIEWMOBJ where RID = 70")).toString(), QStringLiteral("стар"));
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from GETSTOPEDMAILS")).toInt(), 0);
    // The fresh schema already holds the hash of the administrator's password. Were that hash
    // taken for a clear password and hashed again, the known password would no longer verify.
    EXPECT_TRUE(passwordhash::verify(testdb::kAdminPassword,
                                     scalar(*db, QStringLiteral("select PASSW from PASSW where SHORTUNAME = 'ADMIN'")).toString()))
        << "a hash is never hashed again";
    WriteScope tr(*db);
    // The insert leaves out ID, so it works only if both the generator and its trigger are back.
    // The fallback of -1 keeps a missing PROTMAKED apart from the 0 expected, and the rollback
    // takes the row away.
    Query docs2(tr, QStringLiteral("insert into DOCS2 (DOCNUM) values ('1') returning ID, PROTMAKED"));
    ASSERT_TRUE(docs2.execFirst());
    EXPECT_EQ(docs2.toInt(QStringLiteral("PROTMAKED"), -1), 0);
    tr.rollback();
}

// Version 5 published part of the register: its views, the role, and the role's right
// to select them and nothing else; the views made afresh by every upgrade keep it.
TEST(OlderSchemaUpgrade, AVersion4DatabaseGetsThePublishedViewsAndTheirRole)
{
    const QString path = olderDatabase(QStringLiteral("version4"),
                                       {"drop procedure KV_WEB_VERIFY", "drop view KV_WEB_DOCS", "drop view KV_WEB_ALLDOCS",
                                        "drop view KV_WEB_KINDS", "drop view KV_WEB_SWITCH", "drop view KV_WEB_MUNICIPALITY",
                                        "drop role KV_WEB_READER", "update KV_SCHEMA_VERSION set VERSION = 4"});
    // Builds one text of name:privilege pairs, in which Firebird's S stands for select and X for
    // execute. The names are trimmed because the system tables pad them with blanks, and sorted in
    // the inner query so that the text can be compared as a whole. A right too many therefore
    // fails just as a missing one does.
    const QString grants = QStringLiteral("select list(trim(RDB$RELATION_NAME) || ':' || trim(RDB$PRIVILEGE), ' ') from "
                                          "(select RDB$RELATION_NAME, RDB$PRIVILEGE from RDB$USER_PRIVILEGES "
                                          "where RDB$USER = 'KV_WEB_READER' order by RDB$RELATION_NAME)");
    auto db = attach(path);
    EXPECT_EQ(schema::upgrade(*db), 4);
    // Version 7 adds the municipality's data and the check of one verification code.
    const QString expected =
        QStringLiteral("KV_WEB_DOCS:S KV_WEB_KINDS:S KV_WEB_MUNICIPALITY:S KV_WEB_SWITCH:S KV_WEB_VERIFY:X");
    EXPECT_EQ(scalar(*db, grants).toString(), expected);
    EXPECT_EQ(scalar(*db, QStringLiteral("select RHASWEB from KV_WEB_SWITCH")).toInt(), 0);

    // Upgraded again from a lower mark: the views are dropped and made again, and so are their grants.
    db->executeImmediate(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = 4"));
    // Dropping a view takes its grants with it, so the second run shows that they are given again
    // each time the views are made.
    EXPECT_EQ(schema::upgrade(*db), 4);
    EXPECT_EQ(scalar(*db, grants).toString(), expected);
}

// Version 6 keeps the issue date as a date in the documents' table; the documents stored
// before get it from their text, a text that is no date stays without one.
TEST(OlderSchemaUpgrade, AVersion5DatabaseGetsTheIssueDatesOfItsDocuments)
{
    // The trigger is switched off and the check dropped so that the rows can be stored as an older
    // version left them: a date as text only, a text that is no date, and no text at all.
    const QString path = olderDatabase(QStringLiteral("version5"),
                                       {"alter trigger DOCS_BIU_DOCDATE inactive",
                                        "alter table DOCS drop constraint CHK_DOCS_DOCDATE",
                                        "insert into DOCS (ID, DOCDATE) values (1, '05.02.2024')",
                                        "insert into DOCS (ID, DOCDATE) values (2, '31.02.2024')",
                                        "insert into DOCS (ID) values (3)",
                                        "update KV_SCHEMA_VERSION set VERSION = 5"});
    auto db = attach(path);
    // Proves the starting state; if the trigger had filled the date already, the checks after the
    // upgrade would show nothing.
    ASSERT_FALSE(scalar(*db, QStringLiteral("select KV_DOCDATE_D from DOCS where ID = 1")).isValid());
    QStringList leftOut;
    EXPECT_EQ(schema::upgrade(*db, &leftOut), 5);
    // The optional list receives what the upgrade could not add. Document 2 has a 31 February,
    // which the check would refuse, so the check is left out and the entry gives the key and the
    // text of the row; the upgrade itself still goes through.
    ASSERT_EQ(leftOut.size(), 1) << leftOut.join(u'\n').toStdString();
    EXPECT_TRUE(leftOut[0].contains(QStringLiteral("CHK_DOCS_DOCDATE")) && leftOut[0].contains(QStringLiteral("2: 31.02.2024")))
        << "the row that keeps the check out is named: " << leftOut[0].toStdString();
    // The text is read as day, month, year: 05.02 becomes 5 February at midnight, not 2 May.
    EXPECT_EQ(scalar(*db, QStringLiteral("select RDOCDATE_D from AllDocs where RID = 1")).toDateTime(),
              QDateTime(QDate(2024, 2, 5), QTime(0, 0)));
    EXPECT_FALSE(scalar(*db, QStringLiteral("select RDOCDATE_D from AllDocs where RID = 2")).isValid());
    EXPECT_FALSE(scalar(*db, QStringLiteral("select RDOCDATE_D from AllDocs where RID = 3")).isValid());
    // The trigger is active again: a new document gets its date.
    db->executeImmediate(QStringLiteral("insert into DOCS (ID, DOCDATE) values (4, '06.02.2024')"));
    EXPECT_EQ(scalar(*db, QStringLiteral("select KV_DOCDATE_D from DOCS where ID = 4")).toDateTime(),
              QDateTime(QDate(2024, 2, 6), QTime(0, 0)));
}

// Version 7 gives every document a verification code: the documents stored before get
// theirs at the upgrade, all different, of the code's alphabet; an upgrade run again
// gives codes only to documents without one and changes none that was given.
TEST(OlderSchemaUpgrade, AVersion6DatabaseGivesItsDocumentsVerificationCodes)
{
    // The views, the function and the triggers go before the columns they name, and the unique
    // index goes before the column it covers. The three documents differ in status, so the codes
    // are seen not to depend on it.
    const QString path = olderDatabase(QStringLiteral("version6"),
                                       {"drop procedure KV_WEB_VERIFY", "drop view KV_WEB_DOCS", "drop view KV_WEB_ALLDOCS",
                                        "drop function KV_INITIALS", "drop trigger DOCS_BU_VERIFYCODE",
                                        // the record of changes, whose triggers name the columns, came with it
                                        "drop trigger KVA_DOCS", "drop trigger KVA_PROPS",
                                        "drop index UX_DOCS_VERIFYCODE", "alter table DOCS drop KV_VERIFYCODE",
                                        "alter table PROPS drop KV_WEBINITIALS",
                                        "insert into DOCS (ID, DOCNUM, DOCSTATUS) values (1, '1', 0)",
                                        "insert into DOCS (ID, DOCNUM, DOCSTATUS) values (2, '2', 1)",
                                        "insert into DOCS (ID, DOCNUM, DOCSTATUS) values (3, '3', 2)",
                                        "update KV_SCHEMA_VERSION set VERSION = 6"});
    auto db = attach(path);
    EXPECT_EQ(schema::upgrade(*db), 6);
    // Asks for four documents although the first call finds three; the missing one gives an empty
    // text at index 3, which is checked only after document 4 has been inserted.
    const auto codes = [&] {
        QStringList out;
        for (int id = 1; id <= 4; ++id)
            out << scalar(*db, QStringLiteral("select KV_VERIFYCODE from DOCS where ID = %1").arg(id)).toString();
        return out;
    };
    const QStringList given = codes();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(verificationcode::isCode(given.at(i))) << i << " " << given.at(i).toStdString();
    // A set drops repeated values, so a size of 3 means that the three codes differ.
    EXPECT_EQ(QSet<QString>(given.begin(), given.begin() + 3).size(), 3) << "every document has its own code";
    // PROPS is expected to have one row, and a NULL counts as the switch being off, just like 0.
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from PROPS where KV_WEBINITIALS is null or KV_WEBINITIALS = 0"))
                  .toInt(),
              1)
        << "a natural person is \"физическо лице\" until the administrator chooses otherwise";

    // An upgrade stopped before it recorded its version runs again.
    db->executeImmediate(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = 6"));
    db->executeImmediate(QStringLiteral("insert into DOCS (ID, DOCNUM) values (4, '4')"));
    EXPECT_EQ(schema::upgrade(*db), 6);
    // Index 3 is document 4, stored between the two runs. The first three codes must be the same
    // texts as before, since they may already stand on issued documents.
    const QStringList again = codes();
    EXPECT_EQ(again.mid(0, 3), given.mid(0, 3)) << "a given code never changes";
    EXPECT_TRUE(verificationcode::isCode(again.at(3)));

    // Nobody changes or removes a code given, and no two documents share one.
    for (const char *sql : {"update DOCS set KV_VERIFYCODE = '000000000000' where ID = 1",
                            "update DOCS set KV_VERIFYCODE = null where ID = 1"})
        EXPECT_THROW(db->executeImmediate(QString::fromLatin1(sql)), fb::Error) << sql;
    EXPECT_NO_THROW(db->executeImmediate(QStringLiteral("update DOCS set DOCSTATUS = 1 where ID = 1")))
        << "the rest of the document is edited as before";
    // The code at index 1 was given to document 2, so document 5 may not be stored with it.
    EXPECT_THROW(db->executeImmediate(QStringLiteral("insert into DOCS (ID, KV_VERIFYCODE) values (5, '%1')").arg(given.at(1))),
                 fb::Error);
}

// Version 10 reads the documents whose term ends in a period by status and term together,
// and drops the indexes a key covers where the key is there: the index on the term alone
// goes, the one beside the incoming number's key goes, and the one of a foreign key the
// rows do not allow stays; the documents' terms are read as before.
TEST(OlderSchemaUpgrade, AVersion9DatabaseLosesItsNeedlessIndexes)
{
    // Brings back the indexes that the upgrade should remove and takes away the one it should add.
    // The foreign key of SENTMAILS is dropped first, because the row that points at the missing
    // request 999 could not be stored while it stood.
    const QString path = olderDatabase(QStringLiteral("version9"),
                                       {"drop index IX_DOCS_STATUS_TODATE",
                                        "create index IX_DOCS_DOCTODATE on DOCS (DOCTODATE)",
                                        "create index IX_REQUEST_R_IN on REQUEST (R_IN, R_DATE)",
                                        "alter table SENTMAILS drop constraint FK_SENTMAILS_REQUEST",
                                        "create index IX_SENTMAILS_RUNIQ on SENTMAILS (RUNIQ)",
                                        "insert into SENTMAILS (ID, RUNIQ) values (1, 999)", // no such request
                                        "insert into DOCS (ID, HASSROK, DOCSTATUS, DOCTODATE) values (1, 1, 0, '10.06.2024')",
                                        "insert into DOCS (ID, HASSROK, DOCSTATUS, DOCTODATE) values (2, 1, 1, '10.06.2024')",
                                        "update KV_SCHEMA_VERSION set VERSION = 9"});
    auto db = attach(path);
    // Returns 1 or 0 for each name, in the order asked, so the state of all the indexes is
    // compared in one step.
    const auto indexes = [&](std::initializer_list<const char *> names) {
        QList<int> out;
        for (const char *name : names)
            out << scalar(*db, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = '%1'")
                                   .arg(QString::fromLatin1(name)))
                       .toInt();
        return out;
    };
    EXPECT_EQ(schema::upgrade(*db), 9);
    // The index on status and term is made and the one on the term alone is gone; IX_REQUEST_R_IN
    // is gone because UX_REQUEST_NUMBER_DATE is there. The row with request 999 keeps
    // FK_SENTMAILS_REQUEST out, so IX_SENTMAILS_RUNIQ has to stay: no key brings an index to take
    // its place.
    EXPECT_EQ(indexes({"IX_DOCS_STATUS_TODATE", "IX_DOCS_DOCTODATE", "IX_REQUEST_R_IN", "UX_REQUEST_NUMBER_DATE",
                       "IX_SENTMAILS_RUNIQ", "FK_SENTMAILS_REQUEST"}),
              (QList<int>{1, 0, 0, 1, 1, 0}));
    // Both documents have a term within the period and differ only in DOCSTATUS, 0 and 1, so the
    // result "1" shows that the status still decides as well as the term.
    EXPECT_EQ(scalar(*db, QStringLiteral("select list(RID) from Docs_with_date('01.06.2024', '30.06.2024')")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(schema::upgrade(*db), schema::latestVersion()) << "run again, it changes nothing";
}

// Version 12 gives each access level its role and rights, has the database record every
// change, and makes it refuse the values the forms refuse: a version 11 database has none
// of them and gets them all, its rows kept.
TEST(OlderSchemaUpgrade, AVersion11DatabaseGetsTheLevelsRolesTheRecordOfChangesAndTheValueRules)
{
    // The triggers are dropped before the rows are inserted, so these rows are stored without a
    // record, as in a database that did not yet keep one. The date of document 1 is a real one, so
    // nothing stands in the way of the check.
    const QString path = olderDatabase(QStringLiteral("version11"),
                                       {"drop role KV_LEVEL1", "drop role KV_LEVEL2", "drop role KV_LEVEL3",
                                        "drop view KV_MY_USER", "drop trigger KVA_MOBJ", "drop trigger KVA_DOCS",
                                        "alter table DOCS drop constraint CHK_DOCS_DOCDATE",
                                        "insert into MOBJ (ID, NAME) values (1, 'обект отпреди')",
                                        "insert into DOCS (ID, DOCDATE) values (1, '05.02.2024')",
                                        "update KV_SCHEMA_VERSION set VERSION = 11"});
    auto db = attach(path);
    const auto count = [&](const char *sql) { return scalar(*db, QString::fromUtf8(sql)).toInt(); };
    // An ASSERT, because the count of 3 after the upgrade proves nothing if the roles were there
    // before it.
    ASSERT_EQ(count("select count(*) from RDB$ROLES where RDB$ROLE_NAME starting with 'KV_LEVEL'"), 0);
    EXPECT_EQ(schema::upgrade(*db), 11);
    EXPECT_EQ(count("select count(*) from RDB$ROLES where RDB$ROLE_NAME starting with 'KV_LEVEL'"), 3);
    EXPECT_GT(count("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'KV_LEVEL1' and RDB$RELATION_NAME = 'MOBJ' "
                    "and RDB$PRIVILEGE = 'I'"),
              0);
    EXPECT_EQ(count("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'KV_LEVEL1' and RDB$RELATION_NAME = 'PASSW'"),
              0);
    EXPECT_EQ(count("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'KV_MY_USER'"), 1);
    // A trigger can exist and be switched off, so only those with RDB$TRIGGER_INACTIVE equal to 0
    // are counted.
    EXPECT_EQ(count("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('KVA_MOBJ', 'KVA_DOCS') "
                    "and RDB$TRIGGER_INACTIVE = 0"),
              2);
    EXPECT_EQ(count("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'CHK_DOCS_DOCDATE'"), 1);
    EXPECT_EQ(scalar(*db, QStringLiteral("select NAME from MOBJ where ID = 1")).toString(), QStringLiteral("обект отпреди"));
    db->executeImmediate(QStringLiteral("update MOBJ set NAME = 'обект след' where ID = 1"));
    // Exactly one record for one update: a count of 2 would mean that the change is recorded
    // twice. The key is kept as text, hence '1'.
    EXPECT_EQ(count("select count(*) from KV_AUDIT where TABLE_NAME = 'MOBJ' and RECORD_KEY = '1' and ACTION = 'UPDATE'"), 1)
        << "the record of changes is kept from the upgrade on";
    // 31 February does not exist, so the check added by the upgrade has to refuse it, also when a
    // stored row is changed.
    EXPECT_THROW(db->executeImmediate(QStringLiteral("update DOCS set DOCDATE = '31.02.2024' where ID = 1")), fb::Error);
    EXPECT_EQ(schema::upgrade(*db), schema::latestVersion()) << "run again, it changes nothing";
}

} // namespace

// ---------------------------------------------------------------- keys kept by the database

namespace {

// Dropping these takes a fresh schema back to one that accepts repeated numbers and rows pointing
// at nothing. TheUpgradeAddsWhatTheRowsAllowAndListsTheRest runs them before it inserts such rows;
// a key that the test should see added again needs its line here.
const char *const kIntegrityObjects[] = {
    "alter table ATTACHEDDOCS drop constraint FK_ATTACHEDDOCS_REQUEST",
    "alter table ATTACHEDTAXES drop constraint FK_ATTACHEDTAXES_REQUEST",
    "alter table SENTMAILS drop constraint FK_SENTMAILS_REQUEST",
    "alter table DOCS drop constraint FK_DOCS_KINDDOC",
    "alter table DOCS drop constraint FK_DOCS_MOBJ",
    "alter table DOCOBJ drop constraint FK_DOCOBJ_DOCS",
    "alter table DOCOBJ drop constraint FK_DOCOBJ_MOBJ",
    "alter table DUTIES drop constraint FK_DUTIES_DOCS",
    "alter table PAIMENTS drop constraint FK_PAIMENTS_DOCS",
    "alter table SANCTION drop constraint FK_SANCTION_DOCS",
    "alter table MANAGER drop constraint FK_MANAGER_OMANAGERS",
    "alter table OBJOWNERS drop constraint FK_OBJOWNERS_MOBJ",
    "alter table OBJOWNERS drop constraint FK_OBJOWNERS_OOWNERS",
    "alter table OREG drop constraint FK_OREG_OOWNERS",
    "alter table REQUEST drop constraint FK_REQUEST_DOCS",
    "alter table REQUEST drop constraint FK_REQUEST_MOBJ",
    "alter table SCANNEDIMG drop constraint FK_SCANNEDIMG_DOCS",
    "drop index UX_DOCS_KIND_YEAR_DOCNUM",
    "drop index UX_REQUEST_NUMBER_DATE",
    "drop index UX_DUTIES_DOCID_NY",
    "drop index UX_DEFYTAX_KINDDOCID_NY",
};

// Serves for single numbers as well as for count(*). A NULL or a missing row also reads as 0, so
// the tests that expect NULL use scalar() with isNull() instead.
qlonglong count(fb::Database &db, const QString &sql)
{
    return scalar(db, sql).toLongLong();
}

} // namespace

// A number given twice or a row pointing at nothing is refused by the database itself.
TEST(DatabaseKeys, ANewDatabaseRefusesRepeatedNumbersAndRowsPointingAtNothing)
{
    auto db = attach(testdb::freshSchemaDatabase(QStringLiteral("keys")));
    db->executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (1, 1, 2024, '7')"));
    db->executeImmediate(QStringLiteral("insert into REQUEST (RUNIQ, R_IN) values (1, 'I1')"));
    // Each row breaks one rule: a document number repeated within its kind and year, an incoming
    // number given twice, a login name in use, and two rows pointing at a missing key 99. The
    // requests have no date, and a missing date does not make the repeated I1 a different number.
    const char *refused[] = {
        "insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (2, 1, 2024, '7')",
        "insert into REQUEST (RUNIQ, R_IN) values (2, 'I1')",
        "insert into PASSW (NAME, SHORTUNAME) values ('Втори', 'ADMIN')",
        "insert into DUTIES (DOCID, NY) values (99, 2024)",
        "insert into ATTACHEDDOCS (RUNIQ) values (99)",
    };
    for (const char *sql : refused) {
        EXPECT_THROW(db->executeImmediate(QString::fromUtf8(sql)), fb::Error) << sql;
    }
    EXPECT_NO_THROW(db->executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (3, 1, 2025, '7')")))
        << "the same number in the next year";
    // Until now nothing pointed at document 1. With this row a plain delete would leave a sum due
    // without its document, so it has to be refused.
    db->executeImmediate(QStringLiteral("insert into DUTIES (DOCID, NY) values (1, 2024)"));
    EXPECT_THROW(db->executeImmediate(QStringLiteral("delete from DOCS where ID = 1")), fb::Error)
        << "a document with annual sums goes only through DELETEDOCS";
}

// Two sums due of one document and year on an older database: the upgrade lists them and
// deletes neither; once one is corrected the next run adds the key.
TEST(DatabaseKeys, TheUpgradeListsTwoSumsDueOfOneYear)
{
    // Sums 5 and 6 share document 1 and the year 2024, while sum 7 has a year of its own, so only
    // the first two stand in the way of the key.
    const QString path = olderDatabase(QStringLiteral("keys-duties"),
                                       {"drop index UX_DUTIES_DOCID_NY", "update KV_SCHEMA_VERSION set VERSION = 3",
                                        "insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (1, 1, 2024, '7')",
                                        "insert into DUTIES (ID, DOCID, NY) values (5, 1, 2024)",
                                        "insert into DUTIES (ID, DOCID, NY) values (6, 1, 2024)",
                                        "insert into DUTIES (ID, DOCID, NY) values (7, 1, 2025)"});
    QStringList leftOut;
    {
        auto db = attach(path);
        EXPECT_EQ(schema::upgrade(*db, &leftOut), 3);
    }
    ASSERT_EQ(leftOut.size(), 1) << leftOut.join(QLatin1Char('\n')).toStdString();
    // The entry has to name both the key left out and the repeated value, so that the rows can be
    // found and corrected.
    EXPECT_TRUE(leftOut[0].contains(QStringLiteral("UX_DUTIES_DOCID_NY")) && leftOut[0].contains(QStringLiteral("NY=2024")))
        << leftOut[0].toStdString();
    auto db = attach(path);
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from DUTIES")), 3) << "no row is deleted";
    // The years of document 1 are now 2024, 2023 and 2025, all different, so the key can be added.
    db->executeImmediate(QStringLiteral("update DUTIES set NY = 2023 where ID = 6"));
    // A run that leaves a key out still records the latest version, so the mark is set back to
    // have the upgrade try again.
    db->executeImmediate(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = 3"));
    db->close();
    db = attach(path);
    // The list still holds the entry of the first run, so the upgrade has to empty it and not only
    // add to it.
    EXPECT_EQ(schema::upgrade(*db, &leftOut), 3);
    EXPECT_TRUE(leftOut.isEmpty()) << leftOut.join(QLatin1Char('\n')).toStdString();
    EXPECT_THROW(db->executeImmediate(QStringLiteral("insert into DUTIES (DOCID, NY) values (1, 2025)")), fb::Error);
}

// A kind numbered continuously never gives a number twice, in any year; a kind numbered
// anew each year gives the same number again the next year. A number keeps the year it
// was given in when its kind's numbering is changed later.
TEST(DatabaseKeys, ContinuousNumbersAreNeverRepeatedAcrossYears)
{
    auto db = attach(testdb::freshSchemaDatabase(QStringLiteral("keys-continuous")));
    // The kind is changed before any number is given, because a document takes its numbering year
    // from the kind as it stands when it is stored.
    db->executeImmediate(QStringLiteral("update KINDDOC set ISCONTINUOUS = 1 where ID = 2"));
    db->executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (1, 2, 2024, '7')"));
    EXPECT_THROW(db->executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (2, 2, 2025, '7')")),
                 fb::Error)
        << "a continuous number given again the next year";
    // Kind 1 is still numbered by year, so 7 of 2024 and 7 of 2025 are two different numbers and
    // both are stored.
    db->executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (3, 1, 2024, '7')"));
    EXPECT_NO_THROW(db->executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (4, 1, 2025, '7')")))
        << "a yearly number starts again";

    // Documents 3 and 4 both carry the number 7, told apart only by their years. If editing them
    // now moved them to the continuous count, the two would become the same number and the key
    // would refuse the edit.
    db->executeImmediate(QStringLiteral("update KINDDOC set ISCONTINUOUS = 1 where ID = 1"));
    EXPECT_NO_THROW(db->executeImmediate(QStringLiteral("update DOCS set DOCNOTE = 'бележка' where ID = 3")))
        << "editing an older document keeps the year its number counts in";
    EXPECT_EQ(count(*db, QStringLiteral("select NUMYEAR from DOCS where ID = 3")), 2024);
}

// Documents stored before the numbering year existed get it on the upgrade.
TEST(DatabaseKeys, TheUpgradeGivesOlderDocumentsTheirNumberingYear)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("keys-numyear"));
    {
        auto db = attach(path);
        db->executeImmediate(QStringLiteral("update KINDDOC set ISCONTINUOUS = 1 where ID = 2"));
        db->executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (1, 1, 2024, '7')"));
        db->executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (2, 2, 2024, '8')"));
        // Clears the year that the new schema gave at the insert, which leaves the documents as an
        // older version had them.
        db->executeImmediate(QStringLiteral("update DOCS set NUMYEAR = null"));
        db->executeImmediate(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = 2"));
    }
    auto db = attach(path);
    QStringList leftOut;
    EXPECT_EQ(schema::upgrade(*db, &leftOut), 2);
    EXPECT_TRUE(leftOut.isEmpty()) << leftOut.join(QLatin1Char('\n')).toStdString();
    // Document 1 belongs to a kind numbered by year and gets its NY, 2024. The kind of document 2
    // is continuous, so no year divides its numbers and the column reads 0.
    EXPECT_EQ(count(*db, QStringLiteral("select NUMYEAR from DOCS where ID = 1")), 2024);
    EXPECT_EQ(count(*db, QStringLiteral("select NUMYEAR from DOCS where ID = 2")), 0);
}

// The upgrade adds each key the rows allow, names the rows that stop the others and
// deletes nothing; once they are corrected, running it again adds the rest.
TEST(DatabaseKeys, TheUpgradeAddsWhatTheRowsAllowAndListsTheRest)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("keys-upgrade"));
    {
        auto db = attach(path);
        // The keys have to go first: with them in place the inserts below would be refused.
        for (const char *sql : kIntegrityObjects)
            db->executeImmediate(QString::fromLatin1(sql));
        db->executeImmediate(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = 1"));
        // Three rows are wrong: document 2 repeats the number of document 1, sum 5 points at the
        // missing document 99, and row 7 of OBJOWNERS at the missing object 99. Sum 6 is right and
        // has to stay. The NULL in OOWNERSID points at nobody, which a foreign key allows, so
        // FK_OBJOWNERS_OOWNERS can still be added.
        for (const char *sql : {"insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (1, 1, 2024, '7')",
                                "insert into DOCS (ID, KINDDOC, NY, DOCNUM) values (2, 1, 2024, '7')",
                                "insert into DUTIES (ID, DOCID, NY) values (5, 99, 2024)",
                                "insert into DUTIES (ID, DOCID, NY) values (6, 1, 2024)",
                                "insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (7, 99, NULL)"})
            db->executeImmediate(QString::fromLatin1(sql));
    }
    QStringList leftOut;
    {
        auto db = attach(path);
        EXPECT_EQ(schema::upgrade(*db, &leftOut), 1);
    }
    // An ASSERT, because the entries are then read by index. Their order is fixed too: the unique
    // index comes before the foreign keys.
    ASSERT_EQ(leftOut.size(), 3) << leftOut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(leftOut[0].contains(QStringLiteral("UX_DOCS_KIND_YEAR_DOCNUM")) && leftOut[0].contains(QStringLiteral("DOCNUM=7")))
        << leftOut[0].toStdString();
    EXPECT_TRUE(leftOut[1].contains(QStringLiteral("FK_DUTIES_DOCS")) && leftOut[1].contains(QStringLiteral("ID=5")))
        << leftOut[1].toStdString();
    EXPECT_TRUE(leftOut[2].contains(QStringLiteral("FK_OBJOWNERS_MOBJ")) && leftOut[2].contains(QStringLiteral("ID=7")))
        << leftOut[2].toStdString();

    auto db = attach(path);
    // The keys left out do not hold the version back, so the program can work with the database
    // while the rows await correction.
    EXPECT_EQ(schema::installedVersion(*db), schema::latestVersion());
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from DOCS")), 2) << "no row is deleted";
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from DUTIES")), 2);
    // Five names are asked for and five must be found; a key stopped by its own rows must not stop
    // the others.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME "
                                        "in ('FK_SANCTION_DOCS', 'FK_DOCS_MOBJ', 'FK_MANAGER_OMANAGERS', "
                                        "'FK_OBJOWNERS_OOWNERS', 'FK_OREG_OOWNERS')")),
              5)
        << "the keys the rows allow are there";
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'UX_REQUEST_NUMBER_DATE'")), 1);

    db->executeImmediate(QStringLiteral("update DOCS set DOCNUM = '8' where ID = 2"));
    // Sum 5 goes to document 2 and not to document 1, where sum 6 already holds the year 2024 and
    // the two would break UX_DUTIES_DOCID_NY.
    db->executeImmediate(QStringLiteral("update DUTIES set DOCID = 2 where ID = 5"));
    db->executeImmediate(QStringLiteral("delete from OBJOWNERS where ID = 7"));
    db->executeImmediate(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = 1"));
    db->close();
    db = attach(path);
    EXPECT_EQ(schema::upgrade(*db, &leftOut), 1);
    EXPECT_TRUE(leftOut.isEmpty()) << leftOut.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'FK_DUTIES_DOCS'")), 1);
}

// A request names its document and object by key or not at all: 0 no longer stands for
// none, a deleted object leaves a decided request without it, and a document goes with
// its scanned pages and out of the requests only through DELETEDOCS.
TEST(DatabaseKeys, ARequestNamesItsDocumentAndObjectByKeyOrNotAtAll)
{
    auto db = attach(testdb::freshSchemaDatabase(QStringLiteral("keys-request")));
    // The last two arguments of LOADR are the object and the document: request 1 is loaded with
    // document 0, for none, and request 2 with document 1. MOBJID in SCANNEDIMG holds the key of a
    // document despite its name, as FK_SCANNEDIMG_DOCS shows, so the page belongs to document 1.
    for (const char *sql : {"insert into MOBJ (ID, VID, NAME) values (5, 1, 'Магазин')",
                            "insert into MOBJ (ID, VID, NAME) values (6, 1, 'Хотел')",
                            "insert into DOCS (ID, KINDDOC, NY, DOCNUM, MOBJ_ID) values (1, 1, 2024, '7', 5)",
                            "execute procedure LOADR(1, 'I1', '01.02.2024', 5, 0)",
                            "execute procedure LOADR(2, 'I2', '01.02.2024', 6, 1)",
                            "insert into REQUEST (RUNIQ, R_IN, REQSTATUS, MOBJ_ID) values (3, 'I3', 2, 6)",
                            "insert into SCANNEDIMG (ID, MOBJID) values (1, 1)"})
        db->executeImmediate(QString::fromUtf8(sql));
    EXPECT_TRUE(scalar(*db, QStringLiteral("select DOCID from REQUEST where RUNIQ = 1")).isNull())
        << "no document chosen is stored as none";
    EXPECT_EQ(count(*db, QStringLiteral("select DOCID from REQUEST where RUNIQ = 2")), 1);

    // The delete is refused because request 2 and the scanned page still point at document 1; the
    // three inserts are refused because nothing has the key 99.
    for (const char *sql : {"insert into REQUEST (RUNIQ, R_IN, DOCID) values (4, 'I4', 99)",
                            "insert into REQUEST (RUNIQ, R_IN, MOBJ_ID) values (4, 'I4', 99)",
                            "insert into SCANNEDIMG (ID, MOBJID) values (2, 99)",
                            "delete from DOCS where ID = 1"})
        EXPECT_THROW(db->executeImmediate(QString::fromUtf8(sql)), fb::Error) << sql;

    // Unlike the document, the object may be deleted directly: the reference in request 3 is
    // emptied and the request itself stays, which the count of 3 confirms.
    db->executeImmediate(QStringLiteral("delete from MOBJ where ID = 6"));
    EXPECT_TRUE(scalar(*db, QStringLiteral("select MOBJ_ID from REQUEST where RUNIQ = 3")).isNull());
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from REQUEST")), 3) << "the decided request stays";

    // The procedure does what the plain delete could not: it removes the page, clears the document
    // from request 2 and leaves the request in place.
    db->executeImmediate(QStringLiteral("execute procedure DELETEDOCS(1)"));
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from SCANNEDIMG")), 0);
    EXPECT_TRUE(scalar(*db, QStringLiteral("select DOCID from REQUEST where RUNIQ = 2")).isNull());
}

// An older database kept 0 for "none": the upgrade turns it into NULL and adds the keys;
// a request pointing at a document that is gone is listed, not changed.
TEST(DatabaseKeys, TheUpgradeTurnsZeroIntoNoneAndListsRequestsPointingAtNothing)
{
    // The foreign keys are dropped so that 0 and the missing document 77 can be stored. The index
    // on DOCNUM is replaced by the older one on DOCN, which the upgrade is to exchange again.
    const QString path = olderDatabase(QStringLiteral("keys-request-upgrade"),
                                       {"drop index UX_DOCS_KIND_YEAR_DOCNUM",
                                        "create unique index UX_DOCS_KIND_YEAR_NUMBER on DOCS (KINDDOC, NUMYEAR, DOCN)",
                                        "insert into DOCS (ID, KINDDOC, NY, DOCN, DOCNUM) values (1, 1, 2024, 7, 'A-7')",
                                        "alter table REQUEST drop constraint FK_REQUEST_DOCS",
                                        "alter table REQUEST drop constraint FK_REQUEST_MOBJ",
                                        "alter table SCANNEDIMG drop constraint FK_SCANNEDIMG_DOCS",
                                        "update KV_SCHEMA_VERSION set VERSION = 3",
                                        "insert into REQUEST (RUNIQ, R_IN, DOCID, MOBJ_ID) values (1, 'I1', 0, 0)",
                                        "insert into REQUEST (RUNIQ, R_IN, DOCID) values (2, 'I2', 77)",
                                        "insert into SCANNEDIMG (ID, MOBJID) values (1, 0)"});
    QStringList leftOut;
    {
        auto db = attach(path);
        EXPECT_EQ(schema::upgrade(*db, &leftOut), 3);
    }
    // Request 2 keeps FK_REQUEST_DOCS out with its document 77. The page with MOBJID 0 keeps
    // FK_SCANNEDIMG_DOCS out, since the zero is turned into NULL for requests but not for pages.
    ASSERT_EQ(leftOut.size(), 2) << leftOut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(leftOut[0].contains(QStringLiteral("FK_REQUEST_DOCS")) && leftOut[0].contains(QStringLiteral("RUNIQ=2")))
        << leftOut[0].toStdString();
    EXPECT_TRUE(leftOut[1].contains(QStringLiteral("FK_SCANNEDIMG_DOCS"))) << leftOut[1].toStdString();

    auto db = attach(path);
    EXPECT_TRUE(scalar(*db, QStringLiteral("select DOCID from REQUEST where RUNIQ = 1")).isNull());
    EXPECT_TRUE(scalar(*db, QStringLiteral("select MOBJ_ID from REQUEST where RUNIQ = 1")).isNull());
    EXPECT_EQ(count(*db, QStringLiteral("select DOCID from REQUEST where RUNIQ = 2")), 77) << "nothing is changed";
    // This key could be added: the 0 of request 1 became NULL, and request 2 never named an
    // object.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME "
                                        "= 'FK_REQUEST_MOBJ'")),
              1);
    // The number's key is the number as issued, no longer its digits.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'UX_DOCS_KIND_YEAR_NUMBER'")), 0);
    // A-7 and B-7 have the same digits, DOCN 7, and were one number to the older index. Now the
    // whole text counts, so B-7 is accepted, and only a second A-7 is refused.
    EXPECT_NO_THROW(db->executeImmediate(
        QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCN, DOCNUM) values (2, 1, 2024, 7, 'B-7')")));
    EXPECT_THROW(db->executeImmediate(
                     QStringLiteral("insert into DOCS (ID, KINDDOC, NY, DOCN, DOCNUM) values (3, 1, 2024, 7, 'A-7')")),
                 fb::Error);
}

// A request's list of documents to attach kept by an older database is its clerk's:
// the first load after the upgrade marks it and adds nothing, and emptied later it stays empty.
TEST(OlderSchemaUpgrade, AttachedDocumentsListedBeforeStayAsTheClerkLeftThem)
{
    // The table is created by the extra script together with one row for request 1005, which the
    // fixture holds, so the upgrade finds a list that was made before it.
    const QString path = makeLegacyDatabase(QStringLiteral(
        "CREATE TABLE ATTACHEDDOCS (ID INTEGER NOT NULL PRIMARY KEY, RUNIQ INTEGER, NAME VARCHAR(100), "
        "DOCEXIST SMALLINT, DOCNUM VARCHAR(30), DOCDATE VARCHAR(10));\n"
        "INSERT INTO ATTACHEDDOCS (ID, RUNIQ, NAME, DOCEXIST) VALUES (1, 1005, 'Nalichen dokument', 1);\n"));
    auto db = attach(path);
    schema::upgrade(*db);
    // Adds a kind of document that a load for this request could bring in; without it, a count
    // that stays the same would not show that the load held back.
    db->executeImmediate(QStringLiteral("insert into KINDATTACHDOCS (ID, OBJVID_ID, NAME, REQKIND) values (1, 0, 'Skitsa', 0)"));
    // The upgrade itself does not mark the request; the first load does, as the check after it
    // shows.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from REQUEST where RUNIQ = 1005 and KV_ATTACHLOADED = 1")), 0);

    // Each load runs in a transaction of its own and is committed, so the mark it sets is there
    // for the next load and for the counts in between.
    const auto load = [&] {
        WriteScope tr(*db);
        Query q(tr, "execute procedure LOADATTACHEDDOCS(1005, 0)");
        q.exec();
        tr.commit();
    };
    load();
    // Still the clerk's one row: the kind added above was not brought in.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from ATTACHEDDOCS where RUNIQ = 1005")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from REQUEST where RUNIQ = 1005 and KV_ATTACHLOADED = 1")), 1);
    db->executeImmediate(QStringLiteral("delete from ATTACHEDDOCS where RUNIQ = 1005"));
    // The list is empty now, but the mark set by the first load remains, so the procedure does not
    // take the request for a new one and fill the list again.
    load();
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) from ATTACHEDDOCS where RUNIQ = 1005")), 0);
}
