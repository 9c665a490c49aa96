/*
 * Drives the operator search window, its recent texts and the windows opened from it through their
 * real widgets, with rows added to the fixture's database first. A typical test adds operators,
 * types a text with search(), waits in searchDone() for the background search and then compares
 * foundIds(), the result rows and the status line. The fixture's ui object stands between the code
 * and the clerk: it records messages and sounds and hands out file names and answers that must be
 * queued beforehand. Dialog handlers are likewise registered before the action that opens the
 * dialog, because the checks after that action expect the handler to have run.
 */
#include "db/query.h"
#include "operators_fixture.h"

#include "annual/frm_annual_reports.h"
#include "app/command_actions.h"
#include "app/frm_main.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "operators/frm_info_oman_ex.h"
#include "operators/frm_reg_oman.h"
#include "operators/frm_srch_oman.h"
#include "operators/oman_info_store.h"
#include "operators/operators.h"
#include "operators/recent_texts.h"
#include "program/language.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAction>
#include <QSettings>
#include <QTest>

namespace {

using OperatorSearch = OperatorsTest;

// Background results come back through the event loop; the ceiling is only a guard against a hang.
constexpr int kCeilingMs = 60000;

// Returns false when the ceiling passes, so callers wrap it in ASSERT_TRUE and don't go on to
// check half-read results.
bool searchDone(TfrmSrchOmanF &form)
{
    // Both conditions count: the search must have ended and the status must already show its
    // count. The status of an earlier search can't satisfy the wait, since typing makes
    // isSearching() true at once. The wait also runs the event loop, without which the background
    // results would not arrive.
    return QTest::qWaitFor([&] { return !form.isSearching() && form.lblStatus->text().contains(QStringLiteral("намерени")); },
                           kCeilingMs);
}

// Types the text as the clerk does: each key starts a search that replaces the previous one.
void search(TfrmSrchOmanF &form, OmanSearchType type, const QString &text)
{
    // The enumerator is used directly as the combo box index, so the order of OmanSearchType must
    // match the order of the items in cbType.
    form.cbType->setCurrentIndex(int(type));
    // Without the clearing, a second call on the same window would append its text to the first
    // one.
    form.cbText->lineEdit()->clear();
    typeText(form.cbText->lineEdit(), text);
}

// --- how the windows open -----------------------------------------------------------------

TEST_F(OperatorSearch, F3OpensTheSearchForEveryLevelWithTheFocusInTheText)
{
    TfrmMainF window;
    registerOperatorCommands(window);
    EXPECT_EQ(window.actionFor(Command::OperatorSearch)->shortcut(), QKeySequence(QStringLiteral("F3")));
    // The command must open the window at level 0 too. The level is set before the command runs,
    // and no message may appear.
    CurrentAccessLevel = 0;
    bool opened = false;
    // Registered before runCommand, because the dialog is handled while that call is still
    // running. The flag proves that the handler ran; without it, a window that never opened would
    // pass unnoticed.
    thenDialog<TfrmSrchOmanF>([&opened](TfrmSrchOmanF *f) {
        opened = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Търсене на лица извършващи дейност"));
        // An editable combo box can report the focus on itself or on its inner line edit, and both
        // mean that the clerk can type straight away.
        EXPECT_TRUE(f->focusWidget() == f->cbText || f->focusWidget() == f->cbText->lineEdit());
        EXPECT_EQ(f->lblStatus->text(), QString());
        EXPECT_FALSE(f->sbSave->isEnabled());
        // Closes the window from inside the handler, so that runCommand can return.
        f->sbExit->trigger();
    });
    window.runCommand(Command::OperatorSearch);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(OperatorSearch, TheRegistersInfoOpensTheCurrentOperatorsInformation)
{
    const int id = addOperator(QStringLiteral("Зора"));
    TfrmRegOManF form(id);
    ASSERT_TRUE(form.sbInfo->isEnabled());
    bool opened = false;
    thenDialog<TfrmInfoOmanExF>([&](TfrmInfoOmanExF *info) {
        opened = true;
        EXPECT_EQ(info->windowTitle(), QStringLiteral("Информация за лице извършващо дейност от регистъра"));
        ASSERT_FALSE(info->lines().isEmpty());
        // Each line is a pair of parameter and value, and the operator's name comes first.
        EXPECT_EQ(info->lines().first(), (QStringList{QStringLiteral("Лице извършващо дейността"), QStringLiteral("Зора")}));
        info->reject();
    });
    form.sbInfo->trigger();
    EXPECT_TRUE(opened);
}

// --- the recent texts -------------------------------------------------------------------

TEST(RecentTextsRules, TenKeptTheOldestReplacedAndACaseVariantMovesToTheFront)
{
    // Each text keeps a letter as its slot, and order() lists the letters from the newest to the
    // oldest. Ten texts take a to j, so the last one, j, stands first.
    RecentTexts r;
    for (int i = 1; i <= 10; ++i)
        r.use(QStringLiteral("текст %1").arg(i));
    EXPECT_EQ(r.texts().size(), 10);
    EXPECT_EQ(r.order(), QStringLiteral("jihgfedcba"));

    // Slot c moves to the front and the order becomes cjihgfedba. The match ignores case and the
    // first spelling is the one kept, so nothing is added and the list stays at ten.
    r.use(QStringLiteral("ТЕКСТ 3")); // known, another letter case
    EXPECT_EQ(r.texts().size(), 10);
    EXPECT_EQ(r.texts().first(), QStringLiteral("текст 3"));

    // The last letter of the order names the slot to reuse. Here a is taken from the end, given
    // the new text and put in front: acjihgfedb.
    r.use(QStringLiteral("единадесети")); // the oldest ("текст 1", letter a) gives way
    EXPECT_EQ(r.texts().size(), 10);
    EXPECT_EQ(r.texts().first(), QStringLiteral("единадесети"));
    EXPECT_FALSE(r.texts().contains(QStringLiteral("текст 1")));
    EXPECT_EQ(r.order().front(), QLatin1Char('a'));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.ini"));
    {
        // The inner scope destroys this QSettings, which writes its pending changes to the file
        // before the second object reads it.
        QSettings s(file, QSettings::IniFormat);
        r.save(s);
    }
    QSettings s(file, QSettings::IniFormat);
    RecentTexts loaded;
    loaded.load(s);
    EXPECT_EQ(loaded.texts(), r.texts());
    // The order is compared as well as the texts: the letters must come back unchanged, since they
    // decide which slot is replaced next.
    EXPECT_EQ(loaded.order(), r.order());
}

TEST(RecentTextsRules, ADamagedOrderLosesOnlyItsBadLetters)
{
    QTemporaryDir dir;
    QSettings s(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // Read from the left: b gives its text, z has no stored text, the second b is a duplicate, !
    // is no slot letter, and a gives its text. Two texts remain, b before a.
    s.setValue(QStringLiteral("MRUList"), QStringLiteral("bzb!a"));
    s.setValue(QStringLiteral("a"), QStringLiteral("първи"));
    s.setValue(QStringLiteral("b"), QStringLiteral("втори"));
    RecentTexts r;
    r.load(s);
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("втори"), QStringLiteral("първи")}));
}

// --- the search window --------------------------------------------------------------------

TEST_F(OperatorSearch, TheWindowKeepsItsRecentTextsInTheSettingsFile)
{
    {
        TfrmSrchOmanF form;
        // One search more than the list can hold, so the first text must drop out.
        for (int i = 1; i <= 11; ++i) {
            form.cbText->setEditText(QStringLiteral("име %1").arg(i));
            // The button, unlike typing, puts the text among the recent ones.
            form.btnStart->click();
            ASSERT_TRUE(searchDone(form));
        }
        EXPECT_EQ(form.recent().texts().size(), 10);
    }
    TfrmSrchOmanF reopened;
    ASSERT_EQ(reopened.cbText->count(), 10);
    EXPECT_EQ(reopened.cbText->itemText(0), QStringLiteral("име 11"));
    // MatchFixedString compares the whole text without regard to case, so the entries ending in 10
    // and 11 are not taken for the missing first one.
    EXPECT_EQ(reopened.cbText->findText(QStringLiteral("име 1"), Qt::MatchFixedString), -1);
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
}

// The drop-down follows each search at once, in the first window of the session too, and a
// window opened later in the session offers the same texts.
TEST_F(OperatorSearch, TheRecentTextsFollowEachSearchAtOnce)
{
    const auto items = [](const QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    TfrmSrchOmanF form;
    EXPECT_EQ(form.cbText->count(), 0);
    // The third text is the first one in capitals. It must move the existing entry to the front
    // instead of adding a third.
    for (const char *text : {"име 1", "име 2", "ИМЕ 1"}) {
        form.cbText->setEditText(QString::fromUtf8(text));
        form.btnStart->click();
        ASSERT_TRUE(searchDone(form));
    }
    EXPECT_EQ(items(form.cbText), (QStringList{QStringLiteral("име 1"), QStringLiteral("име 2")}));
    // The edit field takes over the stored spelling as well, not the capitals just entered.
    EXPECT_EQ(form.cbText->currentText(), QStringLiteral("име 1"));
    // Typing alone is no search to remember.
    search(form, OmanSearchType::Name, QStringLiteral("зор"));
    ASSERT_TRUE(searchDone(form));
    EXPECT_EQ(items(form.cbText), (QStringList{QStringLiteral("име 1"), QStringLiteral("име 2")}));
    EXPECT_EQ(form.cbText->currentText(), QStringLiteral("зор")) << "the typed text stays";

    // Opened while the first window still exists, so the texts can't depend on that window being
    // closed first.
    TfrmSrchOmanF second;
    EXPECT_EQ(items(second.cbText), (QStringList{QStringLiteral("име 1"), QStringLiteral("име 2")}));
}

// A search that runs to its end sounds when the clerk asked for it: the chosen file, or the
// beep when it is gone; a stopped search and a window without the choice stay silent.
TEST_F(OperatorSearch, TheEndOfASearchSoundsWhenAskedFor)
{
    addOperator(QStringLiteral("Зора"));
    QTemporaryDir workDir;
    const QString sound = workDir.filePath(QStringLiteral("край.wav"));
    // An empty file is enough, because the test checks only which file name was asked for.
    QFile(sound).open(QIODevice::WriteOnly);
    {
        TfrmSrchOmanF form;
        EXPECT_FALSE(form.mnuSound->isChecked());
        search(form, OmanSearchType::Name, QStringLiteral("зор"));
        ASSERT_TRUE(searchDone(form));
        EXPECT_TRUE(ui.sounds.isEmpty());
        // The file dialog takes its answer from this queue, so the name has to be there before the
        // menu item is triggered.
        ui.fileNames << sound;
        form.mnuSoundFile->trigger();
        EXPECT_TRUE(form.mnuSound->isChecked()) << "choosing a file switches the sound on";
        search(form, OmanSearchType::Name, QStringLiteral("зора"));
        ASSERT_TRUE(searchDone(form));
        // Typing four letters starts a search at each key, yet one sound is expected: the replaced
        // searches stay silent.
        EXPECT_EQ(ui.sounds, QStringList{sound});
    }
    TfrmSrchOmanF reopened;
    EXPECT_TRUE(reopened.mnuSound->isChecked()) << "kept in the settings";
    // Removed after the window was built with the sound switched on, so the missing file has to be
    // noticed when the sound is due, not when the window opens.
    QFile::remove(sound);
    search(reopened, OmanSearchType::Name, QStringLiteral("зор"));
    ASSERT_TRUE(searchDone(reopened));
    EXPECT_EQ(ui.sounds, (QStringList{sound, QString()})) << "the beep when the file is gone";
    reopened.mnuSound->setChecked(false);
    search(reopened, OmanSearchType::Name, QStringLiteral("зора"));
    ASSERT_TRUE(searchDone(reopened));
    // The list still holds the two earlier entries, so the last search added none.
    EXPECT_EQ(ui.sounds.size(), 2);
}

// One case for the parameterized test: what to search by, what to type and how many of the three
// prepared operators must be found.
struct FedText
{
    OmanSearchType type;
    // UTF-8 bytes, converted with QString::fromUtf8 before typing.
    const char *text;
    int found; // operators found
};

// A class of its own, because TEST_P needs WithParamInterface on top of the common fixture, and
// OperatorSearch is only an alias of that fixture.
class OperatorSearchFed : public OperatorsTest, public ::testing::WithParamInterface<FedText>
{
};

// Quotes and statement fragments are only text to look for: they find what holds them and nothing else.
TEST_P(OperatorSearchFed, TypedTextIsOnlyEverAValue)
{
    // The third argument is the number found by a Dnom search and the fourth the one found by a
    // Bulstat search.
    addOperator(QStringLiteral("О'Нийл"), TraderOperator, QStringLiteral("121212121"), QStringLiteral("131313131"));
    addOperator(QStringLiteral("Бор \"Ко\""), TraderOperator, QStringLiteral("999'1"), QStringLiteral("888'1"));
    addOperator(QStringLiteral("Зора"));
    // Taken before the search, so that a typed delete statement that was really executed would
    // show as a smaller count.
    const int before = count(QStringLiteral("select count(*) from Omanagers"));

    TfrmSrchOmanF form;
    search(form, GetParam().type, QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(searchDone(form));
    EXPECT_EQ(form.foundIds().size(), GetParam().found) << GetParam().text;
    // The status begins with the same number as the list, followed by two spaces. Other tests rely
    // on this format too.
    EXPECT_TRUE(form.lblStatus->text().startsWith(QStringLiteral("%1  намерени [време за търсене: ").arg(GetParam().found)))
        << form.lblStatus->text().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Omanagers")), before);
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
}

// Names match in any letter case and from the middle of the name, and spaces around a Bulstat are
// ignored. The cases with 0 would find rows if the text became part of the statement: 1' or '1'='1
// would then be true for every operator, giving 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, OperatorSearchFed,
    ::testing::Values(FedText{OmanSearchType::Name, "о'нийл", 1}, FedText{OmanSearchType::Name, "\"ко\"", 1},
                      FedText{OmanSearchType::Name, "'; delete from Omanagers; --", 0},
                      FedText{OmanSearchType::Name, "%' or 1=1 --", 0}, FedText{OmanSearchType::Name, "зор", 1},
                      FedText{OmanSearchType::Dnom, "' or ''='", 0}, FedText{OmanSearchType::Dnom, "999'1", 1},
                      FedText{OmanSearchType::Bulstat, "1' or '1'='1", 0},
                      FedText{OmanSearchType::Bulstat, " 888'1 ", 1}));

TEST_F(OperatorSearch, APersonWithoutSettlementOrKindIsFoundWithTheRowsCaptions)
{
    const int id = addOperator(QStringLiteral("Иван Петров"), PersonOperator, QStringLiteral("7501010010"));
    // Missing from the classifier and without a kind of trader: no inner join may drop him.
    exec(QStringLiteral("Update Omanagers set ONasme='99999', ORvid=null, Phone=null where Id=%1").arg(id));

    TfrmSrchOmanF form;
    search(form, OmanSearchType::Dnom, QStringLiteral("7501010010"));
    ASSERT_TRUE(searchDone(form));
    ASSERT_EQ(form.foundIds(), QList<int>{id});
    const QTreeWidgetItem *row = form.lvResult->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("Иван Петров"));
    // Missing data is shown as a caption in its own column, while the address between the two
    // captions stays in place.
    EXPECT_EQ(row->text(3), QStringLiteral("???"));
    EXPECT_EQ(row->text(4), QStringLiteral("ул. Родопи 5"));
    EXPECT_EQ(row->text(5), QStringLiteral("???"));
    EXPECT_TRUE(form.sbSave->isEnabled());
    // After the end of a search the buttons are back in their idle state: start is possible, stop
    // is not.
    EXPECT_TRUE(form.btnStart->isEnabled());
    EXPECT_FALSE(form.btnStop->isEnabled());
}

TEST_F(OperatorSearch, NewTextCancelsTheRunningSearchAndOnlyItsRowsAreShown)
{
    // One transaction and one query, bound again for each row, keep the 3000 inserts quick. So
    // many rows are needed for the search to be still reading when the text changes.
    fb::inWriteScope(datam->db, [](fb::Transaction &tr) {
        fb::Query q(tr, QStringLiteral("Insert into Omanagers(Id,OName,KindCust,ORvid) values(gen_id(Gen_Omanagers_Id,1),:n,1,2)"));
        for (int i = 0; i < 3000; ++i) {
            q.bind(QStringLiteral("n"), QStringLiteral("Алфа %1").arg(i, 4, 10, QLatin1Char('0')));
            q.exec();
        }
    });
    const int beta = addOperator(QStringLiteral("Бета"));

    TfrmSrchOmanF form;
    search(form, OmanSearchType::Name, QStringLiteral("алфа"));
    // Checked before the event loop runs again: the search counts as running as soon as the text
    // is typed.
    EXPECT_TRUE(form.isSearching());
    // The first rows are in: the search is reading when the text changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.foundIds().isEmpty(); }, kCeilingMs));
    form.cbText->lineEdit()->clear();
    typeText(form.cbText->lineEdit(), QStringLiteral("бета"));
    ASSERT_TRUE(searchDone(form));
    // A row of the cancelled search that arrived late would appear here beside the expected one.
    EXPECT_EQ(form.foundIds(), QList<int>{beta});
    EXPECT_TRUE(form.lblStatus->text().startsWith(QStringLiteral("1  намерени"))) << form.lblStatus->text().toStdString();

    // Stop keeps what was found so far and counts it.
    search(form, OmanSearchType::Name, QStringLiteral("алфа"));
    // Stop comes at an unpredictable moment, so anything from 0 to 3000 rows is right. The firm
    // rule is that the status counts exactly the rows in the list.
    form.btnStop->click();
    ASSERT_TRUE(searchDone(form));
    EXPECT_LE(form.foundIds().size(), 3000);
    EXPECT_TRUE(form.lblStatus->text().startsWith(QStringLiteral("%1  намерени").arg(form.foundIds().size())));
}

TEST_F(OperatorSearch, ClosingTheWindowDuringASearchEndsItsThread)
{
    for (int i = 0; i < 200; ++i)
        addOperator(QStringLiteral("Гама %1").arg(i));
    // Held by pointer so that the window can be destroyed at a chosen moment, right after typing
    // and without waiting for the search.
    auto form = std::make_unique<TfrmSrchOmanF>();
    search(*form, OmanSearchType::Name, QStringLiteral("гама"));
    form.reset(); // must return: the stop flag ends the search
    // There is no value to compare; the test passes by getting here, as a thread that never ended
    // would hold up the destructor.
    SUCCEED();
}

TEST_F(OperatorSearch, SavingAsGivesTheExtensionBeforeAskingAndSaveAppends)
{
    addOperator(QStringLiteral("Зора"), TraderOperator, QStringLiteral("121212121"), QStringLiteral("131313131"));
    // The file the clerk would overwrite. Its name has the extension the window gives, not the one
    // chosen below.
    const QString existing = dir.filePath(QStringLiteral("list.txt"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    TfrmSrchOmanF form;
    search(form, OmanSearchType::Bulstat, QStringLiteral("131313131"));
    ASSERT_TRUE(searchDone(form));
    // The chosen list.csv becomes list.txt before the check for an existing file, so the question
    // names list.txt and no list.csv is created.
    ui.fileNames.enqueue(dir.filePath(QStringLiteral("list.csv")));
    ui.answers.enqueue(QMessageBox::Yes);
    form.mnuSaveAs->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.contains(existing)) << ui.messages.first().text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("list.csv"))));

    // No file name or answer is queued for this step: saving goes on with the file chosen before.
    form.sbSave->trigger(); // the same file, a second block
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    // Yes to the question replaces the old content, while the later save adds to the file. Hence
    // no old text, but two headings and two rows for the operator.
    EXPECT_FALSE(written.startsWith(QStringLiteral("old")));
    EXPECT_EQ(written.count(QStringLiteral("*** Булстат (")), 2);
    EXPECT_EQ(written.count(QStringLiteral("Зора ООД")), 2);
    EXPECT_TRUE(written.contains(QStringLiteral("========== ========== ")));
}

// --- the annual fees ----------------------------------------------------------------------

TEST_F(OperatorSearch, FeesOfTheOperatorMatchTheAnnualSumsOfEachDocument)
{
    // The footers checked below are formatted texts with a decimal comma, so the locale must be
    // set before the fees window is filled.
    language::useBulgarianLocale();
    const int id = addOperator(QStringLiteral("Зора"), TraderOperator, QStringLiteral("121212121"));
    execAll({"Insert into Docs(Id,KindDoc,DocNum,DocDate,ny,nm) values(71,0,'7','10.01.2026',2026,1)",
             "Insert into Docs(Id,KindDoc,DocNum,DocDate,ny,nm) values(72,1,'8','11.01.2026',2026,1)"});
    exec(QStringLiteral("Update Docs set Omanagers=%1 where Id in (71,72)").arg(id));
    // Due: 100.10 + 50.05 + 20.00 = 170.15. Paid: 40.03 + 20.00 = 60.03. Remaining: 110.12, all of
    // it on document 71, since 72 is paid in full.
    execAll({"Insert into Duties(DocId,Ny,my,SumaToPay) values(71,2025,12,100.10)",
             "Insert into Duties(DocId,Ny,my,SumaToPay) values(71,2026,12,50.05)",
             "Insert into Duties(DocId,Ny,my,SumaToPay) values(72,2026,12,20.00)",
             "Insert into Paiments(DocId,Ny,My,PaidSuma,PaidDate) values(71,2025,0,40.03,'01.02.2026')",
             "Insert into Paiments(DocId,Ny,My,PaidSuma,PaidDate) values(72,2026,0,20.00,'01.02.2026')"});

    // What the annual sums of each document say, year by year.
    double due = 0, paid = 0, remaining = 0;
    for (int doc : {71, 72}) {
        fb::ReadScope tr(datam->db);
        // The procedure returns one row per year for a document. Its sums are the independent
        // measure against which the window's footers are held.
        fb::Query q(tr, QStringLiteral("Select * from ShowDocDuties(:d)"));
        q.bind(QStringLiteral("d"), doc);
        q.exec();
        while (q.next()) {
            due += q.toDouble(QStringLiteral("RSUMATOPAY"));
            paid += q.toDouble(QStringLiteral("RSUMAPAID"));
            remaining += q.toDouble(QStringLiteral("RSUMAREMAINING"));
        }
    }
    // The sums are added as doubles, so they are compared with a tolerance well below one
    // hundredth.
    EXPECT_NEAR(due, 170.15, 0.001);
    EXPECT_NEAR(remaining, 110.12, 0.001);

    TfrmSrchOmanF form;
    search(form, OmanSearchType::Dnom, QStringLiteral("121212121"));
    ASSERT_TRUE(searchDone(form));
    ASSERT_EQ(form.foundIds().size(), 1);
    // The fees are shown for the current row of the result list, so a row has to be made current
    // before the action.
    form.lvResult->setCurrentItem(form.lvResult->topLevelItem(0));
    bool shown = false;
    onNextDialog<TfrmInfoDutiesF>([&](TfrmInfoDutiesF *fees) {
        shown = true;
        grid::GridModel *m = fees->grid->model();
        // One row for each document and year: 71 in 2025, 71 in 2026 and 72 in 2026.
        EXPECT_EQ(m->rowCount(), 3);
        EXPECT_EQ(m->footerText(4), QStringLiteral("170,15 лв."));
        EXPECT_EQ(m->footerText(5), QStringLiteral("60,03 лв."));
        EXPECT_EQ(m->footerText(6), QStringLiteral("110,12 лв."));
        fees->reject();
    });
    form.sbFees->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OperatorSearch, AnOperatorWithoutDocumentsGetsTheWarningAndNoFeesWindow)
{
    addOperator(QStringLiteral("Зора"), TraderOperator, QStringLiteral("121212121"));
    TfrmSrchOmanF form;
    search(form, OmanSearchType::Dnom, QStringLiteral("121212121"));
    ASSERT_TRUE(searchDone(form));
    form.lvResult->setCurrentItem(form.lvResult->topLevelItem(0));
    form.sbFees->trigger();
    // The whole list of messages is compared, so the warning must come once and alone.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Липсват данни за годишни такси по издадени документи на това лице")});
}

// --- the information window ----------------------------------------------------------------

TEST_F(OperatorSearch, InformationNamesThePersonsIdentifierAndIsReadAgainWhenShown)
{
    const int id = addOperator(QStringLiteral("Иван Петров"), PersonOperator, QStringLiteral("7501010010"));
    execAll({"Insert into Docs(Id,KindDoc,DocNum,DocDate,ny,nm) values(81,0,'17','10.01.2026',2026,1)"});
    exec(QStringLiteral("Update Docs set Omanagers=%1 where Id=81").arg(id));

    TfrmInfoOmanExF form(id);
    form.show();
    // Gives the value of the first line with this parameter. The marker returned otherwise tells a
    // missing line from one with an empty value.
    auto value = [&form](const QString &parameter) {
        for (const QStringList &l : form.lines())
            if (l.value(0) == parameter)
                return l.value(1);
        return QStringLiteral("<няма ред>");
    };
    EXPECT_EQ(value(QStringLiteral("Лице извършващо дейността")), QStringLiteral("Иван Петров"));
    EXPECT_EQ(value(QStringLiteral("ЕГН")), QStringLiteral("7501010010"));
    EXPECT_EQ(value(QStringLiteral("Номер на документа")), QStringLiteral("17"));
    // The document was inserted without an object, and the window says so in words instead of
    // leaving the line out.
    EXPECT_EQ(value(QStringLiteral("Обект за извършване на дейността")), QStringLiteral("Не мога да определя обекта"));
    // The grid must show exactly the lines that lines() reports.
    EXPECT_EQ(form.lvInfo->model()->rowCount(), form.lines().size());

    // Another station deletes the document meanwhile.
    exec(QStringLiteral("Delete from Docs where Id=81"));
    // Showing a window that is already visible would not count as a new showing, so it is hidden
    // first. The second show reads the data again.
    form.hide();
    form.show();
    // Without a document the line with its number disappears, and a single line says that no
    // document is entered.
    EXPECT_EQ(value(QStringLiteral("Номер на документа")), QStringLiteral("<няма ред>"));
    EXPECT_EQ(value(QStringLiteral("Документ")), QStringLiteral("<Невъведен>"));
}

TEST_F(OperatorSearch, AnEmptyInformationListHasNothingToPrint)
{
    TfrmInfoOmanExF form(addOperator(QStringLiteral("Зора")));
    // Empties the grid after the window is built. The window is not shown here, because showing
    // reads the information again and would fill the list.
    form.lvInfo->model()->setRows({QStringLiteral("P"), QStringLiteral("V")}, {});
    form.btnPrint->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма какво да Ви покажа за печат!")});
}

} // namespace
