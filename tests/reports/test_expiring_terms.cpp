// The documents whose terms end within the days chosen: the bounds of the period, the
// statuses left out, the details of the current row and the list printed from "srok.Rtf".

#include "reports/frm_srok.h"
#include "reports/terms_store.h"
#include "reports_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

// Terms are dated relative to the current day, as the dd.MM.yyyy text that goes into Docs, so one
// helper gives the inserted rows, the expected query bounds and the dates looked for in print. The
// tests follow a number of days along one path: BuildTermsQuery turns it into a description and
// two date parameters, TfrmSrokSprF shows the matching rows with the details of the current one,
// and its print action writes an RTF file that is read back as plain text. They share the
// documents 20 to 25 inserted by the set-up, so a changed row there changes several expectations.
QString day(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd.MM.yyyy")); }

// Documents with terms ending yesterday, today, tomorrow and in two days; one taken
// away and one without a term; the one of today with its operator, representative and object.
class ExpiringTermsTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the inserts below would still run.
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        // The ids 1, 2 and 70 are the ones addTerm writes when details are wanted, so they must
        // stay in step with it.
        execAll({"Insert into Omanagers(Id,Oname,KindCust,Obulstat,Odnom,Onasme) values(1,'Звезда ООД',1,'123456789','1234567890','10135')",
                 "Insert into Manager(Id,Omanagers_id,Oname,Egn) values(2,1,'Петър Петров','7501010010')",
                 "Insert into ObjVid(Id,Name) values(7,'Магазин')",
                 "Insert into Mobj(Id,Vid,Name,Addr_Num) values(70,7,'Зора','5')"});
        // For 20 to 23 the term ends id - 21 days from today, and the print test relies on that.
        // Document 24 ends today as well, but its status 1 must keep it out.
        addTerm(20, -1, 0);
        addTerm(21, 0, 0, true);
        addTerm(22, 1, 0);
        addTerm(23, 2, 0);
        addTerm(24, 0, 1);
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,HasSrok,ny,nm) "
                            "values(25,0,'25',25,'01.01.2025',0,0,2025,1)"));
    }

    void addTerm(int id, int endsIn, int status, bool withDetails = false)
    {
        // The marker %1 stands three times, so one argument fills Id, DocNum and DocN. The last
        // three markers have no quotes, which makes NULL a real null and not a text.
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,HasSrok,DocToDate,ny,nm,"
                            "Omanagers,Manager,Mobj_id) values(%1,0,'%1',%1,'01.01.2025',%2,1,'%3',2025,1,%4,%5,%6)")
                 .arg(id)
                 .arg(status)
                 .arg(day(endsIn))
                 .arg(withDetails ? QStringLiteral("1") : QStringLiteral("NULL"))
                 .arg(withDetails ? QStringLiteral("2") : QStringLiteral("NULL"))
                 .arg(withDetails ? QStringLiteral("70") : QStringLiteral("NULL")));
    }
};

TEST_F(ExpiringTermsTest, TheTermsEndingFromTodayToTheLastDayBothIncluded)
{
    struct Case
    {
        // One day reaches from today to tomorrow, giving 21 and 22; two days add 23; 360 add
        // nothing more, since 20 ended yesterday, 24 has status 1 and 25 has no term.
        int days;
        QList<int> docs;
    } cases[] = {{1, {21, 22}}, {2, {21, 22, 23}}, {360, {21, 22, 23}}};
    for (const Case &c : cases) {
        const TermsQuery q = BuildTermsQuery(c.days);
        EXPECT_EQ(q.description, QStringLiteral("Срочни документи изтичащи след %1 дни ").arg(c.days));
        EXPECT_EQ(q.parameters.value(QStringLiteral("pFirst")).toString(), day(0));
        EXPECT_EQ(q.parameters.value(QStringLiteral("pSecond")).toString(), day(c.days));
        TfrmSrokSprF list(q);
        // Lists are compared with their order, so the rows must also come in this sequence.
        EXPECT_EQ(ids(list.grid), c.docs) << c.days << " days";
    }
}

TEST_F(ExpiringTermsTest, TheChooserOpensTheListAndStaysOpen)
{
    TfrmSrokF chooser;
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Избери брой дни до изтичане на срокове по срочни документи"));
    EXPECT_EQ(chooser.nDays->value(), 1);
    EXPECT_EQ(chooser.nDays->maximum(), 360);
    chooser.nDays->setValue(2);
    QString caption, description;
    QList<int> rows;
    // The handler has to be in place before the click that opens the list. It copies the values
    // out while the list is open, then triggers its exit; the checks follow after the click.
    onNextDialog<TfrmSrokSprF>([&](TfrmSrokSprF *list) {
        caption = list->windowTitle();
        description = list->Reditor->toPlainText();
        rows = ids(list->grid);
        list->sbExit->trigger();
    });
    chooser.btnOk->click();
    EXPECT_EQ(caption, QStringLiteral("Изтичащи срокове по срочни документи"));
    EXPECT_EQ(description, QStringLiteral("Срочни документи изтичащи след 2 дни "));
    EXPECT_EQ(rows, (QList<int>{21, 22, 23}));
    EXPECT_EQ(chooser.nDays->value(), 2) << "the chooser keeps the last number of days";
}

TEST_F(ExpiringTermsTest, TheDetailsOfTheCurrentRowAndEmptyGroups)
{
    TfrmSrokSprF list(BuildTermsQuery(1));
    list.grid->locate(21);
    EXPECT_TRUE(list.lblOman->text().contains(QStringLiteral("Звезда ООД")));
    EXPECT_TRUE(list.lblOman->text().contains(QStringLiteral("Булстат: 123456789")));
    EXPECT_TRUE(list.lblMan->text().contains(QStringLiteral("Петър Петров")));
    EXPECT_TRUE(list.lblMobj->text().contains(QStringLiteral("Зора")));
    // Document 22 has null references. Coming from 21, whose labels were filled, shows that the
    // old texts are cleared and not left standing.
    list.grid->locate(22);
    EXPECT_TRUE(list.lblOman->text().isEmpty());
    EXPECT_TRUE(list.lblMan->text().isEmpty());
    EXPECT_TRUE(list.lblMobj->text().isEmpty());
}

TEST_F(ExpiringTermsTest, TheListIsPrintedWithTheDetailsOfEachDocument)
{
    QTemporaryDir out;
    TfrmSrokSprF list(BuildTermsQuery(2));
    list.outputDirectory = out.path();
    const QString path = list.sbPrintClick();
    ASSERT_FALSE(path.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.openedDocuments, QStringList{path});
    const QString text = visibleText(path);
    EXPECT_FALSE(text.contains(QStringLiteral("[["))) << "every marker filled";
    EXPECT_TRUE(text.contains(QStringLiteral("СПРАВКА ЗА СРОЧНИ ДОКУМЕНТИ С ИЗТИЧАЩИ КРАЙНИ СРОКОВЕ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Срочни документи изтичащи след 2 дни")));
    EXPECT_TRUE(text.contains(QStringLiteral("Община Варна")));
    // Only document 21 was given an operator, so a second occurrence would mean that its details
    // were repeated under another row.
    EXPECT_EQ(text.count(QStringLiteral("Звезда ООД")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Петър Петров")) && text.contains(QStringLiteral("Зора")));
    for (int id : {21, 22, 23})
        EXPECT_TRUE(text.contains(day(id - 21))) << id;

    // An empty list still prints; a missing template is named.
    ui.openedDocuments.clear();
    // Status 1 takes a document out of the list, so this leaves no rows.
    exec(QStringLiteral("Update Docs set DocStatus=1"));
    TfrmSrokSprF empty(BuildTermsQuery(2));
    empty.outputDirectory = out.path();
    EXPECT_FALSE(empty.sbPrintClick().isEmpty());
    QTemporaryDir none;
    // The search list is replaced by one empty directory, so the template cannot be found and the
    // message must name exactly that directory.
    empty.templateDirectories = {none.path()};
    ui.messages.clear();
    EXPECT_TRUE(empty.sbPrintClick().isEmpty());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам файл srok.Rtf за създаване на документа\nТърсих в: ") + none.path()});
}

} // namespace
