/*
 * Lets a clerk enter or change one sum due, or one payment, of a document. An id above 0 makes the
 * constructor load the stored record through showStored, which also keeps its version; a new
 * record keeps version 0. On OK the typed values are checked, a record is built from the fields
 * with its amounts in whole cents, and guardedSave runs the save, with showStored passed along to
 * refill the fields from the store. The payment dialog also shows the balance of the chosen year
 * and reads what remains again before it saves.
 */
#include "frm_duty_dialogs.h"

#include "data/datam.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "util/messages.h"
#include "util/numbers_dates.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"
#include "widgets/number_edit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

namespace {

// These bounds serve both the year box and the clamping of stored years, so the two uses cannot
// drift apart.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2030;

QSpinBox *YearBox(QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(kFirstYear, kLastYear);
    box->setSuffix(QStringLiteral(" г."));
    // The current year is held within the box: 2025 stays 2025, while a station clock standing at
    // 2031 would give 2030.
    box->setValue(qBound(kFirstYear, QDate::currentDate().year(), kLastYear));
    return box;
}

} // namespace

// Rewrites its own text when editing ends and not on each keystroke, so the cursor is not
// disturbed while typing. Blank text, or text the field reports a problem with, is left as typed
// for the check made on OK. The field is also the context of the connection, so the handler ends
// with it.
widgets::NumberEdit *MoneyEdit(QWidget *parent)
{
    // Three places are taken so that a sum typed to the half cent is rounded, not refused.
    auto *edit = new widgets::NumberEdit(3, parent);
    // Negative sums are accepted as well, down to the same size as positive ones.
    edit->setRange(-1e9, 1e9);
    edit->setValue(0);
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        if (edit->problem().isEmpty() && !edit->text().trimmed().isEmpty())
            edit->setText(FormatTypedNumber(MoneyCents(edit->value()), 2));
    });
    // Setting text from code does not raise editingFinished, so the starting zero has to be
    // formatted here.
    edit->setText(FormatTypedNumber(0, 2));
    return edit;
}

// --- TfrmAddDutiesF -------------------------------------------------------------

TfrmAddDutiesF::TfrmAddDutiesF(int dutyId, int docId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_docId(docId)
    , m_dutyId(dutyId)
{
    setWindowTitle(QStringLiteral("Финансово задължение за документа"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edYear = YearBox(this);
    edSum = MoneyEdit(this);
    edNotes = MaxLengthEdit(80, this);
    edPayableToDate = new widgets::DateLineEdit(this);
    edSumaLix = MoneyEdit(this);
    edLastOlixDate = new widgets::DateLineEdit(this);
    form->addRow(QStringLiteral("Финансовото задължение по документа е за година"), edYear);
    form->addRow(QStringLiteral("Размер на финансовото задължение за избраната година в лева"), edSum);
    form->addRow(QStringLiteral("Бележки относно дължимата сума по документа"), edNotes);
    form->addRow(QStringLiteral("Задължението е платимо до"), edPayableToDate);
    form->addRow(QStringLiteral("Начислени лихви по задължението"), edSumaLix);
    form->addRow(QStringLiteral("Последна дата на олихвено задължение"), edLastOlixDate);
    edSum->setAccessibleName(QStringLiteral("Размер на финансовото задължение"));
    edSumaLix->setAccessibleName(QStringLiteral("Начислени лихви по задължението"));
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TfrmAddDutiesF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Today is the proposal for a new duty. Loading comes after it, so a stored date replaces the
    // proposal.
    edPayableToDate->setDate(QDate::currentDate());
    if (m_dutyId > 0)
        guarded([&] { showStored(); });
    edYear->setFocus();
}

// Serves the constructor and, through guardedSave, a later refill. The fields and m_version change
// only after the record was found; when it is gone, what the clerk typed stays in place.
bool TfrmAddDutiesF::showStored()
{
    DutyRecord d;
    if (!m_store.loadDuty(m_dutyId, d))
        return false;
    edNotes->setText(d.notes);
    edYear->setValue(qBound(kFirstYear, d.ny, kLastYear));
    // The store keeps cents and the field shows leva: 12550 becomes 125 leva and 50 cents.
    // btnOkClick converts back with Cents().
    edSum->setText(FormatTypedNumber(LevaOf(d.sumToPayCents), 2));
    edPayableToDate->setDate(d.payableToDate.isValid() ? d.payableToDate : QDate::currentDate());
    edSumaLix->setText(FormatTypedNumber(LevaOf(d.sumaLixCents), 2));
    // This date travels as text in both directions, through setDayText and dayText, while the
    // payable date is a QDate that falls back to today when none is stored.
    edLastOlixDate->setDayText(d.lastOlixDate);
    // The version read with the fields goes back with the next save, so the two have to be taken
    // from the same load.
    m_version = d.version;
    return true;
}

void TfrmAddDutiesF::btnOkClick()
{
    if (!widgets::CheckTypedValues(this))
        return;
    // The test is made on whole cents, the unit that is saved, and not on the typed fraction. A
    // sum of zero is refused, a negative one is not.
    if (!passes({{Cents(edSum->value()) == 0, "Въведете размер на финансовото задължение за избраната година", edSum}}))
        return;
    DutyRecord d;
    d.id = m_dutyId;
    d.docId = m_docId;
    d.ny = edYear->value();
    d.sumToPayCents = Cents(edSum->value());
    d.notes = edNotes->text();
    d.payableToDate = edPayableToDate->date();
    d.lastOlixDate = edLastOlixDate->dayText();
    d.sumaLixCents = Cents(edSumaLix->value());
    d.version = m_version;
    // A year that has its duty already is the clerk's to change, not a failure to show.
    std::optional<DutyYearTaken> yearTaken;
    // The taken year is caught inside the lambda, so guardedSave sees a save that ran to its end.
    // That is why yearTaken has to be tested afterwards, before success is announced; m_saved
    // keeps its old value in that case.
    const auto save = [&] {
        try {
            m_saved = m_store.saveDuty(d);
        } catch (const DutyYearTaken &taken) {
            yearTaken = taken;
        }
    };
    if (!guardedSave(this, save, [&] { return showStored(); },
                     QStringLiteral("Задължението не е записано.\nError in Modify Duties\n")))
        return;
    // The dialog stays open with everything typed still in it, and the year, which is what has to
    // change, gets the focus.
    if (yearTaken) {
        ShowWarning(yearTaken->message());
        edYear->setFocus();
        return;
    }
    news::saved(QStringLiteral("годишно задължение за %1 г.").arg(d.ny));
    accept();
}

// --- TfrmAddPaimentF ------------------------------------------------------------

TfrmAddPaimentF::TfrmAddPaimentF(int paymentId, int docId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_paymentId(paymentId)
    , m_docId(docId)
{
    setWindowTitle(QStringLiteral("Платена сума"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edYear = YearBox(this);
    edSum = MoneyEdit(this);
    edPaidDate = new widgets::DateLineEdit(this);
    edPaidDoc = MaxLengthEdit(30, this);
    lblDue = new QLabel(this);
    lblPaid = new QLabel(this);
    lblRemaining = new QLabel(this);
    form->addRow(QStringLiteral("За година"), edYear);
    form->addRow(QStringLiteral("Дължими"), lblDue);
    form->addRow(QStringLiteral("Платени"), lblPaid);
    form->addRow(QStringLiteral("Остатък"), lblRemaining);
    form->addRow(QStringLiteral("Платена сума"), edSum);
    form->addRow(QStringLiteral("Дата на плащане"), edPaidDate);
    form->addRow(QStringLiteral("Платежен документ"), edPaidDoc);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TfrmAddPaimentF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    edPaidDate->setDate(QDate::currentDate());
    if (m_paymentId > 0)
        guarded([&] { showStored(); });
    // Connected after showStored, so setting the stored year does not read the balance during
    // loading. The direct call below is needed because no signal has reached loadYearBalance yet.
    connect(edYear, &QSpinBox::valueChanged, this, &TfrmAddPaimentF::loadYearBalance);
    loadYearBalance();
    edYear->setFocus();
}

// Once the constructor has finished, a refill that changes the year also reloads the balance
// labels, through the valueChanged connection.
bool TfrmAddPaimentF::showStored()
{
    PaymentRecord p;
    if (!m_store.loadPayment(m_paymentId, p))
        return false;
    edYear->setValue(qBound(kFirstYear, p.ny, kLastYear));
    edSum->setText(FormatTypedNumber(LevaOf(p.paidSumaCents), 2));
    edPaidDoc->setText(p.paidDoc);
    edPaidDate->setDate(p.paidDate);
    m_version = p.version;
    return true;
}

void TfrmAddPaimentF::loadYearBalance()
{
    // The old balance is dropped before the read, so a failure leaves the three labels empty
    // instead of showing the figures of another year. m_balanceRead remembers whether the read
    // itself succeeded, which btnOkClick needs.
    m_balance.reset();
    m_balanceRead = guarded([&] { m_balance = m_store.balance(m_docId, edYear->value()); });
    lblDue->setText(m_balance ? FormatLeva(m_balance->due) : QString());
    lblPaid->setText(m_balance ? FormatLeva(m_balance->paid) : QString());
    lblRemaining->setText(m_balance ? FormatLeva(m_balance->remaining) : QString());
}

void TfrmAddPaimentF::btnOkClick()
{
    if (!widgets::CheckTypedValues(this))
        return;
    const int year = edYear->value();
    const qint64 sum = Cents(edSum->value());
    std::optional<qint64> remaining;
    // What remains is read again at the click instead of being taken from the labels, and this
    // payment's id goes along so that its own stored amount can be left out. If the balance of the
    // year could not be read, this second read is skipped.
    const bool read = m_balanceRead && guarded([&] { remaining = m_store.remainingCentsWithout(m_docId, year, m_paymentId); });
    // When the read failed, remaining is empty too, so both of the last two conditions hold; the
    // one for the failed read therefore stands first.
    if (!passes({{sum == 0, "Не сте въвели размер на платената сума", edSum},
                 {!read, "Първо въведете размер на финансовото задължение по документа! След това можете да отразявате "
                         "суми платени по тези задължения", edYear},
                 {!remaining, "Първо въведете размер на финансовото задължение по документа за съответната година! След "
                              "това можете да отразявате суми платени по тези задължения", edYear}}))
        return;
    // remaining holds a value here, as the empty case was refused above. Paying more than remains
    // is a question and not a refusal: with 7000 cents remaining, 7000 passes silently and 7001
    // asks. A No leaves the dialog open with nothing saved.
    if (sum > *remaining
        && !Confirm(QStringLiteral("Въведената от Вас сума надхвърля размера на задължението за годината по документа! "
                                   "Желаете ли въпреки това да я приема")))
        return;
    PaymentRecord p;
    p.id = m_paymentId;
    p.docId = m_docId;
    p.ny = year;
    p.paidSumaCents = sum;
    p.paidDate = edPaidDate->date();
    p.paidDoc = edPaidDoc->text();
    p.version = m_version;
    // Unlike the duty, a payment has no refusal of its own to catch, so success can be announced
    // directly and any other outcome leaves the dialog open.
    if (guardedSave(
            this, [&] { m_saved = m_store.savePayment(p); }, [&] { return showStored(); },
            QStringLiteral("Плащането не е записано.\nError in Insert New Paiment\n"))) {
        news::saved(QStringLiteral("плащане за %1 г.").arg(year));
        accept();
    }
}
