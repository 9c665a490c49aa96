// The register report: its checks in order, the description line, the documents of the
// period and the narrowing choices, and the document printed from "Regspr.Rtf" with each
// document's objects, operator and representatives.

#include "db/query.h"
#include "reports/frm_prepare_spr.h"
#include "reports/register_report_print.h"
#include "reports/register_report_store.h"
#include "reports_fixture.h"
#include "report/rtf_report.h"
#include "report/rtf_text.h"
#include "widgets/lookup_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

namespace {

// Documents of 2025 around March, of operators in Varna and Kamenar and one without a
// settlement; objects, representatives and a term on some.
class RegisterReportTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The base set-up may fail with a fatal assertion, which leaves only that function; the
        // inserts must not follow it.
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        // A malformed issue date below, as an upgraded database may hold: its check was left out.
        exec(QStringLiteral("alter table DOCS drop constraint CHK_DOCS_DOCDATE"));
        // The settlement codes decide the narrowing tests: operator 1 has 10135, operator 2 has
        // 20001 and operator 3 has none. Documents 10 and 11 share operator 1 and object 70, and
        // document 11 gets object 71 through DocObj.
        execAll({"Insert into Omanagers(Id,Oname,KindCust,Obulstat,Onasme,Oaddr) values(1,'Звезда ООД',1,'123456789','10135','ул. Шипка 5')",
                 "Insert into Omanagers(Id,Oname,KindCust,Onasme) values(2,'Иван Иванов',0,'20001')",
                 "Insert into Omanagers(Id,Oname,KindCust) values(3,'Без седалище ЕТ',1)",
                 "Insert into Manager(Id,Omanagers_id,Oname,Egn) values(1,1,'Петър Петров','7501010010')",
                 "Insert into Manager(Id,Omanagers_id,Oname) values(2,1,'Мария Петрова')",
                 "Insert into ObjVid(Id,Name) values(7,'Магазин')",
                 "Insert into Mobj(Id,Vid,Name,Addr_Num) values(70,7,'Зора','5')",
                 "Insert into Mobj(Id,Vid,Name) values(71,7,'Роса')",
                 // 28 February, the first and last day of March, 1 April; the 2nd of March has a term
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,Mobj_id,HasSrok,ny,nm) "
                 "values(10,0,'10',10,'28.02.2025',0,1,70,0,2025,2)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,Mobj_id,HasSrok,DocToDate,ny,nm) "
                 "values(11,0,'11',11,'01.03.2025',0,1,70,1,'01.03.2026',2025,3)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,HasSrok,ny,nm) "
                 "values(12,1,'12',12,'31.03.2025',1,2,0,2025,3)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,HasSrok,ny,nm) "
                 "values(13,0,'13',13,'01.04.2025',0,3,0,2025,4)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,HasSrok,ny,nm) "
                 "values(14,0,'14',14,'3x.03.2025',0,3,0,2025,3)", // a malformed date is left out, not an error
                 "Insert into DocObj(Id,DocId,MobjId,MobjIdx,FromDate) values(1,11,71,1,'05.03.2025')"});
    }

    // Only the months and years are set. Settlement, kind, status and the term flag keep their
    // defaults, which narrow nothing, so a test adds just the choice it is about.
    static RegisterReportCondition period(int fromMonth, int fromYear, int toMonth, int toYear)
    {
        RegisterReportCondition c;
        c.fromMonth = fromMonth;
        c.fromYear = fromYear;
        c.toMonth = toMonth;
        c.toYear = toYear;
        return c;
    }

    // More of March: document 15 shares operator 1 and has object 71, the additional
    // object of 11, as its main one and two more added out of their order; objects
    // and people with every looked-up name filled.
    void addSharedDetails()
    {
        // The DocObj rows of document 15 go in with index 2 before index 1. Reading them by Id
        // would give object 73 ahead of 72, so the order by index can be told from the order of
        // entry.
        execAll({"Insert into Streets(Id,Prefix,StreetName,StreetAllName) values(5,'ул.','Шипка','ул.Шипка')",
                 "Update Mobj set NasmeCode='10135', Addr_StreatCode=5, RegionCode='03', Activity='Търговия' "
                 "where Id=70",
                 "Insert into Mobj(Id,Vid,Name,NasmeCode) values(72,7,'Лале','20001')",
                 "Insert into Mobj(Id,Vid,Name) values(73,7,'Мак')",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,Mobj_id,HasSrok,ny,nm) "
                 "values(15,0,'15',15,'15.03.2025',0,1,71,0,2025,3)",
                 "Insert into DocObj(Id,DocId,MobjId,MobjIdx,FromDate) values(2,15,73,2,'20.03.2025')",
                 "Insert into DocObj(Id,DocId,MobjId,MobjIdx,FromDate) values(3,15,72,1,'16.03.2025')",
                 "Update Omanagers set OCourtReg='03', ORegion='03' where Id=1",
                 "Update Manager set NasmeCode='20001', RegionCode='03', PostalCode=9000 where Id=1"});
    }

    // The rows of a statement with one parameter, as the document prints them.
    QList<QStringList> printedRows(const QString &sql, int id, QStringList *fields)
    {
        // The query runs inside this read scope, so the scope is declared first and outlives it.
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, sql);
        q.bind(QStringLiteral("id"), id);
        q.exec();
        // Callers pass the same list for several statements, so the columns of the one before must
        // be dropped.
        fields->clear();
        for (int i = 0; i < q.columnCount(); ++i)
            *fields << q.columnName(i);
        QList<QStringList> out;
        while (q.next())
            out << printed(q.row());
        return out;
    }
    // Values are compared as the text that gets printed, so two reads that differ only in the type
    // of a value still count as equal.
    static QStringList printed(const QVariantList &row)
    {
        QStringList out;
        for (const QVariant &v : row)
            out << rtftext::displayText(v);
        return out;
    }
    static QList<QStringList> printed(const QList<QVariantList> &rows)
    {
        QList<QStringList> out;
        for (const QVariantList &row : rows)
            out << printed(row);
        return out;
    }

    QList<int> docsOf(const RegisterReportCondition &c)
    {
        RegisterReportStore reportStore(datam->db);
        // Without column names as a second argument the store reads all columns, so RID is there
        // to be found.
        const RegisterReportData data = reportStore.read(BuildRegisterReport(c));
        // The position is looked up by name because rows are plain lists. If the column were
        // missing, the index would be -1 and value() would yield 0 for each row, which fails the
        // comparison.
        const int id = data.docFields.indexOf(QStringLiteral("RID"));
        QList<int> out;
        for (const QVariantList &row : data.docs)
            out << row.value(id).toInt();
        return out;
    }
};

TEST(RegisterReportPeriod, RunsFromTheFirstDayToTheLastOfTheMonths)
{
    // February tells the month lengths apart: 29 days in 2008, 28 in 2007 and 29 in 2000, a
    // century year divisible by 400. The last case runs over the turn of the year.
    struct Case
    {
        int fromMonth, fromYear, toMonth, toYear;
        QDate from, to;
    } cases[] = {
        {3, 2025, 3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31)},
        {2, 2008, 2, 2008, QDate(2008, 2, 1), QDate(2008, 2, 29)},
        {2, 2007, 2, 2007, QDate(2007, 2, 1), QDate(2007, 2, 28)},
        {2, 1900, 2, 2000, QDate(1900, 2, 1), QDate(2000, 2, 29)},
        {11, 2024, 4, 2025, QDate(2024, 11, 1), QDate(2025, 4, 30)},
    };
    for (const Case &c : cases) {
        RegisterReportCondition p;
        p.fromMonth = c.fromMonth;
        p.fromYear = c.fromYear;
        p.toMonth = c.toMonth;
        p.toYear = c.toYear;
        EXPECT_EQ(p.fromDate(), c.from);
        EXPECT_EQ(p.toDate(), c.to);
    }
}

// The description pieces follow each other after two blanks; the statement's conditions
// come in the order period, settlement, kind, status, term, every value bound.
TEST(RegisterReportDescription, NamesEachChoiceInItsOrder)
{
    struct Case
    {
        bool settlement, kind, status, term;
        const char *description;
        // The period alone has one AND between its two bounds, and each choice adds one more, so
        // all four together give 1 + 4 = 5.
        int ands;
    } cases[] = {
        {false, false, false, false, "Издадени документи от м.3, 2025 г. до м.4, 2025 г.", 1},
        {true, false, false, false, "Издадени документи от м.3, 2025 г. до м.4, 2025 г.  за Населено място: Варна", 2},
        {false, true, false, false,
         "Издадени документи от м.3, 2025 г. до м.4, 2025 г.  за Вид документи: Разрешително", 2},
        {false, false, true, false, "Издадени документи от м.3, 2025 г. до м.4, 2025 г.  със статус: Отнет", 2},
        {false, false, false, true, "Издадени документи от м.3, 2025 г. до м.4, 2025 г.  за само за срочни документи", 2},
        {true, true, true, true,
         "Издадени документи от м.3, 2025 г. до м.4, 2025 г.  за Населено място: Варна  за Вид документи: Разрешително"
         "  със статус: Отнет  за само за срочни документи",
         5},
    };
    for (const Case &c : cases) {
        RegisterReportCondition cond;
        cond.fromMonth = 3;
        cond.fromYear = 2025;
        cond.toMonth = 4;
        cond.toYear = 2025;
        // The code and the name are set separately: the code goes to the statement as a bound
        // value, the name only into the description.
        if (c.settlement) {
            cond.settlement = QStringLiteral("10135");
            cond.settlementName = QStringLiteral("Варна");
        }
        if (c.kind) {
            cond.kind = 2;
            cond.kindName = QStringLiteral("Разрешително");
        }
        if (c.status) {
            cond.status = 1;
            cond.statusName = QStringLiteral("Отнет");
        }
        cond.termOnly = c.term;
        const RegisterReportQuery q = BuildRegisterReport(cond);
        EXPECT_EQ(q.description, QString::fromUtf8(c.description));
        EXPECT_EQ(q.where.count(QStringLiteral(" AND ")), c.ands) << c.description;
        const QString sql = q.documentsSql();
        // The documents come by their sequence number and not by their date, which the detail test
        // relies on when it lists them.
        EXPECT_TRUE(sql.endsWith(QStringLiteral("Order By A.RDOCN"))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("10135")) || sql.contains(QStringLiteral("CAST"), Qt::CaseInsensitive))
            << "values bound, dates compared as dates: " << sql.toStdString();
        // The order can only be checked where all the conditions are present, which is the last
        // case.
        if (c.settlement && c.kind && c.status && c.term) {
            // The search starts at the Where because the same column names may also stand earlier
            // in the statement.
            const QString condition = sql.mid(sql.indexOf(QStringLiteral(" Where ")));
            const qsizetype nasme = condition.indexOf(QStringLiteral("ROMANAGERNASMECODE"));
            const qsizetype kind = condition.indexOf(QStringLiteral("RKINDDOC"));
            const qsizetype status = condition.indexOf(QStringLiteral("RDOCSTATUS"));
            const qsizetype term = condition.indexOf(QStringLiteral("RHASSROK"));
            // A name not found has index -1. As the first index must be at least 0 and the others
            // rise strictly from it, the chain also proves that none of the five is missing.
            EXPECT_TRUE(condition.indexOf(QStringLiteral("RDOCDATE_D")) >= 0
                        && condition.indexOf(QStringLiteral("RDOCDATE_D")) < nasme && nasme < kind && kind < status
                        && status < term)
                << sql.toStdString();
        }
    }
}

TEST_F(RegisterReportTest, TheDocumentsOfThePeriodAndTheChoices)
{
    RegisterReportCondition march = period(3, 2025, 3, 2025);
    EXPECT_EQ(docsOf(march), (QList<int>{11, 12})) << "1 and 31 March included, a malformed date left out";
    // Widening the period by a month on both sides adds 10 of 28 February and 13 of 1 April; 14
    // stays out because its date cannot be read.
    EXPECT_EQ(docsOf(period(2, 2025, 4, 2025)), (QList<int>{10, 11, 12, 13}));
    RegisterReportCondition varna = period(1, 2025, 12, 2025);
    varna.settlement = QStringLiteral("10135");
    // Document 12 belongs to an operator in 20001 and 13 to one without a code, which leaves the
    // two of operator 1.
    EXPECT_EQ(docsOf(varna), (QList<int>{10, 11}));
    RegisterReportCondition kind = march;
    kind.kind = 1;
    EXPECT_EQ(docsOf(kind), QList<int>{12});
    RegisterReportCondition status = period(1, 2025, 12, 2025);
    // Zero is a real status and must narrow the list: 12, with status 1, drops out. The field
    // therefore has to tell "not set" from 0.
    status.status = 0;
    EXPECT_EQ(docsOf(status), (QList<int>{10, 11, 13}));
    RegisterReportCondition term = period(1, 2025, 12, 2025);
    term.termOnly = true;
    EXPECT_EQ(docsOf(term), QList<int>{11});
    RegisterReportCondition nowhere = period(1, 2025, 12, 2025);
    // A null text is assigned, which is not the same as leaving the settlement unset: the
    // condition is still there and matches nothing, not even document 13, whose operator has no
    // code.
    nowhere.settlement = QString();
    EXPECT_TRUE(docsOf(nowhere).isEmpty()) << "an operator without a settlement code is never matched";
}

TEST_F(RegisterReportTest, TheChecksOfTheChoicesInTheirOrder)
{
    // The checks stop at the first failure, so one warning is expected per case. April to March of
    // one year fails on the months; January 2026 to December 2025 fails although its first month
    // is the smaller, so the years count before the months.
    struct Case
    {
        bool period;
        int fromMonth, fromYear, toMonth, toYear;
        const char *warning;
    } cases[] = {
        {false, 3, 2025, 3, 2025, "Избери хронологичен период за справката"},
        {true, 0, 2025, 3, 2025, "Избери начален месец"},
        {true, 3, 2025, 0, 2025, "Избери краен месец"},
        {true, 4, 2025, 3, 2025, "Избрали сте некоректен хронологичен период"},
        {true, 1, 2026, 12, 2025, "Избрали сте некоректен хронологичен период"},
        {true, 3, 2025, 3, 2025, ""},
    };
    for (const Case &c : cases) {
        // The messages add up across cases, so they are emptied for the exact comparison at the
        // end of the loop.
        ui.messages.clear();
        TfrmPrepareSprF form;
        EXPECT_FALSE(form.gb->isEnabled());
        // Despite its name, cbHasSrok switches the period group here; the choice of documents with
        // terms is cbSrok.
        form.cbHasSrok->setChecked(c.period);
        EXPECT_EQ(form.gb->isEnabled(), c.period);
        // Entry 0 of the list is "Неизбран", so the index of a month is its number and 0 means
        // that none is chosen.
        form.nm1->setCurrentIndex(c.fromMonth);
        form.ny1->setValue(c.fromYear);
        form.nm2->setCurrentIndex(c.toMonth);
        form.ny2->setValue(c.toYear);
        const bool passed = form.checkedCondition().has_value();
        const QString warning = QString::fromUtf8(c.warning);
        EXPECT_EQ(passed, warning.isEmpty()) << c.warning;
        EXPECT_EQ(ui.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    }
}

// The lookups of the dialog: a region lists its settlements; a settlement ticked but not
// chosen adds nothing; the chosen kind and status are named in the description.
TEST_F(RegisterReportTest, TheLookupsGiveTheConditionAndItsDescription)
{
    TfrmPrepareSprF form;
    // Besides the twelve months the list has the unchosen entry at 0, hence 13 entries and an
    // index equal to the month's number.
    EXPECT_EQ(form.nm1->currentIndex(), QDate::currentDate().month());
    EXPECT_EQ(form.nm1->count(), 13);
    EXPECT_EQ(form.nm1->itemText(0), QStringLiteral("Неизбран"));
    form.cbHasSrok->setChecked(true);
    form.nm1->setCurrentIndex(1);
    form.ny1->setValue(2025);
    form.nm2->setCurrentIndex(12);
    form.ny2->setValue(2025);
    // Unlike setChecked(), click() also emits clicked(), as a user's action does, so a handler on
    // either signal runs.
    form.cbE->click();
    EXPECT_TRUE(form.dblR->isEnabled());
    EXPECT_FALSE(form.dblE->isEnabled());
    std::optional<RegisterReportCondition> c = form.checkedCondition();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->settlement) << "no settlement chosen: no condition";
    // The region comes first: the settlement list is enabled only by it, and the settlement can
    // then be picked from that region.
    form.dblR->setKeyValue(QStringLiteral("03"));
    EXPECT_TRUE(form.dblE->isEnabled());
    ASSERT_TRUE(form.dblE->setKeyValue(QStringLiteral("10135")));
    EXPECT_EQ(form.edPrefix->text(), QStringLiteral("гр."));
    form.cbKindDoc->click();
    // Key 0 is a valid kind, and below a valid status, so neither may be taken for an empty
    // choice.
    form.dblK->setKeyValue(0);
    form.cbS->click();
    form.DblS->setKeyValue(0);
    form.cbSrok->setChecked(true);
    c = form.checkedCondition();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->settlement, QStringLiteral("10135"));
    const RegisterReportQuery q = BuildRegisterReport(*c);
    // Only the start and the end are compared, because the names of the kind and status between
    // them come from the lookups.
    EXPECT_TRUE(q.description.startsWith(
        QStringLiteral("Издадени документи от м.1, 2025 г. до м.12, 2025 г.  за Населено място: Варна  за Вид документи: ")))
        << q.description.toStdString();
    EXPECT_TRUE(q.description.endsWith(QStringLiteral("  за само за срочни документи")));
    // The test leaves the chosen settlement in its list and only clears the tick, yet the
    // condition must come back without it.
    form.cbE->click();
    EXPECT_FALSE(form.dblR->isEnabled());
    EXPECT_FALSE(form.checkedCondition()->settlement);
}

TEST_F(RegisterReportTest, TheReportPrintsEachDocumentWithItsObjectsOperatorAndRepresentatives)
{
    QTemporaryDir out;
    TfrmPrepareSprF form;
    // The directory has to be set before the click, so that the report is written to the temporary
    // folder.
    form.outputDirectory = out.path();
    form.cbHasSrok->setChecked(true);
    // February to April takes in documents 10 to 13; 14 lies in March but its malformed date keeps
    // it out, which makes the total of 4 below.
    form.nm1->setCurrentIndex(2);
    form.ny1->setValue(2025);
    form.nm2->setCurrentIndex(4);
    form.ny2->setValue(2025);
    form.btnOk->click();
    // The test must stop here when nothing was opened, since first() needs a non-empty list. The
    // messages shown to the user explain the failure.
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    const QString text = visibleText(ui.openedDocuments.first());
    EXPECT_FALSE(text.contains(QStringLiteral("[["))) << "every marker filled";
    EXPECT_TRUE(text.contains(QStringLiteral("ОБЩИНА Варна")));
    EXPECT_TRUE(text.contains(QStringLiteral("Издадени документи от м.2, 2025 г. до м.4, 2025 г.")));
    EXPECT_TRUE(text.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    for (const char *doc : {"№ 10", "№ 11", "№ 12", "№ 13"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(doc))) << doc;
    // Document 11 has its main object and one more; the operator of 10 and 11 has two representatives.
    EXPECT_EQ(text.count(QStringLiteral("Роса")), 1);
    // Object 70 is the main one of both 10 and 11, so it is printed with each. The same holds for
    // their operator and his two representatives in the next lines.
    EXPECT_EQ(text.count(QStringLiteral("Зора")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Звезда ООД")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Петър Петров")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Мария Петрова")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Общо документи: 4"))) << "the count at the end";
    // Positions in the text stand for the order on paper: document 10 before 11, and the added
    // object of 11 before the heading of 12.
    EXPECT_LT(text.indexOf(QStringLiteral("№ 10")), text.indexOf(QStringLiteral("№ 11")));
    EXPECT_LT(text.indexOf(QStringLiteral("Роса")), text.indexOf(QStringLiteral("№ 12")))
        << "the second object is printed with its own document";
}

// Each document's objects, operator and representatives are what the procedures that
// the forms show them with give, column for column and in their order: the main object
// first, then the others by their index; an object or operator shared by documents
// goes with each of them.
TEST_F(RegisterReportTest, TheDetailsOfEachDocumentAreThoseOfTheProcedures)
{
    // The shared rows must be in place before the store reads. They give two documents a common
    // object and operator, which a read that hands each detail out only once would get wrong.
    addSharedDetails();
    RegisterReportStore reportStore(datam->db);
    const RegisterReportData data = reportStore.read(BuildRegisterReport(period(2, 2025, 4, 2025)));
    const int idField = data.docFields.indexOf(QStringLiteral("RID"));
    const int operatorField = data.docFields.indexOf(QStringLiteral("ROMANAGERS"));
    QList<int> listed;
    for (const QVariantList &doc : data.docs)
        listed << doc.value(idField).toInt();
    // Document 15 of 15 March comes after 13 of 1 April because the order goes by number. The loop
    // below needs this list to be right, hence the fatal check.
    ASSERT_EQ(listed, (QList<int>{10, 11, 12, 13, 15}));

    QStringList fields;
    for (const QVariantList &doc : data.docs) {
        const int id = doc.value(idField).toInt();
        // The procedure is called for one document at a time, as the reference for what the store
        // collected for the whole period. RDOCID is put in front so that the columns match those
        // of the store as well.
        const QList<QStringList> objects = printedRows(
            QStringLiteral("Select D.ID as RDOCID, O.* from Docs D join AllObjForDoc(D.ID) O on 1=1 Where D.ID=:id"),
            id, &fields);
        EXPECT_EQ(data.objectFields, fields);
        // A document missing from the map gives an empty list here, which equals a statement
        // without rows. The contains() checks at the end settle that such a document has no entry
        // at all.
        EXPECT_EQ(printed(data.objectsOfDoc.value(id)), objects) << "document " << id;

        // Documents 10, 11 and 15 give the same operator, so his rows are compared again for each
        // and must still be there.
        const int oman = doc.value(operatorField).toInt();
        const QList<QStringList> operators = printedRows(QStringLiteral("Select * from ShowOmanagers(:id)"), oman, &fields);
        EXPECT_EQ(data.operatorFields, fields);
        EXPECT_EQ(printed(data.operatorById.value(oman)), operators) << "operator " << oman;

        const QList<QStringList> people = printedRows(QStringLiteral("Select * from ShowManPerOman(:id)"), oman, &fields);
        EXPECT_EQ(data.representativeFields, fields);
        EXPECT_EQ(printed(data.representativesOf.value(oman)), people) << "operator " << oman;
    }
    // The cases that matter, spelled out.
    const int name = data.objectFields.indexOf(QStringLiteral("RNAME"));
    QStringList of15;
    for (const QVariantList &row : data.objectsOfDoc.value(15))
        of15 << row.value(name).toString();
    // Object 71 is the main one of document 15; then come 72 with index 1 and 73 with index 2,
    // although 73 was inserted first.
    EXPECT_EQ(of15, (QStringList{QStringLiteral("Роса"), QStringLiteral("Лале"), QStringLiteral("Мак")}));
    EXPECT_EQ(data.objectsOfDoc.value(11).size(), 2);
    EXPECT_FALSE(data.objectsOfDoc.contains(12)) << "a document without objects";
    EXPECT_EQ(data.representativesOf.value(1).size(), 2);
    EXPECT_FALSE(data.representativesOf.contains(2)) << "an operator without representatives";
}

// A template is printed the same from the columns it names as from all of them, also
// where a name is in an inner band and an outer one (the inner one's value is printed)
// or only in an outer one.
TEST_F(RegisterReportTest, ATemplateIsPrintedTheSameFromOnlyTheColumnsItNames)
{
    addSharedDetails();
    QTemporaryDir workDir;
    {
        // The inner block ends the file's life, which closes it and writes its content out before
        // the report reads the template.
        QFile tpl(workDir.filePath(QStringLiteral("Regspr.Rtf")));
        ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
        // Bands 2, 3 and 4 lie inside band 1. RID is named in all four, so the innermost value
        // must win, while RDOCNUM in band 2 has to come from the document around it.
        tpl.write("{\\rtf1\\ansi\\ansicpg1251\\deff0 [[cOwner]]\\par\n"
                  "[[band 1]]D [[RID]] [[RDOCDATE_D]] [[ROMANAGERNAME]] [[RDOCNUM]]\\par\n"
                  "[[band 2]]O [[RID]] [[RACTIVITY]] [[ROBSTNAME]] [[RADDR_STREATNAME]] [[RDOCNUM]] [[VFROMDATE]]\\par\n"
                  "[[end 2]][[band 3]]L [[RONAME]] [[RONAMECOURTREG]] [[RID]]\\par\n"
                  "[[end 3]][[band 4]]P [[RONAME]] [[RPOSTALCODE]] [[ROOBSTNAME]] [[RID]]\\par\n"
                  "[[end 4]][[end 1]]}");
    }
    const RegisterReportQuery query = BuildRegisterReport(period(2, 2025, 4, 2025));
    RegisterReportStore reportStore(datam->db);
    auto write = [&](bool onlyPrinted, const QString &folder, RegisterReportData *read) {
        report::RtfReport run(QStringLiteral("Regspr.Rtf"), QStringLiteral("Regspr.Doc"),
                              report::TemplatePurpose::GenerateDocument);
        // The template directory is set before fieldNames() is asked, since the names come from
        // the template's markers.
        run.setTemplateDirectories({workDir.path()});
        run.setOutputDirectory(folder);
        *read = reportStore.read(query, onlyPrinted ? run.fieldNames() : QStringList());
        RegisterReportBands bands(*read);
        // The bands must be attached before generate(), which fills the markers from them;
        // unresolved() is asked afterwards and lists the markers left without a value.
        bands.attach(run, QStringLiteral("ОБЩИНА Варна"), query.description);
        QFile out(run.generate());
        EXPECT_TRUE(run.unresolved().isEmpty()) << run.unresolved().join(QLatin1Char(',')).toStdString();
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    };
    RegisterReportData all;
    RegisterReportData named;
    // Each run writes to its own folder, because both produce the same file name and the second
    // would otherwise replace the first.
    const QByteArray fromAll = write(false, workDir.filePath(QStringLiteral("all")), &all);
    const QByteArray fromNamed = write(true, workDir.filePath(QStringLiteral("named")), &named);
    EXPECT_EQ(fromNamed, fromAll);
    // Equal output proves nothing unless the second read was really smaller. RNUM and RFAX are not
    // named in the template, so they must be gone from it.
    EXPECT_LT(named.docFields.size(), all.docFields.size());
    EXPECT_FALSE(named.objectFields.contains(QStringLiteral("RNUM")));
    EXPECT_FALSE(named.operatorFields.contains(QStringLiteral("RFAX")));
    const QString text = rtfLetters(fromNamed).remove(QLatin1Char('}')); // the groups around Cyrillic values
    // In "O 70 … 11" the 70 is the object's own RID and 11 the number of the document around it.
    // The two dates are those of document 15: 16.03.2025 is when object 72 was added, 15.03.2025
    // its own.
    for (const char *expected : {"O 70 Търговия Варна ул.Шипка 11", "O 72", "L Звезда ООД Варна 1",
                                 "P Петър Петров 9000 Варна 1", "16.03.2025", "15.03.2025"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(RegisterReportTest, NothingToPrintAndNoTemplate)
{
    TfrmPrepareSprF form;
    // No document is dated 2030, so the run ends with the message and an empty path.
    RegisterReportQuery empty = BuildRegisterReport(period(1, 2030, 12, 2030));
    EXPECT_TRUE(form.runReport(empty).isEmpty());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма Данни за печат според направения от Вас избор")});

    QTemporaryDir none;
    form.templateDirectories = {none.path()};
    ui.messages.clear();
    // This period does have documents, so the run gets past the check for an empty result and
    // fails only on the template.
    EXPECT_TRUE(form.runReport(BuildRegisterReport(period(1, 2025, 12, 2025))).isEmpty());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам файл Regspr.Rtf за генериране на документа\nТърсих в: ") + none.path()});
    // Neither attempt may hand a document on to be opened.
    EXPECT_TRUE(ui.openedDocuments.isEmpty());
}

} // namespace
