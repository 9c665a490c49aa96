// The sums due under a document by year and their payments: money kept in whole
// cents, balances to the cent, the question on a payment over what remains, one
// sum due per document and year, and a failed save that keeps the dialog open.

#include "annual/annual_store.h"
#include "annual/frm_duty_dialogs.h"
#include "annual/frm_paiments.h"
#include "annual_fixture.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/typing.h"
#include "widgets/date_line_edit.h"
#include "widgets/number_edit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <utility>

namespace {

using Annual = AnnualTest;

// The tests compare this text whole with what the dialog showed, so a change to the dialog's
// wording must be made here too.
const QString kTakenYear = QStringLiteral(
    "По този документ за избраната година сте въвели данни! Изберете бутон за редакция на годишното задължение");
const QString kOverpaid = QStringLiteral("Въведената от Вас сума надхвърля размера на задължението за годината по документа! "
                                         "Желаете ли въпреки това да я приема");

// Types a sum as the clerk does and leaves the field.
void typeSum(widgets::NumberEdit *edit, const QString &text)
{
    // Qt does not raise editingFinished for text set from code, only for Return or loss of focus.
    // The signal is therefore emitted by hand on the next line, so that whatever the field does on
    // leaving it runs as it would for a typed sum.
    edit->setText(text);
    emit edit->editingFinished();
}

// Enters a payment through the dialog; true when it was saved.
bool pay(int docId, int year, const QString &sum, int paymentId = 0)
{
    // A payment id of 0 opens the dialog for a new payment, any other id for an edit. The dialog
    // is never shown: the click runs its save at once, and QDialog's result starts as Rejected, so
    // a refused or failed save reads as false.
    TfrmAddPaimentF form(paymentId, docId);
    form.edYear->setValue(year);
    typeSum(form.edSum, sum);
    form.btnOk->click();
    return form.result() == QDialog::Accepted;
}

// Finds the column by its field name, so the tests do not depend on column order. The name must
// match exactly, case included; an unknown field gives a null string, which then fails the
// comparison with the expected text.
QString displayed(grid::GridView *grid, int row, const QString &field)
{
    const grid::GridColumns &columns = grid->model()->columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].field == field)
            return grid->model()->displayText(row, c);
    }
    return {};
}

} // namespace

// A sum typed to the half cent is rounded away from zero on entry and stored as shown.
TEST_F(Annual, SumsDueAreKeptInWholeCents)
{
    struct Case
    {
        const char *typed;
        const char *shown;
        // Compared with EXPECT_EQ and no tolerance, so the value read back must be the very double
        // that the literal gives. A sum stored with a leftover fraction of a cent would fail.
        double stored;
    };
    // Covers both signs of the half cent, a point in place of the comma, and rounding that
    // carries: -1,999 becomes -2,00. 99,994 lies below the half and stays 99,99.
    const Case cases[] = {{"0,125", "0,13", 0.13},       {"-0,125", "-0,13", -0.13}, {"12.5", "12,50", 12.5},
                          {"120,456", "120,46", 120.46}, {"-1,999", "-2,00", -2.0},    {"99,994", "99,99", 99.99}};
    // Each case is saved under its own year, 2001 to 2006, because a document takes only one sum
    // due per year and a repeated year would be refused.
    int year = 2001;
    for (const Case &c : cases) {
        TfrmAddDutiesF form(0, 1);
        form.edYear->setValue(year);
        typeSum(form.edSum, QString::fromUtf8(c.typed));
        EXPECT_EQ(form.edSum->text(), QString::fromUtf8(c.shown)) << c.typed;
        typeSum(form.edSumaLix, QString::fromUtf8(c.typed));
        form.btnOk->click();
        // On a refusal the messages shown so far are printed with the typed sum, which tells why
        // the dialog did not accept it.
        ASSERT_EQ(form.result(), QDialog::Accepted) << c.typed << ui.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select SumaToPay from Duties where DocId=1 and Ny=%1").arg(year)).toDouble(), c.stored)
            << c.typed;
        EXPECT_EQ(scalar(QStringLiteral("select SumaLix from Duties where DocId=1 and Ny=%1").arg(year)).toDouble(), c.stored)
            << c.typed;
        ++year;
    }
    // Looks at the first case's row for the fields that the test never sets: a new sum due gets 12
    // in my, and its edit counter starts at 0.
    EXPECT_EQ(text(QStringLiteral("select my||'|'||ModifyLevel from Duties where Ny=2001")), QStringLiteral("12|0"));
}

// The duty dialog loads what it edits and counts each edit.
TEST_F(Annual, AnEditedDutyKeepsItsFieldsAndCountsTheEdit)
{
    // The row is written straight to the table under a fixed Id, so the dialog can be opened on 9
    // and what it loads does not depend on its own save.
    exec(QStringLiteral("Insert into Duties(Id,DocId,Ny,my,SumaToPay,Notes,PayableToDate,LastOlixDate,SumaLix) "
                        "values(9,1,2025,12,40.5,'по заповед','31.03.2025','15.04.2025',1.2)"));
    TfrmAddDutiesF form(9, 1);
    EXPECT_EQ(form.edYear->value(), 2025);
    EXPECT_EQ(form.edSum->text(), QStringLiteral("40,50"));
    EXPECT_EQ(form.edNotes->text(), QStringLiteral("по заповед"));
    EXPECT_EQ(form.edPayableToDate->date(), QDate(2025, 3, 31));
    EXPECT_EQ(form.edSumaLix->text(), QStringLiteral("1,20"));
    EXPECT_EQ(form.edLastOlixDate->text(), QStringLiteral("15.04.2025"));
    // Only the sum is changed. The checks after the save then show that the edit counter went up
    // by one and that a field left alone, LastOlixDate, was written back unchanged.
    typeSum(form.edSum, QStringLiteral("45"));
    form.btnOk->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("select SumaToPay from Duties where Id=9")).toDouble(), 45.0);
    EXPECT_EQ(count(QStringLiteral("select ModifyLevel from Duties where Id=9")), 1);
    EXPECT_EQ(text(QStringLiteral("select LastOlixDate from Duties where Id=9")), QStringLiteral("15.04.2025"));
}

// A sum due of 0 is not stored; the clerk is told why.
TEST_F(Annual, AZeroSumDueIsRefusedWithAMessage)
{
    TfrmAddDutiesF form(0, 1);
    // 0,004 is not zero as typed but rounds to 0,00, so the refusal has to look at the sum in
    // whole cents.
    typeSum(form.edSum, QStringLiteral("0,004"));
    form.btnOk->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Въведете размер на финансовото задължение за избраната година")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from Duties")), 0);
}

// One sum due per document and year: a new one, and an edit moving another year onto
// it, are refused with the message; the database refuses it too. Another document's
// year is free.
TEST_F(Annual, ASecondSumDueForTheSameYearIsRefused)
{
    addDuty(1, 2026, 10);
    addDuty(1, 2025, 20);
    {
        TfrmAddDutiesF form(0, 1);
        form.edYear->setValue(2026);
        typeSum(form.edSum, QStringLiteral("15"));
        form.btnOk->click();
        EXPECT_NE(form.result(), QDialog::Accepted) << "the dialog stays open";
        EXPECT_EQ(ui.texts(), QStringList{kTakenYear});
    }
    {
        // Opens the existing 2025 row and moves it to 2026, which is already taken. The sum is
        // left as loaded, so the year is the only reason for a refusal.
        TfrmAddDutiesF form(dutyId(1, 2025), 1);
        form.edYear->setValue(2026);
        form.btnOk->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        // The fixture keeps collecting messages across dialogs, so the second refusal is the entry
        // at index 1.
        EXPECT_EQ(ui.texts().size(), 2);
        EXPECT_EQ(ui.texts().value(1), kTakenYear);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from Duties where DocId=1 and Ny=2026")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Duties where DocId=1 and Ny=2025")), 1);
    // Goes past the dialog with a plain insert, so this refusal can come only from the database.
    EXPECT_THROW(exec(QStringLiteral("Insert into Duties(DocId,Ny,SumaToPay) values(1,2026,1)")), fb::Error);

    TfrmAddDutiesF other(0, 2);
    other.edYear->setValue(2026);
    typeSum(other.edSum, QStringLiteral("15"));
    other.btnOk->click();
    EXPECT_EQ(other.result(), QDialog::Accepted) << "the same year of another document";
}

// Balances to the cent, in the payments form and in the payment dialog: each case's sum
// due, the payments entered through the dialog, and what is paid and remains.
TEST_F(Annual, BalancesAreExactToTheCent)
{
    struct Case
    {
        const char *due;
        QStringList payments;
        const char *paid;
        const char *remaining;
    };
    // The sums are ones where binary fractions or late rounding would show. As doubles, 0.10 +
    // 0.20 comes out above 0.30, which a raw comparison would take for an overpayment. In the last
    // case each payment is rounded on entry: 1000,125 becomes 1000,13 and 0,375 becomes 0,38,
    // together 1000,51, leaving 234,05. Rounding only the total would give 1000,50.
    const Case cases[] = {
        {"0,30", {QStringLiteral("0,10"), QStringLiteral("0,20")}, "0,30 лв.", "0,00 лв."},
        {"100", {QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,33")}, "99,99 лв.", "0,01 лв."},
        {"0,07", {QStringLiteral("0,01"), QStringLiteral("0,01"), QStringLiteral("0,01"), QStringLiteral("0,01"),
                  QStringLiteral("0,01"), QStringLiteral("0,01"), QStringLiteral("0,01")}, "0,07 лв.", "0,00 лв."},
        {"1234,56", {QStringLiteral("1000,125"), QStringLiteral("0,375")}, "1000,51 лв.", "234,05 лв."},
    };
    int year = 2011;
    for (const Case &c : cases) {
        {
            TfrmAddDutiesF form(0, 1);
            form.edYear->setValue(year);
            typeSum(form.edSum, QString::fromUtf8(c.due));
            form.btnOk->click();
            ASSERT_EQ(form.result(), QDialog::Accepted);
        }
        for (const QString &p : c.payments)
            EXPECT_TRUE(pay(1, year, p)) << p.toStdString() << ui.texts().join(QLatin1Char('|')).toStdString();

        // A second dialog, opened after the payments are stored and never saved, is used only to
        // read its balance labels for the year.
        TfrmAddPaimentF dialog(0, 1);
        dialog.edYear->setValue(year);
        EXPECT_EQ(dialog.lblPaid->text(), QString::fromUtf8(c.paid)) << year;
        EXPECT_EQ(dialog.lblRemaining->text(), QString::fromUtf8(c.remaining)) << year;

        TfrmPaimentsF list(1);
        // The payments grid follows the current sum due, so the row must be located before the
        // payments are counted and the footer is read.
        ASSERT_TRUE(list.grid->locate(dutyId(1, year)));
        EXPECT_EQ(displayed(list.grid, list.grid->currentRow(), QStringLiteral("RSUMAPAID")), QString::fromUtf8(c.paid));
        EXPECT_EQ(displayed(list.grid, list.grid->currentRow(), QStringLiteral("RSUMAREMAINING")),
                  QString::fromUtf8(c.remaining));
        EXPECT_EQ(list.gridPayments->model()->rowCount(), c.payments.size());
        EXPECT_EQ(list.gridPayments->model()->footerText(1), QString::fromUtf8(c.paid)) << "the footer's sum";
        ++year;
    }
    // No case pays more than is due, so not one question may have been asked on the way. A balance
    // wrong by a fraction of a cent would show up here as well.
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
}

// A payment of exactly what remains needs no question; one cent more asks, No stores
// nothing and keeps the dialog open, Yes stores it.
TEST_F(Annual, APaymentOverWhatRemainsIsStoredOnlyWhenConfirmed)
{
    addDuty(1, 2026, 10);
    // Leaves 10,00 - 4,70 = 5,30 to pay, so the 5,31 below is one cent too much and the 5,30
    // further down is exactly enough.
    addPayment(1, 2026, 4.7);
    {
        TfrmAddPaimentF form(0, 1);
        form.edYear->setValue(2026);
        typeSum(form.edSum, QStringLiteral("5,31"));
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        ui.answers << QMessageBox::No;
        form.btnOk->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(ui.texts(), QStringList{kOverpaid});
        EXPECT_EQ(paymentCount(1), 1) << "No stores nothing";

        // The same dialog is used again with its sum untouched: after No, a second click asks
        // afresh and this time saves.
        ui.answers << QMessageBox::Yes;
        form.btnOk->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(paymentCount(1), 2);
        EXPECT_EQ(scalar(QStringLiteral("select PaidSuma from Paiments where Id=%1").arg(form.savedId())).toDouble(), 5.31);
    }
    // Drops the questions already checked, so that the empty list expected below speaks for the
    // 2025 payment alone.
    ui.messages.clear();
    addDuty(1, 2025, 10);
    addPayment(1, 2025, 4.7);
    EXPECT_TRUE(pay(1, 2025, QStringLiteral("5,30")));
    EXPECT_TRUE(ui.texts().isEmpty()) << "exactly what remains";
    // 5,30 picks out one row, as the other payments are 4,70 and 5,31. A payment stores 0 in My,
    // where a sum due stores 12 in my.
    EXPECT_EQ(text(QStringLiteral("select My from Paiments where DocId=1 and PaidSuma=5.3")), QStringLiteral("0"));
}

// An edited payment is compared with what remains without its old amount.
TEST_F(Annual, AnEditedPaymentIsComparedWithWhatRemainsWithoutIt)
{
    addDuty(1, 2026, 100);
    addPayment(1, 2026, 60);
    // The table holds a single payment, so the helper for counts serves here to read its Id.
    const int payment = count(QStringLiteral("select Id from Paiments"));
    // If the old 60 were still counted, only 40 would remain and the 100 would raise the question.
    EXPECT_TRUE(pay(1, 2026, QStringLiteral("100,00"), payment));
    EXPECT_TRUE(ui.texts().isEmpty()) << "100 of 100 due, the old 60 not counted";
    EXPECT_EQ(scalar(QStringLiteral("select PaidSuma from Paiments where Id=%1").arg(payment)).toDouble(), 100.0);

    ui.answers << QMessageBox::No;
    EXPECT_FALSE(pay(1, 2026, QStringLiteral("100,01"), payment));
    EXPECT_EQ(ui.texts(), QStringList{kOverpaid});
    // The amount is still the 100 from the first edit, so No left the stored payment as it was.
    EXPECT_EQ(scalar(QStringLiteral("select PaidSuma from Paiments where Id=%1").arg(payment)).toDouble(), 100.0);
}

// A payment needs a sum and a sum due for its year.
TEST_F(Annual, APaymentNeedsASumAndTheYearsSumDue)
{
    addDuty(1, 2026, 10);
    TfrmAddPaimentF form(0, 1);
    form.edYear->setValue(2026);
    // The first click has a year with a sum due and lacks only the sum; the second has a sum and
    // lacks only the year's sum due. Each message thus has one cause, and the list below checks
    // their order too.
    typeSum(form.edSum, QStringLiteral("0"));
    form.btnOk->click();
    form.edYear->setValue(2024);
    typeSum(form.edSum, QStringLiteral("5"));
    form.btnOk->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Не сте въвели размер на платената сума"),
                                       QStringLiteral("Първо въведете размер на финансовото задължение по документа за "
                                                      "съответната година! След това можете да отразявате суми платени "
                                                      "по тези задължения")}));
    EXPECT_EQ(paymentCount(1), 0);
}

// A failed save is rolled back, shown, and leaves the dialog open.
TEST_F(Annual, AFailedSaveKeepsTheDialogOpenAndStoresNothing)
{
    failWritesWhere(QStringLiteral("DUTIES"), QStringLiteral("SUMATOPAY"));
    failWritesWhere(QStringLiteral("PAIMENTS"), QStringLiteral("PAIDSUMA"));
    // Added after the write failures are set up and still expected to be stored, unlike the 666
    // typed in both dialogs. At 1000 it also leaves room for a payment of 666, so no overpayment
    // question comes before the failed save.
    addDuty(1, 2026, 1000);
    {
        TfrmAddDutiesF form(0, 1);
        form.edYear->setValue(2020);
        typeSum(form.edSum, QStringLiteral("666"));
        form.btnOk->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        ASSERT_EQ(ui.texts().size(), 1);
        EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("Error in Modify Duties"))) << ui.texts()[0].toStdString();
    }
    EXPECT_FALSE(pay(1, 2026, QStringLiteral("666")));
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts()[1].contains(QStringLiteral("Error in Insert New Paiment"))) << ui.texts()[1].toStdString();
    // The one row is the 1000 added above; nothing of the refused 666 remains.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Duties")), 1);
    EXPECT_EQ(paymentCount(1), 0);
}

// The payments form: a duty's delete takes the payments of its year with it and nothing
// of other years or documents; a payment's delete takes only that payment.
TEST_F(Annual, DeletingASumDueTakesItsYearsPaymentsOnly)
{
    addDuty(1, 2026, 30);
    addDuty(1, 2025, 30);
    addDuty(2, 2026, 30);
    // Three payments of 10 give the 30,00 that the question has to name. The payments for 2025 and
    // for document 2 are there to show that the delete does not reach them.
    for (int i = 0; i < 3; ++i)
        addPayment(1, 2026, 10);
    addPayment(1, 2025, 5);
    addPayment(2, 2026, 7);

    TfrmPaimentsF list(1);
    EXPECT_EQ(list.grid->model()->rowCount(), 2) << "the document's own sums due";
    ASSERT_TRUE(list.grid->locate(dutyId(1, 2026)));
    EXPECT_EQ(list.gridPayments->model()->rowCount(), 3);
    ui.answers << QMessageBox::No;
    list.sbDeleteDuty->trigger();
    // Three payments for 2026 and one for 2025: No has removed nothing.
    EXPECT_EQ(paymentCount(1), 4);
    ui.answers << QMessageBox::Yes;
    list.sbDeleteDuty->trigger();
    EXPECT_EQ(ui.texts().value(0), QStringLiteral("Потвърдете премахването на дължимата сума за 2026 г. заедно с "
                                                  "плащанията по нея (3 плащания на обща стойност 30,00 лв.): плащанията "
                                                  "се премахват завинаги"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Duties")), 2);
    EXPECT_EQ(paymentCount(1), 1) << "the 2025 payment stays";
    EXPECT_EQ(paymentCount(2), 1) << "another document's payment stays";
    EXPECT_EQ(list.grid->model()->rowCount(), 1);

    // The 2026 row is gone, so 2025 is made current before its only payment is deleted.
    ASSERT_TRUE(list.grid->locate(dutyId(1, 2025)));
    ASSERT_EQ(list.gridPayments->model()->rowCount(), 1);
    ui.answers << QMessageBox::Yes;
    list.sbDeletePayment->trigger();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Потвърдете премахването на платената сума"));
    EXPECT_EQ(paymentCount(1), 0);
    EXPECT_EQ(list.gridPayments->model()->rowCount(), 0);
    // With the 5 removed, the whole 30 is due again, so the form has recalculated the balance of
    // the row and not just emptied the payments list.
    EXPECT_EQ(displayed(list.grid, list.grid->currentRow(), QStringLiteral("RSUMAREMAINING")), QStringLiteral("30,00 лв."));
}

// One wording of the delete question and the payments that lead to it. With no payments the
// question is short; with payments it gives their number and total, and the noun changes between
// one and several.
struct DutyQuestionCase
{
    QList<double> payments;
    const char *question;
};

// The question names the payments that go with the sum due, and they go only on Yes; a
// payment entered by another station after the question stops the delete.
TEST_F(Annual, DeletingASumDueNamesItsPaymentsAndTakesThemOnlyOnYes)
{
    const DutyQuestionCase cases[] = {
        {{}, "Потвърдете премахването на дължимата сума"},
        {{40}, "Потвърдете премахването на дължимата сума за 2026 г. заедно с плащанията по нея (1 плащане на обща "
               "стойност 40,00 лв.): плащанията се премахват завинаги"},
        {{60, 40}, "Потвърдете премахването на дължимата сума за 2026 г. заедно с плащанията по нея (2 плащания на "
                   "обща стойност 100,00 лв.): плащанията се премахват завинаги"},
    };
    for (const DutyQuestionCase &c : cases) {
        SCOPED_TRACE(c.question);
        // Both tables are emptied for each case, so the counts over the whole table and the totals
        // in the question belong to this case alone.
        exec(QStringLiteral("Delete from Paiments"));
        exec(QStringLiteral("Delete from Duties"));
        addDuty(1, 2026, 100);
        for (double sum : c.payments)
            addPayment(1, 2026, sum);
        TfrmPaimentsF list(1);
        ui.messages.clear();
        ui.answers << QMessageBox::No;
        list.sbDeleteDuty->trigger();
        EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.question)});
        // No is the default button, so pressing Enter without reading does not delete the
        // payments.
        EXPECT_EQ(ui.messages.value(0).defaultButton, QMessageBox::No);
        EXPECT_EQ(paymentCount(1), c.payments.size()) << "No keeps the payments";
        EXPECT_GT(dutyId(1, 2026), 0);
        ui.answers << QMessageBox::Yes;
        list.sbDeleteDuty->trigger();
        EXPECT_EQ(paymentCount(1), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Duties")), 0);
    }

    addDuty(1, 2026, 100);
    addPayment(1, 2026, 40);
    TfrmPaimentsF list(1);
    ui.messages.clear();
    ui.answers << QMessageBox::Yes;
    // Another station pays while the question is open.
    bool paid = false;
    // The hook runs for each message shown, and the refusal is a message too. The exchange returns
    // false only the first time, so the payment of 25 is added once, during the question, and not
    // again during the refusal.
    ui.onShow = [&](const Interaction::Message &) {
        if (!std::exchange(paid, true))
            addPayment(1, 2026, 25);
    };
    list.sbDeleteDuty->trigger();
    // The first text is the question answered with Yes, the second the refusal.
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts()[1].startsWith(QStringLiteral("Междувременно плащанията по тази дължима сума са променени")));
    // The 40 counted in the question and the 25 that came after it both stay, and so does the sum
    // due, although the answer was Yes.
    EXPECT_EQ(paymentCount(1), 2);
    EXPECT_GT(dutyId(1, 2026), 0);
}

// New and edit open their dialogs and the lists follow; printing goes through the preview.
TEST_F(Annual, ThePaymentsFormOpensItsDialogsAndPrints)
{
    addDuty(1, 2026, 30);
    TfrmPaimentsF list(1);
    int previews = 0;
    // Replaces the preview with a counter, so printing can be checked without opening a window.
    list.showPrintPreview = [&] { ++previews; };
    // The sum due alone is not enough to print: without payments the form shows a message and does
    // not reach the preview.
    list.sbPrint->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма записи за печат")});
    EXPECT_EQ(previews, 0);

    // The handler is set before the action is triggered, since the dialog opens and must be filled
    // in and closed before the trigger returns.
    onNextDialog<TfrmAddPaimentF>([](TfrmAddPaimentF *f) {
        f->edYear->setValue(2026);
        typeSum(f->edSum, QStringLiteral("12,5"));
        f->edPaidDoc->setText(QStringLiteral("ПКО 15"));
        f->btnOk->click();
    });
    list.sbNewPayment->trigger();
    ASSERT_EQ(list.gridPayments->model()->rowCount(), 1);
    EXPECT_EQ(list.gridPayments->currentValue(QStringLiteral("PAIDDOC")).toString(), QStringLiteral("ПКО 15"));
    // 30,00 less the 12,50 just entered.
    EXPECT_EQ(displayed(list.grid, list.grid->currentRow(), QStringLiteral("RSUMAREMAINING")), QStringLiteral("17,50 лв."));

    onNextDialog<TfrmAddDutiesF>([](TfrmAddDutiesF *f) {
        f->edYear->setValue(2027);
        typeSum(f->edSum, QStringLiteral("40"));
        f->btnOk->click();
    });
    list.sbNewDuty->trigger();
    EXPECT_EQ(list.grid->model()->rowCount(), 2);
    EXPECT_EQ(list.grid->currentValue(QStringLiteral("RNY")).toInt(), 2027) << "the new sum due is current";
    EXPECT_EQ(list.gridPayments->model()->rowCount(), 0);

    // The new 2027 row is current and has no payments, so the form goes back to 2026, whose
    // payment gives something to print.
    ASSERT_TRUE(list.grid->locate(dutyId(1, 2026)));
    list.sbPrint->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs.allAnswered());
}
