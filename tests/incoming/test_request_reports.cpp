// The information of a request and the incoming register's report: the condition
// dialog's lines and the rows they list, the document of a closed request, and the
// report written through "ReqSpr.Rtf".

#include "incoming_fixture.h"
#include "rtf_document.h"

#include "app/command_actions.h"
#include "app/commands.h"
#include "app/frm_main.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "incoming/frm_req_flt.h"
#include "incoming/frm_req_process.h"
#include "incoming/frm_req_spr.h"
#include "incoming/frm_srch_req.h"
#include "incoming/request_filters.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// The subject of kind 0, which requests 1, 3, 4 and 5 of the fixture carry. The conditions that
// choose a kind put it into the expected filter line.
const QString kKind0 = QStringLiteral("Заявление за категоризация на туристически обект");

// Five requests around March 2024 that differ in date, kind and status, so each condition picks a
// different set of them. Sorted by date they run 4, 2, 1, 3, 5, which is the order the lists below
// are compared with.
class Reports : public IncomingTest
{
protected:
    void SetUp() override
    {
        // An ASSERT that fails in the base SetUp leaves only that function. The check after the
        // call stops this one from inserting into a database that was not set up.
        IncomingTest::SetUp();
        if (HasFatalFailure())
            return;
        addDoc(70, QStringLiteral("У-70"), QStringLiteral("20.03.2024"));
        // Requests 2 and 3 lie on the first and last day of March, 4 and 5 one day outside it. A
        // period that loses or gains a day at either end changes the list for March.
        addRequest(1, QStringLiteral("В-1"), QDate(2024, 3, 12), 0);
        addRequest(2, QStringLiteral("В-2"), QDate(2024, 3, 1), 1);
        addRequest(3, QStringLiteral("В-3"), QDate(2024, 3, 31), 0);
        addRequest(4, QStringLiteral("В-4"), QDate(2024, 2, 29), 0);
        addRequest(5, QStringLiteral("В-5"), QDate(2024, 4, 1), 0);
        // Request 3 becomes the closed one and points to document 70 from above; request 2 becomes
        // the refused one. The others keep status 0, which is why kind 0 with status 0 gives 4, 1
        // and 5.
        exec(QStringLiteral("Update Request set ReqStatus=1, DocId=70 where Runiq=3"));
        exec(QStringLiteral("Update Request set ReqStatus=2 where Runiq=2"));
        exec(QStringLiteral("Update Request set Manager=%1, Omanagers=%2 where Runiq=1").arg(managerId).arg(operatorId));
    }

    // Keys in the order of the rows, so comparing the result also checks the sorting. fetchAll
    // comes first because the loop is bounded by the model's row count and has to cover the whole
    // result.
    static QList<int> keys(grid::GridView *grid)
    {
        grid->model()->fetchAll();
        QList<int> out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->rawValue(r, QStringLiteral("RRUNIQ")).toInt();
        return out;
    }
};

TEST_F(Reports, TheConditionLinesAndTheRequestsTheyList)
{
    struct Case
    {
        const char *what;
        QDate from, to;
        // A QVariant and not an int, because 0 is itself a kind and a status: {} means "no
        // condition", while 0 is a valid value that checks the box.
        QVariant kind;   // invalid: the kind box stays unchecked
        QVariant status; // invalid: the status box stays unchecked
        QString line;
        QList<int> listed;
    } cases[] = {
        {"a month, its last day included", QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {},
         QStringLiteral("Заведени заявления От: 01.03.2024 До: 31.03.2024"), {2, 1, 3}},
        {"a kind", QDate(2024, 1, 1), QDate(2024, 12, 31), 0, {},
         QStringLiteral("Заведени заявления От: 01.01.2024 До: 31.12.2024  За предмет '%1'").arg(kKind0), {4, 1, 3, 5}},
        {"a status", QDate(2024, 1, 1), QDate(2024, 12, 31), {}, 1,
         QStringLiteral("Заведени заявления От: 01.01.2024 До: 31.12.2024  със статус 'Приключено с издаден документ'"),
         {3}},
        {"kind and status", QDate(2024, 1, 1), QDate(2024, 12, 31), 0, 0,
         QStringLiteral("Заведени заявления От: 01.01.2024 До: 31.12.2024  За предмет '%1'  със статус 'Заведено, чака "
                        "разглеждане'")
             .arg(kKind0),
         {4, 1, 5}},
        {"a status without requests", QDate(2024, 1, 1), QDate(2024, 12, 31), {}, 3,
         QStringLiteral("Заведени заявления От: 01.01.2024 До: 31.12.2024  със статус 'Оттеглено от заявителя'"), {}},
        {"a period whose start is after its end", QDate(2024, 3, 31), QDate(2024, 3, 1), {}, {},
         QStringLiteral("Заведени заявления От: 31.03.2024 До: 01.03.2024"), {}},
    };
    // One dialog serves all the cases, so the checks at the top of each round also prove that the
    // round before it put the dates and both boxes back.
    TfrmReqFlt2F f;
    const QDate today = QDate::currentDate();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each report leaves the dialog as it was shown.
        EXPECT_EQ(f.d1->date(), QDate(today.year(), today.month(), 1));
        EXPECT_EQ(f.d2->date(), today);
        EXPECT_FALSE(f.cb1->isChecked());
        EXPECT_FALSE(f.dblReqKind->isEnabled());
        EXPECT_FALSE(f.dblReqStatus->isEnabled());
        f.d1->setDate(c.from);
        f.d2->setDate(c.to);
        // The box is checked before the key is set, as a clerk would do it: the expectations above
        // want the kind list disabled while its box is empty. The status below follows the same
        // order.
        if (c.kind.isValid()) {
            f.cb1->setChecked(true);
            f.dblReqKind->setKeyValue(c.kind);
        }
        if (c.status.isValid()) {
            f.cb2->setChecked(true);
            EXPECT_EQ(f.cb2->text(), QStringLiteral("За избран статус на заявления"));
            f.dblReqStatus->setKeyValue(c.status);
        }
        QList<int> listed;
        QString line;
        // The handler is registered before the click, since the click opens the report and comes
        // back only after the report is closed. It copies the keys and the line out first, because
        // the form is gone when they are compared.
        onNextDialog<TfrmReqSprF>([&](TfrmReqSprF *l) {
            listed = keys(l->grid);
            line = l->lblFilter->text();
            l->sbExit->trigger();
        });
        f.btnOk->click();
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(listed, c.listed);
        // The label is rich text, so the description is expected in escaped form. The apostrophes
        // around a kind or status stay as they are; toHtmlEscaped changes <, >, & and double
        // quotes.
        EXPECT_EQ(line, QStringLiteral("<b>Филтър: </b>") + c.line.toHtmlEscaped());
        EXPECT_NE(f.result(), QDialog::Accepted) << "the dialog stays open";
    }
    // The caption of the status box follows its state: "За избран статус" while checked, as seen
    // in the loop, and this text again after the last report.
    EXPECT_EQ(f.cb2->text(), QStringLiteral("За всички статуси на заявления"));
}

TEST_F(Reports, AClosedRequestShowsItsDocumentUnderTheList)
{
    // The filter is built without the dialog; the two empty values leave kind and status open. Its
    // statement fills the list and its description becomes the filter line.
    const RequestFilter f = RequestReportFilter({QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}});
    TfrmReqSprF list(f.statement, f.description);
    ASSERT_TRUE(list.grid->locate(3));
    EXPECT_EQ(list.lblStatus->text(), QStringLiteral("Приключено с издаден документ"));
    EXPECT_EQ(list.lblDoc->text(),
              QStringLiteral("Док. N:У-70/20.03.2024 Удостоверение за категория на туристически обект"));
    // The order of the two rows matters: coming from request 3, the document line is filled, so an
    // empty one here shows that it was cleared for a request without a document.
    ASSERT_TRUE(list.grid->locate(2));
    EXPECT_EQ(list.lblStatus->text(), QStringLiteral("Отказано"));
    EXPECT_TRUE(list.lblDoc->text().isEmpty());
}

TEST_F(Reports, TheReportHoldsTheRowsOfTheList)
{
    // The whole of 2024 takes in all five requests of the fixture.
    const RequestFilter f = RequestReportFilter({QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}});
    TfrmReqSprF list(f.statement, f.description);
    list.setTemplateDirectories({QStringLiteral(KOVENTA_SOURCE_DIR "/templates")});
    list.sbPrint->trigger();
    // ASSERT, because first() below needs an element. On failure the texts shown to the user are
    // printed, which is where a template that was not found would be named.
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(ui.openedDocuments.first()).fileName().startsWith(QStringLiteral("Справка за заявления ")));
    EXPECT_TRUE(ui.openedDocuments.first().endsWith(QStringLiteral(".rtf")));
    QFile out(ui.openedDocuments.first());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString printed = visibleText(out.readAll());
    // Variables stand in a template as [[name]], so brackets left in the text mean that one was
    // not replaced.
    EXPECT_FALSE(printed.contains(QStringLiteral("[["))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("ОБЩИНА Варна")));
    EXPECT_TRUE(printed.contains(QStringLiteral("СПРАВКА ЗА ЗАЯВЛЕНИЯ ОТ ВХОДЯЩ РЕГИСТЪР")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Филтър: Заведени заявления От: 01.01.2024 До: 31.12.2024")));
    // Every row, in the list's order, with its applicant and its document.
    qsizetype at = 0;
    // Each search starts at the previous hit, so a number is found only if it stands after the one
    // before it. A missing number gives -1, which fails the comparison.
    for (const char *number : {"В-4", "В-2", "В-1", "В-3", "В-5"}) {
        const qsizetype next = printed.indexOf(QString::fromUtf8(number), at);
        EXPECT_GT(next, at) << number;
        at = next;
    }
    EXPECT_TRUE(printed.contains(QStringLiteral("Иван Петров")));
    EXPECT_TRUE(printed.contains(QStringLiteral("У-70/20.03.2024")));
}

TEST_F(Reports, AnEmptyListPrintsNothingAndAMissingTemplateIsNamed)
{
    // No request of the fixture is dated in 2025, so this list is empty. Printing it has to end
    // silently, with neither a message nor a document.
    const RequestFilter none = RequestReportFilter({QDate(2025, 1, 1), QDate(2025, 1, 31), {}, {}});
    TfrmReqSprF empty(none.statement, none.description);
    empty.sbPrint->trigger();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.openedDocuments.isEmpty());

    // A fresh directory holds no ReqSpr.Rtf, so the search for it must fail, and its path is the
    // one place the message may list.
    QTemporaryDir nothing;
    const RequestFilter f = RequestReportFilter({QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}});
    TfrmReqSprF list(f.statement, f.description);
    list.setTemplateDirectories({nothing.path()});
    list.sbPrint->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам файл ReqSpr.Rtf за генериране на документа\nТърсих в: ") + nothing.path()});
    EXPECT_TRUE(ui.openedDocuments.isEmpty());
}

TEST_F(Reports, TheInformationOfARequestEditsNothing)
{
    // The request gets an object before its information is opened, so that the object section has
    // lines to compare.
    exec(QStringLiteral("Update Request set Mobj_id=%1 where Runiq=1").arg(objectId));
    const RequestFilter f = RequestReportFilter({QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}});
    TfrmReqSprF list(f.statement, f.description);
    ASSERT_TRUE(list.grid->locate(1));
    QList<QStringList> objectLines;
    // Runs while sbShow waits for the dialog, so everything that needs the open form is done in
    // here. Only objectLines outlives it, and the exit button has to come last.
    onNextDialog<TfrmReqInfof>([&](TfrmReqInfof *info) {
        EXPECT_TRUE(info->btnPrint->isEnabled());
        info->btnPrint->click();
        EXPECT_EQ(ui.openedDocuments.size(), 1) << "the application printed from its kind's template";
        info->selectSection(TfrmReqKind_0f::ObjectRow);
        objectLines = info->shownLines();
        info->LvMainDblClick(); // shows the section again, no chooser opens
        EXPECT_EQ(info->shownLines(), objectLines);
        info->btnExit->click();
    });
    list.sbShow->trigger();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(list.grid->currentValue(QStringLiteral("RRUNIQ")).toInt(), 1) << "back at its row";
    ASSERT_FALSE(objectLines.isEmpty());
    // value() gives an empty string for a column that is not there, so a line that is too short
    // fails the comparison instead of reading past its end.
    EXPECT_EQ(objectLines.first().value(1), QStringLiteral("Магазин"));
    for (const QStringList &l : objectLines)
        EXPECT_NE(l.value(0), QStringLiteral("Номер на обекта от регистъра"));
}

TEST_F(Reports, TheCommandsOpenTheirForms)
{
    // The commands have to be registered with the window before runCommand can reach them. Each
    // handler is set just before its command and closes the form again, and allAnswered at the end
    // shows that both forms did open.
    TfrmMainF window;
    registerIncomingCommands(window);
    onNextDialog<TfrmReqFlt2F>([](TfrmReqFlt2F *f) { f->btnExit->click(); });
    window.runCommand(Command::IncomingReports);
    onNextDialog<TfrmSrchReqF>([](TfrmSrchReqF *f) { f->btnExit->click(); });
    window.runCommand(Command::RequestInfo);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(ui.messages.isEmpty());
}

} // namespace
