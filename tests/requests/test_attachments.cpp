/*
 * Tests, against a database, the list of documents attached to a request and the list of fees paid
 * on it, from loading and completing the lists to editing and removing their rows. Most tests add
 * a request, load its documents where they need them, build the window on the request's number and
 * trigger its actions. The outcome is then read back with SQL, so it is the stored rows that count
 * and not only what the grid shows. A handler for a modal dialog must be registered before the
 * action that opens it. Messages shown to the clerk pile up in ui.messages during a test, so
 * expected counts include earlier ones.
 */
#include "incoming/register_fixture.h"

#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "nomenclatures/frm_attach.h"
#include "requests/attachment_store.h"
#include "requests/frm_attached_taxes.h"
#include "requests/frm_make_attach.h"
#include "widgets/date_line_edit.h"
#include "widgets/number_edit.h"
#include "grid/grid_table.h"
#include "support/typing.h"
#include "nomenclatures/nomenclatures.h"
#include "ui/empty_list.h"

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// Both helpers move the grid's current row, and the windows' edit and remove actions then work on
// that row. A test that goes on to trigger an action must therefore mind which row was looked up
// last.
class AttachmentsTest : public IncomingRegisterTest
{
protected:
    // Makes the grid's row with that key current.
    static void select(grid::GridView *grid, int id) { ASSERT_TRUE(grid->locate(id)); }

    // Reads the text of column 0 as the clerk sees it, formatted with decimals and currency, in
    // contrast to the raw SumaPaid that the tests read with SQL.
    QString shownSum(TfrmAttachedTaxesF &f, int id)
    {
        // EXPECT and not ASSERT, because a fatal Google Test assertion can only be used in a
        // function returning void.
        EXPECT_TRUE(f.grid->locate(id));
        return f.grid->model()->displayText(f.grid->currentRow(), 0);
    }
};

// --- documents to attach --------------------------------------------------------------

TEST_F(AttachmentsTest, ListIsLoadedOnceAndRowsTheClerkRemovedNeverComeBack)
{
    addRequest(10, QStringLiteral("I1"), QDate(2024, 3, 12));
    loadAttachedDocs(10);
    ASSERT_EQ(attachedCount(10), 2);
    loadAttachedDocs(10);
    EXPECT_EQ(attachedCount(10), 2) << "loading again adds no duplicate";

    {
        // The window lives in its own block, so it is destroyed before the table is counted and
        // the list is loaded again.
        TfrmMakeAttachF f(10);
        ASSERT_EQ(f.grid->model()->rowCount(), 2);
        // The key of row 0 is read afresh on each pass, since removing a row moves the next one
        // up. The loop ends only when the model itself has dropped both rows.
        while (f.grid->model()->rowCount() > 0) {
            f.grid->locate(f.grid->model()->keyOf(0));
            f.btnRemove->trigger();
        }
        EXPECT_TRUE(ui.messages.isEmpty()) << "removal asks nothing";
    }
    EXPECT_EQ(attachedCount(10), 0);
    loadAttachedDocs(10); // the card shows its documents again
    EXPECT_EQ(attachedCount(10), 0) << "an emptied list stays as the clerk left it";
}

// The mark is Request.KV_AttachLoaded. It tells a list that was filled and then emptied by the
// clerk, which must stay empty, from one that never had anything to load, which must still be
// filled later.
TEST_F(AttachmentsTest, LoadMarksTheListOnlyOnceItHoldsRows)
{
    struct Case
    {
        const char *what;
        int kind;
        bool rowsBefore;  // a list of an older database: rows but no mark
        int expectedRows;
        int expectedMark;
    } cases[] = {
        {"the kind's documents are loaded and the list marked", 0, false, 2, 1},
        {"a kind with no required documents yet leaves the list unmarked", 4, false, 0, 0},
        {"an older list with rows is kept and marked", 0, true, 1, 1},
    };
    // Raised before use, so the three cases get requests 101, 102 and 103. The step after the loop
    // relies on this: 102 is the second case, the one of kind 4.
    int runiq = 100;
    for (const Case &c : cases) {
        ++runiq;
        addRequest(runiq, QStringLiteral("M%1").arg(runiq), QDate(2024, 1, 1), c.kind);
        if (c.rowsBefore)
            exec(QStringLiteral("Insert into AttachedDocs(Runiq,Name,DocExist) values(%1,'Стар документ',0)").arg(runiq));
        loadAttachedDocs(runiq, c.kind);
        EXPECT_EQ(attachedCount(runiq), c.expectedRows) << c.what;
        // A request whose mark was never written holds null there, and coalesce reads that as 0,
        // the same as unmarked.
        EXPECT_EQ(count(QStringLiteral("Select coalesce(KV_AttachLoaded,0) from Request where Runiq=%1").arg(runiq)),
                  c.expectedMark)
            << c.what;
    }
    // The unmarked one fills once its kind gets required documents.
    exec(QStringLiteral("Insert into KindAttachDocs(ID,ObjVid_Id,Name,ReqKind) values(3,0,'Скица',4)"));
    // Request 102 was loaded once already, with no result. Because that left the mark at 0, this
    // second load takes the new document of kind 4 and the count goes from 0 to 1.
    loadAttachedDocs(102, 4);
    EXPECT_EQ(attachedCount(102), 1);
}

TEST_F(AttachmentsTest, CheckingTheListAddsNewRequiredDocumentsCommittedAtOnce)
{
    addRequest(11, QStringLiteral("I2"), QDate(2024, 3, 12));
    loadAttachedDocs(11);
    // The window is opened before the third document is required, so it starts with two rows and
    // the new one can only arrive through the check.
    TfrmMakeAttachF f(11);
    exec(QStringLiteral("Insert into KindAttachDocs(ID,ObjVid_Id,Name,ReqKind) values(4,0,'Скица на обекта',0)"));
    f.btnCheck->trigger();
    EXPECT_EQ(f.grid->model()->rowCount(), 3) << "the new row shows at once";
    // An open transaction here would keep the new row from other connections and could hold locks,
    // so the check has to commit before it returns.
    EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "nothing is left pending";
    EXPECT_EQ(attachedCount(11), 3) << "and another station sees it";
    f.btnCheck->trigger();
    EXPECT_EQ(attachedCount(11), 3) << "checking again adds no duplicate";

    // The row just added is edited and removed without waiting on anything.
    const int added = count(QStringLiteral("Select Id from AttachedDocs where Runiq=11 and Name='Скица на обекта'"));
    // Looking the row up by its database key also proves that the refreshed grid holds the real Id
    // of the new row, which removal needs.
    select(f.grid, added);
    f.btnRemove->trigger();
    EXPECT_EQ(attachedCount(11), 2);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Opening the nomenclature from the window must be followed by the same check as the check button
// makes, without a second click.
TEST_F(AttachmentsTest, RequiredDocumentsNomenclatureIsOpenedAndTheListCheckedAfter)
{
    addRequest(14, QStringLiteral("I9"), QDate(2024, 3, 12));
    loadAttachedDocs(14);
    TfrmMakeAttachF f(14);
    // The nomenclature is left with reject, so the check that follows cannot depend on the dialog
    // having been accepted.
    onNextDialog<TfrmAttachF>([this](TfrmAttachF *n) {
        // The clerk completes the nomenclature there.
        exec(QStringLiteral("Insert into KindAttachDocs(ID,ObjVid_Id,Name,ReqKind) values(5,0,'Договор за наем',0)"));
        n->reject();
    });
    f.btnRequired->trigger();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(f.grid->model()->rowCount(), 3);
    EXPECT_EQ(attachedCount(14), 3);

    // A clerk below the nomenclature command's level is refused it here too.
    CurrentAccessLevel = 1;
    // No handler is registered this time: the refusal has to come before the dialog is created.
    // The single message also shows that the first, permitted opening raised none.
    f.btnRequired->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QStringLiteral("Нямате право на достъп до тази функция"));
}

// A kind of application the nomenclature requires nothing for yet (the starter lists were
// left): the window names the nomenclature and opens it; the documents entered there come
// into the list. A kind with required documents, or a list with rows, offers nothing.
TEST_F(AttachmentsTest, AKindWithoutRequiredDocumentsOffersTheNomenclature)
{
    // Kind 2 has no required documents at this point, so request 15 has an empty list, while
    // request 16 of kind 0 gets rows from the load below.
    addRequest(15, QStringLiteral("I15"), QDate(2024, 3, 12), 2);
    addRequest(16, QStringLiteral("I16"), QDate(2024, 3, 12), 0);
    loadAttachedDocs(16);
    {
        TfrmMakeAttachF f(16);
        EXPECT_FALSE(f.offerRequiredDocuments()) << "a list with rows";
    }
    TfrmMakeAttachF f(15);
    // The answer is queued first because offerRequiredDocuments asks its question and opens the
    // nomenclature within one call.
    ui.answers << QMessageBox::Yes;
    onNextDialog<TfrmAttachF>([this](TfrmAttachF *n) {
        EXPECT_EQ(n->dblReqKind->currentData().toInt(), 2) << "opened on the application's kind";
        exec(QStringLiteral("Insert into KindAttachDocs(ID,ObjVid_Id,Name,ReqKind) values(6,0,'Съгласие на живущите',2)"));
        n->reject();
    });
    EXPECT_TRUE(f.offerRequiredDocuments());
    EXPECT_TRUE(dialogs.allAnswered());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text,
              EmptyListText(AttachKindsPlace(), QStringLiteral("към заявлението няма какво да се приложи"),
                            QStringLiteral("за „Заявление за удължено работно време“")));
    // The count goes from 0 to 1 without btnCheck being triggered, so the offer itself completes
    // the list after the nomenclature closes.
    EXPECT_EQ(attachedCount(15), 1) << "the new required document is in the application's list";
    // No answer or dialog handler is queued for this call; with one row in the list it must return
    // before asking.
    EXPECT_FALSE(f.offerRequiredDocuments()) << "offered once the list is empty only";
}

// Enter on a document opens it, as a double click does, and leaves the window open.
TEST_F(AttachmentsTest, EnterOpensTheDocumentAndKeepsTheWindowOpen)
{
    addRequest(17, QStringLiteral("I17"), QDate(2024, 3, 12));
    loadAttachedDocs(17);
    TfrmMakeAttachF f(17);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Focus is settled only once the window is shown and active, hence the wait before this check.
    // The key press below is sent to this same table.
    EXPECT_EQ(QApplication::focusWidget(), f.grid->table()) << "the list has the keyboard";
    onNextDialog<TfrmPresentDocF>([](TfrmPresentDocF *d) {
        d->Edit2->setText(QStringLiteral("5/2024"));
        d->btnOk->click();
    });
    // Return is also the key that presses a dialog's default button. The table has to use it up,
    // or the window would close along with opening the document.
    QTest::keyClick(f.grid->table(), Qt::Key_Return);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(f.isVisible()) << "the default button did not close the window too";
    // The row is found by the number typed, so the test does not depend on which document was
    // current when the window opened.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from AttachedDocs where Runiq=17 and DocNum='5/2024'")), 1);
    // The second opening is left through the exit button, to show that the window also stays open
    // after a cancelled dialog.
    onNextDialog<TfrmPresentDocF>([](TfrmPresentDocF *d) { d->btnExit->click(); });
    doubleClickRow(f.grid->table(), 1);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(f.isVisible());
}

// The dialog of one document is as tall as its three rows and its buttons.
TEST_F(AttachmentsTest, ThePresentedDocumentDialogIsAsTallAsItsRows)
{
    addRequest(14, QStringLiteral("I5"), QDate(2024, 3, 12));
    loadAttachedDocs(14);
    // The dialog takes the Id of one attached document and is built here without its list window,
    // so its size is measured on its own.
    TfrmPresentDocF d(count(QStringLiteral("Select min(Id) from AttachedDocs where Runiq=14")));
    EXPECT_FALSE(d.Edit1->text().isEmpty()) << "the document's name is shown";
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Данни за приложен документ"));
    EXPECT_LE(d.height(), d.sizeHint().height());
    // The frame includes the title bar and borders, so this limit in pixels covers the whole
    // window, while the line above compares only the inside with the layout's own wish.
    EXPECT_LT(d.frameGeometry().height(), 300);
}

// The required documents are chosen by the request's kind. With ReqKind null there is nothing to
// choose by, so the check must explain itself and add no rows.
TEST_F(AttachmentsTest, RequestWithoutKindCannotBeChecked)
{
    addRequest(12, QStringLiteral("I3"), QDate(2024, 3, 12));
    exec(QStringLiteral("Update Request set ReqKind=null where Runiq=12"));
    TfrmMakeAttachF f(12);
    f.btnCheck->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QStringLiteral("Не мога да актуализирам списъка с изисквани документи по това "
                                                       "заявление, защото не успявам да го идентифицирам!"));
    EXPECT_EQ(attachedCount(12), 0);
}

TEST_F(AttachmentsTest, PresentedDocumentIsMarkedWithItsNumberAndDate)
{
    addRequest(13, QStringLiteral("I4"), QDate(2024, 3, 12));
    loadAttachedDocs(13);
    // The loaded list has two documents, so the lowest and highest Id name both of them and each
    // can be followed separately.
    const int first = count(QStringLiteral("Select min(Id) from AttachedDocs where Runiq=13"));
    const int second = count(QStringLiteral("Select max(Id) from AttachedDocs where Runiq=13"));
    TfrmMakeAttachF f(13);

    // The handler runs while the dialog is open and goes through both attempts, the refused date
    // and the corrected one, so a single opening covers them.
    onNextDialog<TfrmPresentDocF>([](TfrmPresentDocF *d) {
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("Копие от удостоверение за актуално състояние"));
        EXPECT_TRUE(d->Edit1->isReadOnly());
        typeText(d->Edit2, QStringLiteral("1234/2024"));
        d->Edit3->setText(QStringLiteral("31.02.2024"));
        d->btnOk->click(); // not a real date: refused, the dialog stays
        // A fatal failure inside the lambda leaves only the lambda, not the test, so the checks
        // after the activation still run.
        ASSERT_TRUE(d->isVisible());
        d->Edit3->setText(QStringLiteral("05.03.2024"));
        d->btnOk->click();
    });
    select(f.grid, first);
    // Emitting the signal directly reaches the same opening of the document without a shown window
    // or real key and mouse events.
    emit f.grid->rowActivated(f.grid->currentRow());
    EXPECT_TRUE(dialogs.allAnswered());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("31.02.2024")));
    // February has no 31st, so the first OK stored nothing. The date read back is the second one,
    // 05.03.2024, next to the number typed before the refusal.
    EXPECT_EQ(text(QStringLiteral("Select DocExist||'|'||DocNum||'|'||DocDate from AttachedDocs where Id=%1").arg(first)),
              QStringLiteral("1|1234/2024|05.03.2024"));

    // Empty number and date still mark the document present.
    onNextDialog<TfrmPresentDocF>([](TfrmPresentDocF *d) { d->btnOk->click(); });
    select(f.grid, second);
    emit f.grid->rowActivated(f.grid->currentRow());
    // In SQL, joining text with null gives null. The expected "1||" therefore also requires the
    // number and the date to be stored as empty strings and not as null.
    EXPECT_EQ(text(QStringLiteral("Select DocExist||'|'||DocNum||'|'||DocDate from AttachedDocs where Id=%1").arg(second)),
              QStringLiteral("1||"));

    // "Изход" changes nothing.
    onNextDialog<TfrmPresentDocF>([](TfrmPresentDocF *d) {
        d->Edit2->setText(QStringLiteral("XXX"));
        d->btnExit->click();
    });
    select(f.grid, first);
    emit f.grid->rowActivated(f.grid->currentRow());
    // XXX was typed over the number but the dialog was left without OK, so the value saved by the
    // first activation must still be there.
    EXPECT_EQ(text(QStringLiteral("Select DocNum from AttachedDocs where Id=%1").arg(first)), QStringLiteral("1234/2024"));
}

// --- fees ----------------------------------------------------------------------------

TEST_F(AttachmentsTest, FeeIsKeptAndShownInCents)
{
    addRequest(20, QStringLiteral("I5"), QDate(2024, 3, 12));
    TfrmAttachedTaxesF f(20);
    onNextDialog<TFrmTaxF>([](TFrmTaxF *d) {
        typeText(d->Edit1, QStringLiteral("Такса категоризация"));
        // The field is cleared first, so that the keys typed make up the whole sum and are not
        // added to text already shown.
        d->nSuma->clear();
        typeText(d->nSuma, QStringLiteral("12,5"));
        typeText(d->Edit2, QStringLiteral("ПН-77"));
        d->Edit3->setText(QStringLiteral("12.03.2024"));
        d->btnOk->click();
    });
    f.btnNew->trigger();
    ASSERT_TRUE(dialogs.allAnswered());
    const int id = count(QStringLiteral("Select Id from AttachedTaxes where Runiq=20"));
    ASSERT_GT(id, 0);
    // The sum is compared as whole cents: 12,5 typed with a decimal comma is 12.5 in the table and
    // 1250 here, which avoids matching the text of a floating point number.
    EXPECT_EQ(text(QStringLiteral("Select cast(SumaPaid*100 as integer) from AttachedTaxes where Id=%1").arg(id)),
              QStringLiteral("1250"));
    EXPECT_EQ(text(QStringLiteral("Select Name||'|'||DocNum||'|'||DocDate from AttachedTaxes where Id=%1").arg(id)),
              QStringLiteral("Такса категоризация|ПН-77|12.03.2024"));
    EXPECT_EQ(shownSum(f, id), QStringLiteral("12,50 лв."));
    EXPECT_EQ(f.grid->currentKey().toInt(), id) << "the new fee is current";

    // A sum with a float's tail is stored in whole cents.
    exec(QStringLiteral("Update AttachedTaxes set SumaPaid=0.1+0.2 where Id=%1").arg(id));
    // The row was changed in the table behind the open window, so 0,30 in the dialog shows that
    // editing reads the fee again from the database.
    onNextDialog<TFrmTaxF>([](TFrmTaxF *d) {
        EXPECT_EQ(d->nSuma->text(), QStringLiteral("0,30 лв."));
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("Такса категоризация"));
        d->btnOk->click();
    });
    f.btnEdit->trigger();
    // The comparison is exact on purpose. As doubles, 0.1+0.2 gives slightly more than 0.3, so
    // this holds only if OK wrote the rounded sum back, although nothing was retyped.
    EXPECT_EQ(scalar(QStringLiteral("Select SumaPaid from AttachedTaxes where Id=%1").arg(id)).toDouble(), 0.30);
    EXPECT_EQ(shownSum(f, id), QStringLiteral("0,30 лв."));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(AttachmentsTest, FeeWithNothingTypedIsAcceptedAndDeletedWithoutQuestion)
{
    addRequest(21, QStringLiteral("I6"), QDate(2024, 3, 12));
    TfrmAttachedTaxesF f(21);
    onNextDialog<TFrmTaxF>([](TFrmTaxF *d) { d->btnOk->click(); });
    f.btnNew->trigger();
    // The condition SumaPaid=0 would not match null, so an untouched sum has to be stored as a
    // real zero.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from AttachedTaxes where Runiq=21 and SumaPaid=0")), 1);
    const int id = count(QStringLiteral("Select Id from AttachedTaxes where Runiq=21"));
    select(f.grid, id);
    f.btnDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from AttachedTaxes where Runiq=21")), 0);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Three failures are covered: an insert the database refuses, an update of a row that has gone,
// and opening a fee that no longer exists.
TEST_F(AttachmentsTest, FailedFeeSavesSayWhatFailedAndKeepTheDialogOpen)
{
    addRequest(22, QStringLiteral("I7"), QDate(2024, 3, 12));
    failInsertsWhere(QStringLiteral("ATTACHEDTAXES"), QStringLiteral("SUMAPAID"));
    {
        // Id 0 stands for a new fee of request 22. The dialog is shown without running modally, so
        // its state can be examined after OK has been pressed.
        TFrmTaxF d(0, 22);
        d.show();
        d.nSuma->clear();
        typeText(d.nSuma, QStringLiteral("666"));
        d.btnOk->click();
        EXPECT_TRUE(d.isVisible()) << "the values typed stay";
        EXPECT_EQ(d.savedId(), 0);
    }
    ASSERT_EQ(ui.messages.size(), 1);
    // Only the start of the message is fixed: what failed for the clerk, then the failed
    // operation. What follows those two lines is left open.
    EXPECT_TRUE(ui.messages.first().text.startsWith(
        QStringLiteral("Грешка при запис на новата такса\nError in Insert AttacchedTaxes\n")))
        << ui.messages.first().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from AttachedTaxes where Runiq=22")), 0);

    // A fee another station removed while it was being edited is reported, never saved over.
    exec(QStringLiteral("Insert into AttachedTaxes(ID,Runiq,Name,SumaPaid) values(500,22,'Такса',5)"));
    {
        TFrmTaxF d(500, 22);
        ASSERT_TRUE(d.isLoaded());
        d.show();
        // The row goes after the dialog has loaded it and before OK, so the update finds no row.
        // The save must notice that and not take it for success.
        exec(QStringLiteral("Delete from AttachedTaxes where Id=500"));
        d.btnOk->click();
        EXPECT_TRUE(d.isVisible());
    }
    // Two, because the message of the failed insert above is still in the list; the checks that
    // follow therefore look at the last one.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages.last().text.startsWith(
        QStringLiteral("Грешка при запис на промените по таксата\nError in Update AttacchedTaxes\n")));
    EXPECT_TRUE(ui.messages.last().text.contains(QStringLiteral("изтрит е от друга работна станция")));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from AttachedTaxes where Runiq=22")), 0);

    // Opening it when it is already gone says so and opens nothing.
    EXPECT_EQ(EditTax(500, 22), 0);
    EXPECT_EQ(ui.messages.last().text, QStringLiteral("Таксата не е намерена: премахната е от друга работна станция."));
}

// A sum that cannot be read must stop the save with the dialog still open, and must not be stored
// as zero the way an untouched field is.
TEST_F(AttachmentsTest, FeeSumThatIsNoNumberIsRefused)
{
    addRequest(23, QStringLiteral("I8"), QDate(2024, 3, 12));
    TFrmTaxF d(0, 23);
    d.show();
    // Two commas make the text unreadable as a number. It is set directly, so the refusal at OK is
    // tested whatever the field does with single keystrokes.
    d.nSuma->setText(QStringLiteral("12,5,0"));
    d.btnOk->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(ui.messages.size(), 1);
    // The message has to name the field, so the clerk knows which value to correct.
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("Сума в лева")));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from AttachedTaxes where Runiq=23")), 0);
}

} // namespace
