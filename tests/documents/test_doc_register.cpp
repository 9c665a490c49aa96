// The register of issued documents: its conditions and title line, removing a
// document, the scanning program, the information of a document, and the
// protocols of handed-over documents with their letters and labels.

#include "support/rtf_text.h"
#include "auth/access.h"
#include "documents/doc_out_store.h"
#include "documents/doc_register_store.h"
#include "documents/frm_docs.h"
#include "documents/frm_protocols.h"
#include "documents/frm_reg_docs.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/datam_fixture.h"
#include "support/typing.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// The visible text of a generated RTF document: its letters decoded.
QString visibleText(const QString &path)
{
    // A file that cannot be opened gives an empty string, so a check that something is absent from
    // the text passes for a missing file too. Callers need a check for expected text beside it.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? rtfLetters(f.readAll()) : QString();
}

// Three documents of an operator: kind 1 of December 2023, kind 2 of the last day of
// 2024 and kind 1 of January 2025, the last one paid for.
class DocRegisterTest : public DataModuleTest
{
protected:
    DocRegisterTest() : DataModuleTest(QStringLiteral("docregister")) {}

    void SetUp() override
    {
        DataModuleTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the inserts would still run against a data module that was not set up.
        if (HasFatalFailure())
            return;
        // The rows refer to each other by fixed ids, which the tests repeat as plain numbers. In
        // Docs, ny and nm repeat the year and month of DocDate, so 15.12.2023 goes with 2023 and
        // 12, and a changed date needs both changed. Only document 11 has DocStatus 1 and an end
        // date, and only document 12 has a row in Paiments; the status and refusal tests depend on
        // that.
        execAll({"Insert into Omanagers(Id,Oname,KindCust,Obulstat,Odnom) values(1,'Звезда ООД',1,'123456789','1234567890')",
                 "Insert into Manager(Id,Omanagers_id,Oname) values(2,1,'Иван Петров Иванов')",
                 "Insert into Mobj(Id,Vid,Name,SNum,SDate) values(3,1,'Звезда','С-12','01.02.2024')",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Mobj_id,Omanagers,Manager,HasSrok,ny,nm) "
                 "values(10,1,'7',7,'15.12.2023',0,3,1,2,0,2023,12)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Mobj_id,Omanagers,Manager,HasSrok,DocToDate,ny,nm) "
                 "values(11,2,'8',8,'31.12.2024',1,3,1,2,1,'31.12.2025',2024,12)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Mobj_id,Omanagers,Manager,HasSrok,ny,nm) "
                 "values(12,1,'9',9,'01.01.2025',0,3,1,2,0,2025,1)",
                 "Insert into Paiments(DocId,Ny,My,PaidSuma,PaidDate) values(12,2025,0,10,'02.01.2025')"});
    }

    // Gives the RID of each row in grid order, so comparing the result with a list checks the
    // order as well as the contents. All rows are fetched first, because the loop runs only up to
    // the model's current row count.
    static QList<int> ids(grid::GridView *grid)
    {
        QList<int> out;
        grid->model()->fetchAll();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->rawValue(r, QStringLiteral("RID")).toInt();
        return out;
    }

    static RegisterQuery periodQuery(int fromMonth, int fromYear, int toMonth, int toYear)
    {
        RegisterCondition c;
        c.period = true;
        c.fromMonth = fromMonth;
        c.fromYear = fromYear;
        c.toMonth = toMonth;
        c.toYear = toYear;
        return BuildRegisterQuery(c);
    }
};

} // namespace

TEST_F(DocRegisterTest, TheConditionsGiveTheTitleLineAndTheRowsOfThePeriodKindAndStatus)
{
    // The tick and the chosen value are separate fields, so that a case can tick a condition and
    // leave its value unchosen. An empty title means that only the rows of that case are compared.
    struct Case
    {
        const char *what;
        bool period;
        int fromMonth, fromYear, toMonth, toYear;
        bool kindTicked;
        std::optional<int> kind;
        bool statusTicked;
        std::optional<int> status;
        const char *title;
        QList<int> rows;
    };
    // The three documents lie on the edges of the year 2024: 15.12.2023 is before it, 31.12.2024
    // is its last day and 01.01.2025 is just after, so the year case must give only 11. From
    // 12.2023 to 1.2025 the start month is greater than the end month, so a comparison of months
    // without their years would lose rows.
    const QList<Case> cases{
        {"no conditions", false, 1, 2024, 12, 2024, false, {}, false, {}, "Издадени документи", {10, 11, 12}},
        {"a year, the last day of its last month included", true, 1, 2024, 12, 2024, false, {}, false, {},
         "Издадени документи от м.1, 2024 г. до м.12, 2024 г.", {11}},
        {"December to January", true, 12, 2023, 1, 2025, false, {}, false, {},
         "Издадени документи от м.12, 2023 г. до м.1, 2025 г.", {10, 11, 12}},
        {"a kind ticked but not chosen adds nothing", false, 1, 2024, 12, 2024, true, {}, false, {}, "Издадени документи",
         {10, 11, 12}},
        {"a kind", false, 1, 2024, 12, 2024, true, 1, false, {}, "Издадени документи , за Вид документи: ", {10, 12}},
        {"a status within a period", true, 1, 2023, 12, 2025, false, {}, true, 1, "", {11}},
    };
    for (const Case &c : cases) {
        // A new form for each case keeps ticks and chosen values from passing on to the next one.
        TfrmFltPublishF form;
        EXPECT_FALSE(form.cbPeriod->isChecked());
        form.cbPeriod->setChecked(c.period);
        // The month number is used directly as the index, so January is 1 and index 0 stands for
        // no month chosen.
        form.cbFromMonth->setCurrentIndex(c.fromMonth);
        form.edFromYear->setValue(c.fromYear);
        form.cbToMonth->setCurrentIndex(c.toMonth);
        form.edToYear->setValue(c.toYear);
        form.cbKind->setChecked(c.kindTicked);
        if (c.kind)
            form.lcKind->setKeyValue(*c.kind);
        form.cbStatus->setChecked(c.statusTicked);
        if (c.status)
            form.lcStatus->setKeyValue(*c.status);
        // Stays empty until the callback runs, which tells a register that was not opened from one
        // opened with a query without conditions.
        std::optional<RegisterQuery> opened;
        // The callback takes the place of opening the register window and keeps the query, from
        // which the test then builds the register itself.
        form.openRegister = [&](const RegisterQuery &q) { opened = q; };
        form.btnOk->click();
        ASSERT_TRUE(opened) << c.what;
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.what << ": the conditions do not open again after the register";
        const QString title = QString::fromUtf8(c.title);
        // Only the beginning is compared, because the name of the chosen kind follows the words
        // given in the case.
        if (!title.isEmpty()) {
            EXPECT_TRUE(opened->title.startsWith(title)) << c.what << ": " << opened->title.toStdString();
        }
        EXPECT_FALSE(opened->sql.contains(QStringLiteral("CAST"), Qt::CaseInsensitive)) << c.what;
        TfrmPublishedF reg(*opened);
        EXPECT_EQ(ids(reg.grid), c.rows) << c.what;
        EXPECT_EQ(reg.reTitle->toPlainText(), opened->title);
    }
    // The messages are not cleared between the cases, so this covers all of them: a condition
    // ticked without a value must not warn either.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DocRegisterTest, TheMonthsMustBeChosenAndThePeriodRunForwards)
{
    struct Case
    {
        int fromMonth, fromYear, toMonth, toYear;
        const char *warning; // empty: the register opens
    };
    // From 12.2023 to 1.2024 runs forwards although the month number falls, and from 1.2025 to
    // 12.2024 runs backwards although it rises, so year and month have to be compared together.
    // Equal ends, 4.2024 to 4.2024, are a valid period of one month.
    const QList<Case> cases{
        {0, 2024, 5, 2024, "Избери начален месец"},
        {3, 2024, 0, 2024, "Избери краен месец"},
        {5, 2024, 4, 2024, "Избрали сте некоректен хронологичен период"},
        {1, 2025, 12, 2024, "Избрали сте некоректен хронологичен период"},
        {12, 2023, 1, 2024, ""},
        {4, 2024, 4, 2024, ""},
    };
    for (const Case &c : cases) {
        ui.messages.clear();
        // The test does not tick the period box and still expects the warnings: the months are
        // checked even when the period is not used as a condition.
        TfrmFltPublishF form;
        form.cbFromMonth->setCurrentIndex(c.fromMonth);
        form.edFromYear->setValue(c.fromYear);
        form.cbToMonth->setCurrentIndex(c.toMonth);
        form.edToYear->setValue(c.toYear);
        bool opened = false;
        form.openRegister = [&](const RegisterQuery &) { opened = true; };
        form.btnOk->click();
        const QString warning = QString::fromUtf8(c.warning);
        EXPECT_EQ(opened, warning.isEmpty()) << c.warning;
        // The whole list is compared, so one warning at most may appear. With 3.2024 to month 0
        // only the missing end month is reported, not also a period that runs backwards.
        EXPECT_EQ(ui.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    }
}

TEST_F(DocRegisterTest, RemovingADocumentTakesItsDependantsAndIsRefusedWhilePaid)
{
    // One row in each dependent table for document 11. The reference is called DocId in Duties and
    // DocObj but Doc_id in Sanction, and the counts after the removal use the same names.
    execAll({"Insert into Duties(DocId,Ny,my,SumaToPay) values(11,2025,12,100)",
             "Insert into Sanction(Id,Doc_id,MobjId,KindMayorActs,SanctionedBy,Doc_num,IsLimited) values(1,11,0,1,1,'А-1',0)",
             "Insert into DocObj(Id,DocId,MobjId,MobjIdx,FromDate) values(1,11,3,1,'05.03.2025')"});
    DocRegisterStore docRegister(datam->db);
    // Picking puts a row for the document into Docs2. Document 11 is picked to show that this row
    // goes with the document, and document 12 to show that a refused removal leaves it in place.
    docRegister.pickForProtocol(11);
    docRegister.pickForProtocol(12);

    TfrmPublishedF reg(BuildRegisterQuery({}));
    // The access level is a global value, so it is set before each attempt. No answer is queued
    // for level 2, because the single message expected is the refusal and not a question.
    CurrentAccessLevel = 2;
    reg.grid->locate(11);
    reg.sbDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Docs where Id=11")), 1) << "level 2 may not remove";
    ASSERT_EQ(ui.messages.size(), 1);
    CurrentAccessLevel = 99;
    ui.messages.clear();

    // Answers are queued before the action is triggered, since the question is asked and answered
    // while the trigger call is still running.
    ui.answers << QMessageBox::Yes;
    reg.sbDelete->trigger();
    // The name of the kind is read from the database and trimmed, so the expected text depends
    // only on the number and date of document 11.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Потвърдете премахването на %1 N:8/31.12.2024 от регистъра")
                                          .arg(text(QStringLiteral("select Name from KindDoc where Id=2")).trimmed())});
    for (const char *orphan : {"select count(*) from Docs where Id=11", "select count(*) from Duties where DocId=11",
                               "select count(*) from Sanction where Doc_id=11", "select count(*) from DocObj where DocId=11",
                               "select count(*) from Docs2 where DocNum='8'"})
        EXPECT_EQ(count(QString::fromUtf8(orphan)), 0) << orphan;
    // The same register window is read again without being reopened, so the removal itself has to
    // refresh the grid.
    EXPECT_EQ(ids(reg.grid), (QList<int>{10, 12}));

    ui.messages.clear();
    reg.grid->locate(12);
    ui.answers << QMessageBox::Yes;
    reg.sbDelete->trigger();
    // Two messages: the question, answered with Yes, and then the refusal. The payment is
    // therefore reported only after the confirmation.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.last().text, QStringLiteral("По документа има въведени плащания: премахнете първо плащанията"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Docs where Id=12")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Docs2 where DocNum='9'")), 1) << "a refusal removes nothing";
}

// The application a removed document was issued on waits for processing again, in the same
// transaction as the removal, and a document can be issued on it anew; the question says so.
TEST_F(DocRegisterTest, RemovingADocumentPutsItsApplicationBackToProcessing)
{
    execAll({"Insert into Request(Runiq,R_in,R_date,ReqKind,Mobj_id,Omanagers,Manager) values(40,'I-40','02.01.2027',1,3,1,2)",
             "Insert into Request(Runiq,R_in,R_date,ReqKind,Mobj_id) values(41,'I-41','02.01.2027',7,3)"});
    DocOutStore issuing(datam->db);
    // The application is loaded anew on each call, so the second issue works with its state after
    // the removal. A fatal assertion cannot be used in a lambda that returns a value, so the
    // missing application is reported and 0 is returned instead of reading an empty optional.
    const auto issue = [&](const QString &number) {
        DocOutRecord doc;
        doc.kind = 1;
        doc.docNum = number;
        doc.docDate = QDate(2027, 1, 3);
        const std::optional<IssueApplication> application = issuing.loadApplication(40);
        EXPECT_TRUE(application.has_value());
        return application ? issuing.issue(doc, *application, false) : 0;
    };
    const int docId = issue(QStringLiteral("50"));
    ASSERT_GT(docId, 0);
    // A later request about the document (including an object) points to it without being closed by it.
    exec(QStringLiteral("Update Request set DocId=%1 where Runiq=41").arg(docId));
    // Issuing has set the status to 1. This is the state that the removal must turn back to 0, so
    // it is checked before anything is removed.
    ASSERT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=40")), 1);

    // The register is built after the issue, so that its rows include the new document.
    TfrmPublishedF reg(BuildRegisterQuery({}));
    ASSERT_TRUE(reg.grid->locate(docId));
    ui.answers << QMessageBox::No;
    reg.sbDelete->trigger();
    // Two requests now point to the document, but the question names only I-40, the one it was
    // issued on, and not I-41.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Потвърдете премахването на %1 N:50/03.01.2027 от регистъра\r\n"
                                                     "Заявлението Вх.N:I-40/02.01.2027, по което е издаден, се връща за "
                                                     "обработка.")
                                          .arg(text(QStringLiteral("select Name from KindDoc where Id=1")).trimmed())});
    EXPECT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=40")), 1) << "No changes nothing";

    // The reopening fails: the removal is undone with it.
    datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_REOPEN 'test failure'"));
    // The trigger raises its exception only when the status goes from 1 to 0. Other updates of
    // Request still pass, so the removal fails exactly at the reopening of the application.
    datam->db.executeImmediate(QStringLiteral("CREATE TRIGGER TEST_FAIL_REOPEN FOR REQUEST ACTIVE BEFORE UPDATE POSITION 9 "
                                              "AS BEGIN IF (NEW.REQSTATUS = 0 AND OLD.REQSTATUS = 1) THEN "
                                              "EXCEPTION E_TEST_REOPEN; END"));
    ui.answers << QMessageBox::Yes;
    reg.sbDelete->trigger();
    // Both halves are checked: the document is still there, and the application is still closed
    // and points to it. Either one alone could hold after a half-finished removal.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Docs where Id=%1").arg(docId)), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Request where Runiq=40 and ReqStatus=1 and DocId=%1").arg(docId)), 1);
    // With the trigger gone, the same removal is repeated below and has to succeed.
    datam->db.executeImmediate(QStringLiteral("DROP TRIGGER TEST_FAIL_REOPEN"));

    ui.messages.clear();
    ASSERT_TRUE(reg.grid->locate(docId));
    ui.answers << QMessageBox::Yes;
    reg.sbDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Docs where Id=%1").arg(docId)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Request where Runiq=40 and ReqStatus=0 and DocId is null")), 1)
        << "the application waits for processing again";
    EXPECT_EQ(count(QStringLiteral("select count(*) from Request where Runiq=41 and ReqStatus=0 and DocId is null")), 1)
        << "the request about the document loses only the reference";
    // The second issue uses the same application 40 under a new number, which shows that nothing
    // left from the first document blocks it.
    EXPECT_GT(issue(QStringLiteral("51")), 0) << "a new document is issued on it";
    EXPECT_EQ(count(QStringLiteral("select count(*) from Request where Runiq=40 and ReqStatus=1")), 1);

    // A document of no application asks as before.
    ui.messages.clear();
    // Document 10 was inserted directly and no request points to it, so the question must not have
    // the sentence about an application.
    ASSERT_TRUE(reg.grid->locate(10));
    ui.answers << QMessageBox::No;
    reg.sbDelete->trigger();
    EXPECT_FALSE(ui.texts().value(0).contains(QStringLiteral("Заявлението"))) << ui.texts().value(0).toStdString();
}

TEST_F(DocRegisterTest, TheScanningProgramGetsTheDocumentIdAsItsOneArgument)
{
    TfrmPublishedF reg(BuildRegisterQuery({}));
    QTemporaryDir workDir;
    // An empty temporary directory makes the search for the program fail at first, whatever is
    // installed on the machine that runs the test.
    reg.programDirectory = workDir.path();
    QStringList run;
    // No process is started: the program and its arguments are recorded in one list, the program
    // first.
    reg.runProgram = [&](const QString &program, const QStringList &arguments) {
        run << program << arguments;
        return 0;
    };
    reg.grid->locate(11);

    // The setting is checked before the file is looked for: the program is missing here too, yet
    // only the message about the setting appears.
    datam->HasScannedDocs = 0;
    reg.sbScanner->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Администратора на системата не е разрешил тази функционалност на "
                                                     "продукта!Моля обърнете се за съдействие към него")});
    datam->HasScannedDocs = 1;
    ui.messages.clear();
    reg.sbScanner->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QStringLiteral("Не намирам в текущата директория изпълним файл: Tervona.exe"));
    EXPECT_EQ(ui.messages.first().title, QStringLiteral("Липсващ файл за процеса"));
    EXPECT_TRUE(run.isEmpty());

    // The message names Tervona.exe, but a file called tervona, in small letters and without an
    // extension, is accepted as well.
    QFile program(workDir.filePath(QStringLiteral("tervona")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    // The contents are never run, as runProgram is replaced. The execute permission makes the file
    // a real candidate for an executable.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ui.messages.clear();
    reg.sbScanner->trigger();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(run, (QStringList{workDir.filePath(QStringLiteral("tervona")), QStringLiteral("11")}));
}

TEST_F(DocRegisterTest, TheOperatorIsShownAsValuesNotAsAQuotedList)
{
    // The name contains both quotes and a comma, the characters that would break a quoted list
    // separated by commas. The value must arrive whole and the number of pairs must stay 10.
    exec(QStringLiteral("Update Omanagers set Oname='\"Звезда\", ООД' where Id=1"));
    TfrmPublishedF reg(BuildRegisterQuery({}));
    reg.grid->locate(10);
    QString group;
    QList<QPair<QString, QString>> values;
    reg.showProperties = [&](const QString &g, const QList<QPair<QString, QString>> &v) {
        group = g;
        values = v;
    };
    reg.sbOperatorClick();
    EXPECT_EQ(group, QStringLiteral("Извършващ дейността"));
    ASSERT_EQ(values.size(), 10);
    EXPECT_EQ(values.at(0).first, QStringLiteral("Фирма"));
    // Only the end is compared, as other text may stand before the name.
    EXPECT_TRUE(values.at(0).second.endsWith(QStringLiteral("\"Звезда\", ООД"))) << values.at(0).second.toStdString();
    EXPECT_EQ(values.at(2), (QPair<QString, QString>{QStringLiteral("Булстат"), QStringLiteral("123456789")}));

    // The details panel and the working hours follow the current row.
    EXPECT_TRUE(reg.lblWorkTime->isHidden()) << "working hours only for kind 2";
    reg.sbDetails->trigger();
    EXPECT_TRUE(reg.pnlDetails->text().contains(QStringLiteral("Иван Петров Иванов")));
    reg.grid->locate(11);
    EXPECT_FALSE(reg.lblWorkTime->isHidden());
}

TEST_F(DocRegisterTest, TheInformationOfADocumentShowsTheObjectWithoutItsPermitAndEditsNothing)
{
    TfrmDocsInfoF info(10);
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Информация за документ от регистъра"));
    EXPECT_FALSE(info.tbPrint->isVisible() || info.tbFinish->isVisible() || info.tbNotes->isVisible());
    info.selectSection(TfrmDocsF::ObjectsRow);
    bool permit = false;
    for (const QStringList &line : info.shownLines())
        permit = permit || line.first().startsWith(QStringLiteral("Санитарно разрешително"));
    EXPECT_FALSE(permit);
    const QList<QStringList> before = info.shownLines();
    // The handler is called directly. The lines must be the same afterwards and no message may
    // appear, so the double click opens no editing.
    info.LvMainDblClick();
    EXPECT_EQ(info.shownLines(), before) << "a double click shows the section again";
    EXPECT_TRUE(ui.messages.isEmpty());

    // The same document and section in the ordinary card do give the permit line. This proves that
    // the line was absent above because of the information form and not because of the data.
    TfrmDocsF card(10);
    card.selectSection(TfrmDocsF::ObjectsRow);
    permit = false;
    for (const QStringList &line : card.shownLines())
        permit = permit || line.first().startsWith(QStringLiteral("Санитарно разрешително"));
    EXPECT_TRUE(permit) << "the card itself shows it";
}

TEST_F(DocRegisterTest, PickedDocumentsBecomeOneProtocolAndOnlyThoseListed)
{
    TfrmPublishedF reg(BuildRegisterQuery({}));
    // Document 10 is picked twice on purpose: each pick adds its own row, so two documents give
    // three rows.
    for (int id : {10, 11, 10}) {
        reg.grid->locate(id);
        reg.sbPick->trigger();
    }
    EXPECT_EQ(ui.texts().count(QStringLiteral("Данните са добавени за изготвяне на протокол")), 3);
    // Document 10 has no end date, and the empty value must reach Docs2 as null. The query takes
    // one row because the document is there twice.
    EXPECT_TRUE(scalar(QStringLiteral("select DocToDate from Docs2 where DocNum='7' rows 1")).isNull())
        << "no end date stays no date";

    TfrmPreparedF prepared;
    EXPECT_EQ(prepared.edProtDate->date(), QDate::currentDate());
    EXPECT_EQ(ids(prepared.grid).size(), 3) << "a document picked twice is listed twice";
    // Picked at another station after the list was read: not in this protocol.
    DocRegisterStore(datam->db).pickForProtocol(12);
    // The spaces around the number must be trimmed, as the count below looks for exactly П-1.
    prepared.edProtNum->setText(QStringLiteral(" П-1 "));
    prepared.edProtDate->setDate(QDate(2025, 2, 3));
    ui.messages.clear();
    ui.answers << QMessageBox::Yes;
    prepared.btnMake->click();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Протоколът е изготвен. Можете да го използвате от меню \"Изготвени протоколи\""));
    // Docs2 holds four rows by now, but only the three that were listed in the window get the
    // number and date.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Docs2 where Protmaked=1 and Protnum='П-1' and Protdate='03.02.2025'")), 3);
    EXPECT_EQ(ids(prepared.grid).size(), 1) << "the one picked meanwhile waits for the next protocol";

    TfrmProtChooseF choose;
    // Three rows of one protocol give a single entry. Nothing is selected before the button is
    // clicked, so the only entry is the one chosen.
    ASSERT_EQ(choose.lbDates->count(), 1);
    choose.btnOk->click();
    EXPECT_EQ(choose.chosenDate(), QDate(2025, 2, 3));

    TfrmProtF protocol(QDate(2025, 2, 3));
    // The ids are collected before the loop, because each removal changes the rows of the grid
    // that is being walked through.
    QList<int> rows = ids(protocol.grid);
    ASSERT_EQ(rows.size(), 3);
    CurrentAccessLevel = 99;
    for (int row : rows) {
        protocol.grid->locate(row);
        ui.answers << QMessageBox::Yes;
        protocol.mnuRemove->trigger();
    }
    EXPECT_TRUE(ids(protocol.grid).isEmpty());
    TfrmProtChooseF none;
    EXPECT_EQ(none.lbDates->count(), 0) << "a protocol without rows has no date";
}

// The made protocols are listed with their numbers and found by number as well as by date.
TEST_F(DocRegisterTest, AProtocolIsFoundByItsNumber)
{
    DocRegisterStore docRegister(datam->db);
    // makeProtocol takes the ids returned by pickForProtocol, not the ids of the documents. That
    // is why document 10 can be picked again below and belong to a second protocol.
    docRegister.makeProtocol({docRegister.pickForProtocol(10), docRegister.pickForProtocol(11)}, QStringLiteral("П-12"), QDate(2025, 2, 3));
    docRegister.makeProtocol({docRegister.pickForProtocol(12)}, QStringLiteral("П-7"), QDate(2025, 3, 5));
    docRegister.makeProtocol({docRegister.pickForProtocol(10)}, QString(), QDate(2025, 4, 1));

    TfrmProtChooseF choose;
    ASSERT_EQ(choose.lbDates->count(), 3);
    // An entry shows the date, the number and how many rows the protocol has. The entries run by
    // date, and an empty number is shown in words.
    EXPECT_EQ(choose.lbDates->item(0)->text(), QStringLiteral("03.02.2025   N: П-12   (2 док.)"));
    EXPECT_EQ(choose.lbDates->item(2)->text(), QStringLiteral("01.04.2025   без номер   (1 док.)"));
    // hasFocus needs an active window, which a dialog that was not shown does not have.
    // focusWidget still names the field that would receive the focus.
    EXPECT_TRUE(choose.edNumber->hasFocus() || choose.focusWidget() == choose.edNumber);
    // The small п must find П-7, so the search ignores case for Cyrillic letters too. П-12 does
    // not match and its entry is hidden.
    typeText(choose.edNumber, QStringLiteral("п-7"));
    EXPECT_TRUE(choose.lbDates->item(0)->isHidden());
    EXPECT_FALSE(choose.lbDates->item(1)->isHidden());
    // Return in the number field accepts the dialog with the entry that is left, without a
    // selection in the list.
    QTest::keyClick(choose.edNumber, Qt::Key_Return);
    EXPECT_EQ(choose.result(), QDialog::Accepted);
    EXPECT_EQ(choose.chosenDate(), QDate(2025, 3, 5));

    TfrmProtChooseF none;
    none.edNumber->setText(QStringLiteral("П-99"));
    none.btnOk->click();
    EXPECT_NE(none.result(), QDialog::Accepted) << "no protocol has that number";
    EXPECT_FALSE(none.chosenDate().isValid());
}

TEST_F(DocRegisterTest, TheProtocolItsLettersAndLabelsPrintEveryRow)
{
    DocRegisterStore docRegister(datam->db);
    const QList<int> picked{docRegister.pickForProtocol(10), docRegister.pickForProtocol(11)};
    docRegister.makeProtocol(picked, QStringLiteral("7"), QDate(2025, 3, 4));
    TfrmProtF protocol(QDate(2025, 3, 4));
    // The three printouts have the same signature, so pointers to the methods let them all pass
    // through the same checks.
    for (const auto &print : {&TfrmProtF::printProtocol, &TfrmProtF::printLetters, &TfrmProtF::printLabels}) {
        const QString path = (protocol.*print)(report::Delivery::Open);
        ASSERT_FALSE(path.isEmpty());
        const QString text = visibleText(path);
        EXPECT_FALSE(text.contains(QStringLiteral("[["))) << path.toStdString() << " leaves a marker unfilled";
        // Both picked documents belong to this operator, so the name must appear at least once for
        // each row. This also catches a file that could not be read, whose empty text would pass
        // the check for markers.
        EXPECT_GE(text.count(QStringLiteral("Звезда ООД")), 2) << path.toStdString();
    }
    EXPECT_EQ(ui.openedDocuments.size(), 3);

    QTemporaryDir empty;
    // The directories are replaced by a single empty one, so no template is found. The message
    // must then name the file and the place searched, and no path is returned.
    protocol.templateDirectories = {empty.path()};
    ui.messages.clear();
    EXPECT_TRUE(protocol.printLabels().isEmpty());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам файл etiket.rtf за създаване на етикети\nТърсих в: ") + empty.path()});
    ui.messages.clear();
    // Queued as the answer to the file dialog. The file is not created, so the message about
    // mine.rtf shows that printProtocol now looks for the chosen template.
    ui.fileNames << empty.filePath(QStringLiteral("mine.rtf"));
    protocol.miChooseTemplate->trigger();
    EXPECT_TRUE(protocol.printProtocol().isEmpty());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам файл mine.rtf за създаване на документа\nТърсих в: ") + empty.path()});
}
