// The annual closing: the year, the counters and the new year's sums written together
// or not at all, once per year; the default fees of the kinds; the numbering of a kind
// edited while other stations issue documents.

#include "annual/annual.h"
#include "annual/closing_store.h"
#include "annual/frm_end_year.h"
#include "annual_fixture.h"
#include "auth/access.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "widgets/date_line_edit.h"
#include "widgets/number_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <optional>

namespace {

const QString kFirstQuestion = QStringLiteral(
    "Потвърдете отново избора си! Промените са необратими!\r\nСтара календарна година 2025\r\nНова календарна година 2026");
const QString kMarkedQuestion = QStringLiteral("Имате маркирани 2 вида документи за автоматично създаване на годишни "
                                               "такси за Новата година! Потвърдете автоматичната актуализация");
const QString kNoneMarked = QStringLiteral("Не сте маркирали нито един вид документ за автоматично създаване на годишни "
                                           "такси за новата година! С това годишното приключване завърши");
const QString kDone = QStringLiteral("Годишното приключване завърши!");

struct ExpectedSum
{
    int docId;
    std::optional<double> sum;
    const char *why;
};

// What every document owes for the new year after one closing.
const ExpectedSum kScenario[] = {
    {1, 50.5, "kind 0, in force, no term"},
    {10, 50.5, "kind 0, in force, no term"},
    {11, std::nullopt, "a term expiring during the year"},
    {12, std::nullopt, "not in force"},
    {18, 77, "a sum of the year entered before stays"},
    {2, 0, "kind 1, no sum last year"},
    {13, 120.4, "kind 1, last year's sum"},
    {14, 0, "kind 1, no sum last year"},
    {15, std::nullopt, "a term expiring during the year"},
    {16, std::nullopt, "kind set to owe nothing"},
    {17, std::nullopt, "kind without a setting"},
};

// The product stands in 2025. Kind 0 owes a fixed 50.50 from the new year, kind 1 last
// year's sum, kind 2 is set to owe nothing and kind 3 has no setting at all.
class Closing : public AnnualTest
{
protected:
    void SetUp() override
    {
        AnnualTest::SetUp();
        if (HasFatalFailure())
            return;
        execAll({"Update Cfg set nyear=2025",
                 "Insert into DefYtax(KindDocId,Ny,HasYtax,TaxValue,PayableToDate) values(0,2026,1,50.5,'31.01.2026')",
                 "Insert into DefYtax(KindDocId,Ny,HasYtax,TaxValue,PayableToDate) values(1,2026,2,0,'28.02.2026')",
                 "Insert into DefYtax(KindDocId,Ny,HasYtax,TaxValue) values(2,2026,0,30)",
                 // kind 0: in force, with a term expiring during the year, cancelled, already given its sum
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(10,0,'10',2025,0,null,0)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(11,0,'11',2025,1,'30.06.2026',0)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(12,0,'12',2025,0,null,1)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(18,0,'18',2025,0,null,0)",
                 "Insert into Duties(DocId,Ny,My,SumaToPay) values(18,2026,12,77)",
                 // kind 1: last year's sum, none last year, a term expiring during the year
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(13,1,'13',2024,0,null,0)",
                 "Insert into Duties(DocId,Ny,My,SumaToPay) values(13,2025,12,120.4)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(14,1,'14',2025,0,null,0)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(15,1,'15',2025,1,'01.09.2026',0)",
                 "Insert into Duties(DocId,Ny,My,SumaToPay) values(15,2025,12,60)",
                 // kinds not marked
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(16,2,'16',2025,0,null,0)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocToDate,DocStatus) values(17,3,'17',2025,0,null,0)"});
    }

    // The new year's sum of a document; nothing when it has none.
    std::optional<double> sum2026(int docId)
    {
        const QVariant v = scalar(QStringLiteral("select SumaToPay from Duties where DocId=%1 and Ny=2026").arg(docId));
        return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
    }
    void expectScenario(const char *when)
    {
        for (const auto &c : kScenario)
            EXPECT_EQ(sum2026(c.docId), c.sum) << when << ": document " << c.docId << " (" << c.why << ")";
    }
    int year() { return count(QStringLiteral("select nyear from Cfg")); }
    int duties2026() { return count(QStringLiteral("select count(*) from Duties where Ny=2026")); }
    int nIn() { return count(QStringLiteral("select n_in from Uniq_id")); }

    ClosingRequest request(bool createDuties = true)
    {
        ClosingRequest r;
        r.oldYear = 2025;
        r.newYear = 2026;
        r.nInShown = r.nOutShown = 0;
        r.nInTyped = r.nOutTyped = 0;
        r.createDuties = createDuties;
        return r;
    }
};

} // namespace

// The closing's sums per document, the due date as stored in the setting, the year moved once.
TEST_F(Closing, CreatesTheNewYearsSumsOfTheMarkedKindsInForce)
{
    ClosingStore closing(datam->db);
    QStringList reported;
    const int created = closing.close(request(), [&](const QString &kind, int, int) { reported << kind; });
    EXPECT_EQ(created, 5);
    expectScenario("after the closing");
    EXPECT_EQ(reported.size(), 2) << "one step per marked kind";
    EXPECT_EQ(year(), 2026);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Duties where Ny=2026 and My=12 and DocId<>18 "
                                   "and PayableToDate='31.01.2026'")),
              2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Duties where Ny=2026 and PayableToDate='28.02.2026'")), 3);
}

// A second closing of the same year finds the year moved and changes nothing.
TEST_F(Closing, ASecondRunForTheSameYearChangesNothing)
{
    ClosingStore closing(datam->db);
    closing.close(request());
    const int after = duties2026();
    exec(QStringLiteral("Update Uniq_id set n_in=40"));
    auto again = request();
    again.nInShown = 40; // the clerk sets it to 0 again
    EXPECT_THROW(closing.close(again), YearClosedMeanwhile);
    EXPECT_EQ(year(), 2026);
    EXPECT_EQ(duties2026(), after);
    EXPECT_EQ(nIn(), 40) << "the counters of the second run are not set";
    expectScenario("after the second run");
}

// A failure in the middle (the second kind's sums) leaves the year, the counters and the
// first kind's sums as they were; the form says so and stays open.
TEST_F(Closing, AFailureInTheMiddleLeavesTheYearAsItWas)
{
    exec(QStringLiteral("Update Uniq_id set n_in=40"));
    exec(QStringLiteral("Update Duties set SumaToPay=666 where DocId=13 and Ny=2025"));
    failWritesWhere(QStringLiteral("DUTIES"), QStringLiteral("SUMATOPAY"));
    TfrmEndYF form;
    EXPECT_EQ(form.edYear->value(), 2025);
    EXPECT_EQ(form.edNewYear->value(), 2026);
    EXPECT_EQ(form.edNIn->value(), 40);
    form.edNIn->setValue(0);
    ui.answers << QMessageBox::Yes << QMessageBox::Yes;
    form.btnRun->click();
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages[0].text, kFirstQuestion);
    EXPECT_EQ(ui.messages[1].text, kMarkedQuestion);
    EXPECT_TRUE(ui.messages[2].text.startsWith(QStringLiteral("Годишното приключване не е извършено, нищо не е променено.")))
        << ui.messages[2].text.toStdString();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(year(), 2025);
    EXPECT_EQ(nIn(), 40);
    EXPECT_EQ(duties2026(), 1) << "only the sum entered before";
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_Closings")), 0) << "a closing undone is not recorded";
}

// The form's way: two questions, the counters set, the sums created, the closing message.
TEST_F(Closing, TheFormClosesTheYearAfterBothQuestions)
{
    exec(QStringLiteral("Update Uniq_id set n_in=40, n_out=55"));
    TfrmEndYF form;
    form.edNIn->setValue(0);
    ui.answers << QMessageBox::Yes << QMessageBox::Yes;
    form.btnRun->click();
    EXPECT_EQ(ui.texts(), (QStringList{kFirstQuestion, kMarkedQuestion, kDone}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(year(), 2026);
    EXPECT_EQ(nIn(), 0);
    EXPECT_EQ(count(QStringLiteral("select n_out from Uniq_id")), 55) << "left as shown";
    expectScenario("after the form's closing");
}

// No to either question writes nothing; with no kind marked the year closes without sums.
TEST_F(Closing, NoWritesNothingAndNoMarkedKindClosesWithoutSums)
{
    {
        TfrmEndYF form;
        ui.answers << QMessageBox::No;
        form.btnRun->click();
        ui.answers << QMessageBox::Yes << QMessageBox::No;
        form.btnRun->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(year(), 2025);
        EXPECT_EQ(duties2026(), 1);
    }
    ui.messages.clear();
    exec(QStringLiteral("Update DefYtax set HasYtax=0"));
    TfrmEndYF form;
    ui.answers << QMessageBox::Yes;
    form.btnRun->click();
    EXPECT_EQ(ui.texts(), (QStringList{kFirstQuestion, kNoneMarked}));
    EXPECT_EQ(year(), 2026);
    EXPECT_EQ(duties2026(), 1);
}

// The menu's command asks about the archive first: No opens nothing, Yes opens the closing.
TEST_F(Closing, TheCommandOpensTheClosingOnlyAfterTheArchiveQuestion)
{
    ui.answers << QMessageBox::No;
    StartAnnualClosing();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("на Потребителя на продукта!\n\nЖелаете ли да продължите?")));
    bool opened = false;
    onNextDialog<TfrmEndYF>([&](TfrmEndYF *) { opened = true; });
    ui.answers << QMessageBox::Yes;
    StartAnnualClosing();
    EXPECT_TRUE(opened);
    EXPECT_EQ(year(), 2025);
}

// "Настройка" gives the kinds without a row one for the new year and opens their list;
// "Настройка" of the list edits the current row.
TEST_F(Closing, TheSettingsButtonCompletesTheYearsRowsAndEditsThem)
{
    TfrmEndYF form;
    int rows = 0;
    onNextDialog<TfrmEndYCfgY>([&](TfrmEndYCfgY *list) {
        list->grid->model()->fetchAll();
        rows = list->grid->model()->rowCount();
        ASSERT_TRUE(list->grid->locate(count(QStringLiteral("select Id from DefYtax where Ny=2026 and KindDocId=5"))));
        list->sbSettings->trigger();
    });
    onNextDialog<TfrmEdNewYF>([](TfrmEdNewYF *editor) {
        EXPECT_EQ(editor->edYear->text(), QStringLiteral("2026"));
        editor->cbHasYtax->setCurrentIndex(2);
        editor->btnOk->click();
    });
    form.btnSettings->click();
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(count(QStringLiteral("select HasYtax from DefYtax where Ny=2026 and KindDocId=5")), 2);
}

// With no year stored the form offers 2005 and 2006, and closes from 2005.
TEST_F(Closing, WithoutAStoredYearTheFormOffers2005)
{
    exec(QStringLiteral("Update Cfg set nyear=null"));
    exec(QStringLiteral("Update DefYtax set HasYtax=0"));
    TfrmEndYF form;
    EXPECT_EQ(form.edYear->value(), 2005);
    EXPECT_EQ(form.edNewYear->value(), 2006);
    ui.answers << QMessageBox::Yes;
    form.btnRun->click();
    EXPECT_EQ(year(), 2006);
}

// The year never goes back or stays: the new year must follow the current one.
TEST_F(Closing, TheNewYearMustFollowTheCurrentOne)
{
    TfrmEndYF form;
    form.edNewYear->setValue(2025);
    form.btnRun->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Новата календарна година трябва да е след текущата")});
    EXPECT_EQ(year(), 2025);
}

struct CalendarCase
{
    int productYear;
    QDate today;
    int newYear;
    bool closes;
};

// The new year is at most the coming calendar year: closing 2027 into 2028 on 3 January
// 2027 is the last step the calendar allows, and the form's next offer, 2029, is refused.
TEST_F(Closing, TheClosingNeverGoesPastTheComingCalendarYear)
{
    exec(QStringLiteral("Update DefYtax set HasYtax=0"));
    const CalendarCase cases[] = {
        {2027, QDate(2027, 1, 3), 2028, true},
        {2028, QDate(2027, 1, 3), 2029, false},
        {2026, QDate(2026, 12, 30), 2027, true},
        {2026, QDate(2026, 12, 30), 2028, false},
        {2020, QDate(2027, 1, 3), 2028, true},
    };
    for (const CalendarCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2 on %3").arg(c.productYear).arg(c.newYear).arg(c.today.toString()).toStdString());
        exec(QStringLiteral("Delete from KV_Closings"));
        exec(QStringLiteral("Update Cfg set nyear=%1").arg(c.productYear));
        ui.messages.clear();
        TfrmEndYF form;
        form.today = [&c] { return c.today; };
        form.edNewYear->setValue(c.newYear);
        if (c.closes)
            ui.answers << QMessageBox::Yes;
        form.btnRun->click();
        EXPECT_EQ(year(), c.closes ? c.newYear : c.productYear);
        if (!c.closes) {
            EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Новата календарна година не може да е след %1 г.: днес е "
                                                             "%2, а годишното приключване се прави в края на годината "
                                                             "или в началото на новата.")
                                                  .arg(c.today.year() + 1)
                                                  .arg(c.today.toString(QStringLiteral("dd.MM.yyyy")))});
        }
    }

    // The sequence: after closing 2027 on 3 January 2027 the form offers 2029 and refuses it.
    exec(QStringLiteral("Update Cfg set nyear=2027"));
    exec(QStringLiteral("Delete from KV_Closings"));
    {
        TfrmEndYF form;
        form.today = [] { return QDate(2027, 1, 3); };
        ui.answers << QMessageBox::Yes;
        form.btnRun->click();
    }
    ASSERT_EQ(year(), 2028);
    ui.messages.clear();
    TfrmEndYF again;
    again.today = [] { return QDate(2027, 1, 3); };
    EXPECT_EQ(again.edNewYear->value(), 2029);
    again.btnRun->click();
    ASSERT_EQ(ui.messages.size(), 1) << "refused before any question";
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Новата календарна година не може да е след 2028 г.")));
    EXPECT_EQ(year(), 2028);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_Closings")), 1);
}

// A second closing in the same calendar year, or one of a product year closed before, is
// asked about with the last closing named (who, when, from and to); No changes nothing.
TEST_F(Closing, ASecondClosingNamesTheLastOneAndGoesOnOnlyOnYes)
{
    LoggedUser.ShortUName = QStringLiteral("ADMIN");
    exec(QStringLiteral("Update DefYtax set HasYtax=0"));
    // Closings of other calendar years from other product years are no repetition.
    exec(QStringLiteral("Insert into KV_Closings(ClosedAt,ClosedBy,FromYear,ToYear) values('05.01.2024 09:00','ИВАН',2023,2024)"));
    {
        TfrmEndYF form;
        ui.answers << QMessageBox::Yes;
        form.btnRun->click();
        EXPECT_EQ(ui.texts(), (QStringList{kFirstQuestion, kNoneMarked}));
    }
    ASSERT_EQ(year(), 2026);
    const QDateTime closedAt = scalar(QStringLiteral("select ClosedAt from KV_Closings where FromYear=2025")).toDateTime();
    EXPECT_EQ(closedAt.date(), QDate::currentDate()) << "the server's clock";

    const QString warning =
        QStringLiteral("Внимание! Годишно приключване вече е извършено на %1 от ADMIN: от 2025 г. в 2026 г. Днес е %2.\r\n"
                       "Второ приключване в същата година премества отново годината в продукта и броячите. Желаете ли "
                       "все пак да приключите 2026 г. в 2027 г.?")
            .arg(closedAt.toString(QStringLiteral("dd.MM.yyyy 'в' HH:mm")),
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    ui.messages.clear();
    {
        TfrmEndYF form;
        ui.answers << QMessageBox::No;
        form.btnRun->click();
        EXPECT_EQ(ui.texts(), QStringList{warning});
        EXPECT_EQ(ui.messages[0].defaultButton, QMessageBox::No);
    }
    EXPECT_EQ(year(), 2026);
    ui.messages.clear();
    {
        TfrmEndYF form;
        ui.answers << QMessageBox::Yes << QMessageBox::Yes;
        form.btnRun->click();
        ASSERT_EQ(ui.messages.size(), 3);
        EXPECT_EQ(ui.messages[0].text, warning);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(year(), 2027);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_Closings")), 3);

    // A product year closed before (the year set back by hand) is a repetition whenever it was.
    exec(QStringLiteral("Delete from KV_Closings where FromYear>=2025"));
    exec(QStringLiteral("Update Cfg set nyear=2023"));
    ui.messages.clear();
    TfrmEndYF backAgain;
    ui.answers << QMessageBox::No;
    backAgain.btnRun->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(
        QStringLiteral("Внимание! Годишно приключване вече е извършено на 05.01.2024 в 09:00 от ИВАН: от 2023 г. в 2024 г.")))
        << ui.messages[0].text.toStdString();
}

// The backup is offered first; what it made is shown and recorded with the closing, and a
// backup that was not made stops the closing unless the administrator goes on without it.
TEST_F(Closing, TheBackupComesFirstAndTheClosingIsRecordedWithIt)
{
    LoggedUser.ShortUName = QStringLiteral("ADMIN");
    const QString offer = QStringLiteral("Преди годишното приключване направете архив на базата данни. Желаете ли да "
                                         "направите архив сега?");
    const QString without = QStringLiteral("Архив на базата данни не е направен. Желаете ли да продължите годишното "
                                           "приключване без архив?");
    int backups = 0;
    {
        TfrmEndYF form;
        form.backup = [&](QWidget *) {
            ++backups;
            return QString();
        };
        ui.answers << QMessageBox::Yes << QMessageBox::No;
        form.btnRun->click();
        EXPECT_EQ(ui.texts(), (QStringList{offer, without}));
        EXPECT_EQ(form.lblBackup->text(), QStringLiteral("Архив преди приключването: не е направен"));
        EXPECT_TRUE(form.lblBackup->isVisibleTo(&form));
    }
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(year(), 2025);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_Closings")), 0);

    ui.messages.clear();
    TfrmEndYF form;
    form.backup = [&](QWidget *parent) {
        EXPECT_EQ(parent, &form);
        ++backups;
        return QStringLiteral("/srv/koventa/koventa-2025.gbk");
    };
    ui.answers << QMessageBox::Yes << QMessageBox::Yes << QMessageBox::Yes;
    form.btnRun->click();
    EXPECT_EQ(ui.texts(), (QStringList{offer, kFirstQuestion, kMarkedQuestion, kDone}));
    EXPECT_EQ(form.lblBackup->text(), QStringLiteral("Архив преди приключването: /srv/koventa/koventa-2025.gbk"));
    EXPECT_EQ(backups, 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_Closings where ClosedBy='ADMIN' and FromYear=2025 and "
                                   "ToYear=2026 and Duties=5 and Backup='/srv/koventa/koventa-2025.gbk'")),
              1);
}

// "Настройка" gives every kind one row for the year, however often it is pressed; the key
// refuses a second row; the editor stores the fee to the cent and the due date as a date.
TEST_F(Closing, FeeSettingsAreOnePerKindAndYear)
{
    ClosingStore closing(datam->db);
    closing.ensureFeeSettings(2026);
    closing.ensureFeeSettings(2026);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DefYtax where Ny=2026")), 6);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DefYtax where Ny=2026 and KindDocId=5 and HasYtax is null")), 1);
    EXPECT_ANY_THROW(exec(QStringLiteral("Insert into DefYtax(KindDocId,Ny) values(5,2026)")));

    const int id = count(QStringLiteral("select Id from DefYtax where Ny=2026 and KindDocId=5"));
    FeeSettingRecord setting;
    ASSERT_TRUE(closing.loadFeeSetting(id, setting));
    TfrmEdNewYF form(setting);
    EXPECT_EQ(form.edPayableToDate->date(), QDate(2026, 1, 31)) << "31 January offered when none is set";
    form.cbHasYtax->setCurrentIndex(1);
    form.edTaxValue->setText(QStringLiteral("12,5"));
    form.edPayableToDate->setText(QStringLiteral("15.03.2026"));
    form.btnOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("select TaxValue from DefYtax where Id=%1").arg(id)).toDouble(), 12.5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DefYtax where Id=%1 and HasYtax=1 and "
                                   "PayableToDate='15.03.2026'").arg(id)),
              1);

    TfrmEdNewYF bad(setting);
    bad.edPayableToDate->setText(QStringLiteral("31.02.2026"));
    bad.btnOk->click();
    EXPECT_NE(bad.result(), QDialog::Accepted);
    EXPECT_FALSE(ui.messages.isEmpty());
}

// --- the numbering of a kind ---------------------------------------------------------

using Numbering = AnnualTest;

// Two stations edit the number of one kind: the later save does not overwrite the
// earlier one, says so and shows the number now stored; saving again then works.
TEST_F(Numbering, TheLaterOfTwoStationsDoesNotOverwriteTheNumber)
{
    TfrmNewYearEdf first(0);
    TfrmNewYearEdf second(0);
    first.edNum->setText(QStringLiteral("10"));
    first.btnSave->click();
    EXPECT_EQ(first.result(), QDialog::Accepted);
    second.edNum->setText(QStringLiteral("20"));
    second.btnSave->click();
    EXPECT_NE(second.result(), QDialog::Accepted);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Друга работна станция междувременно промени")));
    EXPECT_EQ(count(QStringLiteral("select Num from KindDoc where Id=0")), 10);
    EXPECT_EQ(second.edNum->text(), QStringLiteral("10"));
    second.edNum->setText(QStringLiteral("20"));
    second.btnSave->click();
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("select Num from KindDoc where Id=0")), 20);
}

// A number left as shown keeps what documents issued meanwhile took; the other settings save.
TEST_F(Numbering, ANumberLeftAsShownKeepsTheNumbersIssuedMeanwhile)
{
    TfrmNewYearEdf form(1);
    exec(QStringLiteral("Update KindDoc set Num=7 where Id=1")); // another station issued documents
    form.cbContinuous->setCurrentIndex(1);
    form.btnSave->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("select Num from KindDoc where Id=1")), 7);
    EXPECT_EQ(count(QStringLiteral("select IsContinuous from KindDoc where Id=1")), 1);
}

// A number that is not a whole number is refused, nothing is stored.
TEST_F(Numbering, ANumberThatIsNotWholeIsRefused)
{
    for (const char *typed : {"abc", "", "1,5", "-3"}) {
        ui.messages.clear();
        TfrmNewYearEdf form(0);
        form.edNum->setText(QString::fromUtf8(typed));
        form.btnSave->click();
        EXPECT_NE(form.result(), QDialog::Accepted) << typed;
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Поредният номер на документ трябва да е цяло неотрицателно число")})
            << typed;
    }
    EXPECT_EQ(count(QStringLiteral("select Num from KindDoc where Id=0")), 0);
}

// Formatting: the test shows the stored number formatted; no formatting stores an empty
// prefix, length 6 and an empty fill character.
TEST_F(Numbering, FormattingIsShownAndNoFormattingStoresTheDefaults)
{
    exec(QStringLiteral("Update KindDoc set Num=42, HasFormatedNum=1, Prefix='РЗ-', LenOfNum=4, FillChar='0' where Id=2"));
    TfrmNewYearEdf form(2);
    EXPECT_EQ(form.cbFormatting->currentIndex(), 1);
    EXPECT_EQ(form.edPrefix->text(), QStringLiteral("РЗ-"));
    form.edNum->setText(QStringLiteral("100"));
    form.btnTest->click();
    EXPECT_EQ(form.lblTest->text(), QStringLiteral("РЗ-0042")) << "the stored number, not the typed one";
    form.cbFormatting->setCurrentIndex(0);
    EXPECT_TRUE(form.gbFormat->isHidden());
    form.btnSave->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(text(QStringLiteral("select coalesce(Prefix,'') || '|' || LenOfNum || '|' || coalesce(FillChar,'') || '|' || "
                                  "HasFormatedNum || '|' || Num from KindDoc where Id=2")),
              QStringLiteral("|6||0|100"));
}

// The list shows the current kind's format and number; "Промени" edits the current kind,
// kind 0 included, and the list shows the saved number.
TEST_F(Numbering, TheListShowsTheCurrentKindAndEditsIt)
{
    exec(QStringLiteral("Update KindDoc set Num=42, HasFormatedNum=1, Prefix='РЗ-', LenOfNum=4, FillChar='0' where Id=2"));
    TfrmMakeNewYearF list;
    ASSERT_TRUE(list.grid->locate(2));
    EXPECT_EQ(list.lblResult->text(), QStringLiteral("РЗ-0042"));
    EXPECT_TRUE(list.chFormatting->isChecked());
    ASSERT_TRUE(list.grid->locate(0));
    EXPECT_EQ(list.lblResult->text(), QStringLiteral("0"));
    EXPECT_FALSE(list.chFormatting->isChecked());
    onNextDialog<TfrmNewYearEdf>([](TfrmNewYearEdf *editor) {
        editor->edNum->setText(QStringLiteral("5"));
        editor->btnSave->click();
    });
    list.sbEdit->trigger();
    EXPECT_EQ(count(QStringLiteral("select Num from KindDoc where Id=0")), 5);
    EXPECT_EQ(list.grid->currentValue(QStringLiteral("ID")).toInt(), 0);
    EXPECT_EQ(list.lblResult->text(), QStringLiteral("5"));
}
