// The values the forms refuse are refused by the database too, whatever writes the row;
// an upgrade keeps every stored row and names the ones that keep a check out.

#include "schema/schema_installer.h"
#include "db/query.h"
#include "schema/value_checks.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

// One statement together with the verdict the database must give on it. The phrase in what appears
// only in failure output, because the cases themselves are named by index.
struct ValueCase
{
    const char *what;
    const char *sql;
    bool accepted;
};

class ValueChecks : public ::testing::TestWithParam<ValueCase>
{
protected:
    // All cases share one database, made once per suite. The four inserts supply the rows with key
    // 1 that most of the updates below aim at, since an update that finds no row is not checked at
    // all. release() hands the database to the raw pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite()
    {
        s_db = testdb::openFreshSchema(QStringLiteral("value-checks")).release();
        for (const char *sql : {"insert into REQUEST (RUNIQ, R_IN) values (1, 'I1')",
                                "insert into DOCS (ID, KINDDOC, DOCNUM, DOCDATE, NY) values (1, 1, '1', '01.02.2026', 2026)",
                                "insert into DUTIES (ID, DOCID, NY) values (1, 1, 2026)",
                                "insert into ATTACHEDTAXES (ID, RUNIQ) values (1, 1)"})
            s_db->executeImmediate(QString::fromLatin1(sql));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    // Static because GoogleTest builds a new fixture object for each case, while the database has
    // to outlive them all.
    static fb::Database *s_db;
};

fb::Database *ValueChecks::s_db = nullptr;

TEST_P(ValueChecks, AreKeptByTheDatabase)
{
    const ValueCase &c = GetParam();
    try {
        // A refusal leaves inWriteScope as fb::Error, so the line after it runs only when the
        // statement was stored. The SQL is read as UTF-8 because one case holds Cyrillic text.
        // Each case assigns a literal to one column and so does not depend on what an earlier case
        // left there.
        fb::inWriteScope(*s_db, [&](fb::Transaction &tr) { fb::Query(tr, QString::fromUtf8(c.sql)).exec(); });
        EXPECT_TRUE(c.accepted) << c.what << ": stored";
    } catch (const fb::Error &e) {
        EXPECT_FALSE(c.accepted) << c.what << ": " << e.message().toStdString();
        // The message must speak of a CHECK. Otherwise a refusal for another reason, such as a
        // misspelled column, would pass for the expected one.
        EXPECT_TRUE(e.message().contains(QLatin1String("CHECK"))) << e.message().toStdString();
    }
}

// The February cases walk through the leap-year rule: 2024 divides by 4 and passes, 2025 does not,
// 2000 passes because it divides by 400, and 1900 fails because it divides by 100 but not by 400.
// The index serves as the name because GoogleTest allows only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueChecks,
    ::testing::Values(
        ValueCase{"a real date", "update DOCS set DOCDATE = '29.02.2024' where ID = 1", true},
        ValueCase{"no date", "update DOCS set DOCDATE = '' where ID = 1", true},
        ValueCase{"a NULL date", "update ATTACHEDTAXES set DOCDATE = NULL where ID = 1", true},
        ValueCase{"29 February of a common year", "update DOCS set DOCDATE = '29.02.2025' where ID = 1", false},
        ValueCase{"29 February of 2000", "update DOCS set DOCDATE = '29.02.2000' where ID = 1", true},
        ValueCase{"29 February of 1900", "update DOCS set DOCDATE = '29.02.1900' where ID = 1", false},
        ValueCase{"31 April in a row", "update ATTACHEDTAXES set DOCDATE = '31.04.2026' where ID = 1", false},
        ValueCase{"month 13", "update REQUEST set ACTDATE = '01.13.2026' where RUNIQ = 1", false},
        ValueCase{"a loose date", "update REQUEST set ACTDATE = '1.2.2026' where RUNIQ = 1", false},
        ValueCase{"text", "update DUTIES set LASTOLIXDATE = 'вчера' where ID = 1", false},
        ValueCase{"year 0", "update DOCS set DOCDATE = '01.01.0000' where ID = 1", false},
        ValueCase{"a fee", "update ATTACHEDTAXES set SUMAPAID = 12.34 where ID = 1", true},
        ValueCase{"a negative fee", "update ATTACHEDTAXES set SUMAPAID = -1 where ID = 1", false},
        ValueCase{"a sum due beyond the editor", "update DUTIES set SUMATOPAY = 2e9 where ID = 1", false},
        ValueCase{"a negative sum due within it", "update DUTIES set SUMATOPAY = -50 where ID = 1", true},
        ValueCase{"a waiting request", "update REQUEST set REQSTATUS = 0 where RUNIQ = 1", true},
        ValueCase{"a status no form knows", "update REQUEST set REQSTATUS = 9 where RUNIQ = 1", false},
        ValueCase{"a document's status no form knows", "update DOCS set DOCSTATUS = 3 where ID = 1", false},
        ValueCase{"a switch that is neither on nor off", "update PROPS set HASWEB = 2", false},
        ValueCase{"an access level that does not exist", "update PASSW set ACCESSLEVEL = 4", false},
        ValueCase{"a locked user", "update PASSW set KV_LOCKED = 1 where SHORTUNAME = 'NOBODY'", true}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

// Takes a fresh database back to version 6 by hand, with rows that could not have been stored
// while the checks stood, and then upgrades it.
TEST(ValueChecksUpgrade, RowsThatBreakACheckAreNamedAndKept)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("checks-upgrade"));
    {
        fb::Database db;
        db.open(testdb::localParams(path));
        // The order matters: each check is dropped before a row that breaks it goes in, and
        // document 12 exists before duty 13 refers to it. Rows 11 and 13 break their checks, while
        // 12 and 14 are valid.
        for (const char *sql :
             {"alter table DOCS drop constraint CHK_DOCS_DOCDATE", "alter table DUTIES drop constraint CHK_DUTIES_SUMATOPAY",
              "alter table REQUEST drop constraint CHK_REQUEST_REQSTATUS",
              "insert into DOCS (ID, KINDDOC, DOCNUM, DOCDATE, NY) values (11, 1, '11', '5.3.2024', 2024)",
              "insert into DOCS (ID, KINDDOC, DOCNUM, DOCDATE, NY) values (12, 1, '12', '05.03.2024', 2024)",
              "insert into DUTIES (ID, DOCID, NY, SUMATOPAY) values (13, 12, 2024, 5e9)",
              "insert into REQUEST (RUNIQ, R_IN, REQSTATUS) values (14, 'I14', 1)",
              "update KV_SCHEMA_VERSION set VERSION = 6"})
            db.executeImmediate(QString::fromLatin1(sql));
    }
    fb::Database db;
    db.open(testdb::localParams(path));
    QStringList leftOut;
    // The expected 6 is the version written just above, so the result is the version the upgrade
    // started from.
    EXPECT_EQ(schema::upgrade(db, &leftOut), 6);
    // Three checks were dropped but only two have rows against them. This is an ASSERT because the
    // next lines index the list.
    ASSERT_EQ(leftOut.size(), 2) << leftOut.join(u'\n').toStdString();
    // The report gives the key and the value of the offending row. Row 12 has a good date and must
    // not be listed beside it.
    EXPECT_TRUE(leftOut[0].contains(QStringLiteral("CHK_DOCS_DOCDATE")) && leftOut[0].contains(QStringLiteral("11: 5.3.2024"))
                && !leftOut[0].contains(QStringLiteral("12:")))
        << leftOut[0].toStdString();
    EXPECT_TRUE(leftOut[1].contains(QStringLiteral("CHK_DUTIES_SUMATOPAY")) && leftOut[1].contains(QStringLiteral("13:")))
        << leftOut[1].toStdString();
    fb::ReadScope tr(db);
    fb::Query kept(tr, QStringLiteral("select DOCDATE from DOCS where ID = 11"));
    ASSERT_TRUE(kept.execFirst());
    EXPECT_EQ(kept.str(QStringLiteral("DOCDATE")), QStringLiteral("5.3.2024")) << "nothing is changed to fit";
    // A count gives a row even when it is zero, so the value tells whether the check on REQSTATUS
    // came back, not the success of execFirst.
    fb::Query status(tr, QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = "
                                        "'CHK_REQUEST_REQSTATUS'"));
    ASSERT_TRUE(status.execFirst());
    EXPECT_EQ(status.value(0).toInt(), 1) << "a check the rows satisfy is added";
}

} // namespace
