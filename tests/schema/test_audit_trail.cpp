// The record of changes: written by the database for every audited table, whoever writes
// the row, with the old and new values of what changed; closed to every change but the
// purge, which records itself.

#include "audit/audit_entries.h"
#include "db/query.h"
#include "schema/audit_trail.h"
#include "schema/schema_installer.h"
#include "schema/script_statement.h"
#include "support/test_database.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using fb::Query;

// One row of KV_AUDIT as the tests compare it, with the column changes already parsed.
struct Entry
{
    QString action, table, key, parentTable, parentKey, programUser, station;
    QList<audit::Change> changes;
    // The unparsed text is kept beside the list, because an event's description yields no changes
    // and the password test must search what was really stored.
    QString text;
};

// Gives each test a fresh schema and a named session. The usual course is to take lastId(), run
// statements, then read entriesAfter() that number, so entries from the setup stay out of the
// counts.
class AuditTrail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = testdb::openFreshSchema(QStringLiteral("audit"));
        // As the data module names its user and station at login: for the whole attachment.
        fb::ReadScope tr(*m_db);
        // USER_SESSION variables outlive a transaction, which matters because run() opens a new
        // one for each statement. RDB$DATABASE holds a single row, so fetching it sets each
        // variable once.
        Query q(tr, QStringLiteral("select rdb$set_context('USER_SESSION', 'KV_USER', 'МАРИЯ'), "
                                   "rdb$set_context('USER_SESSION', 'KV_STATION', 'гише-3') from rdb$database"));
        ASSERT_TRUE(q.execFirst());
    }

    // Each statement gets a write scope of its own, finished before the entries are read in
    // another transaction. An fb::Error passes through to the caller, and the tests of refused
    // statements rely on that.
    void run(const char *sql)
    {
        fb::inWriteScope(*m_db, [&](fb::Transaction &tr) { Query(tr, QString::fromUtf8(sql)).exec(); });
    }

    // The entries written after the given one, oldest first.
    QList<Entry> entriesAfter(int id)
    {
        fb::ReadScope tr(*m_db);
        // The text of the changes is in one of two columns, the long one being read when CHANGES
        // is null. CONNECT rows are left out because attaching writes them too, and they would
        // upset the exact counts.
        Query q(tr, QStringLiteral("select ACTION, TABLE_NAME, RECORD_KEY, PARENT_TABLE, PARENT_KEY, PROGRAM_USER, "
                                   "STATION, coalesce(CHANGES, CHANGES_LONG) as CHANGES from KV_AUDIT where ID > :id and ACTION <> 'CONNECT' order by ID"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        QList<Entry> out;
        while (q.next()) {
            Entry e;
            e.action = q.str(QStringLiteral("ACTION"));
            e.table = q.str(QStringLiteral("TABLE_NAME"));
            e.key = q.str(QStringLiteral("RECORD_KEY"));
            e.parentTable = q.str(QStringLiteral("PARENT_TABLE"));
            e.parentKey = q.str(QStringLiteral("PARENT_KEY"));
            e.programUser = q.str(QStringLiteral("PROGRAM_USER"));
            e.station = q.str(QStringLiteral("STATION"));
            e.text = q.str(QStringLiteral("CHANGES"));
            e.changes = audit::parseChanges(e.text);
            out << e;
        }
        return out;
    }

    // Gives 0 on an empty table, so the result can always go to entriesAfter(). It counts CONNECT
    // rows as well, being only a mark in the ID order.
    int lastId()
    {
        fb::ReadScope tr(*m_db);
        Query q(tr, QStringLiteral("select coalesce(max(ID), 0) from KV_AUDIT"));
        q.execFirst();
        return q.value(0).toInt();
    }

    // The pointer leads into the entry's own list and is good only while that entry lives. A null
    // result means the column was not recorded as changed, which some tests expect.
    static const audit::Change *change(const Entry &e, const char *column)
    {
        for (const audit::Change &c : e.changes)
            if (c.column == QLatin1String(column))
                return &c;
        return nullptr;
    }

    std::unique_ptr<fb::Database> m_db;
};

TEST_F(AuditTrail, AnInsertAnUpdateAndADeleteWithTheirValues)
{
    const int before = lastId();
    // The name holds quotes, an equals sign and a colon, and the note a line break. These are
    // characters the stored format uses itself or that a line-based reader would split on, so
    // reading them back unchanged proves the lengths are respected.
    run("insert into MOBJ (ID, NAME, AREA_SALES, NOTES) values (501, 'Бар \"Роза\" = 1:2', 12.5, 'бележка\nвтори ред')");
    run("update MOBJ set NAME = 'Бар Роза', AREA_SALES = null where ID = 501");
    // Sets the name to itself. Four statements therefore leave three entries.
    run("update MOBJ set NAME = NAME where ID = 501");
    run("delete from MOBJ where ID = 501");
    const QList<Entry> entries = entriesAfter(before);
    ASSERT_EQ(entries.size(), 3) << "an update that changes nothing is no change";

    const Entry &insert = entries.at(0);
    EXPECT_EQ(insert.action, QStringLiteral("INSERT"));
    EXPECT_EQ(insert.table, QStringLiteral("MOBJ"));
    EXPECT_EQ(insert.key, QStringLiteral("501"));
    EXPECT_EQ(insert.programUser, QStringLiteral("МАРИЯ"));
    EXPECT_EQ(insert.station, QStringLiteral("гише-3"));
    ASSERT_NE(change(insert, "NAME"), nullptr) << insert.text.toStdString();
    // An invalid value stands for "none": an insert has no old values, a delete no new ones, and a
    // column set to null has no new one either.
    EXPECT_FALSE(change(insert, "NAME")->before.isValid());
    EXPECT_EQ(change(insert, "NAME")->after.toString(), QStringLiteral("Бар \"Роза\" = 1:2"));
    EXPECT_EQ(change(insert, "NOTES")->after.toString(), QStringLiteral("бележка\nвтори ред"));
    EXPECT_DOUBLE_EQ(change(insert, "AREA_SALES")->after.toDouble(), 12.5);
    EXPECT_EQ(change(insert, "PHONE"), nullptr) << "a column left empty did not change";

    const Entry &update = entries.at(1);
    EXPECT_EQ(update.action, QStringLiteral("UPDATE"));
    // NAME and AREA_SALES only; NOTES has a value in the row but was not touched, so it must not
    // appear.
    ASSERT_EQ(update.changes.size(), 2) << update.text.toStdString();
    EXPECT_EQ(change(update, "NAME")->before.toString(), QStringLiteral("Бар \"Роза\" = 1:2"));
    EXPECT_EQ(change(update, "NAME")->after.toString(), QStringLiteral("Бар Роза"));
    EXPECT_FALSE(change(update, "AREA_SALES")->after.isValid());

    const Entry &remove = entries.at(2);
    EXPECT_EQ(remove.action, QStringLiteral("DELETE"));
    EXPECT_EQ(remove.key, QStringLiteral("501"));
    EXPECT_EQ(change(remove, "NAME")->before.toString(), QStringLiteral("Бар Роза"));
    EXPECT_FALSE(change(remove, "NAME")->after.isValid());
}

TEST_F(AuditTrail, ARowBelongsToTheHistoryOfItsRecord)
{
    // Run before the mark is taken, so the application's own INSERT entry is not counted. The fee
    // row then has its own key, 9001, and points to REQUEST 77 as its parent.
    run("insert into REQUEST (RUNIQ, R_IN, R_DATE) values (77, 'I77', cast('TODAY' as date))");
    const int before = lastId();
    run("insert into ATTACHEDTAXES (ID, RUNIQ, NAME, SUMAPAID) values (9001, 77, 'Такса', 25)");
    const QList<Entry> entries = entriesAfter(before);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).table, QStringLiteral("ATTACHEDTAXES"));
    EXPECT_EQ(entries.at(0).key, QStringLiteral("9001"));
    EXPECT_EQ(entries.at(0).parentTable, QStringLiteral("REQUEST"));
    EXPECT_EQ(entries.at(0).parentKey, QStringLiteral("77"));
}

TEST_F(AuditTrail, APasswordChangeIsRecordedWithoutTheHash)
{
    const int before = lastId();
    // Changes an ordinary column in the same update, to show that hiding one value does not lose
    // the others. The hash is then looked for in the whole stored text, not just in the parsed
    // column.
    run("update PASSW set PASSW = 'secret-hash', NAME = 'Главен администратор' where SHORTUNAME = 'ADMIN'");
    const QList<Entry> entries = entriesAfter(before);
    ASSERT_EQ(entries.size(), 1);
    const auto *password = change(entries.at(0), "PASSW");
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->hiddenValues);
    EXPECT_FALSE(entries.at(0).text.contains(QLatin1String("secret-hash")));
    EXPECT_NE(change(entries.at(0), "NAME"), nullptr);
}

TEST_F(AuditTrail, WhatAProcedureChangesIsRecordedToo)
{
    run("insert into DOCS (ID, KINDDOC, DOCNUM, DOCDATE, NY) values (801, 1, '801', '01.02.2026', 2026)");
    run("insert into DUTIES (ID, DOCID, NY, SUMATOPAY) values (802, 801, 2026, 100)");
    const int before = lastId();
    run("execute procedure DELETEDOCS(801)");
    // Only the presence of the two deletions is checked, so the procedure may delete in another
    // order or write further entries without breaking the test.
    QStringList removed;
    for (const Entry &e : entriesAfter(before))
        removed << e.action + QLatin1Char(' ') + e.table + QLatin1Char(' ') + e.key;
    EXPECT_TRUE(removed.contains(QStringLiteral("DELETE DUTIES 802"))) << removed.join(u',').toStdString();
    EXPECT_TRUE(removed.contains(QStringLiteral("DELETE DOCS 801"))) << removed.join(u',').toStdString();
}

// Checks two things for each declared table: that the database has its trigger switched on, and
// that the trigger text generated from the scripts names the table's columns as the database lists
// them. A column added to a table must be covered by the trigger or stand in the table's "left"
// list.
TEST_F(AuditTrail, EveryAuditedTableHasItsActiveTriggerWithAllItsColumns)
{
    QList<schema::ScriptStatement> scripts;
    for (const QString &name : schema::scriptNames())
        scripts += schema::parseScript(schema::scriptText(name));
    const QStringList triggers = schema::auditTriggerStatements(scripts);
    ASSERT_EQ(triggers.size(), schema::auditedTables().size()) << "every declared table is in the scripts";
    for (const schema::AuditedTable &t : schema::auditedTables()) {
        fb::ReadScope tr(*m_db);
        Query q(tr, QStringLiteral("select RDB$TRIGGER_INACTIVE from RDB$TRIGGERS where RDB$TRIGGER_NAME = :n"));
        q.bind(QStringLiteral("n"), schema::auditTriggerName(t.table));
        ASSERT_TRUE(q.execFirst()) << t.table.toStdString();
        EXPECT_EQ(q.toInt(QStringLiteral("RDB$TRIGGER_INACTIVE")), 0) << t.table.toStdString();
        // System names are padded with spaces, so without trim the column would not match the
        // trigger text below.
        Query columns(tr, QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :t"));
        columns.bind(QStringLiteral("t"), t.table);
        columns.exec();
        const QString trigger = *std::find_if(triggers.begin(), triggers.end(), [&](const QString &sql) {
            // The spaces around the name keep a table from matching another whose name merely
            // begins the same way; the space after NEW.%1 does this for columns.
            return sql.contains(QStringLiteral(" FOR %1 ").arg(t.table));
        });
        while (columns.next()) {
            const QString column = columns.value(0).toString();
            if (!t.left.contains(column)) {
                EXPECT_TRUE(trigger.contains(QStringLiteral("NEW.%1 ").arg(column)))
                    << t.table.toStdString() << '.' << column.toStdString();
            }
        }
    }
}

// The event procedure takes a program event such as CLOSING, but refuses DELETE and PURGE, the
// actions that stand for real deletions and for the purge.
TEST_F(AuditTrail, EventsOfTheProgramAndWhatOnlyTheDatabaseWrites)
{
    const int before = lastId();
    run("execute procedure KV_AUDIT_EVENT('CLOSING', '2027', 'Годишно приключване: 2026 към 2027')");
    const QList<Entry> entries = entriesAfter(before);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).action, QStringLiteral("CLOSING"));
    EXPECT_EQ(entries.at(0).key, QStringLiteral("2027"));
    EXPECT_TRUE(entries.at(0).changes.isEmpty()) << "an event's text is no list of columns";
    EXPECT_EQ(entries.at(0).text, QStringLiteral("Годишно приключване: 2026 към 2027"));
    for (const char *forged : {"execute procedure KV_AUDIT_EVENT('DELETE', '1', 'x')",
                               "execute procedure KV_AUDIT_EVENT('PURGE', '1', 'x')"})
        EXPECT_THROW(run(forged), fb::Error) << forged;
}

TEST_F(AuditTrail, OnlyThePurgeRemovesEntriesAndItRecordsItself)
{
    for (const char *sql : {"update KV_AUDIT set ACTION = 'x'", "delete from KV_AUDIT"})
        EXPECT_THROW(run(sql), fb::Error) << "even the database's owner: " << sql;
    run("insert into MOBJ (ID, NAME) values (601, 'нов')");
    // Starts at -1 because ASSERT_TRUE inside the lambda leaves only the lambda. If the call
    // returns no row, the check after the scope still fails.
    int removed = -1;
    fb::inWriteScope(*m_db, [&](fb::Transaction &tr) {
        Query q(tr, QStringLiteral("execute procedure KV_AUDIT_PURGE(:d)"));
        // Midnight of the coming day, so that entries written a moment ago already lie before the
        // limit.
        q.bind(QStringLiteral("d"), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
        ASSERT_TRUE(q.execFirst());
        removed = q.toInt(QStringLiteral("REMOVED"));
    });
    EXPECT_GT(removed, 0);
    const QList<Entry> left = entriesAfter(0);
    ASSERT_EQ(left.size(), 1) << "only the purge's own entry";
    EXPECT_EQ(left.at(0).action, QStringLiteral("PURGE"));
    EXPECT_EQ(left.at(0).programUser, QStringLiteral("МАРИЯ"));
    // The count in the purge's own entry must equal the one the procedure returned.
    EXPECT_EQ(left.at(0).text, QStringLiteral("Премахнати записи: %1").arg(removed));
}

TEST_F(AuditTrail, CanBeSwitchedOffForABulkLoadAndOnAgain)
{
    schema::setAuditActive(*m_db, false);
    int before = lastId();
    run("insert into MOBJ (ID, NAME) values (701, 'зареден')");
    EXPECT_TRUE(entriesAfter(before).isEmpty());
    schema::setAuditActive(*m_db, true);
    // The mark is taken again after switching on, so the single entry expected below can only come
    // from the update.
    before = lastId();
    run("update MOBJ set NAME = 'променен' where ID = 701");
    EXPECT_EQ(entriesAfter(before).size(), 1);
}

TEST_F(AuditTrail, EveryAttachmentIsRecorded)
{
    const int before = lastId();
    {
        // The second attachment uses another user name, to tell its entry from the fixture's own,
        // and is closed at the end of the block. The read scope is opened only afterwards, so that
        // it can see the entry.
        fb::Database other;
        fb::ConnectionParams params = m_db->params();
        params.user = QStringLiteral("ISQL_USER");
        other.open(params);
    }
    fb::ReadScope tr(*m_db);
    // Asks the table directly, since entriesAfter() filters out CONNECT.
    Query q(tr, QStringLiteral("select DB_USER from KV_AUDIT where ID > :id and ACTION = 'CONNECT'"));
    q.bind(QStringLiteral("id"), before);
    ASSERT_TRUE(q.execFirst());
    EXPECT_EQ(q.str(QStringLiteral("DB_USER")), QStringLiteral("ISQL_USER"));
}

struct ParseCase
{
    const char *what;
    const char *changes;
    int columns; // -1: not a list of columns
};

class AuditChangesText : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(AuditChangesText, IsReadBackOrTakenForADescription)
{
    const QList<audit::Change> changes = audit::parseChanges(QString::fromUtf8(GetParam().changes));
    // A text that is no list of columns must give an empty list, not an error and not a partial
    // result, so -1 is compared as 0.
    EXPECT_EQ(changes.size(), GetParam().columns < 0 ? 0 : GetParam().columns) << GetParam().what;
}

// After "COLUMN=" come two values, each either a length, a colon and that many characters, or a
// lone "-"; "**" replaces both for a hidden column. In "NOTES=-7:a=1:2;b" the first is "-" and the
// second is the seven characters "a=1:2;b", whose separators are plain text because the length
// covers them. "NAME=9:ab-" promises nine characters where three are left, so the whole text is
// rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuditChangesText,
    ::testing::Values(ParseCase{"two columns", "NAME=3:abc-ID=-2:12", 2},
                      ParseCase{"a value holding the separators", "NOTES=-7:a=1:2;b", 1},
                      ParseCase{"a hidden column", "PASSW=**NAME=1:a1:b", 2},
                      ParseCase{"an event's description", "Годишно приключване: 2026", -1},
                      ParseCase{"a length beyond the text", "NAME=9:ab-", -1},
                      ParseCase{"a description with an equals sign", "Премахнати = 5", -1}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

} // namespace
