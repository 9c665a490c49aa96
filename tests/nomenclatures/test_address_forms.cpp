/*
 * Drives the settlement and street registers and their entry dialogs against a database, and
 * checks the widgets, the recorded messages and the stored rows. A test seeds rows by SQL, opens a
 * form, queues the answers it will need and then clicks. The order matters: questions, input boxes
 * and child dialogs are served while the click is running, so answers and dialog handlers must be
 * in place before it. Settlement tests share the rows seeded by the fixture, while street tests
 * insert their own. The parameterised suites run one body over a table of cases, with a null or a
 * flag marking the expected outcome.
 */
#include "nomenclature_fixture.h"
#include "grid/grid_view.h"

#include "nomenclatures/frm_add_eknm.h"
#include "nomenclatures/frm_eknm.h"
#include "nomenclatures/frm_streets.h"
#include "nomenclatures/nomenclature_ui.h"
#include "support/news_told.h"
#include "db/win1251.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPlevenFull = QStringLiteral("гр.Плевен");

class Addresses : public NomenclatureTest
{
protected:
    // Puts seven rows in Eknm, a number that NewSettlementChecks compares with after a refusal, so
    // a row added here changes that check too.
    void SetUp() override
    {
        NomenclatureTest::SetUp();
        // Two municipalities of the region of Pleven and one of Varna, with settlements.
        exec(QStringLiteral("insert into Eknm values('1524','15','24','Плевен','общ.','общ.Плевен')"));
        // No column list, so the order counts: code, region, municipality, name, prefix, full
        // name. The code of a municipality is its two numbers joined, 15 and 06 giving 1506, while
        // a settlement has a five-digit code of its own.
        exec(QStringLiteral("insert into Eknm values('1506','15','06','Гулянци','общ.','общ.Гулянци')"));
        exec(QStringLiteral("insert into Eknm values('0301','03','01','Аврен','общ.','общ.Аврен')"));
        exec(QStringLiteral("insert into Eknm values('56722','15','24','Плевен','гр.','гр.Плевен')"));
        exec(QStringLiteral("insert into Eknm values('10642','15','24','Върбица','с.','с.Върбица')"));
        exec(QStringLiteral("insert into Eknm values('18099','15','06','Гулянци','гр.','гр.Гулянци')"));
        // The leading zeros are part of the code, so codes are handled as text throughout.
        exec(QStringLiteral("insert into Eknm values('00084','03','01','Аврен','с.','с.Аврен')"));
    }

    // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) would quietly
    // clear the choice, hence the assertion. It leaves this helper alone: the calling test is
    // marked as failed but goes on.
    static void choose(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }

    // Keys in the order of the model's rows, so comparing the result checks the sorting as well as
    // the content.
    static QStringList codes(TfrmEknmF &form)
    {
        QStringList out;
        for (int i = 0; i < form.model->rowCount(); ++i)
            out << form.model->rowAt(i).key.toString();
        return out;
    }

    // Text of the grid's current row, used to see where a search or a save has left the user.
    // Column 0 is the code in the settlements list and the name in the streets list.
    static QString currentCell(QTableView *grid, int column)
    {
        return grid->model()->index(grid->currentIndex().row(), column).data().toString();
    }
};

// --- settlements register ----------------------------------------------------

TEST_F(Addresses, SettlementsAreListedOnlyAfterARegionIsChosen)
{
    TfrmEknmF form;
    EXPECT_EQ(form.model->rowCount(), 0);
    EXPECT_FALSE(form.btnNew->isEnabled());
    EXPECT_FALSE(form.btnEdit->isEnabled());
    EXPECT_FALSE(form.btnDelete->isEnabled());
    // No region is preselected, which is why the list starts empty and the buttons are off.
    EXPECT_EQ(form.dblRegions->currentIndex(), -1);

    choose(form.dblRegions, QStringLiteral("Плевен"));
    EXPECT_EQ(codes(form), (QStringList{QStringLiteral("10642"), QStringLiteral("18099"), QStringLiteral("56722")}))
        << "settlements of the region by name, municipalities (four-character codes) left out";
    EXPECT_TRUE(form.btnNew->isEnabled());
    // Region 15 has the municipalities Плевен and Гулянци in the seed; Аврен belongs to region 03
    // and must not be offered.
    EXPECT_EQ(form.dblObst->count(), 2);

    // The municipality narrows the region's three settlements to the one in 06.
    choose(form.dblObst, QStringLiteral("Гулянци"));
    EXPECT_EQ(codes(form), QStringList{QStringLiteral("18099")});

    // Were municipality 06 carried over, the list would be empty, since the seeded settlement of
    // Varna is in 01.
    choose(form.dblRegions, QStringLiteral("Варна"));
    EXPECT_EQ(form.dblObst->currentIndex(), -1) << "a municipality of the old region does not filter the new one";
    EXPECT_EQ(codes(form), QStringList{QStringLiteral("00084")});
}

TEST_F(Addresses, ATypedRegionNameNeverReachesTheStatement)
{
    // Doubled quotes are SQL escapes: the stored region has the code 9' and the name x' or '1'='1.
    // Either one, pasted into a statement, would break it or change its condition.
    exec(QStringLiteral("insert into Regions values('9''','x'' or ''1''=''1')"));
    TfrmEknmF form;
    choose(form.dblRegions, QStringLiteral("x' or '1'='1"));
    // No rows shows that the condition was not widened, and no message shows that the statement
    // did not fail: the value was treated as plain data.
    EXPECT_EQ(form.model->rowCount(), 0);
    EXPECT_TRUE(ui.messages.isEmpty());
}

struct SearchCase
{
    const char *what;
    const char *text;
    const char *foundCode; // nullptr: not found
};

// Joins the seeded rows of Addresses with one SearchCase for each run, reached through GetParam().
class SettlementSearch : public Addresses, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(SettlementSearch, FindsTheFirstNameThatStartsWithTheText)
{
    const SearchCase &c = GetParam();
    TfrmEknmF form;
    // The search goes through the loaded list, so the region has to be chosen before it.
    choose(form.dblRegions, QStringLiteral("Плевен"));
    ui.textAnswers << QString::fromUtf8(c.text);
    form.btnSearch->click();
    ASSERT_EQ(ui.textRequests.size(), 1);
    EXPECT_EQ(ui.textRequests[0].title, QStringLiteral("Търси населено място"));
    EXPECT_EQ(ui.textRequests[0].prompt, QStringLiteral("Въведете част от името на населеното място"));
    // Either the row becomes current without a word, or one message repeats the text as it was
    // typed.
    if (c.foundCode) {
        EXPECT_TRUE(ui.messages.isEmpty()) << c.what;
        EXPECT_EQ(currentCell(form.table, 0), QString::fromUtf8(c.foundCode)) << c.what;
    } else {
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Не намирам %1, ").arg(QString::fromUtf8(c.text))) << c.what;
    }
}

// The text "плев" finds Плевен, 56722, whereas "евен" is inside the same name but not at its
// start. Аврен is in the table yet in region 03, so it is not in the list being searched. Cases
// are named by index because test names cannot hold spaces or Cyrillic.
INSTANTIATE_TEST_SUITE_P(Cases, SettlementSearch,
                         ::testing::Values(SearchCase{"case is ignored", "плев", "56722"},
                                           SearchCase{"whole name", "Върбица", "10642"},
                                           SearchCase{"only the start of the name", "евен", nullptr},
                                           SearchCase{"a name of another region", "Аврен", nullptr}),
                         [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST_F(Addresses, ACancelledSearchSaysNothing)
{
    TfrmEknmF form;
    choose(form.dblRegions, QStringLiteral("Плевен"));
    // Remembered so that the test can show the cancelled search did not move the current row.
    const int row = form.grid->currentRow();
    ui.textAnswers << QString(); // the input box cancelled
    form.btnSearch->click();
    // Without this check the test would also pass if the button did nothing at all.
    EXPECT_EQ(ui.textRequests.size(), 1) << "the button asks for the name";
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(form.grid->currentRow(), row);
}

TEST_F(Addresses, ASettlementInUseIsNotDeleted)
{
    // An object and a company both sit in 10642, and the warning is expected to name both kinds of
    // use.
    exec(QStringLiteral("insert into Mobj(Id, Name, NasmeCode) values(1, 'Магазин', '10642')"));
    exec(QStringLiteral("insert into OManagers(Id, OName, ONasme) values(1, 'Фирма', '10642')"));
    TfrmEknmF form;
    choose(form.dblRegions, QStringLiteral("Плевен"));
    // Found by key, since the row's position depends on how the list is sorted.
    SelectRow(form.table, form.model->rowOfKey(QStringLiteral("10642")));
    ui.answers << QMessageBox::Yes;
    form.btnDelete->click();
    // Two messages, the question and then the warning: use of the settlement stops the deletion
    // after the user has already said Yes.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Не е добра идея да премахвате населени места от регистъра! Помислете и решете дали "
                             "наистина желаете да премахнете населено място :с.Върбица"));
    EXPECT_EQ(ui.messages[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(ui.messages[1].text.contains(QStringLiteral("обекти, стопански субекти")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm where NasmeCode='10642'")), 1);
    // A refused deletion must also end its transaction; one left open would go on holding its view
    // of the data.
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);
}

TEST_F(Addresses, DeletingASettlementAsksFirst)
{
    TfrmEknmF form;
    choose(form.dblRegions, QStringLiteral("Плевен"));
    SelectRow(form.table, form.model->rowOfKey(QStringLiteral("10642")));
    ui.answers << QMessageBox::No;
    form.btnDelete->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm where NasmeCode='10642'")), 1) << "No keeps it";

    // The row is not selected again: after No it is still the current one, and the second click
    // works on it.
    ui.answers << QMessageBox::Yes;
    form.btnDelete->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm where NasmeCode='10642'")), 0);
    // The form reloads by itself after the deletion, with the other two settlements in their old
    // order.
    EXPECT_EQ(codes(form), (QStringList{QStringLiteral("18099"), QStringLiteral("56722")}));
}

TEST_F(Addresses, NewAndEditFromTheRegisterReloadTheList)
{
    TfrmEknmF form;
    choose(form.dblRegions, QStringLiteral("Плевен"));
    // Runs inside btnNew's click. The dialog asks its own question when btnOK is pressed, so the
    // Yes queued below is used from within this handler.
    onNextDialog<TfrmAddEknmF>([](TfrmAddEknmF *d) {
        d->edCode->setText(QStringLiteral("12345"));
        // Both boxes have an entry named Плевен: here it is the region, in the next line the
        // municipality.
        d->dblRegions->setCurrentIndex(d->dblRegions->findText(QStringLiteral("Плевен")));
        d->dblObst->setCurrentIndex(d->dblObst->findText(QStringLiteral("Плевен")));
        d->edPrefix->setText(QStringLiteral("с."));
        d->edName->setText(QStringLiteral("Ново село"));
        d->btnOK->click();
    });
    ui.answers << QMessageBox::Yes;
    form.btnNew->click();
    EXPECT_GE(form.model->rowOfKey(QStringLiteral("12345")), 0);
    // By name, Ново село falls between Гулянци and Плевен, so it is neither the first nor the last
    // row; being current means the form looked for it after the reload.
    EXPECT_EQ(currentCell(form.table, 0), QStringLiteral("12345")) << "the new settlement is current";

    SelectRow(form.table, form.model->rowOfKey(QStringLiteral("12345")));
    onNextDialog<TfrmEdEknmF>([](TfrmEdEknmF *d) {
        EXPECT_EQ(d->edName->text(), QStringLiteral("Ново село"));
        d->edName->setText(QStringLiteral("Старо село"));
        d->btnOK->click();
    });
    ui.answers << QMessageBox::Yes;
    form.btnEdit->click();
    EXPECT_EQ(currentCell(form.table, 0), QStringLiteral("12345")) << "the edited row stays current";
    // Column 3 is the full name, made again from the prefix and the new name with no space between
    // them.
    EXPECT_EQ(currentCell(form.table, 3), QStringLiteral("с.Старо село"));
}

// --- settlement dialogs ------------------------------------------------------

struct NewSettlementCase
{
    // Printed when a check fails, to tell which case it was.
    const char *what;
    const char *code;
    const char *region;
    const char *municipality;
    const char *prefix;
    const char *name;
    const char *message; // nullptr: stored after the question
};

// Gives each case the seeded rows, which supply the region, the municipality and the code that is
// already taken.
class NewSettlementChecks : public Addresses, public ::testing::WithParamInterface<NewSettlementCase>
{
};

TEST_P(NewSettlementChecks, ChecksInOrder)
{
    const NewSettlementCase &c = GetParam();
    TfrmAddEknmF d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Ново населено място"));
    d.edCode->setText(QString::fromUtf8(c.code));
    // An empty text means that the box is left unselected; choose() cannot be used for it, as it
    // asserts that the text is in the list.
    if (*c.region)
        choose(d.dblRegions, QString::fromUtf8(c.region));
    if (*c.municipality)
        choose(d.dblObst, QString::fromUtf8(c.municipality));
    d.edPrefix->setText(QString::fromUtf8(c.prefix));
    d.edName->setText(QString::fromUtf8(c.name));
    // Queued for each case alike, though just the complete one gets as far as the question.
    ui.answers << QMessageBox::Yes;
    d.btnOK->click();
    // One message in both outcomes: a failed check ends the attempt before the question, and a
    // complete form brings up the question alone.
    ASSERT_EQ(ui.messages.size(), 1) << c.what;
    if (c.message) {
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_NE(d.result(), QDialog::Accepted) << c.what;
        // The seven rows of SetUp, so nothing was stored.
        EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm")), 7) << c.what;
    } else {
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("Сигурни ли сте, че наистина желаете да откриете ново населено място с така въведените "
                                 "от Вас данни"));
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.what;
        // Looks the row up by its code and joins what the dialog worked out: region 15,
        // municipality 24 and the full name. The prefix and the name are typed with spaces around
        // them, and the expected text shows that these are trimmed.
        EXPECT_EQ(scalar(QStringLiteral("select cObl||'/'||cObs||'/'||NasmeAllName from Eknm where NasmeCode='%1'")
                             .arg(QString::fromUtf8(c.code)))
                      .toString(),
                  QStringLiteral("15/24/гр.Плевен II"))
            << c.what;
    }
}

// Each refused case breaks one rule on an otherwise acceptable form, except that without a region
// there is no municipality either. A name made of spaces counts as empty. For a code already
// taken, the message names the settlement that has it: 56722 gives гр.Плевен. The last case has no
// message and is the one that gets stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewSettlementChecks,
    ::testing::Values(
        NewSettlementCase{"no code", "", "Плевен", "Плевен", "гр.", "Плевен II", "Попълнете всички полета във формата"},
        NewSettlementCase{"no region", "12345", "", "", "гр.", "Плевен II", "Попълнете всички полета във формата"},
        NewSettlementCase{"no municipality", "12345", "Плевен", "", "гр.", "Плевен II",
                          "Попълнете всички полета във формата"},
        NewSettlementCase{"no prefix", "12345", "Плевен", "Плевен", "", "Плевен II", "Попълнете всички полета във формата"},
        NewSettlementCase{"blank name", "12345", "Плевен", "Плевен", "гр.", "  ", "Попълнете всички полета във формата"},
        NewSettlementCase{"four digits", "1234", "Плевен", "Плевен", "гр.", "Плевен II",
                          "Код на населено място се състои от 5 цифри"},
        NewSettlementCase{"a code that exists", "56722", "Плевен", "Плевен", "гр.", "Плевен II",
                          "Този код принадлежи на населено място: гр.Плевен"},
        NewSettlementCase{"complete", "12345", "Плевен", "Плевен", " гр. ", " Плевен II ", nullptr}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST_F(Addresses, NoToTheQuestionStoresNothingAndKeepsTheDialog)
{
    TfrmAddEknmF d;
    d.edCode->setText(QStringLiteral("12345"));
    choose(d.dblRegions, QStringLiteral("Плевен"));
    choose(d.dblObst, QStringLiteral("Гулянци"));
    d.edPrefix->setText(QStringLiteral("с."));
    d.edName->setText(QStringLiteral("Ново"));
    // The form is complete, so the answer to the question is the one thing that stops the save.
    ui.answers << QMessageBox::No;
    d.btnOK->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm where NasmeCode='12345'")), 0);
}

TEST_F(Addresses, TheCodeTakesDigitsOnlyAndTheEditingKeysWork)
{
    TfrmAddEknmF d;
    // Sent as key events so that they pass through the field's own filtering: of 1a2.3, the letter
    // and the point are dropped and 123 stays.
    QTest::keyClicks(d.edCode, QStringLiteral("1a2.3"));
    EXPECT_EQ(d.edCode->text(), QStringLiteral("123"));
    QTest::keyClick(d.edCode, Qt::Key_Backspace);
    EXPECT_EQ(d.edCode->text(), QStringLiteral("12"));
    // Home puts the cursor before the 1, so Delete removes that digit and leaves the 2. A filter
    // that let through digits alone would swallow these keys.
    QTest::keyClick(d.edCode, Qt::Key_Home);
    QTest::keyClick(d.edCode, Qt::Key_Delete);
    EXPECT_EQ(d.edCode->text(), QStringLiteral("2"));

    d.edCode->clear();
    // Pasting does not go through typed characters, so it is checked on its own. The digits 56, 72
    // and 2 make exactly five, which also fills the field for the next check.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab56-72 2x"));
    d.edCode->paste();
    EXPECT_EQ(d.edCode->text(), QStringLiteral("56722")) << "pasted text keeps its digits only";
    QTest::keyClicks(d.edCode, QStringLiteral("9"));
    EXPECT_EQ(d.edCode->text(), QStringLiteral("56722")) << "five digits at most";

    typeText(d.edName, QStringLiteral("с.Ново"));
    EXPECT_EQ(d.edName->text(), QStringLiteral("сНово")) << "the short name ignores the point";
}

TEST_F(Addresses, EditingFillsTheDialogAndStoresTheChanges)
{
    // Created before the save, so that it is there to collect what the save announces.
    NewsTold news;
    TfrmEdEknmF d;
    // Fills the dialog from the row with this code; the checks below mean nothing if it fails, so
    // the assertion is fatal.
    ASSERT_TRUE(d.Load(QStringLiteral("18099")));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Населено място - редакция"));
    EXPECT_TRUE(d.edCode->isReadOnly());
    // The row holds the numbers 15 and 06, and the dialog shows them as the names of the region
    // and the municipality.
    EXPECT_EQ(d.dblRegions->currentText(), QStringLiteral("Плевен"));
    EXPECT_EQ(d.dblObst->currentText(), QStringLiteral("Гулянци"));
    EXPECT_EQ(d.edPrefix->text(), QStringLiteral("гр."));
    // The region stays as it is; the municipality number should go from 06 to 24.
    choose(d.dblObst, QStringLiteral("Плевен"));
    d.edPrefix->setText(QStringLiteral("с."));
    ui.answers << QMessageBox::Yes;
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ui.messages.last().text,
              QStringLiteral("Сигурни ли сте, че наистина желаете да редактирате данните за населеното място с така "
                             "въведените от Вас данни"));
    // The name was not edited, yet the full name follows the new prefix: гр.Гулянци becomes
    // с.Гулянци.
    EXPECT_EQ(scalar(QStringLiteral("select cObs||'/'||NasmeAllName from Eknm where NasmeCode='18099'")).toString(),
              QStringLiteral("24/с.Гулянци"));
    // Exactly one notice, carrying the full name as it is after the change.
    EXPECT_EQ(news.texts, QStringList{QStringLiteral("Записано: населено място с.Гулянци")});
}

TEST_F(Addresses, ASettlementThatIsNotThereClosesOnlyTheDialog)
{
    TfrmEdEknmF d;
    // Load reports the missing row through its result and one message, so the caller can drop the
    // dialog and go on.
    EXPECT_FALSE(d.Load(QStringLiteral("99999")));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Населено място с код 99999 вече няма в регистъра"));
}

// --- streets -----------------------------------------------------------------

struct StreetCase
{
    const char *what;
    // Characters in the bare name, before the prefix, the space and the quotes are added.
    int nameLength;
    bool quotes;
    bool stored;
};

// Supplies one StreetCase for each run; the table of streets is expected to be empty at the start,
// as the test counts all of its rows.
class StreetNameLength : public Addresses, public ::testing::WithParamInterface<StreetCase>
{
};

TEST_P(StreetNameLength, TheFullNameMayHave35Characters)
{
    const StreetCase &c = GetParam();
    // An id of 0 means a new street, and Load still has to succeed for it.
    TfrmAddStreetF d(0);
    ASSERT_TRUE(d.Load());
    // Five characters, the longest prefix that the file import below accepts.
    d.edPrefix->setText(QStringLiteral("бул.1"));
    // Repeats one Cyrillic letter, which takes two bytes in UTF-8, so a limit counted in bytes
    // would refuse the 29-letter name that must be stored.
    d.edName->setText(QString(c.nameLength, QChar(0x0430)));
    d.cb1->setChecked(c.quotes);
    d.btnOK->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Streets")), c.stored ? 1 : 0) << c.what;
    if (!c.stored) {
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Името на улица надхвърля допустимия брой от 30 символа"));
    }
}

// The full name is the prefix, a space and the name, plus two characters when quoted. With a
// prefix of 5 that gives 5+1+30+2=38 and 5+1+30=36, both refused, and 5+1+29=35 and 5+1+27+2=35,
// both stored: the cases sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Cases, StreetNameLength,
                         ::testing::Values(StreetCase{"30 with quotes: 38", 30, true, false},
                                           StreetCase{"30 without quotes: 36", 30, false, false},
                                           StreetCase{"29 without quotes: 35", 29, false, true},
                                           StreetCase{"27 with quotes: 35", 27, true, true}),
                         [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST_F(Addresses, AStreetGetsItsFullNameAndAKeyFromTheGenerator)
{
    NewsTold news;
    TfrmAddStreetF d(0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Нов"));
    EXPECT_FALSE(d.cb1->isChecked());
    EXPECT_FALSE(d.btnOK->isEnabled()) << "nothing to store without a name";
    d.edPrefix->setText(QStringLiteral("ул."));
    // The quotes around the name come from the check box below, so those typed by hand are
    // dropped; kept, they would be doubled in the full name.
    typeText(d.edName, QStringLiteral("\"Витоша'"));
    EXPECT_EQ(d.edName->text(), QStringLiteral("Витоша")) << "quotes are not typed";
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.cb1->setChecked(true);
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("select StreetAllName from Streets")).toString(), QStringLiteral("ул. \"Витоша\""));
    // The test gives no key, so a positive one shows that the save took care of it.
    EXPECT_GT(scalar(QStringLiteral("select Id from Streets")).toInt(), 0);

    const int id = scalar(QStringLiteral("select Id from Streets")).toInt();
    // The stored id opens the same dialog for editing, which its title tells from a new entry.
    TfrmAddStreetF e(id);
    ASSERT_TRUE(e.Load());
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Редакция"));
    EXPECT_EQ(e.edName->text(), QStringLiteral("Витоша"));
    e.edPrefix->setText(QStringLiteral("бул."));
    e.btnOK->click();
    // The check box is not touched in this dialog and the quotes are gone: the full name is built
    // anew from the prefix, the name and the box, not adapted from the stored text.
    EXPECT_EQ(scalar(QStringLiteral("select StreetAllName from Streets")).toString(), QStringLiteral("бул. Витоша"));
    // One notice for each of the two saves, each with the full name of that moment.
    EXPECT_EQ(news.texts, QStringList({QStringLiteral("Записано: улица ул. \"Витоша\""),
                                       QStringLiteral("Записано: улица бул. Витоша")}));
}

TEST_F(Addresses, StreetsRegisterDeletesOnlyStreetsNoObjectNames)
{
    // The ids are written out so that the object below can name street 1, and street 2 stays
    // without one.
    exec(QStringLiteral("insert into Streets(Id, Prefix, StreetName, StreetAllName) values(1, 'ул.', 'Витоша', 'ул. Витоша')"));
    exec(QStringLiteral("insert into Streets(Id, Prefix, StreetName, StreetAllName) values(2, 'бул.', 'Ботев', 'бул. Ботев')"));
    exec(QStringLiteral("insert into Mobj(Id, Name, Addr_StreatCode) values(1, 'Магазин', 1)"));
    TfrmStreetsF form;
    ASSERT_EQ(form.model->rowCount(), 2);

    SelectRow(form.table, form.model->rowOfKey(1));
    ui.answers << QMessageBox::Yes;
    form.btnDelete->click();
    // As with settlements, the question comes first and the warning that the street is in use
    // comes after Yes.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Потвърдете изтриването на ул. Витоша"));
    EXPECT_EQ(ui.messages[1].icon, QMessageBox::Warning);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Streets")), 2);

    SelectRow(form.table, form.model->rowOfKey(2));
    ui.answers << QMessageBox::Yes;
    form.btnDelete->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Streets")), 1);
    // The register drops the row by itself, without being opened again.
    EXPECT_EQ(form.model->rowCount(), 1);
}

// The municipality's streets from its own file, in either code page its offices save:
// each line left out is named with its number, and a street already there is not doubled.
TEST_F(Addresses, StreetsAreImportedFromACsvFileWithTheirErrorsNamedByLine)
{
    exec(QStringLiteral("insert into Streets(Prefix, StreetName, StreetAllName) values('ул.', 'Витоша', 'ул. Витоша')"));
    const QString text = QStringLiteral("вид;име\n"
                                        "ул.;Шипка\n"
                                        "бул.;\"България\"\n"
                                        "ул.;витоша\n"
                                        "\n"
                                        "ул. Липа\n"
                                        "улица-площад;Свобода\n"
                                        "ул.;Шипка\n"
                                        "пл.;Славейков\n");
    QTemporaryDir workDir;
    for (const bool win1251 : {false, true}) {
        // Takes away what the first pass imported and leaves Витоша, so both encodings start from
        // the same register and must end with the same counts.
        exec(QStringLiteral("delete from Streets where StreetName <> 'Витоша'"));
        const QString path = workDir.filePath(win1251 ? QStringLiteral("streets-1251.csv") : QStringLiteral("streets.csv"));
        {
            // The inner block closes the file, and so writes it out, before the import opens it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(win1251 ? fb::win1251::encode(text) : text.toUtf8());
        }
        TfrmStreetsF form;
        // Messages pile up over the passes; without this the check for a single one would fail in
        // the second.
        ui.messages.clear();
        ui.fileNames << path;
        form.btnImport->click();
        const char *how = win1251 ? "Windows-1251" : "UTF-8";
        // Витоша from before and the three imported streets.
        EXPECT_EQ(count(QStringLiteral("select count(*) from Streets")), 4) << how;
        // The count alone would not notice text read in the wrong code page; finding the streets
        // by their Cyrillic names does.
        EXPECT_EQ(count(QStringLiteral("select count(*) from Streets where StreetAllName in ('ул. Шипка', "
                                       "'бул. България', 'пл. Славейков')")),
                  3)
            << how;
        ASSERT_EQ(ui.messages.size(), 1) << how;
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Добавени улици: 3\n\nПропуснати редове (4):\n"
                                                      "ред 4: ул. витоша вече е в регистъра (не е добавена втори път)\n"
                                                      "ред 6: очаквам вид и име на улицата, разделени с ; или ,\n"
                                                      "ред 7: видът \"улица-площад\" е по-дълъг от 5 знака\n"
                                                      "ред 8: ул. Шипка вече е в регистъра (не е добавена втори път)"))
            << how;
        EXPECT_EQ(form.model->rowCount(), 4) << how;
    }
}

TEST_F(Addresses, StreetsSearchByNameWithoutPrefix)
{
    exec(QStringLiteral("insert into Streets(Prefix, StreetName, StreetAllName) values('ул.', 'Витоша', 'ул. Витоша')"));
    exec(QStringLiteral("insert into Streets(Prefix, StreetName, StreetAllName) values('бул.', 'Ботев', 'бул. Ботев')"));
    TfrmStreetsF form;
    // Two answers, one for each click. The second is the prefix with which the full name ул.
    // Витоша begins, so finding nothing shows that the bare name is what gets searched.
    ui.textAnswers << QStringLiteral("вит") << QStringLiteral("ул.");
    form.btnSearch->click();
    EXPECT_EQ(currentCell(form.table, 0), QStringLiteral("Витоша"));
    form.btnSearch->click();
    // One message after both clicks, so the first search was silent.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("ул. Липсва в регистъра"));
    EXPECT_EQ(ui.textRequests[0].title, QStringLiteral("Търси улица..."));
}

TEST_F(Addresses, NewStreetFromTheRegister)
{
    exec(QStringLiteral("insert into Streets(Prefix, StreetName, StreetAllName) values('ул.', 'Ботев', 'ул. Ботев')"));
    TfrmStreetsF form;
    // No answer is queued, because saving a street asks for no confirmation, unlike saving a
    // settlement.
    onNextDialog<TfrmAddStreetF>([](TfrmAddStreetF *d) {
        d->edPrefix->setText(QStringLiteral("пл."));
        d->edName->setText(QStringLiteral("Свобода"));
        d->btnOK->click();
    });
    form.btnNew->click();
    ASSERT_EQ(form.model->rowCount(), 2);
    // The cells are the name, the prefix and the full name; for a street the full name has a space
    // after the prefix.
    EXPECT_EQ(form.model->rowAt(1).cells, (QStringList{QStringLiteral("Свобода"), QStringLiteral("пл."),
                                                       QStringLiteral("пл. Свобода")}));
    EXPECT_EQ(currentCell(form.table, 0), QStringLiteral("Свобода")) << "the new street is current";
}

} // namespace
