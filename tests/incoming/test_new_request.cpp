/*
 * Exercises the entry of an incoming request from the dialog down to the stored row, along with
 * the search for an issued document and the menu command that starts the entry. Modal dialogs are
 * answered by handlers passed to onNextDialog, which must be queued before the call that opens the
 * dialog and in the order the dialogs appear. Messages are read from ui, and the outcome is
 * checked with SQL on the Request table. Kinds 5 to 9 go through a search method and a search
 * before their card opens, while kinds 0 to 4 and 10 go straight to the card.
 */
#include "incoming_fixture.h"

#include "app/command_actions.h"
#include "app/commands.h"
#include "app/frm_main.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "objects/frm_srch_obj.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"

#include <QComboBox>

namespace {

using Incoming = IncomingTest;

// Tests that call fill without a date rely on it giving this same day: the М-9 test collides with
// a row added under kDate only if both dates agree.
const QDate kDate(2024, 3, 12);

// --- a new application, each group of kinds ----------------------------------------

struct NewCase
{
    int kind;
    const char *typed;    // empty: drawn with the internal-number button
    const char *expected; // empty: "I" and the counter
};

// Each parameter runs as a test of its own with a new fixture object, and the count of exactly one
// row in Request relies on that table being empty at the start.
class NewApplications : public IncomingTest, public ::testing::WithParamInterface<NewCase>
{
};

// The handler for the card is queued inside the handler for the entry dialog, because the card
// opens while btnContinueClick is still running. NewRequest returns after both are closed, so
// shownNumber is already set when the checks begin.
TEST_P(NewApplications, AreStoredWaitingAndOpenTheirCard)
{
    const NewCase c = GetParam();
    QString shownNumber;
    onNextDialog<TfrmNewReqF>([&](TfrmNewReqF *f) {
        fill(f, QString(), c.kind, kDate);
        // The test is for an empty text, not a blank one: the case with three spaces takes the
        // other branch and is typed like any number.
        if (QString::fromUtf8(c.typed).isEmpty())
            f->SpeedButton1->click();
        else
            f->Edit1->setText(QString::fromUtf8(c.typed));
        onNextDialog<TfrmReqKind_0f>([&](TfrmReqKind_0f *card) {
            shownNumber = card->lblR_IN->text();
            card->tbExit->trigger();
        });
        f->btnContinueClick();
    });
    EXPECT_TRUE(NewRequest());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(count(QStringLiteral("Select count(*) from Request")), 1);
    QString expected = QString::fromUtf8(c.expected);
    // A gen_id step of 0 reads the counter without moving it, so the value is still the one the
    // button drew. If the counter stands at 7, the stored number must be I7.
    if (expected.isEmpty())
        expected = QStringLiteral("I%1").arg(text(QStringLiteral("Select gen_id(GEN_N_IN,0) from rdb$database")));
    EXPECT_EQ(text(QStringLiteral("Select R_in from Request")), expected);
    // The date is stored as a timestamp at midnight. A time of day in it would make two entries of
    // the same number on one day differ.
    EXPECT_EQ(scalar(QStringLiteral("Select R_date from Request")).toDateTime(), QDateTime(kDate, QTime(0, 0)));
    EXPECT_EQ(count(QStringLiteral("Select ReqKind from Request")), c.kind);
    EXPECT_EQ(count(QStringLiteral("Select ReqStatus from Request")), 0);
    // The card joins number and date with a slash, so the first case must show ВХ-12А/12.03.2024.
    EXPECT_EQ(shownNumber, expected + QStringLiteral("/12.03.2024"));
}

// The first case shows that lower case letters are stored as capitals, the last that blanks are
// kept and count as a number. The name generator uses the index because test names may not hold
// blanks or dashes, which the typed numbers contain.
INSTANTIATE_TEST_SUITE_P(Kinds, NewApplications,
                         ::testing::Values(NewCase{0, "вх-12а", "ВХ-12А"}, NewCase{3, "", ""}, NewCase{4, "94-00-1", "94-00-1"},
                                           NewCase{10, "", ""}, NewCase{1, "   ", "   "}),
                         [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

// A second click has to draw again instead of keeping the first number, and a typed 123 must give
// way to the drawn one.
TEST_F(Incoming, DrawnNumbersAreNeverTheSameAndReplaceTheTyped)
{
    TfrmNewReqF form;
    form.Edit1->setText(QStringLiteral("123"));
    form.SpeedButton1->click();
    const QString first = form.Edit1->text();
    form.SpeedButton1->click();
    EXPECT_TRUE(first.startsWith(QLatin1Char('I')));
    EXPECT_NE(form.Edit1->text(), first);
    EXPECT_TRUE(form.Edit1->text().startsWith(QLatin1Char('I')));
}

// One combination of the two switches with the outcome of a click: whether a number is drawn, and
// the warning text, which is empty when no message is expected.
struct SwitchCase
{
    int internal;
    int remote;
    bool draws;
    const char *warning;
};

// The internal switch alone decides whether a number is drawn. The remote switch matters only when
// the internal one is off: with 0 and 0 the clerk is warned, with 0 and 1 the click does nothing
// and stays silent.
TEST_F(Incoming, InternalNumberButtonFollowsTheSwitches)
{
    const SwitchCase cases[] = {{0, 0, false, "Не сте настроили параметри за тази функционалност"},
                                {0, 1, false, ""},
                                {1, 0, true, ""},
                                {1, 1, true, ""}};
    for (const SwitchCase &c : cases) {
        // Both switches are set before the form is built, so the case holds whether they are read
        // on construction or on the click.
        datam->HasInternalN_in = static_cast<qint16>(c.internal);
        datam->HasRemoteLocationUsed = static_cast<qint16>(c.remote);
        ui.messages.clear();
        TfrmNewReqF form;
        // The typed 55 does not begin with I, which lets the check below tell a drawn number from
        // one left in place.
        form.Edit1->setText(QStringLiteral("55"));
        form.SpeedButton1->click();
        EXPECT_EQ(form.Edit1->text().startsWith(QLatin1Char('I')), c.draws) << c.internal << c.remote;
        EXPECT_EQ(ui.texts().join(QString()), QString::fromUtf8(c.warning)) << c.internal << c.remote;
    }
}

// The order is number, then kind, then duplicate. The first case lacks both number and kind, yet
// it must give one message, the one about the number.
TEST_F(Incoming, ChecksComeInTheirOrderAndKeepTheDialogOpen)
{
    addRequest(900, QStringLiteral("15"), kDate, 0);
    struct Check
    {
        const char *number;
        // An invalid QVariant means no kind is chosen. The value 0 is a real kind and must not be
        // taken for a missing one.
        QVariant kind;
        // A null pointer stands for the duplicate warning, whose text is built at run time from
        // the number and the date.
        const char *message;
    };
    const QString duplicate = DuplicateRequestText(QStringLiteral("15"), kDate);
    const Check checks[] = {{"", QVariant(), "Невъведен входящ номер"},
                            {"", 0, "Невъведен входящ номер"},
                            {"15", QVariant(), "Неизбран предмет на вх.документ"},
                            {"15", 2, nullptr}};
    for (const Check &c : checks) {
        ui.messages.clear();
        TfrmNewReqF form;
        fill(&form, QString::fromUtf8(c.number), c.kind, kDate);
        form.btnContinueClick();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.first().text, c.message ? QString::fromUtf8(c.message) : duplicate);
        EXPECT_EQ(ui.messages.first().icon, QMessageBox::Warning);
        // A QDialog starts with result 0 and Accepted is 1, so 0 here shows that the form was not
        // accepted.
        EXPECT_EQ(form.result(), 0) << "the dialog stays open";
    }
    // The loop compares the warning with the output of the same function, so the wording and the
    // date format are pinned here against a literal.
    EXPECT_EQ(duplicate, QStringLiteral("За въведените от Вас вх.N: 15/12.03.2024 намирам вече заведен входящ документ! "
                                        "Моля проверете и коригирайте данните по новия входящ документ!"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 1);

    // The same number on another date is another document.
    TfrmNewReqF form;
    fill(&form, QStringLiteral("15"), 2, kDate.addDays(1));
    onNextDialog<TfrmReqKind_0f>([](TfrmReqKind_0f *card) { card->tbExit->trigger(); });
    form.btnContinueClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request where R_in='15'")), 2);
}

// Two stations that both passed the duplicate test: the unique key refuses the second
// insert, and the store says so instead of failing.
TEST_F(Incoming, TheSecondStationsInsertOfANumberAndDateIsRefusedByTheKey)
{
    RequestStore requests(datam->db);
    // Both inserts go through the store directly, past the dialog and its duplicate test, so that
    // the key is what answers. The second differs in kind and is still refused, which shows that
    // the kind does not make a request distinct.
    EXPECT_TRUE(requests.insertRequest(datam->NewRequestUniq(), QStringLiteral("77"), kDate, 0));
    EXPECT_FALSE(requests.insertRequest(datam->NewRequestUniq(), QStringLiteral("77"), kDate, 1));
    EXPECT_FALSE(requests.loadRequest(datam->NewRequestUniq(), QStringLiteral("77"), kDate, 5, 0));
    // The next day is accepted, which also shows that the connection still takes writes after two
    // refusals.
    EXPECT_TRUE(requests.insertRequest(datam->NewRequestUniq(), QStringLiteral("77"), kDate.addDays(1), 0));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 2);
}

// Another station registers the same number and date while the clerk looks for the
// document: the key refuses the second request and the clerk gets the duplicate warning.
TEST_F(Incoming, ANumberTakenWhileTheDialogWaitsIsRefusedWithTheDuplicateWarning)
{
    TfrmNewReqF form;
    // No such row exists yet, so the duplicate test made before the search lets the form pass.
    fill(&form, QStringLiteral("М-9"), 6);
    // The competing row is added while the method dialog is open, that is after the duplicate test
    // and before the insert. No handler is queued for the card, since it must not open.
    onNextDialog<TfrmGEtMethodSrchF>([this](TfrmGEtMethodSrchF *f) {
        addRequest(950, QStringLiteral("М-9"), kDate, 0);
        f->btnOk->click();
    });
    onNextDialog<TfrmSrchDocF>([](TfrmSrchDocF *f) { f->btnExit->click(); });
    form.btnContinueClick();
    EXPECT_EQ(ui.texts(), QStringList{DuplicateRequestText(QStringLiteral("М-9"), kDate)});
    EXPECT_EQ(form.result(), 0) << "the dialog stays open";
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 1);
}

TEST_F(Incoming, AFailedInsertIsRolledBackAndTheCardReportsTheLoadError)
{
    // Makes the insert into Request fail in the database for a reason other than the duplicate
    // key, so the general error text is expected and not the duplicate warning.
    failOn(QStringLiteral("REQUEST"), QStringLiteral("BEFORE INSERT"));
    TfrmNewReqF form;
    fill(&form, QStringLiteral("88"), 0);
    form.btnContinueClick();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages.at(0).text.startsWith(QStringLiteral("Грешка при въвеждане на молба")));
    EXPECT_EQ(ui.messages.at(1).text, QStringLiteral("Грешка при зареждане на данни за вх.документ"));
    EXPECT_EQ(ui.messages.at(1).icon, QMessageBox::Critical);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 0);
    // The form is accepted although nothing was stored, so a caller has to look at runiq, where 0
    // means no request.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.runiq(), 0) << "no request was entered";
}

TEST_F(Incoming, AKindOutsideTheRegistersCreatesNothing)
{
    // Kinds 0 to 10 have a path of their own in these tests. The row for 11 is added so that the
    // form can choose it, and the single message shows that no insert error came before the load
    // error.
    exec(QStringLiteral("Insert into ReqKind(Id,Name,Template_rtf) values(11,'Друго','')"));
    TfrmNewReqF form;
    fill(&form, QStringLiteral("99"), 11);
    form.btnContinueClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Грешка при зареждане на данни за вх.документ")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 0);
    EXPECT_EQ(form.runiq(), 0);
}

// --- requests about an issued document -------------------------------------------

TEST_F(Incoming, ARequestAboutAnIssuedDocumentIsLoadedWithTheChosenDocument)
{
    // Two documents are needed to show that the picked one is stored: the search for Р-16 must
    // lead to 41 and not to 40.
    addDoc(40, QStringLiteral("Р-15"), QStringLiteral("05.01.2024"));
    addDoc(41, QStringLiteral("Р-16"), QStringLiteral("06.01.2024"));
    for (int kind : {5, 6, 7, 8, 9}) {
        TfrmNewReqF form;
        fill(&form, QStringLiteral("М-%1").arg(kind), kind);
        // The three handlers follow the order in which the dialogs open: method, search, card.
        // Method 0 is preselected and leads to the search by issued document.
        onNextDialog<TfrmGEtMethodSrchF>([](TfrmGEtMethodSrchF *f) {
            EXPECT_EQ(f->method(), 0);
            f->btnOk->click();
        });
        onNextDialog<TfrmSrchDocF>([](TfrmSrchDocF *f) {
            f->edtDocNum->setText(QStringLiteral("Р-16"));
            f->btnSearch->click();
            // A failed ASSERT_EQ leaves just this lambda, so the pick is skipped while the test
            // body goes on.
            ASSERT_EQ(f->grid->model()->rowCount(), 1);
            f->btnPick->click();
        });
        onNextDialog<TfrmReqKind_0f>([](TfrmReqKind_0f *card) { card->tbExit->trigger(); });
        form.btnContinueClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        const QString where = QStringLiteral(" from Request where R_in='М-%1'").arg(kind);
        EXPECT_EQ(count(QStringLiteral("Select DocId") + where), 41) << kind;
        EXPECT_EQ(count(QStringLiteral("Select ReqKind") + where), kind);
        EXPECT_EQ(count(QStringLiteral("Select ReqStatus") + where), 0);
        EXPECT_EQ(count(QStringLiteral("Select Omanagers") + where), operatorId) << "the document's operator";
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(Incoming, ASearchClosedWithoutChoiceStillCreatesTheRequestWithoutDocument)
{
    TfrmNewReqF form;
    fill(&form, QStringLiteral("М-1"), 7);
    onNextDialog<TfrmGEtMethodSrchF>([](TfrmGEtMethodSrchF *f) {
        // Index 1 leads to the search by object instead of the one by issued document.
        f->cbMethod->setCurrentIndex(1);
        f->btnOk->click();
    });
    onNextDialog<TfrmSrchObjByMF>([](TfrmSrchObjByMF *f) { f->btnExit->click(); });
    onNextDialog<TfrmReqKind_0f>([](TfrmReqKind_0f *card) { card->tbExit->trigger(); });
    form.btnContinueClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The check is for null, so a stored 0 would fail it.
    EXPECT_TRUE(scalar(QStringLiteral("Select DocId from Request where R_in='М-1'")).isNull())
        << "no document chosen is stored as none";
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 1);
}

// Leaving at the method step abandons the entry, unlike leaving the search after it, which still
// creates the request.
TEST_F(Incoming, CancellingTheSearchMethodStoresNothingAndKeepsTheDialog)
{
    TfrmNewReqF form;
    fill(&form, QStringLiteral("М-2"), 5);
    onNextDialog<TfrmGEtMethodSrchF>([](TfrmGEtMethodSrchF *f) { f->btnExit->click(); });
    form.btnContinueClick();
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 0);
}

// --- the issued-document search --------------------------------------------------

struct DocSearchCase
{
    const char *what;
    // An invalid QVariant leaves the kind out of the search, while 0 searches for kind 0.
    QVariant kind;
    const char *number;
    const char *date;
    int rows;             // -1: refused with the message
    const char *message;
};

TEST_F(Incoming, IssuedDocumentSearchBindsWhatIsTyped)
{
    addDoc(40, QStringLiteral("Р-15"), QStringLiteral("05.01.2024"));
    addDoc(41, QStringLiteral("O'Neil 1"), QStringLiteral("06.01.2024"), 1);
    addDoc(42, QStringLiteral("Р-17"), QStringLiteral("06.01.2024"), 1);
    // Criteria are combined with "and": documents 41 and 42 share kind 1 and 06.01.2024, so either
    // criterion finds two, but kind 0 with that date finds none. Quotes in a number are matched as
    // plain text. A short date alone counts as nothing typed, yet beside a number it is an invalid
    // date.
    const DocSearchCase cases[] = {
        {"kind", 1, "", "", 2, nullptr},
        {"number as typed", QVariant(), "Р-15", "", 1, nullptr},
        {"a quote in the number", QVariant(), "O'Neil 1", "", 1, nullptr},
        {"injection", QVariant(), "x' or '1'='1", "", 0, nullptr},
        {"injection of a comment", QVariant(), "') or 1=1 --", "", 0, nullptr},
        {"date", QVariant(), "", "06.01.2024", 2, nullptr},
        {"kind and date", 0, "", "06.01.2024", 0, nullptr},
        {"nothing", QVariant(), "", "", -1, "Нищо не сте избрали за търсене"},
        {"a short year is no criterion", QVariant(), "", "12.03.20", -1, "Нищо не сте избрали за търсене"},
        {"no such day", QVariant(), "", "31.02.2024", -1, "Невалидна дата! Формата за дата е дд.мм.гггг"},
        {"a short year with a number", QVariant(), "Р-15", "12.03.20", -1, "Невалидна дата! Формата за дата е дд.мм.гггг"},
    };
    for (const DocSearchCase &c : cases) {
        ui.messages.clear();
        TfrmSrchDocF form;
        form.dblK->setKeyValue(c.kind);
        form.edtDocNum->setText(QString::fromUtf8(c.number));
        form.edtDocDAte->setText(QString::fromUtf8(c.date));
        form.btnSearch->click();
        if (c.rows < 0) {
            EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
            continue;
        }
        EXPECT_TRUE(ui.messages.isEmpty()) << c.what << ui.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(form.grid->model()->rowCount(), c.rows) << c.what;
    }
    // None of the typed texts may have changed the table, so the three documents are still there.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Docs")), 3);
}

TEST_F(Incoming, TheIssuedDocumentSearchHandsBackThePickedDocumentOrNothing)
{
    addDoc(40, QStringLiteral("Р-15"), QStringLiteral("05.01.2024"));
    onNextDialog<TfrmSrchDocF>([](TfrmSrchDocF *f) {
        f->dblK->setKeyValue(0);
        f->btnSearch->click();
        // Activating a row confirms it just as the pick button does, so the handler needs no
        // further click.
        emit f->grid->rowActivated(0);
    });
    EXPECT_EQ(SearchIssuedDoc(), 40);
    onNextDialog<TfrmSrchDocF>([](TfrmSrchDocF *f) {
        f->btnPick->click(); // no result yet: nothing to confirm
        f->btnExit->click();
    });
    EXPECT_EQ(SearchIssuedDoc(), std::nullopt);
}

// --- the menu commands ---------------------------------------------------------

TEST_F(Incoming, NewRequestCommandIsGatedByTheRegistersSwitch)
{
    TfrmMainF window;
    registerIncomingCommands(window);
    datam->HasREqNeeded = 0;
    window.runCommand(Command::NewRequest);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("За да използвате работа със заявления е необходимо "
                                                     "Администратора да разреши този режим на работа")});
    // The same window is used after the switch changes, so the switch has to be read when the
    // command runs and not when it is registered.
    datam->HasREqNeeded = 1;
    onNextDialog<TfrmNewReqF>([](TfrmNewReqF *f) { f->btnCancel->click(); });
    window.runCommand(Command::NewRequest);
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
