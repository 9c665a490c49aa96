// The procedures, guards and installation data of a fresh database, family by family,
// with real rows: what the forms rely on.

#include "auth/password_hash.h"
#include "db/query.h"
#include "schema/schema_installer.h"
#include "support/test_database.h"

#include <QDate>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using fb::Query;
using fb::ReadScope;
using fb::WriteScope;

// A fresh database and short ways to run statements on it, each in its own transaction.
class FreshDatabase : public ::testing::Test
{
protected:
    // The path is stored before open() runs, because open() reads it. It stays in the fixture so
    // that a test can attach to the same database a second time.
    void SetUp() override { m_path = testdb::freshSchemaDatabase(QStringLiteral("procedures")); m_db = open(); }

    // Makes one more attachment to the database at m_path, owned by the caller. SetUp() uses it
    // for m_db, and the counter test uses it again to play a second station.
    std::unique_ptr<fb::Database> open() const
    {
        auto db = std::make_unique<fb::Database>();
        db->open(testdb::localParams(m_path));
        return db;
    }

    void run(const QString &sql) { m_db->executeImmediate(sql); }
    // The literals hold Cyrillic text, so they are decoded as UTF-8 before they reach the
    // database.
    void run(const char *sql) { run(QString::fromUtf8(sql)); }

    // Reads even a plain select in a write transaction and commits it, because many of the selects
    // here call procedures that change data: GetRuniq and its like move a counter, and the next
    // statement must see it moved. The rows are copied out first, then the cursor is closed, then
    // the transaction ends.
    QList<QVariantList> rows(const QString &sql)
    {
        WriteScope tr(*m_db);
        Query q(tr, sql);
        q.exec();
        QList<QVariantList> result;
        while (q.next())
            result << q.row();
        q.close();
        tr.commit();
        return result;
    }
    QList<QVariantList> rows(const char *sql) { return rows(QString::fromUtf8(sql)); }

    // Gives the first column of the first row and ignores the rest. No row at all gives an invalid
    // QVariant, which is also how the tests expect NULL to arrive, so a check for "no value"
    // cannot tell the two apart.
    QVariant value(const char *sql)
    {
        const auto r = rows(sql);
        return r.isEmpty() ? QVariant() : r.first().value(0);
    }
    // Fetches every row instead of asking for count(*), so an expression that fails in any one row
    // raises its error here.
    int count(const char *sql) { return int(rows(sql).size()); }

    // The error a statement raises, empty when it runs.
    QString errorOf(const char *sql)
    {
        // Only fb::Error counts as a refusal by the database. Any other exception passes through
        // and fails the test.
        try {
            run(sql);
        } catch (const fb::Error &e) {
            return e.message();
        }
        return {};
    }

    QString m_path;
    // The test's main attachment, which run(), rows() and the helpers built on them use.
    std::unique_ptr<fb::Database> m_db;
};

// ---------------------------------------------------------------- counters

class Counters : public FreshDatabase
{
};

// Draws one value in its own transaction on the given attachment, then commits or rolls back.
int draw(fb::Database &db, const QString &sql, bool commit)
{
    WriteScope tr(db);
    Query q(tr, sql);
    // EXPECT and not ASSERT: the fatal form works only in functions returning void, and this one
    // returns the number.
    EXPECT_TRUE(q.execFirst()) << sql.toStdString();
    // The number is copied out before the transaction ends, so a draw that is rolled back still
    // reports what it was given and the caller can check that nobody gets it again.
    const int value = q.value(0).toInt();
    q.close();
    commit ? tr.commit() : tr.rollback();
    return value;
}

// Each counter is drawn nine times: six in turns, two in overlapping transactions and one at the
// end. All nine numbers must differ, so a number handed out in a rolled back transaction is spent
// and may not return.
TEST_F(Counters, NeverRepeatAcrossAttachmentsAndRollbacks)
{
    const char *counters[] = {"Select * from GetRuniq", "Select * from GenNewN_in", "Select * from GetScannedImgId",
                              "Select * from GetDocNum(1)"};
    // A second attachment to the same database stands for the other station. It is shared by all
    // the counters in the loop.
    auto other = open();
    for (const char *sql : counters) {
        const QString text = QString::fromUtf8(sql);
        QList<int> drawn;
        // Two stations take turns; half of the transactions are rolled back.
        for (int i = 0; i < 3; ++i) {
            // With i = 0, 1, 2 this station commits, rolls back, commits, while the other does the
            // reverse. Every round therefore holds one committed and one abandoned draw, and each
            // station is followed by the other in both states.
            drawn << draw(*m_db, text, i % 2 == 0);
            drawn << draw(*other, text, i % 2 == 1);
        }
        // Both stations inside open transactions at the same moment.
        WriteScope a(*m_db), b(*other);
        Query qa(a, text), qb(b, text);
        // Both draws are made before either transaction ends, so the second must get its number
        // while the first is still undecided. ASSERT stops the test here, since the values are
        // read right after.
        ASSERT_TRUE(qa.execFirst());
        ASSERT_TRUE(qb.execFirst());
        drawn << qa.value(0).toInt() << qb.value(0).toInt();
        qa.close();
        qb.close();
        // The two transactions end differently on purpose: the draw that follows must repeat
        // neither the abandoned number nor the committed one.
        a.rollback();
        b.commit();
        drawn << draw(*m_db, text, true);
        // The set drops repeats, so its size equals the list's only when every number is
        // different.
        EXPECT_EQ(QSet<int>(drawn.begin(), drawn.end()).size(), drawn.size()) << sql;
        // Zero would also be what toInt() makes of a NULL or an unreadable value, so this catches
        // a draw that gave no number.
        for (int v : drawn)
            EXPECT_GT(v, 0) << sql;
    }
}

// Rows can be stored with keys that were not drawn from a counter, and the counters can be changed
// by writing to the UNIQ_ID row. The steps build on each other: every expected number depends on
// the draws and updates before it.
TEST_F(Counters, SkipKeysAlreadyStoredAndFollowTheCountersRow)
{
    // Keys 1 and 2 are written by hand, without a draw. The first draw must step over both and
    // give 3.
    run("insert into REQUEST (RUNIQ, R_IN) values (1, '1')");
    run("insert into REQUEST (RUNIQ, R_IN) values (2, '2')");
    EXPECT_EQ(value("Select N from GetRuniq").toInt(), 3);
    // In SCANNEDIMG the column MOBJID holds the ID of a document, as the deletion test further
    // down shows, so document 1 is stored before its images.
    run("insert into DOCS (ID) values (1)");
    run("insert into SCANNEDIMG (ID, MOBJID) values (1, 1)");
    run("insert into SCANNEDIMG (ID, MOBJID) values (2, 1)");
    EXPECT_EQ(value("Select RID from GetScannedImgId").toInt(), 3);
    // Writing the row moves the counter: after n_in = 100 the next draw gives 101. The update sets
    // n_out as well, and drawing from n_in must leave that at 7.
    run("Update Uniq_id set n_in=100, n_out=7");
    EXPECT_EQ(value("Select NIN from GenNewN_in").toInt(), 101);
    EXPECT_EQ(value("Select n_out from Uniq_id").toInt(), 7);
    // Image number 3 has already been given out. Setting the counter back to 1 must leave the row
    // reading 3, while raising it to 10 below is accepted and the next image gets 11.
    run("Update Uniq_Id set ScannedImg_id=1");
    EXPECT_EQ(value("Select ScannedImg_Id from Uniq_id").toInt(), 3) << "image ids never go back";
    run("Update Uniq_Id set ScannedImg_id=10");
    EXPECT_EQ(value("Select RID from GetScannedImgId").toInt(), 11);
    EXPECT_TRUE(value("Select NNUM from GetDocNum(99)").isNull()) << "an unknown kind gives no number";
    // The first number of kind 2 is 1, and the NUM column of that kind's row must show the same
    // number afterwards. The draw has to be committed for the second check to see it, which
    // value() does.
    EXPECT_EQ(value("Select NNUM from GetDocNum(2)").toInt(), 1);
    EXPECT_EQ(value("Select NUM from KindDoc where Id=2").toInt(), 1);
}

// ---------------------------------------------------------------- lookups

TEST_F(FreshDatabase, LookupsFindFirmsAndPersons)
{
    // The same firm is stored as an operator and as an owner, and the same personal number appears
    // in four tables. For the operator who is a person (KINDCUST 0) that number stands in ODNOM,
    // not in an EGN column, and GetPerson must look there too.
    run("insert into OMANAGERS (ID, ONAME, ODNOM, OBULSTAT, KINDCUST) values (1, 'Звезда', '111', '201', 1)");
    run("insert into OMANAGERS (ID, ONAME, ODNOM, KINDCUST) values (2, 'Иван Иванов', '8001011234', 0)");
    run("insert into OOWNERS (ID, ONAME, ODNOM, OBULSTAT, EGN) values (1, 'Звезда-собственик', '111', '201', NULL)");
    run("insert into OOWNERS (ID, ONAME, EGN) values (2, 'Иван (собственик)', '8001011234')");
    run("insert into MANAGER (ID, ONAME, EGN) values (1, 'Иван (управител)', '8001011234')");
    run("insert into OREG (ID, ONAME, EGN) values (1, 'Иван (представител)', '8001011234')");
    // An empty argument of GetFirma means "not asked", but two given ones must both match: '111'
    // alone finds both rows, '111' with '999' finds none. With nothing given, the answer is no
    // rows, not all of them.
    const struct
    {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"Select RONAME from GetFirma('', '201')", {QStringLiteral("Звезда"), QStringLiteral("Звезда-собственик")}},
        {"Select RONAME from GetFirma('111', '')", {QStringLiteral("Звезда"), QStringLiteral("Звезда-собственик")}},
        {"Select RONAME from GetFirma('111', '999')", {}},
        {"Select RONAME from GetFirma('', '')", {}},
        {"Select RONAME from GetFirma(NULL, NULL)", {}},
        {"Select RONAME from GetPerson('8001011234')",
         {QStringLiteral("Иван (управител)"), QStringLiteral("Иван Иванов"), QStringLiteral("Иван (собственик)"),
          QStringLiteral("Иван (представител)")}},
        {"Select RONAME from GetPerson('')", {}},
        {"Select RONAME from GetPerson('0000000000')", {}},
    };
    for (const auto &c : cases) {
        QStringList names;
        for (const QVariantList &row : rows(c.sql))
            names << row.value(0).toString();
        // The lists are compared in order, so the order in which a lookup goes through the tables
        // is checked too. For GetPerson it is MANAGER, OMANAGERS, OOWNERS, OREG.
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

// ---------------------------------------------------------------- owners and persons

TEST_F(FreshDatabase, OwnersOfAnObjectAndRepresentativesOfAnOwner)
{
    run("insert into MOBJ (ID, NAME) values (10, 'Обект')");
    // Kind, legal form and region are stored as codes. The names expected further down come from
    // the lists that the installation fills in.
    run("insert into OOWNERS (ID, ONAME, OKIND, ORVID, OREGION) values (1, 'Звезда', 1, 2, '28')");
    run("insert into OOWNERS (ID, ONAME, OKIND, POSTALCODE) values (2, 'Иван', 0, 0)");
    run("insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (5, 10, 1)");
    run("insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (6, 10, 2)");
    run("insert into OREG (ID, OWNERS_ID, ONAME, KINDPERSON) values (1, 1, 'Управител Петров', 1)");
    // This person belongs to owner 2 and must stay out of the list asked for owner 1.
    run("insert into OREG (ID, OWNERS_ID, ONAME, KINDPERSON) values (2, 2, 'Чужд', 1)");

    const auto owners = rows("Select RID, ROOWNERSID, RONAME, ROKINDNAME, RNAMEINIORVID, ROREGIONNAME, RPOSTALCODE "
                             "From ShowObjOwnersMain(10)");
    // ASSERT, because the lines below index both rows and would read past the end of a shorter
    // list.
    ASSERT_EQ(owners.size(), 2);
    // The first column is the ID of the link in OBJOWNERS (5), the second the ID of the owner (1).
    // An owner stored without a postal code shows none, the same as one stored with 0.
    EXPECT_EQ(owners[0], (QVariantList{5, 1, QStringLiteral("Звезда"), QStringLiteral("Търговец (фирма)"),
                                       QStringLiteral("ООД"), QStringLiteral("Ямбол"), QVariant()}));
    EXPECT_EQ(owners[1].value(3).toString(), QStringLiteral("Физическо лице"));
    EXPECT_FALSE(owners[1].value(6).isValid()) << "postal code 0 shows as none";
    EXPECT_EQ(count("Select * From ShowObjOwnersMain(11)"), 0);

    const auto persons = rows("Select RONAME, RKINDPERSONNAME from ShowOregPerOwner(1)");
    ASSERT_EQ(persons.size(), 1);
    EXPECT_EQ(persons[0], (QVariantList{QStringLiteral("Управител Петров"), QStringLiteral("Управител")}));
}

// ---------------------------------------------------------------- attachments

TEST_F(FreshDatabase, RequiredDocumentsAreLoadedOnceAndAnyKindOfObjectMeansZero)
{
    // Request 1 is of kind 1 and its object is of kind 5. Of the four required documents two fit:
    // the one for object kind 0, which stands for any kind, and the one for kind 5. The third is
    // for object kind 6 and the fourth for request kind 2.
    run("insert into MOBJ (ID, VID, NAME) values (10, 5, 'Магазин')");
    run("insert into REQUEST (RUNIQ, REQKIND, MOBJ_ID) values (1, 1, 10)");
    run("insert into KINDATTACHDOCS (OBJVID_ID, NAME, REQKIND) values (0, 'За всеки обект', 1)");
    run("insert into KINDATTACHDOCS (OBJVID_ID, NAME, REQKIND) values (5, 'За магазин', 1)");
    run("insert into KINDATTACHDOCS (OBJVID_ID, NAME, REQKIND) values (6, 'За хотел', 1)");
    run("insert into KINDATTACHDOCS (OBJVID_ID, NAME, REQKIND) values (0, 'Друг вид заявление', 2)");
    auto names = [&] {
        QStringList list;
        for (const QVariantList &row : rows("Select RNAME from GetAttachedDocs(1)"))
            list << row.value(0).toString();
        return list;
    };
    const QStringList expected{QStringLiteral("За всеки обект"), QStringLiteral("За магазин")};

    const struct
    {
        const char *step;
        QStringList after;
    } steps[] = {
        {"execute procedure LoadAttachedDocs(1, 1)", expected},
        {"execute procedure LoadAttachedDocs(1, 1)", expected},
        {"delete from AttachedDocs where Name = 'За магазин'", {QStringLiteral("За всеки обект")}},
        {"execute procedure LoadAttachedDocs(1, 1)", {QStringLiteral("За всеки обект")}}, // the user's list stays
        {"execute procedure PreLoadAttachedDocs(1, 1)", expected},
        {"execute procedure PreLoadAttachedDocs(1, 1)", expected},
        {"execute procedure LoadAttachedDocs(77, 1)", expected}, // no such request: nothing anywhere
    };
    // Each step starts from what the one before left, so the order matters. LoadAttachedDocs fills
    // the list only while it is empty: after the deletion it does not bring the missing document
    // back. PreLoadAttachedDocs does restore the full list, and running it twice adds no
    // duplicates.
    for (const auto &s : steps) {
        run(s.step);
        EXPECT_EQ(names(), s.after) << s.step;
    }
    // names() reads request 1 only, so rows written under the unknown request 77 would escape it.
    // Counting the whole table shows there are none.
    EXPECT_EQ(value("select count(*) from AttachedDocs").toInt(), 2);
}

// ---------------------------------------------------------------- documents

TEST_F(FreshDatabase, AddObjToDocAddsAnObjectOnce)
{
    run("insert into MOBJ (ID, NAME) values (10, 'Главен')");
    run("insert into MOBJ (ID, NAME) values (11, 'Допълнителен')");
    run("insert into DOCS (ID, MOBJ_ID) values (1, 10)");
    // The number of links is the total in the table after the call, not what the call added. Only
    // the first call adds one; a repeat, the document's own main object, an unknown document and
    // object 0 all leave the total at 1.
    const struct
    {
        const char *call;
        int links;
    } cases[] = {
        {"execute procedure AddObjToDoc(1, 11)", 1},
        {"execute procedure AddObjToDoc(1, 11)", 1},
        {"execute procedure AddObjToDoc(1, 10)", 1}, // the main object
        {"execute procedure AddObjToDoc(2, 11)", 1}, // no such document
        {"execute procedure AddObjToDoc(1, 0)", 1},
    };
    for (const auto &c : cases) {
        run(c.call);
        EXPECT_EQ(value("select count(*) from DocObj").toInt(), c.links) << c.call;
    }
    EXPECT_EQ(value("select RID from ViewDocMoreObj(1)").toInt(), 11);
}

// The lists that go by their keys (schema/README.md): the objects of an owner, of an
// operator and of a document, and the documents of an object, each row once and in the
// order the forms show.
TEST_F(FreshDatabase, ListsOfObjectsAndDocumentsGiveEachRowOnceInOrder)
{
    // The rows are made to tempt a list into repeating itself: owner 1 has object 10 through two
    // links, operator 5 has it through two documents, and document 2 names it both as its main
    // object and as a further one.
    for (const char *sql : {
             "insert into MOBJ (ID, NAME) values (10, 'Магазин')", "insert into MOBJ (ID, NAME) values (11, 'Склад')",
             "insert into MOBJ (ID, NAME) values (12, 'Кафе')", "insert into MOBJ (ID, NAME) values (13, 'Хотел')",
             "insert into OOWNERS (ID, ONAME, OKIND) values (1, 'Собственик', 0)",
             "insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (1, 10, 1)",
             "insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (2, 11, 1)",
             "insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (3, 10, 1)", // linked twice
             "insert into OMANAGERS (ID, ONAME) values (5, 'Лице')",
             "insert into DOCS (ID, OMANAGERS, MOBJ_ID) values (1, 5, 10)",
             "insert into DOCS (ID, OMANAGERS, MOBJ_ID) values (2, 5, 10)",
             "insert into DOCS (ID, MOBJ_ID) values (3, 11)",
             "insert into DOCOBJ (ID, DOCID, MOBJID, MOBJIDX) values (1, 1, 12, 1)",
             "insert into DOCOBJ (ID, DOCID, MOBJID, MOBJIDX) values (2, 2, 10, 1)", // also its main object
             "insert into DOCOBJ (ID, DOCID, MOBJID, MOBJIDX) values (7, 3, 11, 2)",
             "insert into DOCOBJ (ID, DOCID, MOBJID, MOBJIDX) values (8, 3, 12, 1)",
             "insert into DOCOBJ (ID, DOCID, MOBJID, MOBJIDX) values (6, 3, 13, 1)",
             "insert into REQUEST (RUNIQ, OMANAGERS, MOBJ_ID) values (1, 5, 13)",
             "insert into REQUEST (RUNIQ, OMANAGERS) values (2, 5)",
         })
        run(sql);
    const auto column = [&](const char *sql) {
        QVariantList values;
        for (const QVariantList &row : rows(sql))
            values << row.value(0);
        return values;
    };
    EXPECT_EQ(column("select RID from ViewOwnersObj(1) order by RNUM"), (QVariantList{10, 11}));
    EXPECT_EQ(column("select RNAME from ViewOwnersObj(1) where RID = 11"), (QVariantList{QStringLiteral("Склад")}));
    // Operator 5 reaches object 10 through documents 1 and 2, object 12 through the further
    // objects of document 1, and object 13 through request 1. Request 2 has no object and must not
    // add an empty row.
    EXPECT_EQ(column("select RID from ViewOmanagersObj(5) order by RNUM"), (QVariantList{10, 12, 13}));
    EXPECT_EQ(column("select RID from ViewOmanagersObj(6)"), QVariantList());
    // Objects 13 and 12 share place 1 and are ordered by their links, 6 before 8. Object 11 has
    // place 2 and comes last although its link is 7. The query has no "order by", so the procedure
    // itself must keep this order.
    EXPECT_EQ(column("select RID from ViewDocMoreObj(3)"), (QVariantList{13, 12, 11})) << "by place, then by link";
    EXPECT_EQ(column("select RDOCOBJID from ViewDocMoreObj(3)"), (QVariantList{6, 8, 7}));
    // Document 2 has object 10 in both roles and is listed once, as main. Object 12 is only a
    // further object of documents 1 and 3, so both show 0.
    EXPECT_EQ(rows("select RID, RISMAIN from ViewInfoObjEx(10)"), (QList<QVariantList>{{1, 1}, {2, 1}}));
    EXPECT_EQ(rows("select RID, RISMAIN from ViewInfoObjEx(12)"), (QList<QVariantList>{{1, 0}, {3, 0}}));
    EXPECT_EQ(column("select RID from Docs_to_Omanager(5)"), (QVariantList{1, 2}));
}

// A term's report reads the documents in force, a document without a status among them;
// a protocol lists the copies made into it on its day.
TEST_F(FreshDatabase, TermsOfDocumentsInForceAndTheCopiesOfAProtocol)
{
    for (const char *sql : {
             "insert into DOCS (ID, HASSROK, DOCSTATUS, DOCTODATE) values (1, 1, 0, '10.06.2024')",
             "insert into DOCS (ID, HASSROK, DOCSTATUS, DOCTODATE) values (2, 1, NULL, '11.06.2024')",
             "insert into DOCS (ID, HASSROK, DOCSTATUS, DOCTODATE) values (3, 1, 1, '11.06.2024')",
             "insert into DOCS (ID, HASSROK, DOCSTATUS, DOCTODATE) values (4, 0, 0, '11.06.2024')",
             "insert into DOCS (ID, HASSROK, DOCSTATUS, DOCTODATE) values (5, 1, 0, '12.06.2024')",
             "insert into DOCS2 (ID, PROTMAKED, PROTDATE) values (1, 1, '03.02.2025')",
             "insert into DOCS2 (ID, PROTMAKED, PROTDATE) values (2, 0, '03.02.2025')",
             "insert into DOCS2 (ID, PROTMAKED, PROTDATE) values (3, 1, '04.02.2025')",
         })
        run(sql);
    // Documents 1 and 2 fall on the first and last day of the period, and both days count.
    // Document 3 has status 1, document 4 has no term, and document 5 ends a day too late.
    EXPECT_EQ(rows("select RID from Docs_with_date('10.06.2024', '11.06.2024') order by RID"),
              (QList<QVariantList>{{1}, {2}}));
    // Copy 2 has the right day but is not marked as made, and copy 3 is of the next day.
    EXPECT_EQ(rows("select RID from Maked_Prot('03.02.2025')"), (QList<QVariantList>{{1}}));
}

// Two documents get the same related rows and differ only in a payment, so the payment alone
// decides that the first is refused and the second deleted.
TEST_F(FreshDatabase, DeleteDocsRefusesWithPaymentsAndLeavesNoOrphans)
{
    run("insert into MOBJ (ID) values (10)");
    run("insert into MOBJ (ID) values (11)");
    for (int doc : {1, 2}) {
        const QString d = QString::number(doc);
        run(QStringLiteral("insert into DOCS (ID, MOBJ_ID) values (%1, 10)").arg(d));
        run(QStringLiteral("insert into DOCOBJ (DOCID, MOBJID) values (%1, 11)").arg(d));
        run(QStringLiteral("insert into DUTIES (DOCID, NY, SUMATOPAY) values (%1, 2024, 10)").arg(d));
        run(QStringLiteral("insert into SANCTION (DOC_ID) values (%1)").arg(d));
        run(QStringLiteral("insert into SCANNEDIMG (MOBJID) values (%1)").arg(d));
        // arg() fills every %1 with the same text, so request 2 belongs to document 2. The check
        // after the deletion finds it by RUNIQ, since its DOCID no longer leads to it.
        run(QStringLiteral("insert into REQUEST (RUNIQ, DOCID) values (%1, %1)").arg(d));
    }
    run("insert into PAIMENTS (DOCID, NY, PAIDSUMA) values (1, 2024, 5)");
    const char *related[] = {"select count(*) from DOCS where ID = %1", "select count(*) from DOCOBJ where DOCID = %1",
                             "select count(*) from DUTIES where DOCID = %1", "select count(*) from SANCTION where DOC_ID = %1",
                             "select count(*) from SCANNEDIMG where MOBJID = %1",
                             "select count(*) from REQUEST where DOCID = %1"};
    // One number for each query in "related", in the same order. Before a deletion each is 1; the
    // last counts requests by their document, so it falls to 0 when the request is unlinked even
    // though its row stays.
    auto counts = [&](int doc) {
        QList<int> n;
        for (const char *sql : related)
            n << value(QString::fromUtf8(sql).arg(doc).toUtf8().constData()).toInt();
        return n;
    };

    EXPECT_TRUE(errorOf("execute procedure DeleteDocs(1)").contains(QStringLiteral("плащания")));
    // All six counts are compared, so a refusal that comes after some rows have already gone would
    // be noticed.
    EXPECT_EQ(counts(1), (QList<int>{1, 1, 1, 1, 1, 1})) << "refused: nothing removed";

    EXPECT_TRUE(errorOf("execute procedure DeleteDocs(2)").isEmpty());
    EXPECT_EQ(counts(2), (QList<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(value("select count(*) from REQUEST where RUNIQ = 2").toInt(), 1) << "the request stays, unlinked";
    EXPECT_EQ(counts(1), (QList<int>{1, 1, 1, 1, 1, 1})) << "the other document is untouched";
}

// Status 0 is the only one that allows removal. The others must raise an error and keep the
// request together with its documents, fees and letters.
TEST_F(FreshDatabase, DelRequestRemovesOnlyAWaitingRequestWithItsRows)
{
    const struct
    {
        int runiq;
        int status;
        bool removed;
    } cases[] = {{1, 0, true}, {2, 1, false}, {3, 2, false}, {4, 3, false}};
    // All four requests are stored before the first is removed, so a deletion that reached beyond
    // its own request would show in the counts of the later ones.
    for (const auto &c : cases) {
        const QString r = QString::number(c.runiq);
        run(QStringLiteral("insert into REQUEST (RUNIQ, REQSTATUS) values (%1, %2)").arg(r).arg(c.status));
        run(QStringLiteral("insert into ATTACHEDDOCS (RUNIQ, NAME) values (%1, 'д')").arg(r));
        run(QStringLiteral("insert into ATTACHEDTAXES (RUNIQ, NAME) values (%1, 'т')").arg(r));
        run(QStringLiteral("insert into SENTMAILS (RUNIQ) values (%1)").arg(r));
    }
    for (const auto &c : cases) {
        const QString r = QString::number(c.runiq);
        const QString error = errorOf(QStringLiteral("execute procedure DelRequest(%1)").arg(r).toUtf8().constData());
        EXPECT_EQ(error.isEmpty(), c.removed) << "status " << c.status << ": " << error.toStdString();
        for (const char *table : {"REQUEST", "ATTACHEDDOCS", "ATTACHEDTAXES", "SENTMAILS"})
            EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where RUNIQ = %2")
                                .arg(QString::fromLatin1(table), r).toUtf8().constData())
                          .toInt(),
                      c.removed ? 0 : 1)
                << table << " of status " << c.status;
    }
    // A request that does not exist is passed over without an error, unlike one whose status
    // forbids removal.
    EXPECT_TRUE(errorOf("execute procedure DelRequest(99)").isEmpty()) << "an unknown request changes nothing";
}

// ---------------------------------------------------------------- duties and payments

TEST_F(FreshDatabase, DutiesAndPaymentsAreRoundedToCents)
{
    // For 2023 the duty 120.456 becomes 120.46, the payments 10.1 and 20.2 make 30.3, and 90.16
    // remains. For 2024 plain floating point would make 0.1 + 0.2 slightly more than 0.3 and leave
    // a tiny debt, so the remainder must be exactly 0.
    run("insert into DOCS (ID, KINDDOC) values (1, 1)");
    run("insert into DUTIES (DOCID, NY, SUMATOPAY, SUMALIX) values (1, 2023, 120.456, 1.005)");
    run("insert into DUTIES (DOCID, NY, SUMATOPAY) values (1, 2024, 0.3)");
    run("insert into PAIMENTS (DOCID, NY, PAIDSUMA, PAIDDATE) values (1, 2023, 10.1, '10.03.2023 14:30')");
    run("insert into PAIMENTS (DOCID, NY, PAIDSUMA, PAIDDATE) values (1, 2023, 20.2, '11.03.2023')");
    run("insert into PAIMENTS (DOCID, NY, PAIDSUMA, PAIDDATE) values (1, 2024, 0.1, '01.04.2024')");
    run("insert into PAIMENTS (DOCID, NY, PAIDSUMA, PAIDDATE) values (1, 2024, 0.2, '02.04.2024')");
    const auto duties = rows("Select RNY, RSUMATOPAY, RSUMAPAID, RSUMAREMAINING, RMODIFYLEVEL from ShowDocDuties(1)");
    ASSERT_EQ(duties.size(), 2);
    EXPECT_EQ(duties[0], (QVariantList{2023, 120.46, 30.3, 90.16, 0}));
    EXPECT_EQ(duties[1], (QVariantList{2024, 0.3, 0.3, 0.0, 0})) << "0.1 + 0.2 is 0.3 to the cent";
    EXPECT_EQ(rows("select RSUMAPAID, RSUMAREMAINING from ShowAllDocDuties where RNY = 2023").value(0),
              (QVariantList{30.3, 90.16}));
    // The last argument is the kind of document; document 1 is of kind 1. Its four payments add up
    // to 10.1 + 20.2 + 0.1 + 0.2 = 30.6. For kind 2 there is nothing to add, and the total is
    // NULL, not 0.
    const struct
    {
        const char *sql;
        QVariant total;
    } periods[] = {
        {"Select NSUMA from ShowPaidByPeriod('10.03.2023', '10.03.2023', 1)", 10.1}, // the whole day, time and all
        {"Select NSUMA from ShowPaidByPeriod('01.01.2023', '31.12.2024', 1)", 30.6},
        {"Select NSUMA from ShowPaidByPeriod('01.01.2023', '31.12.2024', 2)", QVariant()},
    };
    for (const auto &p : periods)
        EXPECT_EQ(value(p.sql), p.total) << p.sql;
}

// ---------------------------------------------------------------- letters

TEST_F(FreshDatabase, EachLetterIsInTheListOfItsState)
{
    // Letter 1 has no outgoing number or date and counts as prepared, letter 2 has both and counts
    // as sent, and letter 3 has both but is marked as stopped, which takes it out of the sent
    // ones.
    run("insert into REQUEST (RUNIQ) values (1)");
    run("insert into SENTMAILS (ID, RUNIQ) values (1, 1)");
    run("insert into SENTMAILS (ID, RUNIQ, OUTNUM, OUTDATE, NUMDAYS) values (2, 1, '5', '01.03.2024 10:00', 14)");
    run("insert into SENTMAILS (ID, RUNIQ, OUTNUM, OUTDATE, ISSTOPED) values (3, 1, '6', '01.03.2024', 1)");
    const struct
    {
        const char *view;
        int letter;
    } states[] = {{"PreparedMails", 1}, {"GetSentMails", 2}, {"GetStopedMails", 3}};
    for (const auto &s : states) {
        const auto ids = rows(QStringLiteral("select RID from %1").arg(QString::fromLatin1(s.view)));
        // Exactly one row in each list also proves that no letter appears in a second one.
        ASSERT_EQ(ids.size(), 1) << s.view;
        EXPECT_EQ(ids[0].value(0).toInt(), s.letter) << s.view;
    }
    // Sent on 1 March at 10:00 with 14 days gives 15 March at midnight: the hour of sending is
    // dropped.
    EXPECT_EQ(value("select RTODAY from GetSentMails").toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)))
        << "the term ends on a whole day";
}

// ---------------------------------------------------------------- text dates

TEST_F(FreshDatabase, TextDatesAreDatesOrNull)
{
    // Spaces around the text are allowed, but the form must be two digits, two digits and four
    // digits with dots between. The day must also exist: 29 February passes in 2008 and not in
    // 2009. Everything else gives NULL and never an error.
    const struct
    {
        const char *text;
        QDate date; // invalid: NULL
    } cases[] = {
        {"05.02.2009", QDate(2009, 2, 5)},  {" 05.02.2009 ", QDate(2009, 2, 5)}, {"29.02.2008", QDate(2008, 2, 29)},
        {"31.12.1999", QDate(1999, 12, 31)}, {"29.02.2009", {}}, {"31.04.2009", {}}, {"00.01.2009", {}},
        {"01.13.2009", {}}, {"5.2.2009", {}}, {"05/02/2009", {}}, {"abc", {}}, {"", {}}, {"05.02.09", {}},
    };
    for (const auto &c : cases) {
        // RDB$DATABASE is Firebird's own table with a single row, used here to evaluate one
        // expression.
        const QVariant v = value(QStringLiteral("select KV_TEXT_TO_DATE('%1') from RDB$DATABASE")
                                     .arg(QString::fromLatin1(c.text))
                                     .toUtf8()
                                     .constData());
        if (c.date.isValid())
            EXPECT_EQ(v.toDateTime(), QDateTime(c.date, QTime(0, 0))) << c.text;
        else
            EXPECT_FALSE(v.isValid()) << c.text;
    }
}

// How the public register may name a natural person when the administrator chose initials.
TEST_F(FreshDatabase, InitialsOfANameAreItsWordsFirstLettersInCapitals)
{
    // Only spaces separate words: a hyphenated first name gives one initial, repeated or outer
    // spaces give no empty ones, and a dot already in the name is not doubled. An empty name gives
    // an empty text.
    const struct
    {
        const char *name;
        const char *initials;
    } cases[] = {
        {"Иван Петров Иванов", "И. П. И."}, {"иван петров", "И. П."}, {"  Мария   Колева ", "М. К."},
        {"Анна-Мария Попова", "А. П."},     {"Ив. Петров", "И. П."},   {"John Smith", "J. S."},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(value(QStringLiteral("select KV_INITIALS('%1') from RDB$DATABASE").arg(QString::fromUtf8(c.name)).toUtf8().constData())
                      .toString(),
                  QString::fromUtf8(c.initials))
            << c.name;
}

// The issue date as a date is written with the row, whichever way its text changes.
TEST_F(FreshDatabase, TheIssueDateAsADateFollowsItsText)
{
    // As in a database upgraded with such texts: its check of dates was left out.
    run("alter table DOCS drop constraint CHK_DOCS_DOCDATE");
    run("insert into DOCS (ID, DOCDATE) values (1, '29.02.2024')");
    EXPECT_EQ(value("select KV_DOCDATE_D from DOCS where ID = 1").toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    const struct
    {
        const char *text;
        QDate date;
    } cases[] = {{"31.02.2024", {}}, {"01.03.2024", QDate(2024, 3, 1)}, {"", {}}, {" 2.03.2024", {}}, {"02.03.2024", QDate(2024, 3, 2)}};
    // The cases change the same row one after another, so each bad text follows a different state.
    // '31.02.2024' comes after a good date and must clear it, not leave the old one. ' 2.03.2024'
    // fails although it is ten characters long, because a space stands in place of a digit.
    for (const auto &c : cases) {
        run(QStringLiteral("update DOCS set DOCDATE = '%1' where ID = 1").arg(QString::fromLatin1(c.text)).toUtf8().constData());
        const QVariant v = value("select RDOCDATE_D from AllDocs where RID = 1");
        if (c.date.isValid())
            EXPECT_EQ(v.toDateTime(), QDateTime(c.date, QTime(0, 0))) << c.text;
        else
            EXPECT_FALSE(v.isValid()) << c.text;
    }
    // Written directly, the column is made again from the text.
    run("update DOCS set KV_DOCDATE_D = '01.01.2000' where ID = 1");
    // The last case left the text '02.03.2024', so that is the date expected here. Changing the
    // order of the cases changes this value.
    EXPECT_EQ(value("select KV_DOCDATE_D from DOCS where ID = 1").toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
}

// Document 2 has a day that does not exist and document 3 a word in place of a date. The lists
// must still give all their rows, with no date for these two.
TEST_F(FreshDatabase, OneMalformedDateNeverBreaksAList)
{
    // As in a database upgraded with such texts: its check of dates was left out.
    run("alter table DOCS drop constraint CHK_DOCS_DOCDATE");
    run("insert into DOCS (ID, DOCDATE, HASSROK, DOCSTATUS, DOCTODATE) values (1, '05.02.2024', 1, 0, '10.06.2024')");
    run("insert into DOCS (ID, DOCDATE, HASSROK, DOCSTATUS, DOCTODATE) values (2, '31.02.2024', 1, 0, '11.06.2024')");
    run("insert into DOCS (ID, DOCDATE, HASSROK, DOCSTATUS, DOCTODATE) values (3, 'липсва', 1, 1, '12.06.2024')");
    // Sorting by the date makes the database work it out for every document, and count() fetches
    // them all, so one failing conversion would end the test here.
    EXPECT_EQ(count("select * from AllDocs order by RDOCDATE_D"), 3);
    EXPECT_EQ(value("select RID from AllDocs where RDOCDATE_D >= '01.02.2024' and RDOCDATE_D <= '29.02.2024'").toInt(), 1);
    // A malformed issue date does not take document 2 out of the list of terms, which goes by
    // DOCTODATE. A limit of the period that is no date, or is NULL, gives an empty list and no
    // error.
    const struct
    {
        const char *sql;
        int rows;
    } cases[] = {
        {"select * from Docs_with_date('10.06.2024', '11.06.2024')", 2}, // both days included
        {"select * from Docs_with_date('11.06.2024', '12.06.2024')", 1}, // document 3 is not in force
        {"select * from Docs_with_date('xx', '12.06.2024')", 0},
        {"select * from Docs_with_date('10.06.2024', NULL)", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(count(c.sql), c.rows) << c.sql;
}

// ---------------------------------------------------------------- one-row tables

TEST_F(FreshDatabase, OneRowTablesKeepTheirRow)
{
    // Both ways of losing the single row are tried on each table: adding a second one and deleting
    // the only one.
    const char *refused[] = {
        "insert into CFG (ID) values (2)", "delete from CFG", "insert into PROPS (ID) values (0)",
        "delete from PROPS", "insert into UNIQ_ID (N_IN) values (1)", "delete from UNIQ_ID",
    };
    for (const char *sql : refused)
        EXPECT_FALSE(errorOf(sql).isEmpty()) << sql;
    for (const char *table : {"CFG", "PROPS", "UNIQ_ID"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table)).toUtf8().constData()).toInt(), 1)
            << table;
    // The guards stop inserts and deletes only; changing the row must still work.
    EXPECT_TRUE(errorOf("Update Cfg set Owner='Ямбол' where Id=1").isEmpty());
    EXPECT_TRUE(errorOf("update Props set HasWeb=1 where Id=0").isEmpty());
}

TEST_F(FreshDatabase, DefaultsTheCallersRelyOn)
{
    run("insert into REQUEST (RUNIQ) values (1)");
    // NUM is given as NULL outright, and a column default applies only when the column is left
    // out. The 0 expected below therefore has to be put in place of the NULL.
    run("insert into KINDDOC (ID, NAME, NUM) values (9, 'нов', NULL)");
    run("insert into DOCS (ID, KINDDOC) values (1, 9)");
    run("insert into DUTIES (DOCID) values (1)");
    EXPECT_EQ(value("select REQSTATUS from REQUEST").toInt(), 0);
    // Compared with QVariant(0) and not through toInt(), which would turn a NULL into 0 as well.
    EXPECT_EQ(value("select NUM from KINDDOC where ID = 9"), QVariant(0));
    EXPECT_EQ(value("select MODIFYLEVEL from DUTIES"), QVariant(0));
}

// ---------------------------------------------------------------- installation data

TEST_F(FreshDatabase, InstallationData)
{
    // count(NAME) skips NULLs, so where it equals count(*) every row has a name. The smallest and
    // largest keys fix the range the codes rely on; document kinds, for example, run from -1 to 5,
    // which makes seven. A sum of 0 over NUM means that no document number has been used yet.
    const struct
    {
        const char *sql;
        QVariantList expected;
    } cases[] = {
        {"select count(*), min(ID), max(ID), count(NAME) from REQKIND", {11, 0, 10, 11}},
        {"select count(*), min(ID), max(ID), count(NAME) from REQSTATUS", {4, 0, 3, 4}},
        {"select count(*), min(ID), max(ID), sum(NUM) from KINDDOC", {7, -1, 5, 0}},
        {"select count(*), min(ID), max(ID) from KINDOWNER", {3, 0, 2}},
        {"select count(*), min(CODE), max(CODE), count(NAME) from ACCESSLV", {3, 1, 3, 3}},
        {"select count(*), min(REGIONCODE), max(REGIONCODE), count(REGIONNAME) from REGIONS",
         {28, QStringLiteral("01"), QStringLiteral("28"), 28}},
        {"select count(*) from DOCSTATUS", {3}},
        {"select count(*) from PROPS where ID = 0", {1}},
        {"select count(*) from CFG", {1}},
        {"select count(*) from KINDSANCTION", {0}}, // a starter list, taken or left when the database is made
        {"select count(*) from UNIQ_ID", {1}},
        {"select VERSION from KV_SCHEMA_VERSION", {schema::latestVersion()}},
        {"select count(*), ACCESSLEVEL, SHORTUNAME from PASSW group by 2, 3", {1, 3, QStringLiteral("ADMIN")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows(c.sql).value(0), c.expected) << c.sql;
    // For these lists only the presence of rows is required, so their content can change without
    // touching the test.
    for (const char *table : {"T_PVID", "T_RVID", "KINDSANCTIONBY", "KINDMAYORACTS"})
        EXPECT_GT(value(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table)).toUtf8().constData()).toInt(), 0)
            << table;
    // The year is filled in when the database is made, so it is compared with today's and not with
    // a fixed number.
    EXPECT_EQ(value("select NYEAR from CFG").toInt(), QDate::currentDate().year());

    // The column must hold something other than the password itself, yet verify() must accept that
    // password against it. This is the same check a login depends on.
    const QString stored = value("select PASSW from PASSW").toString();
    EXPECT_NE(stored, testdb::kAdminPassword) << "no clear password";
    EXPECT_TRUE(passwordhash::verify(testdb::kAdminPassword, stored));
}

} // namespace
