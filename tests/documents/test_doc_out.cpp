// Issuing a document on an application and editing it: numbering from the counter
// or typed, the refusals of a number already used, a failed issue that leaves
// nothing, and stations issuing at the same moment.

#include "db/query.h"
#include "documents/doc_out_store.h"
#include "documents/frm_doc_out.h"
#include "reports/frm_number_analysis.h"
#include "support/datam_fixture.h"
#include "support/typing.h"
#include "util/verification_code.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <thread>

namespace {

// Applications of kinds 0 (document kind 0, numbered each year) and 2 (document kind
// 2, with working hours), with their operator, applicant and object.
class DocOutTest : public DataModuleTest
{
protected:
    DocOutTest() : DataModuleTest(QStringLiteral("documents")) {}

    void SetUp() override
    {
        DataModuleTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts below would run against a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Num holds the last number given, so with 41 here the next one drawn for kind 0 is 42.
        // The ids 1, 2 and 3 are the ones addApplication writes into every application.
        execAll({"Update KindDoc set Num=41 where Id=0",
                 "Insert into Omanagers(Id,Oname,KindCust) values(1,'Звезда ООД',1)",
                 "Insert into Manager(Id,Omanagers_id,Oname) values(2,1,'Иван Петров Иванов')",
                 "Insert into Mobj(Id,Vid,Name) values(3,1,'Звезда')"});
        addApplication(10, 0);
        addApplication(11, 2);
    }

    // ReqStatus is not written; the tests count on a new application reading 0, which means still
    // waiting. The incoming number is built from the key, so 10 gives I10.
    void addApplication(int runiq, int kind)
    {
        exec(QStringLiteral("Insert into Request(Runiq,R_in,R_date,ReqKind,Omanagers,Manager,Mobj_id) "
                            "values(%1,'I%1','03.02.2026',%2,1,2,3)")
                 .arg(runiq)
                 .arg(kind));
    }

    // A document already stored for the kind.
    void addDoc(int kind, const char *number, const char *date)
    {
        // The year column is cut from the last four characters of the date, so the date must be
        // written as dd.mm.yyyy: "10.01.2026" gives 2026. The month column is fixed at 1, which
        // fits January dates only.
        exec(QStringLiteral("Insert into Docs(KindDoc,DocNum,DocDate,ny,nm) values(%1,'%2','%3',%4,1)")
                 .arg(kind)
                 .arg(QString::fromUtf8(number), QString::fromUtf8(date), QString::fromUtf8(date).right(4)));
    }

    int docCount() { return count(QStringLiteral("select count(*) from Docs")); }
    int counter(int kind) { return count(QStringLiteral("select Num from KindDoc where Id=%1").arg(kind)); }

    // Fills the issue dialog and presses "Добре", answering its question.
    void issueTyped(TfrmDocOutF &form, const QString &number, const QDate &date)
    {
        form.edtDocNum->setText(number);
        form.edtDocDate->setDate(date);
        // The answer has to be queued before the click, because the question is asked while
        // click() is still running.
        ui.answers << QMessageBox::Yes;
        form.btnOk->click();
    }
};

} // namespace

// The clerk looks at the numbers given so far before choosing one.
TEST_F(DocOutTest, TheNumberAnalysisOpensFromTheIssueDialog)
{
    TfrmDocOutF form(10);
    EXPECT_EQ(form.btnMissingNumbers->text(), QStringLiteral("Анализ на номера на документи"));
    EXPECT_EQ(form.btnLastNumbers->text(), QStringLiteral("Последни номера на документи"));
    QString missingHint, lastHint;
    // Both handlers must be in place before the clicks that open the dialogs. They copy the hint
    // into locals so that it can be compared once the dialogs have closed.
    onNextDialog<TfrmListNPf>([&](TfrmListNPf *w) { missingHint = w->lblHint->text(); });
    onNextDialog<TfrmLastNPf>([&](TfrmLastNPf *w) { lastHint = w->lblHint->text(); });
    form.btnMissingNumbers->click();
    form.btnLastNumbers->click();
    // Without this check a button that opened nothing would show up only as an empty hint.
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(missingHint.contains(QStringLiteral("пропуснати номера")));
    EXPECT_TRUE(lastHint.contains(QStringLiteral("последно даден номер")));
}

TEST_F(DocOutTest, AGeneratedNumberIsIssuedAndTheApplicationClosed)
{
    TfrmDocOutF form(10);
    EXPECT_EQ(form.lblKind->text(), QStringLiteral("Удостоверение за категория на туристически обект"));
    EXPECT_FALSE(form.grpWorkTime->isEnabled()) << "working hours only for extended working time";
    // Generating asks a question of its own, so this test needs two answers: one here and one for
    // the issue itself.
    ui.answers << QMessageBox::Yes;
    form.btnGenerate->click();
    EXPECT_EQ(form.edtDocNum->text(), QStringLiteral("42"));
    ui.answers << QMessageBox::Yes;
    form.btnOk->click();

    ASSERT_EQ(form.result(), QDialog::Accepted);
    ASSERT_GT(form.issuedId(), 0);
    const QString id = QString::number(form.issuedId());
    // Joining the columns with || also proves that none of them is null, since one null would make
    // the whole string null. Read in order: kind 0, the number as text and as digits, application
    // 10, the object, applicant and person from SetUp (3, 1, 2), status 0, valid, no end date.
    EXPECT_EQ(text(QStringLiteral("select KindDoc||'|'||DocNum||'|'||DocN||'|'||Runiq||'|'||Mobj_id||'|'||Omanagers||'|'||"
                                  "Manager||'|'||DocStatus||'|'||IsValidDoc||'|'||HasSrok from Docs where Id=")
                   + id),
              QStringLiteral("0|42|42|10|3|1|2|0|1|0"));
    // This column is read by itself because the null expected here would have wiped out the joined
    // string above.
    EXPECT_TRUE(scalar(QStringLiteral("select docToDate from Docs where Id=") + id).isNull())
        << "no end date is no date, never a zero date";
    // The link is kept on both sides: the document carries Runiq and the application carries
    // DocId. Status 1 marks the application as issued.
    EXPECT_EQ(text(QStringLiteral("select ReqStatus||'|'||DocId from Request where Runiq=10")), QStringLiteral("1|") + id);
    // Generating already took the counter from 41 to 42. If the issue counted the number again,
    // this would read 43.
    EXPECT_EQ(counter(0), 42) << "a generated number moved the counter once";
}

TEST_F(DocOutTest, ATypedNumberAdvancesTheCounterAndKeepsItsDigits)
{
    TfrmDocOutF form(11);
    EXPECT_TRUE(form.grpWorkTime->isEnabled());
    form.edtWorkTimeAm->setText(QStringLiteral("06:00-12:00"));
    form.HasSrokCombo->setCurrentIndex(1);
    // The default is exactly 365 days, not the same day of the next calendar year, so a span
    // holding 29 February ends a day earlier than the date might suggest.
    EXPECT_EQ(form.edtToDate->date(), QDate::currentDate().addDays(365)) << "a year from the issue date";
    // Set after the combo, whose change fills in the default. issueTyped then moves the issue date
    // to 2 March 2026, for which the default would be 2 March 2027, so finding 1 March stored
    // shows that the chosen end date was kept.
    form.edtToDate->setDate(QDate(2027, 3, 1));
    issueTyped(form, QStringLiteral("P5-017"), QDate(2026, 3, 2));
    ASSERT_GT(form.issuedId(), 0);
    const QString id = QString::number(form.issuedId());
    // DocN gathers all the digits of the number, those of the prefix included: "P5-017" gives 5
    // and 017, hence 5017. Year and month come from the document's date, not from today.
    EXPECT_EQ(text(QStringLiteral("select DocNum||'|'||DocN||'|'||DocDate||'|'||ny||'|'||nm||'|'||HasSrok||'|'||WorkTime_am "
                                  "from Docs where Id=")
                   + id),
              QStringLiteral("P5-017|5017|02.03.2026|2026|3|1|06:00-12:00"));
    EXPECT_EQ(scalar(QStringLiteral("select docToDate from Docs where Id=") + id).toDate(), QDate(2027, 3, 1));
    // A typed number moves the counter by one step; it does not set it to the digits of the
    // number, which would give 5017.
    EXPECT_EQ(counter(2), 1);
}

TEST_F(DocOutTest, ANumberAlreadyUsedIsRefusedInItsYearOrForEverWhenNumberedContinuously)
{
    // Kind 0 holds number 7 in the year the cases use, kind 1 only in the year before. Kind 1 is
    // made continuous below, so its old 7 must still block a new one.
    addDoc(0, "7", "10.01.2026");
    addDoc(1, "7", "10.01.2025");
    exec(QStringLiteral("Update KindDoc set IsContinuous=1 where Id=1"));
    addApplication(12, 1);
    // The "A-7" row has the same digits as the stored "7" and is still issued: numbers are
    // compared as text, not by DocN. The refusal for the continuous kind names no year, because
    // the year plays no part there.
    const struct {
        int runiq;
        const char *number;
        QDate date;
        const char *refusal; // empty: issued
    } cases[] = {
        {10, "7", QDate(2026, 5, 1), "За 2026 г. за този вид документ сте въвели номер 7 .Въведете различен номер на документа"},
        {12, "7", QDate(2026, 5, 1), "За този вид документ сте въвели номер 7 .Въведете различен номер на документа"},
        {10, "A-7", QDate(2026, 5, 1), ""},
        {12, "8", QDate(2026, 5, 1), ""},
    };
    for (const auto &c : cases) {
        // Each application serves two rows, so it is put back to waiting first; one already issued
        // could not be issued again.
        exec(QStringLiteral("Update Request set ReqStatus=0, DocId=null where Runiq=%1").arg(c.runiq));
        const int before = docCount();
        // Cleared so that the count of one message below belongs to this row alone.
        ui.messages.clear();
        TfrmDocOutF form(c.runiq);
        form.edtDocNum->setText(QString::fromUtf8(c.number));
        form.edtDocDate->setDate(c.date);
        // A refused number never reaches the question. An answer queued for it would be left over
        // and taken by a later row.
        if (*c.refusal == 0)
            ui.answers << QMessageBox::Yes;
        form.btnOk->click();
        if (*c.refusal) {
            ASSERT_EQ(ui.messages.size(), 1) << c.number;
            EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(docCount(), before);
        } else {
            EXPECT_EQ(docCount(), before + 1) << c.number;
        }
    }
    // The same number the next year, for a kind numbered anew each year.
    exec(QStringLiteral("Update Request set ReqStatus=0, DocId=null where Runiq=10"));
    TfrmDocOutF nextYear(10);
    // Number 7 of kind 0 is stored for 2026 only. The year that counts is that of the typed date,
    // 2027, so it is free again.
    issueTyped(nextYear, QStringLiteral("7"), QDate(2027, 1, 5));
    EXPECT_GT(nextYear.issuedId(), 0);
}

TEST_F(DocOutTest, TheChecksComeInTheirOrderAndLeaveTheDialogOpen)
{
    TfrmDocOutF form(10);
    // The number is still empty, so the first check stops the issue before any question is asked.
    form.btnOk->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Въведете номер на документа"));

    form.edtDocNum->setText(QStringLiteral("12345678901234567")); // pasted, longer than the column
    form.btnOk->click();
    EXPECT_EQ(ui.messages.last().text,
              QStringLiteral("Полето \"Номер на документа\" допуска най-много 15 знака, а въведените са 17"));
    // A length limit on the edit itself would have shortened the text in setText. All 17
    // characters still being there shows that the limit of 15 is checked on OK.
    EXPECT_EQ(form.edtDocNum->text().size(), 17) << "refused, not cut";

    form.edtDocNum->setText(QStringLiteral("5"));
    // With a valid number the question is reached; answering No must store nothing and keep the
    // dialog from being accepted.
    ui.answers << QMessageBox::No;
    form.btnOk->click();
    EXPECT_EQ(docCount(), 0);
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(DocOutTest, FormatUsesTheKindsPrefixWidthAndFill)
{
    // The width counts the digits without the prefix: 7 is filled to 0007 and the prefix goes in
    // front, giving РТ-0007.
    exec(QStringLiteral("Update KindDoc set Prefix='РТ-', LenOfNum=4, FillChar='0' where Id=0"));
    TfrmDocOutF form(10);
    form.edtDocNum->setText(QStringLiteral("7"));
    form.btnFormat->click();
    EXPECT_EQ(form.edtDocNum->text(), QStringLiteral("РТ-0007"));
    ui.answers << QMessageBox::Yes;
    form.btnGenerate->click();
    // This text has no digits to format, so the 0042 expected below can only come from the 42
    // drawn by the button before.
    form.edtDocNum->setText(QStringLiteral("без цифри"));
    form.btnFormat->click();
    EXPECT_EQ(form.edtDocNum->text(), QStringLiteral("РТ-0042")) << "the generated number wins";
}

// Any step failing rolls the whole issue back and says so: no document, no counter
// moved, the application still waiting.
TEST_F(DocOutTest, AFailureInsideTheIssueLeavesNothingAndSaysSo)
{
    // The exception must exist before the trigger that raises it. The trigger fails every update
    // of Request, and so the step that closes the application; the inserts made in SetUp do not
    // fire it.
    datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_REQ 'test failure'"));
    datam->db.executeImmediate(QStringLiteral(
        "CREATE TRIGGER TEST_FAIL_REQ FOR REQUEST ACTIVE BEFORE UPDATE POSITION 9 AS BEGIN EXCEPTION E_TEST_REQ; END"));
    TfrmDocOutF form(10);
    // The number is typed on purpose: its counter step belongs to the issue and must be undone
    // with it. A generated number would have moved the counter before the issue began.
    issueTyped(form, QStringLiteral("15"), QDate(2026, 2, 10));
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.issuedId(), 0);
    EXPECT_EQ(docCount(), 0);
    EXPECT_EQ(counter(0), 41);
    EXPECT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=10")), 0);
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.messages.last().text.contains(QStringLiteral("Error in Insert New Doc")));
}

TEST_F(DocOutTest, AnApplicationDecidedMeanwhileGetsNoDocument)
{
    // The dialog is opened while the application still waits, so what it has loaded is out of date
    // by the time OK is pressed. The issue has to look at the status again.
    TfrmDocOutF form(10);
    exec(QStringLiteral("Update Request set ReqStatus=2 where Runiq=10")); // refused at another station
    issueTyped(form, QStringLiteral("15"), QDate(2026, 2, 10));
    EXPECT_EQ(docCount(), 0);
    EXPECT_TRUE(ui.messages.last().text.contains(QStringLiteral("вече не чака обработка")));
}

// A station that checked the number while another was storing it learns it from the key.
TEST_F(DocOutTest, TheSameNumberStoredAtTheSameMomentByAnotherStationIsRefused)
{
    const fb::ConnectionParams params = datam->connectionParams();
    fb::Database other;
    other.open(params);
    fb::WriteScope holding(other);
    // Until this insert is committed, the other connection cannot see the number when it looks for
    // it, yet the key already holds it.
    fb::Query(holding, QStringLiteral("Insert into Docs(KindDoc,DocNum,DocDate,ny,nm) values(0,'77','01.02.2026',2026,2)"))
        .exec();
    // The commit needs its own thread because the issue below blocks this one while it waits on
    // the key. The delay lets the issue get past its own look for the number; an earlier commit
    // would test only the ordinary refusal.
    std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        holding.commit();
    });
    DocOutStore issuing(datam->db);
    DocOutRecord doc;
    doc.kind = 0;
    doc.docNum = QStringLiteral("77");
    doc.docDate = QDate(2026, 3, 1);
    IssueApplication application = *issuing.loadApplication(10);
    // The last argument says whether the number was drawn from the counter; false means it was
    // typed.
    EXPECT_THROW(issuing.issue(doc, application, false), NumberInUse);
    // The thread uses the scope by reference and must end before that scope does. Destroying a
    // thread that was not joined would also end the whole program.
    commitLater.join();
    // The one document is the other station's, and application 10 is left waiting.
    EXPECT_EQ(docCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=10")), 0);
}

// Two clerks issuing typed numbers of one kind at the same moment both move the kind's
// counter: the later one's update meets the earlier one's commit. The issue is made
// again on what the other left, never reported to the clerk as a database error.
TEST_F(DocOutTest, ATypedNumberIssuedWhileAnotherStationMovesTheCounterIsIssuedAfterIt)
{
    const fb::ConnectionParams params = datam->connectionParams();
    fb::Database other;
    other.open(params);
    fb::WriteScope holding(other);
    // The uncommitted update holds the kind's row, so the counter step of the issue below has to
    // wait for it.
    fb::Query(holding, QStringLiteral("Update KindDoc set Num=Num+1 where Id=0")).exec();
    std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        holding.commit();
    });
    DocOutStore issuing(datam->db);
    DocOutRecord doc;
    doc.kind = 0;
    doc.docNum = QStringLiteral("60");
    doc.docDate = QDate(2026, 3, 1);
    int id = 0;
    EXPECT_NO_THROW(id = issuing.issue(doc, *issuing.loadApplication(10), false));
    commitLater.join();
    EXPECT_GT(id, 0);
    EXPECT_EQ(docCount(), 1);
    // Starting from 41, the other station makes it 42 and the repeated issue 43. A lost step would
    // leave 42, and the typed 60 has no influence on the value.
    EXPECT_EQ(counter(0), 43) << "both stations' steps counted";
    EXPECT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=10")), 1);
}

// Two clerks issuing documents of one kind at once, each from its own connection.
TEST_F(DocOutTest, StationsIssuingTogetherGetDistinctConsecutiveNumbers)
{
    constexpr int kStations = 2, kEach = 15;
    // Thirty applications, 100 to 129: the first station takes 100 to 114 and the second 115 to
    // 129, so the two compete for numbers but never for an application.
    for (int i = 0; i < kStations * kEach; ++i)
        addApplication(100 + i, 0);
    const fb::ConnectionParams params = datam->connectionParams();
    // Sized before the threads start and written by each station in its own slot only, so no lock
    // is needed.
    std::vector<std::string> errors(kStations);
    std::vector<std::thread> stations;
    for (int s = 0; s < kStations; ++s) {
        // The station index is copied because the loop variable changes while the threads run;
        // everything else taken by reference outlives the joins.
        stations.emplace_back([&, s] {
            try {
                fb::Database db;
                db.open(params);
                DocOutStore issuing(db);
                for (int i = 0; i < kEach; ++i) {
                    const int runiq = 100 + s * kEach + i;
                    int number = 0;
                    // The number is drawn in a scope that ends before the issue starts, so the
                    // counter row is not held while the document is being stored.
                    fb::inWriteScope(db, [&](fb::Transaction &tr) {
                        fb::Query q(tr, QStringLiteral("Select * from GetDocNum(0)"));
                        q.execFirst();
                        number = q.toInt(QStringLiteral("nNum"));
                    });
                    DocOutRecord doc;
                    doc.kind = 0;
                    doc.docNum = QString::number(number);
                    doc.docDate = QDate(2026, 4, 1);
                    // True tells the issue that the number already moved the counter. Counting it
                    // again would leave gaps and push the highest number past 71.
                    issuing.issue(doc, *issuing.loadApplication(runiq), true);
                }
            } catch (const std::exception &e) {
                errors[size_t(s)] = e.what();
            }
        });
    }
    for (auto &t : stations)
        t.join();
    for (int s = 0; s < kStations; ++s)
        EXPECT_EQ(errors[size_t(s)], std::string()) << "station " << s;
    EXPECT_EQ(docCount(), kStations * kEach);
    // Thirty distinct values with a lowest of 42 and a highest of 41 + 30 = 71 leave no room for a
    // gap or a repeat.
    EXPECT_EQ(count(QStringLiteral("select count(distinct DocN) from Docs")), kStations * kEach);
    EXPECT_EQ(count(QStringLiteral("select min(DocN) from Docs")), 42);
    EXPECT_EQ(count(QStringLiteral("select max(DocN) from Docs")), 41 + kStations * kEach) << "no gap";
    EXPECT_EQ(count(QStringLiteral("select count(*) from Request where Runiq>=100 and ReqStatus=1 and DocId is not null")),
              kStations * kEach);
}

// Every issued document gets a verification code of its own, which its edits keep; a code
// that another document carries already (a draw that repeats) is refused by the key and
// drawn again, never reported as a number in use.
TEST_F(DocOutTest, AnIssuedDocumentGetsAVerificationCodeOfItsOwn)
{
    TfrmDocOutF issue(11);
    issueTyped(issue, QStringLiteral("3"), QDate(2026, 2, 10));
    const int first = issue.issuedId();
    ASSERT_GT(first, 0);
    const QString code = text(QStringLiteral("select Kv_VerifyCode from Docs where Id=%1").arg(first));
    EXPECT_TRUE(verificationcode::isCode(code)) << code.toStdString();

    // The first two draws repeat the code stored above and only the third is free. The list is
    // shared by reference, so its being empty afterwards proves that exactly three draws were
    // made.
    QStringList draws = {code, code, QStringLiteral("7K2M9QXR4TBD")};
    DocOutStore issuing(datam->db, [&draws] { return draws.takeFirst(); });
    DocOutRecord doc;
    doc.kind = 0;
    doc.docNum = QStringLiteral("4");
    doc.docDate = QDate(2026, 2, 11);
    // Number 4 is new for kind 0, so the only key that can refuse this document is the one on the
    // code.
    const int second = issuing.issue(doc, *issuing.loadApplication(10), false);
    EXPECT_TRUE(draws.isEmpty()) << "drawn until a free code came";
    EXPECT_EQ(text(QStringLiteral("select Kv_VerifyCode from Docs where Id=%1").arg(second)), QStringLiteral("7K2M9QXR4TBD"));

    TfrmEdDocOutF edit(first);
    // The number is changed so that the edit has something to save; the code must survive that.
    edit.edtDocNum->setText(QStringLiteral("3Б"));
    ui.answers << QMessageBox::Yes;
    edit.btnOk->click();
    ASSERT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(text(QStringLiteral("select Kv_VerifyCode from Docs where Id=%1").arg(first)), code) << "an edit keeps the code";
}

TEST_F(DocOutTest, TheEditSavesWhatTheDialogShowsAndClearsAnEndDate)
{
    TfrmDocOutF issue(11);
    // Switching the end date on fills in the default one, which gives the edit below a stored date
    // to clear.
    issue.HasSrokCombo->setCurrentIndex(1);
    issueTyped(issue, QStringLiteral("3"), QDate(2026, 2, 10));
    const int id = issue.issuedId();
    ASSERT_GT(id, 0);

    TfrmEdDocOutF edit(id);
    EXPECT_EQ(edit.edtDocNum->text(), QStringLiteral("3"));
    EXPECT_EQ(edit.edtDocDate->date(), QDate(2026, 2, 10));
    EXPECT_EQ(edit.HasSrokCombo->currentIndex(), 1);
    EXPECT_EQ(edit.cbStatus->keyValue().toInt(), 0);
    edit.edtDocNum->setText(QStringLiteral("3А"));
    edit.cbStatus->setKeyValue(1);
    edit.HasSrokCombo->setCurrentIndex(0);
    ui.answers << QMessageBox::Yes;
    edit.btnOk->click();
    ASSERT_EQ(edit.result(), QDialog::Accepted);
    // The letter added to the number leaves DocN at 3, since only the digits are taken.
    EXPECT_EQ(text(QStringLiteral("select DocNum||'|'||DocN||'|'||DocStatus||'|'||HasSrok from Docs where Id=%1").arg(id)),
              QStringLiteral("3А|3|1|0"));
    // Switching the end date off must empty the column too, not just set HasSrok to 0 beside an
    // old date.
    EXPECT_TRUE(scalar(QStringLiteral("select docToDate from Docs where Id=%1").arg(id)).isNull());
}

TEST_F(DocOutTest, AnEditOfADocumentAnotherStationRemovedIsReported)
{
    addDoc(0, "5", "10.01.2026");
    // The table holds just the row added above, so the highest id is its id.
    const int id = count(QStringLiteral("select max(Id) from Docs"));
    TfrmEdDocOutF edit(id);
    // The row goes after the dialog has loaded it. An update that matches no row is no error to
    // the database, so the save has to notice this itself.
    exec(QStringLiteral("delete from Docs where Id=%1").arg(id));
    ui.answers << QMessageBox::Yes;
    edit.btnOk->click();
    EXPECT_NE(edit.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.messages.last().text.contains(QStringLiteral("изтрит е от друга работна станция")));
}
