// The notification letters: the letter dialog, its printing, the outgoing
// registration and the three lists a letter moves through.

#include "letters/frm_get_out_num.h"
#include "letters/frm_mail_lists.h"
#include "letters/frm_mail_me.h"
#include "letters/frm_signed_date.h"
#include "letters/letter_print.h"
#include "letters/letters.h"
#include "report/rtf_text.h"
#include "support/datam_fixture.h"
#include "support/typing.h"
#include "widgets/date_line_edit.h"
#include "widgets/number_edit.h"

#include "grid/grid_model.h"
#include "grid/grid_view.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// An application with its applicant and object, and one without either.
class LettersTest : public DataModuleTest
{
protected:
    LettersTest() : DataModuleTest(QStringLiteral("letters")) {}

    // Seeds two applications of the same kind: 10 names company 1, manager 2 and object 3, while
    // 11 leaves all three null. A test picks the full or the bare case by the number it opens.
    void SetUp() override
    {
        // Set before the base SetUp, so standard paths asked for from here on lead to test
        // locations and not to the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        DataModuleTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone; without this check
        // the inserts below would still run on a data module that may not be ready.
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        // Rows go in before the rows that name them: the company before its manager, and both,
        // with the object, before the application.
        execAll({"Insert into ReqKind(Id,Name) values(99,'Разрешение за търговия')",
                 "Insert into Omanagers(Id,Oname,KindCust) values(1,'Звезда ООД',1)",
                 "Insert into Manager(Id,Omanagers_id,Oname,Egn,NasmeCode,Addr) "
                 "values(2,1,'Иван Петров Иванов','7501010010','10135','ул. Шипка 1')",
                 "Insert into Mobj(Id,Vid,Name,NasmeCode,Addr_Num) values(3,1,'Звезда','10135','5')",
                 "Insert into Request(Runiq,R_in,R_date,ReqKind,Omanagers,Manager,Mobj_id) "
                 "values(10,'I15','03.02.2026',99,1,2,3)",
                 "Insert into Request(Runiq,R_in,R_date,ReqKind) values(11,'I16','04.02.2026',99)"});
    }

    int letterCount() { return count(QStringLiteral("select count(*) from SentMails")); }

    // A letter stored through the store, as the dialog stores it.
    int addLetter(int runiq = 10)
    {
        // Fields not set here keep what LetterRecord gives them. The registration test later reads
        // a term of 14 days that this helper does not assign.
        LetterRecord r;
        r.runiq = runiq;
        r.actNum = QStringLiteral("94-00-1");
        r.actDate = QDate(2026, 2, 5);
        r.notes = QStringLiteral("Липсващи документи");
        r.operatorId = 1;
        // The applicant is 2 for application 11 as well, although that application names none, so
        // a letter can be stored for it here while the dialog would refuse.
        r.applicantId = 2;
        // The returned id is the letter's key; tests pass it to the registration dialog and
        // compare it with RID in the lists.
        return LetterStore(datam->db).insert(r);
    }

    // A file that cannot be opened gives an empty array, so a check that some text is present
    // fails on it. A check that text is absent would pass, and needs a presence check beside it.
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// In these cases the first two words are dropped when others follow, and a name of one or two
// words is kept whole. Runs of spaces do not count as words: the padded "Иван Петров Иванов" is
// still three words and gives "Иванов".
TEST(ApplicantFamilyName, ByTheNumberOfWords)
{
    const struct {
        const char *name;
        const char *expected;
    } cases[] = {
        {"Иван Петров Иванов", "Иванов"},
        {"Иван Иванов", "Иван Иванов"},
        {"Иван", "Иван"},
        {"Мария Петрова Иванова Георгиева", "Иванова Георгиева"},
        {"  Иван   Петров  Иванов ", "Иванов"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplicantFamilyName(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST_F(LettersTest, TheDialogShowsTheApplicationAndProposesTheMotivesAndTerm)
{
    TfrmMailMeF form(10);
    EXPECT_EQ(form.lblNumber->text(), QStringLiteral("I15"));
    EXPECT_EQ(form.lblDate->text(), QStringLiteral("03.02.2026"));
    EXPECT_EQ(form.lblApplicant->text(), QStringLiteral("Иван Петров Иванов"));
    EXPECT_EQ(form.lblEgn->text(), QStringLiteral("7501010010"));
    EXPECT_EQ(form.edtNumDays->value(), 14);
    EXPECT_EQ(form.edtActDate->date(), QDate::currentDate());
    const QStringList motives = form.Memo1->toPlainText().split(QLatin1Char('\n'));
    // Fatal, because the two lines are indexed right below.
    ASSERT_EQ(motives.size(), 2);
    // The end of this line is the name of kind 99 from ReqKind, added to a fixed opening.
    EXPECT_EQ(motives[0], QStringLiteral("Във връзка с подаденото от Вас заявление Разрешение за търговия"));
    EXPECT_TRUE(motives[1].startsWith(QStringLiteral("на обект "))) << motives[1].toStdString();
    EXPECT_TRUE(motives[1].contains(QStringLiteral("„Звезда“"))) << "the name in one pair of quotes: " << motives[1].toStdString();
    EXPECT_FALSE(form.btnLetter->isEnabled()) << "nothing to print before the letter is stored";
    EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(LettersTest, OneLetterIsStoredPerOpeningAndThenItPrints)
{
    TfrmMailMeF form(10);
    typeText(form.edtNotes, QStringLiteral("Липсва скица"));
    typeText(form.edtActNum, QStringLiteral("94-00-7"));
    form.edtNumDays->setValue(30);
    // Queued before the click, since the question is asked and answered while click() is still
    // running.
    ui.answers << QMessageBox::Yes;
    form.btnOk->click();

    EXPECT_EQ(letterCount(), 1);
    // One comparison covers five columns, and a null in one of them makes the whole joined value
    // null. Manager 2 and company 1 come from the application's row; nothing typed above supplies
    // them.
    EXPECT_EQ(text(QStringLiteral("select Notes||'|'||ActNum||'|'||NumDays||'|'||Manager||'|'||Omanagers from SentMails")),
              QStringLiteral("Липсва скица|94-00-7|30|2|1"));
    EXPECT_GT(form.letterId(), 0);
    EXPECT_FALSE(form.btnOk->isEnabled()) << "a second letter needs the dialog opened again";
    EXPECT_TRUE(form.btnLetter->isEnabled());

    // Changed after the letter is stored, yet expected in the printout: the motives are read from
    // the box at the moment of printing.
    form.Memo1->setPlainText(QStringLiteral("Първи ред\nВтори ред"));
    form.btnLetter->click();
    ASSERT_EQ(ui.openedDocuments.size(), 1);
    // The file name is built from the letter's number and date, so the number typed above shows up
    // in it.
    EXPECT_EQ(QFileInfo(ui.openedDocuments[0]).fileName(), QStringLiteral("Уведомително писмо N 94-00-7 от %1.rtf")
                                                                .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    const QByteArray doc = fileBytes(ui.openedDocuments[0]);
    // The expected values are escaped in the same way as the document's text, the line break
    // between the motives included; the plain strings would not be found.
    for (const QString &value : {QStringLiteral("Иван Петров Иванов"), QStringLiteral("I15"), QStringLiteral("03.02.2026"),
                                 QStringLiteral("Първи ред\nВтори ред")})
        EXPECT_TRUE(doc.contains(rtftext::escape(value))) << value.toStdString();
    // The digits are looked for inside their bold group, because a bare 30 could match other parts
    // of the RTF.
    EXPECT_TRUE(doc.contains("{\\b 30}")) << "the term";
    // Placeholders have the form [[c6]], so their common start is enough to find one left over.
    EXPECT_FALSE(doc.contains("[[c")) << "every variable of the shipped letter is filled";
}

TEST_F(LettersTest, NoApplicantNoLetter)
{
    // Application 11 has neither object nor applicant: the first shortens the motives, the second
    // stops the letter.
    TfrmMailMeF form(11);
    EXPECT_EQ(form.Memo1->toPlainText().count(QLatin1Char('\n')), 0) << "no object: the motives are one line";
    form.btnOk->click();
    // A single message means the refusal comes before the confirmation, which is why no answer is
    // queued.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Не мога да създам уведомително писмо по това заявление, защото не "
                                                  "намирам заявителя по него"));
    EXPECT_EQ(letterCount(), 0);
}

TEST_F(LettersTest, ADeclinedConfirmationOrAFailedInsertStoresNothingAndKeepsTheDialogAsItWas)
{
    TfrmMailMeF form(10);
    ui.answers << QMessageBox::No;
    form.btnOk->click();
    EXPECT_EQ(letterCount(), 0);

    // The exception must exist before the trigger that raises it can be created.
    datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_MAIL 'test failure'"));
    // Raising an exception in a BEFORE INSERT trigger makes the database itself refuse the row, so
    // the dialog meets a real failure after the user has said Yes.
    datam->db.executeImmediate(QStringLiteral(
        "CREATE TRIGGER TEST_FAIL_MAIL FOR SENTMAILS ACTIVE BEFORE INSERT POSITION 9 AS BEGIN EXCEPTION E_TEST_MAIL; END"));
    ui.answers << QMessageBox::Yes;
    form.btnOk->click();
    EXPECT_EQ(letterCount(), 0);
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.messages.last().text.contains(QStringLiteral("Error in Insert New mail")))
        << ui.messages.last().text.toStdString();
    // The buttons stay as they were before the attempt: storing can be tried again, and there is
    // still no letter to print.
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_FALSE(form.btnLetter->isEnabled());
}

TEST_F(LettersTest, AChosenTemplateIsUsedFromWhereItLies)
{
    QTemporaryDir own;
    const QString path = own.filePath(QStringLiteral("Моето писмо.rtf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A template of just two placeholders, with a bar between them, lets one search check both
    // values side by side: the family name "Иванов" and the proposed term give "Иванов|14".
    f.write("{\\rtf1\\ansi\\ansicpg1251 [[c6]]|[[c8]]}");
    // Closed before the form uses it, so that the buffered bytes are in the file when the template
    // is read.
    f.close();

    TfrmMailMeF form(10);
    ui.fileNames << path;
    form.BitBtn3->click();
    ui.answers << QMessageBox::Yes;
    form.btnOk->click();
    form.btnLetter->click();
    ASSERT_EQ(ui.openedDocuments.size(), 1);
    const QByteArray doc = fileBytes(ui.openedDocuments[0]);
    EXPECT_TRUE(doc.contains(rtftext::escape(QStringLiteral("Иванов")) + "|14")) << doc.toStdString();

    // A second choice replaces the first. The letter is already stored, so printing can be
    // repeated, and the missing file must end in a message without opening another document.
    ui.fileNames << own.filePath(QStringLiteral("няма такъв.rtf"));
    form.BitBtn3->click();
    form.btnLetter->click();
    EXPECT_TRUE(ui.messages.last().text.startsWith(QStringLiteral("Не намирам файл "))) << ui.messages.last().text.toStdString();
    EXPECT_EQ(ui.openedDocuments.size(), 1);
}

// prepared -> registered as outgoing (under control) -> received -> control stopped -> removed
TEST_F(LettersTest, ALetterMovesThroughItsLists)
{
    // Kept to show at the end that the row in the last list is this same letter.
    const int id = addLetter();
    {
        // Each list lives in its own block, so it is gone before the next one opens and loads the
        // state the previous step left in the database.
        TfrmPreparedMailsF prepared;
        ASSERT_EQ(prepared.grid->model()->rowCount(), 1);
        EXPECT_EQ(prepared.grid->currentValue(QStringLiteral("RREQNUM")).toString(), QStringLiteral("I15"));
        // The handler is set first because the dialog opens and closes inside trigger().
        onNextDialog<TfrmGetOutNumF>([](TfrmGetOutNumF *d) {
            EXPECT_EQ(d->edtNumDays->value(), 14);
            EXPECT_EQ(d->edtOutDate->date(), QDate::currentDate());
            EXPECT_EQ(d->edtOutNum->text(), QStringLiteral("94-00-1")) << "the letter's number, not typed again";
            // Emptied on purpose: the outgoing date, not the number, is what moves the letter to
            // the next list.
            d->edtOutNum->clear();
            d->edtOutDate->setDate(QDate(2026, 2, 10));
            d->btnOk->click();
        });
        prepared.sbRegister->trigger();
        EXPECT_TRUE(ui.messages.last().text.contains(QStringLiteral("\"Изведени уведомителни писма по вх.заявления\"")));
        EXPECT_EQ(prepared.grid->model()->rowCount(), 0) << "a registered letter leaves the prepared list";
    }
    {
        TfrmSentMailsF sent;
        ASSERT_EQ(sent.grid->model()->rowCount(), 1) << "registered with an empty number, the letter is sent all the same";
        // The outgoing date plus the term: 10.02.2026 and 14 days give 24.02.2026.
        EXPECT_EQ(sent.grid->currentValue(QStringLiteral("RTODAY")).toDate(), QDate(2026, 2, 24));
        onNextDialog<TfrmSignedDateF>([](TfrmSignedDateF *d) {
            EXPECT_EQ(d->date(), QDate::currentDate()) << "no date yet: today is offered";
            d->edtDate->setDate(QDate(2026, 2, 12));
            d->btnOk->click();
        });
        sent.sbSigned->trigger();
        EXPECT_EQ(scalar(QStringLiteral("select SignedDate from SentMails")).toDate(), QDate(2026, 2, 12));

        // The second opening offers the stored date, and leaving by btnExit must not change it.
        onNextDialog<TfrmSignedDateF>([](TfrmSignedDateF *d) {
            EXPECT_EQ(d->date(), QDate(2026, 2, 12));
            d->btnExit->click();
        });
        sent.sbSigned->trigger();
        EXPECT_EQ(scalar(QStringLiteral("select SignedDate from SentMails")).toDate(), QDate(2026, 2, 12));

        ui.answers << QMessageBox::Yes;
        sent.sbStop->trigger();
        EXPECT_EQ(sent.grid->model()->rowCount(), 0);
    }
    TfrmStopedMailsF stopped;
    ASSERT_EQ(stopped.grid->model()->rowCount(), 1);
    EXPECT_EQ(stopped.grid->currentValue(QStringLiteral("RID")).toInt(), id);
    // No first, then Yes on the same row, so the test shows both that the question is heeded and
    // that refusing leaves the row current.
    ui.answers << QMessageBox::No;
    stopped.sbDelete->trigger();
    EXPECT_EQ(letterCount(), 1);
    ui.answers << QMessageBox::Yes;
    stopped.sbDelete->trigger();
    EXPECT_EQ(letterCount(), 0);
    EXPECT_EQ(stopped.grid->model()->rowCount(), 0);
}

TEST_F(LettersTest, AChangeToALetterAnotherStationRemovedIsReported)
{
    addLetter();
    TfrmSentMailsF sent;
    // Setting the date directly puts the letter in the sent list without the registration dialog;
    // the open form sees it after RefreshList.
    exec(QStringLiteral("update SentMails set OutDate='10.02.2026'"));
    sent.RefreshList();
    ASSERT_EQ(sent.grid->model()->rowCount(), 1);
    // Removed behind the form's back: the grid still shows the row, so the stop command works on a
    // letter that is no longer in the table.
    exec(QStringLiteral("delete from SentMails"));
    ui.answers << QMessageBox::Yes;
    sent.sbStop->trigger();
    EXPECT_TRUE(ui.messages.last().text.contains(QStringLiteral("изтрит е от друга работна станция")))
        << ui.messages.last().text.toStdString();
}

// The letter's number is typed once: its outgoing registration offers it and stores what
// the clerk leaves in the box.
TEST_F(LettersTest, TheOutgoingNumberStartsAsTheLettersOwn)
{
    const int id = addLetter();
    {
        // Confirmed untouched, so the offered number itself must be stored, not left empty.
        TfrmGetOutNumF d(id);
        EXPECT_EQ(d.edtOutNum->text(), QStringLiteral("94-00-1"));
        d.btnOk->click();
    }
    EXPECT_EQ(text(QStringLiteral("select OutNum from SentMails where Id=%1").arg(id)), QStringLiteral("94-00-1"));
    // A second letter with the same own number, so that the replaced value can be told from the
    // offered one.
    const int other = addLetter(11);
    TfrmGetOutNumF d(other);
    d.edtOutNum->setText(QStringLiteral("Изх-8"));
    d.btnOk->click();
    EXPECT_EQ(text(QStringLiteral("select OutNum from SentMails where Id=%1").arg(other)), QStringLiteral("Изх-8"));
}

TEST_F(LettersTest, PrintingAndSavingAList)
{
    // Opened before a letter exists, and so empty; the lists do not share their rows, which is why
    // a second form is made after the inserts.
    TfrmPreparedMailsF empty;
    empty.sbPrint->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Няма записи за печат"));

    addLetter();
    addLetter(11);
    TfrmPreparedMailsF list;
    int previews = 0;
    // Stands in for the preview window, so the test counts openings and is not held up by a
    // dialog.
    list.showPrintPreview = [&] { ++previews; };
    list.sbPrint->trigger();
    EXPECT_EQ(previews, 1);

    QTemporaryDir out;
    ui.fileNames << out.filePath(QStringLiteral("писма.csv"));
    // Saving writes the selected rows, so both must be selected for I15 and I16 to appear.
    list.grid->selectAllRows();
    list.saveSelectionsAs();
    const QString csv = QString::fromUtf8(fileBytes(out.filePath(QStringLiteral("писма.csv"))));
    EXPECT_TRUE(csv.contains(QStringLiteral("По Вх.Номер"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("I15")) && csv.contains(QStringLiteral("I16"))) << csv.toStdString();
}

// One save: the type picked, the name typed, and the name and first bytes expected on disk.
struct SaveTypeCase
{
    int type; // the entry of the dialog's filter
    const char *name;
    const char *written;
    QByteArray starts; // how a file of the type begins
};

// "Запис на избраните редове във файл..." writes the type chosen in the dialog and gives the name its
// extension: "file1" with the CSV type is file1.csv in CSV, not a text file.
TEST_F(LettersTest, SavingAListWritesTheChosenTypeWithItsExtension)
{
    addLetter();
    TfrmPreparedMailsF list;
    list.grid->selectAllRows();
    // An extension that already fits the type is kept as typed, even in capitals: file1.CSV. One
    // of another type is not replaced but added to: file1.csv saved as text becomes file1.csv.txt.
    // The CSV starts with the UTF-8 byte order mark, and an xlsx file is a ZIP package, hence PK.
    const SaveTypeCase cases[] = {
        {0, "file1", "file1.txt", QByteArray("По Вх.Номер\t")},
        {1, "file1", "file1.csv", QByteArray("\xEF\xBB\xBFПо Вх.Номер;")},
        {2, "file1", "file1.htm", QByteArray("<!DOCTYPE html>")},
        {3, "file1", "file1.rtf", QByteArray("{\\rtf1")},
        {4, "file1", "file1.xlsx", QByteArray("PK")},
        {1, "file1.CSV", "file1.CSV", QByteArray("\xEF\xBB\xBFПо Вх.Номер;")},
        {0, "file1.csv", "file1.csv.txt", QByteArray("По Вх.Номер\t")},
    };
    for (const SaveTypeCase &c : cases) {
        SCOPED_TRACE(c.written);
        // A new folder for each case, so the listing below holds what this save wrote and nothing
        // from the one before.
        QTemporaryDir out;
        ui.fileNames << out.filePath(QString::fromUtf8(c.name));
        ui.fileTypes << c.type;
        list.saveSelectionsAs();
        // Comparing the whole listing also catches a second file left under the name without its
        // extension.
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        EXPECT_EQ(files, QStringList{QString::fromUtf8(c.written)});
        EXPECT_TRUE(fileBytes(out.filePath(QString::fromUtf8(c.written))).startsWith(c.starts));
    }
    // Qt separates the entries of a file dialog filter with two semicolons.
    EXPECT_EQ(ui.saveRequests.last().filter.split(QStringLiteral(";;")).size(), 5) << "one entry per type";
}
