/*
 * Runs DataGenerator with a fixed seed and last day and checks the resulting database through SQL.
 * The read-mostly tests share one demo data set, built on first use, and each opens its own
 * connection to it; a change made there is seen by the tests that follow unless it is rolled back.
 * Many checks count the rows that break a rule and expect 0, so the size test is what shows that
 * there are rows to judge. The remaining tests make databases of their own, to compare seeds, to
 * provoke a refusal, to create a missing database or to import the settlement tables.
 */
#include "data_generator.h"

#include "data/datam.h"
#include "db/query.h"
#include "support/test_database.h"
#include "util/validators.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The queries below repeat this day as text: 14.06.2024, the day after it, the year 2024 and
// 01.01.2015 as the start of the ten years. Moving it means changing those too.
const QDate kUntil(2024, 6, 14);
constexpr quint64 kSeed = 20240614;

// Leaves adminPassword unset; the test that has the generator create its database adds it.
GeneratorOptions demoOptions(const QString &path, quint64 seed = kSeed)
{
    GeneratorOptions o;
    o.database = path;
    o.size = DataSize::demo();
    o.seed = seed;
    o.until = kUntil;
    o.ekatteDir.clear(); // the built-in settlements: quick, and the same on every machine
    o.rowsPerCommit = 2000;
    return o;
}

QString generateDemo(const QString &stem, quint64 seed = kSeed)
{
    const QString path = testdb::freshSchemaDatabase(stem);
    DataGenerator(demoOptions(path, seed)).run();
    return path;
}

// The demo data set, made once for the tests that only read it.
class DemoDataSet : public ::testing::Test
{
protected:
    // path() is set only after the generator has finished, so a run that throws leaves it empty
    // and no half-made data set is taken for a finished one.
    static void SetUpTestSuite()
    {
        if (path().isEmpty())
            path() = generateDemo(QStringLiteral("demo"));
    }
    static QString &path()
    {
        static QString p;
        return p;
    }
    void SetUp() override
    {
        db.open(testdb::localParams(path()));
    }

    // Meant for queries that yield one row. A null, such as max() over an empty table, comes back
    // as 0.
    qlonglong scalar(const QString &sql)
    {
        fb::ReadScope tr(db);
        fb::Query q(tr, sql);
        EXPECT_TRUE(q.execFirst()) << sql.toStdString();
        return q.value(0).toLongLong();
    }
    // Firebird pads CHAR columns with blanks, hence the trimming: otherwise comparisons with a
    // code and the validators would see the padding. A null becomes an empty string and stays in
    // the list.
    QStringList column(const QString &sql)
    {
        QStringList values;
        fb::ReadScope tr(db);
        fb::Query q(tr, sql);
        q.exec();
        while (q.next())
            values << q.value(0).toString().trimmed();
        return values;
    }

    fb::Database db;
};

// A digest of every row of a table in the order of its key.
QByteArray tableDigest(fb::Transaction &tr, const QString &table)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The digest depends on row order, so the first column has to be unique: rows that tie on it
    // could come in either order and make equal tables look different. The table name goes into
    // the text because SQL takes no parameter for an identifier.
    fb::Query q(tr, QStringLiteral("Select * from %1 order by 1").arg(table));
    q.exec();
    while (q.next()) {
        // Each value and each row is closed by its own separator, so that "ab", "c" and "a", "bc"
        // give different digests. A null and an empty string hash alike.
        for (const QVariant &v : q.row()) {
            hash.addData(v.toString().toUtf8());
            hash.addData(QByteArrayView("\x1f"));
        }
        hash.addData(QByteArrayView("\x1e"));
    }
    return hash.result();
}

const QStringList kGeneratedTables = {
    QStringLiteral("OMANAGERS"), QStringLiteral("MANAGER"),      QStringLiteral("MOBJ"),
    QStringLiteral("OOWNERS"),   QStringLiteral("OBJOWNERS"),    QStringLiteral("OREG"),
    QStringLiteral("REQUEST"),   QStringLiteral("ATTACHEDDOCS"), QStringLiteral("ATTACHEDTAXES"),
    QStringLiteral("SENTMAILS"), QStringLiteral("DOCS"),         QStringLiteral("DOCOBJ"),
    QStringLiteral("SANCTION"),  QStringLiteral("DOCS2"),        QStringLiteral("DEFYTAX"),
    QStringLiteral("DUTIES"),    QStringLiteral("PAIMENTS"),     QStringLiteral("STREETS"),
    QStringLiteral("EKNM"),      QStringLiteral("OBJVID"),       QStringLiteral("KINDATTACHDOCS"),
};

} // namespace

TEST_F(DemoDataSet, HoldsTheDemoSizeAndTheRegistersListIt)
{
    const DataSize size = DataSize::demo();
    struct Case
    {
        const char *sql;
        qlonglong rows;
    };
    // Tables are paired with the views that list them. A view that joins lookups can drop a row
    // whose code is unknown or repeat one that matches twice, and either would move its count away
    // from the table's.
    const Case cases[] = {
        {"Select count(*) from MOBJ", size.objects},
        {"Select count(*) from VIEWMOBJ", size.objects},
        {"Select count(*) from OMANAGERS", size.operators},
        {"Select count(*) from SHOWALLOMANAGERS", size.operators},
        {"Select count(*) from REQUEST", size.requests},
        {"Select count(*) from VIEWREQUEST", size.requests},
        {"Select count(*) from DOCS", size.documents},
        {"Select count(*) from ALLDOCS", size.documents},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scalar(QString::fromLatin1(c.sql)), c.rows) << c.sql;
    // DataSize is not asked for these tables, so the test only requires that they are not empty.
    for (const char *sql : {"Select count(*) from OOWNERS", "Select count(*) from MANAGER",
                            "Select count(*) from ATTACHEDDOCS", "Select count(*) from ATTACHEDTAXES",
                            "Select count(*) from SENTMAILS", "Select count(*) from DUTIES",
                            "Select count(*) from PAIMENTS", "Select count(*) from SANCTION",
                            "Select count(*) from DOCS2", "Select count(*) from OREG"})
        EXPECT_GT(scalar(QString::fromLatin1(sql)), 0) << sql;
}

// The register made at once is no clerk's change; the record of changes follows what
// clerks do from then on.
TEST_F(DemoDataSet, LeavesNoEntriesInTheRecordOfChangesAndTheRecordOn)
{
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from KV_AUDIT where ACTION in ('INSERT', 'UPDATE', 'DELETE')")), 0);
    // Shows that the triggers exist at all; without this the next check, which looks for
    // switched-off ones (RDB$TRIGGER_INACTIVE = 1), would also pass on a database that has none.
    EXPECT_GT(scalar(QStringLiteral("Select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME starting with 'KVA_'")), 30);
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME starting with 'KVA_' "
                                    "and RDB$TRIGGER_INACTIVE = 1")),
              0);
}

TEST_F(DemoDataSet, EveryReferenceNamesAnExistingRow)
{
    struct Reference
    {
        const char *child, *column, *parent, *key;
    };
    // Rows that belong to an application point to REQUEST by RUNIQ, not by ID. REQUEST and DOCS
    // refer to each other, through DOCID one way and RUNIQ the other, and both directions are
    // listed.
    const Reference cases[] = {
        {"MOBJ", "VID", "OBJVID", "ID"},
        {"MOBJ", "NASMECODE", "EKNM", "NASMECODE"},
        {"MOBJ", "REGIONCODE", "REGIONS", "REGIONCODE"},
        {"MOBJ", "ADDR_STREATCODE", "STREETS", "ID"},
        {"OOWNERS", "MOBJID", "MOBJ", "ID"},
        {"OOWNERS", "ONASME", "EKNM", "NASMECODE"},
        {"OOWNERS", "ORVID", "T_RVID", "ID"},
        {"OBJOWNERS", "MOBJID", "MOBJ", "ID"},
        {"OBJOWNERS", "OOWNERSID", "OOWNERS", "ID"},
        {"OREG", "OWNERS_ID", "OOWNERS", "ID"},
        {"OREG", "MOBJID", "MOBJ", "ID"},
        {"OMANAGERS", "ONASME", "EKNM", "NASMECODE"},
        {"OMANAGERS", "ORVID", "T_RVID", "ID"},
        {"OMANAGERS", "KINDCUST", "KINDOWNER", "ID"},
        {"MANAGER", "OMANAGERS_ID", "OMANAGERS", "ID"},
        {"MANAGER", "NASMECODE", "EKNM", "NASMECODE"},
        {"MANAGER", "KINDPERSON", "T_PVID", "F_PVID"},
        {"REQUEST", "REQKIND", "REQKIND", "ID"},
        {"REQUEST", "REQSTATUS", "REQSTATUS", "ID"},
        {"REQUEST", "MOBJ_ID", "MOBJ", "ID"},
        {"REQUEST", "OMANAGERS", "OMANAGERS", "ID"},
        {"REQUEST", "MANAGER", "MANAGER", "ID"},
        {"REQUEST", "OOWNERS_ID", "OOWNERS", "ID"},
        {"REQUEST", "OREG_ID", "OREG", "ID"},
        {"REQUEST", "DOCID", "DOCS", "ID"},
        {"ATTACHEDDOCS", "RUNIQ", "REQUEST", "RUNIQ"},
        {"ATTACHEDTAXES", "RUNIQ", "REQUEST", "RUNIQ"},
        {"SENTMAILS", "RUNIQ", "REQUEST", "RUNIQ"},
        {"SENTMAILS", "OMANAGERS", "OMANAGERS", "ID"},
        {"SENTMAILS", "MANAGER", "MANAGER", "ID"},
        {"DOCS", "KINDDOC", "KINDDOC", "ID"},
        {"DOCS", "DOCSTATUS", "DOCSTATUS", "ID"},
        {"DOCS", "RUNIQ", "REQUEST", "RUNIQ"},
        {"DOCS", "MOBJ_ID", "MOBJ", "ID"},
        {"DOCS", "OMANAGERS", "OMANAGERS", "ID"},
        {"DOCS", "MANAGER", "MANAGER", "ID"},
        {"DOCS", "OOWNERS_ID", "OOWNERS", "ID"},
        {"DOCS", "OREG_ID", "OREG", "ID"},
        {"DOCS2", "RUNIQ", "REQUEST", "RUNIQ"},
        {"DOCOBJ", "DOCID", "DOCS", "ID"},
        {"DOCOBJ", "MOBJID", "MOBJ", "ID"},
        {"SANCTION", "DOC_ID", "DOCS", "ID"},
        {"SANCTION", "MOBJID", "MOBJ", "ID"},
        {"SANCTION", "KINDMAYORACTS", "KINDSANCTION", "ID"},
        {"SANCTION", "SANCTIONEDBY", "KINDSANCTIONBY", "ID"},
        {"DUTIES", "DOCID", "DOCS", "ID"},
        {"PAIMENTS", "DOCID", "DOCS", "ID"},
        {"DEFYTAX", "KINDDOCID", "KINDDOC", "ID"},
        {"KINDATTACHDOCS", "REQKIND", "REQKIND", "ID"},
    };
    // Counts child rows whose value has no parent. The first entry asks for the MOBJ rows with a
    // VID that is neither null nor 0 and equals no ID in OBJVID. The 0 is written as text because
    // some of the columns hold codes and others numbers, and Firebird converts it for either.
    for (const Reference &r : cases) {
        // 0 stands for "none" in the key columns that the forms fill that way.
        const QString sql = QStringLiteral("Select count(*) from %1 C where C.%2 is not null and C.%2 <> '0' and "
                                           "not exists(select 1 from %3 P where P.%4 = C.%2)")
                                .arg(QString::fromLatin1(r.child), QString::fromLatin1(r.column),
                                     QString::fromLatin1(r.parent), QString::fromLatin1(r.key));
        EXPECT_EQ(scalar(sql), 0) << r.child << "." << r.column << " -> " << r.parent;
    }
}

TEST_F(DemoDataSet, RowsAgreeWithEachOther)
{
    struct Case
    {
        const char *what;
        const char *sql; // counts the rows that break the rule
    };
    // A comparison with null is neither true nor false in SQL, so such a row is not counted as a
    // breach, and some rules rely on another to catch it. A closed application with a null DOCID
    // slips through the rule on issued documents and is caught by the next one; a document whose
    // date converts to null slips through the year and month rule and is caught by the "is null"
    // in the last-day rule.
    const Case cases[] = {
        {"an application's manager belongs to its operator",
         "Select count(*) from REQUEST R join MANAGER M on M.ID=R.MANAGER where M.OMANAGERS_ID<>R.OMANAGERS"},
        {"a document's manager belongs to its operator",
         "Select count(*) from DOCS D join MANAGER M on M.ID=D.MANAGER where M.OMANAGERS_ID<>D.OMANAGERS"},
        {"an issued document's application is closed with it",
         "Select count(*) from DOCS D join REQUEST R on R.RUNIQ=D.RUNIQ where R.REQSTATUS<>1 or R.DOCID<>D.ID"},
        {"a closed application names its document",
         "Select count(*) from REQUEST where REQSTATUS=1 and DOCID is null"},
        {"a waiting, refused or withdrawn application names none",
         "Select count(*) from REQUEST where REQSTATUS<>1 and DOCID is not null"},
        {"refusals and withdrawals carry their act",
         "Select count(*) from REQUEST where REQSTATUS in (2,3) and (ACTNUM is null or ACTDATE is null)"},
        {"a document is issued on or after its application",
         "Select count(*) from DOCS D join REQUEST R on R.RUNIQ=D.RUNIQ where KV_TEXT_TO_DATE(D.DOCDATE) < KV_DAY(R.R_DATE)"},
        {"document numbers are unique within kind and year",
         "Select count(*) from (select KINDDOC, NY, DOCN from DOCS group by 1,2,3 having count(*)>1)"},
        {"the year and month of a document are those of its date",
         "Select count(*) from DOCS where NY<>extract(year from KV_TEXT_TO_DATE(DOCDATE)) or "
         "NM<>extract(month from KV_TEXT_TO_DATE(DOCDATE))"},
        {"a document with a term has its end date", "Select count(*) from DOCS where HASSROK=1 and DOCTODATE is null"},
        {"duties fall in the years of their document",
         "Select count(*) from DUTIES U join DOCS D on D.ID=U.DOCID where U.NY<D.NY"},
        {"payments are for a year with a duty",
         "Select count(*) from PAIMENTS P where not exists(select 1 from DUTIES U where U.DOCID=P.DOCID and U.NY=P.NY)"},
        {"an object's owner link points to the object's own owner",
         "Select count(*) from OBJOWNERS L join OOWNERS O on O.ID=L.OOWNERSID where O.MOBJID<>L.MOBJID"},
        {"nothing happens after the last day",
         "Select count(*) from REQUEST where R_DATE >= '15.06.2024'"},
        {"no payment after the last day", "Select count(*) from PAIMENTS where PAIDDATE >= '15.06.2024'"},
        {"no document after the last day",
         "Select count(*) from DOCS where KV_TEXT_TO_DATE(DOCDATE) > '14.06.2024' or KV_TEXT_TO_DATE(DOCDATE) is null"},
        {"nothing before the ten years", "Select count(*) from REQUEST where R_DATE < '01.01.2015'"},
        {"applications come on working days", "Select count(*) from REQUEST where extract(weekday from R_DATE) in (0,6)"},
    };
    // Two details of the date rules: R_DATE carries a time, so the limit is "not before
    // 15.06.2024", as "after 14.06.2024" would also hit an application from the morning of the
    // 14th. Firebird numbers weekdays from Sunday as 0 to Saturday as 6, hence (0,6) for the
    // weekend.
    for (const Case &c : cases)
        EXPECT_EQ(scalar(QString::fromLatin1(c.sql)), 0) << c.what;
}

// Checks proportions and not exact counts, so a change to the generator may shift the numbers
// within these limits. The ten distinct years at the end, with the bounds 2015 and 2024 from the
// test before, mean that no year in between is without applications.
TEST_F(DemoDataSet, StatusesAreSpreadAsInRealWork)
{
    // Held as double so that the share below is not an integer division, which would give 0 for
    // any part smaller than the whole.
    const double all = double(scalar(QStringLiteral("Select count(*) from REQUEST")));
    const double waiting = double(scalar(QStringLiteral("Select count(*) from REQUEST where REQSTATUS=0")));
    const double refused = double(scalar(QStringLiteral("Select count(*) from REQUEST where REQSTATUS=2")));
    const double withdrawn = double(scalar(QStringLiteral("Select count(*) from REQUEST where REQSTATUS=3")));
    EXPECT_GT(waiting, 0);
    EXPECT_LT(waiting / all, 0.05);
    EXPECT_GT(refused, withdrawn);
    EXPECT_GT(scalar(QStringLiteral("Select count(*) from DOCS where DOCSTATUS=0")),
              scalar(QStringLiteral("Select count(*) from DOCS where DOCSTATUS<>0")));
    // Waiting applications are the recent ones.
    EXPECT_GT(scalar(QStringLiteral("Select count(*) from REQUEST where REQSTATUS=0 and R_DATE>'01.04.2024'")),
              scalar(QStringLiteral("Select count(*) from REQUEST where REQSTATUS=0 and R_DATE<='01.04.2024'")));
    // Every year of the ten has work.
    EXPECT_EQ(scalar(QStringLiteral("Select count(distinct extract(year from R_DATE)) from REQUEST")), 10);
}

TEST_F(DemoDataSet, IdentifiersPassTheValidators)
{
    struct Case
    {
        const char *what;
        const char *sql;
        bool (*valid)(const QString &);
    };
    // The filters matter because one column can hold different numbers: ODNOM of an operator is an
    // EGN when KINDCUST is 0 and a tax number when it is 1.
    const Case cases[] = {
        {"owners' EGN", "Select EGN from OOWNERS where OKIND=0", IsValidEgn},
        {"owners' tax numbers", "Select ODNOM from OOWNERS where OKIND=1", IsValidTaxNumber},
        {"owners' BULSTAT", "Select OBULSTAT from OOWNERS where OKIND=1", IsValidBulstat},
        {"representatives' EGN", "Select EGN from OREG where ISALIEN=0", IsValidEgn},
        {"managers' EGN", "Select EGN from MANAGER where ISALIEN=0", IsValidEgn},
        {"person operators' EGN", "Select ODNOM from OMANAGERS where KINDCUST=0", IsValidEgn},
        {"traders' tax numbers", "Select ODNOM from OMANAGERS where KINDCUST=1", IsValidTaxNumber},
        {"traders' BULSTAT", "Select OBULSTAT from OMANAGERS where KINDCUST=1", IsValidBulstat},
        {"objects' directors' EGN", "Select DIRECTOR_EGN from MOBJ where DIRECTOR_EGN is not null", IsValidEgn},
        {"the administration's tax number", "Select DNOM from CFG", IsValidTaxNumber},
        {"the administration's BULSTAT", "Select BULSTAT from CFG", IsValidBulstat},
    };
    for (const Case &c : cases) {
        const QStringList values = column(QString::fromLatin1(c.sql));
        // Without this a filter that matches nothing would pass, as there would be no value to
        // reject.
        EXPECT_FALSE(values.isEmpty()) << c.what;
        int bad = 0;
        for (const QString &v : values) {
            // The count goes up for each invalid value, but only the first three are printed: with
            // 5 bad ones there are three messages, and the check after the loop reports 5.
            if (!c.valid(v) && ++bad <= 3)
                ADD_FAILURE() << c.what << ": " << v.toStdString();
        }
        EXPECT_EQ(bad, 0) << c.what;
    }
}

TEST_F(DemoDataSet, NamesAndAddressesAreBulgarianOnRealPlaces)
{
    EXPECT_EQ(column(QStringLiteral("Select NASMECODE from CFG")), QStringList{QStringLiteral("10135")});
    EXPECT_EQ(column(QStringLiteral("Select OWNER from CFG")), QStringList{QStringLiteral("Варна")});
    // Most objects are in the administration's own town, the rest in its municipality.
    EXPECT_GT(scalar(QStringLiteral("Select count(*) from MOBJ where NASMECODE='10135'")), DataSize::demo().objects / 2);
    // The join leaves out an object whose settlement is not in EKNM; the reference test covers
    // that case.
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from MOBJ M join EKNM E on E.NASMECODE=M.NASMECODE "
                                    "where E.COBL<>'03' or E.COBS<>'06'")),
              0);
    const QStringList names = column(QStringLiteral("Select first 50 ONAME from OOWNERS where OKIND=0"));
    for (const QString &n : names) {
        // split() keeps empty parts, so a doubled blank between names would give four parts and
        // fail, as would a missing middle name.
        EXPECT_EQ(n.split(QLatin1Char(' ')).size(), 3) << n.toStdString();
        EXPECT_TRUE(n.at(0).script() == QChar::Script_Cyrillic) << n.toStdString();
    }
    // More than objects - 1 means all of them: with 1000 objects, 999 matching streets would not
    // be enough.
    EXPECT_GT(scalar(QStringLiteral("Select count(*) from VIEWMOBJ where RADDR_STREATNAME starting with 'ул.' or "
                                    "RADDR_STREATNAME starting with 'бул.'")),
              DataSize::demo().objects - 1);
}

TEST_F(DemoDataSet, TheProgramsCountersContinueAboveTheData)
{
    // The highest numbers are read before the program's own functions are called, since asking for
    // a new number may use it up. If the year has 120 applications, the next incoming number has
    // to be I121.
    const qlonglong topRuniq = scalar(QStringLiteral("Select max(RUNIQ) from REQUEST"));
    const qlonglong topMobj = scalar(QStringLiteral("Select max(ID) from MOBJ"));
    const qlonglong lastInYear = scalar(QStringLiteral("Select count(*) from REQUEST where R_DATE>='01.01.2024'"));
    const qlonglong lastDocNumber =
        scalar(QStringLiteral("Select max(DOCN) from DOCS where KINDDOC=1 and NY=2024"));

    TDatam datam;
    datam.db.open(testdb::localParams(path()));
    EXPECT_EQ(datam.NewRequestUniq(), topRuniq + 1);
    EXPECT_EQ(datam.NewIncomingNumber(), QStringLiteral("I%1").arg(lastInYear + 1));
    EXPECT_EQ(datam.NextDocNumber(1), lastDocNumber + 1);
    datam.db.close();

    fb::WriteScope tr(db);
    fb::Query insert(tr, QStringLiteral("Insert into MOBJ(NAME) values('Нов обект') returning ID"));
    ASSERT_TRUE(insert.execFirst());
    EXPECT_EQ(insert.toInt(QStringLiteral("ID")), topMobj + 1);
    // Takes the object back so that the other tests still find the demo size. Firebird does not
    // undo a generator on rollback, so the number itself stays used.
    tr.rollback();
    EXPECT_EQ(scalar(QStringLiteral("Select NYEAR from CFG")), 2024);
}

TEST(DatagenDeterminism, TheSameSeedGivesTheSameDataAndAnotherSeedOther)
{
    const QString first = generateDemo(QStringLiteral("same-a"));
    const QString second = generateDemo(QStringLiteral("same-b"));
    const QString other = generateDemo(QStringLiteral("other"), kSeed + 1);
    fb::Database a, b, c;
    a.open(testdb::localParams(first));
    b.open(testdb::localParams(second));
    c.open(testdb::localParams(other));
    // One transaction per database is held over all tables, so the digests of a database belong to
    // one state of work.
    fb::WriteScope ta(a), tb(b), tc(c);
    int differing = 0;
    for (const QString &table : kGeneratedTables) {
        const QByteArray digest = tableDigest(ta, table);
        EXPECT_EQ(digest, tableDigest(tb, table)) << table.toStdString();
        if (digest != tableDigest(tc, table))
            ++differing;
    }
    // Of the 21 tables at least 15 have to change with the seed; the rest leaves room for lists
    // that come out the same whatever the seed is.
    EXPECT_GE(differing, 15);
}

TEST(DatagenLoad, RefusesADatabaseThatAlreadyHoldsRegisters)
{
    // This first load fills the registers, so the second run with the same path and seed has to
    // throw instead of adding to them.
    const QString path = generateDemo(QStringLiteral("twice"));
    EXPECT_THROW(DataGenerator(demoOptions(path)).run(), std::exception);
}

TEST(DatagenLoad, CreatesTheDatabaseWhenItIsMissing)
{
    GeneratorOptions o = demoOptions(testdb::newPath(QStringLiteral("created")));
    o.adminPassword = testdb::kAdminPassword;
    const GenerationReport report = DataGenerator(o).run();
    EXPECT_TRUE(report.created);
    EXPECT_GT(report.totalRows, 10000);
    EXPECT_TRUE(QFileInfo::exists(o.database));
}

TEST(DatagenLoad, ImportsTheClassifiersSettlementsWhenItsTablesAreThere)
{
    const QString dir = QStringLiteral(KOVENTA_SOURCE_DIR "/data/ekatte");
    // The tables are looked for in the source tree, and a checkout without them skips the test
    // instead of failing it.
    if (!QFileInfo::exists(dir + QStringLiteral("/Ek_atte.xls")))
        GTEST_SKIP() << "no classifier tables in " << dir.toStdString();
    GeneratorOptions o = demoOptions(testdb::freshSchemaDatabase(QStringLiteral("ekatte")));
    o.ekatteDir = dir;
    DataGenerator(o).run();
    fb::Database db;
    db.open(testdb::localParams(o.database));
    fb::WriteScope tr(db);
    // Three figures in one row, selected from RDB$DATABASE because it holds exactly one row in
    // Firebird: the settlements with a code of five characters (each underscore matches one), the
    // operators whose settlement is unknown, and the number of different settlements that
    // operators use.
    fb::Query q(tr, QStringLiteral("Select (select count(*) from EKNM where NASMECODE like '_____'), "
                                   "(select count(*) from OMANAGERS O where not exists(select 1 from EKNM E "
                                   "where E.NASMECODE=O.ONASME)), "
                                   "(select count(distinct ONASME) from OMANAGERS) from RDB$DATABASE"));
    ASSERT_TRUE(q.execFirst());
    EXPECT_GT(q.value(0).toInt(), 5000);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_GT(q.value(2).toInt(), 50); // operators come from all over the country
}
