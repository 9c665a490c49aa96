/*
 * Shows the yearly sums due under one document in an upper grid and, in a lower one, the payments
 * of the year that is current above. A move in the upper grid runs dutyChanged, which reads the
 * lower grid again through refreshPayments, so the year of the current duty is what links the two.
 * The handlers that add, edit or delete hand the change to EditDuty, EditPayment or m_store and
 * then read both grids again, because the upper rows also carry the paid and remaining sums. A key
 * of 0 stands for no record, or for a new one when passed to the edit windows.
 */
#include "frm_paiments.h"

#include "annual.h"
#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "ui/form_pieces.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"
#include "util/numbers_dates.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char kDutiesStatement[] = "Select * from ShowDocDuties(:nDocId)";
// Payments are found by document and year, not by the key of a duty. Id settles the order of
// payments with the same date, so rows do not change places between two reads.
const char kPaymentsStatement[] = "Select * from Paiments where DocID=:nDocId and ny=:ny order by PaidDate, Id";

const QString kMoney = QStringLiteral("##0.00 лв.");
// Serves both the grid's format and QDate::toString, where 5 March 2024 gives 05.03.2024.
const QString kDate = QStringLiteral("dd.MM.yyyy");

grid::GridColumns dutyColumns()
{
    return {{.field = QStringLiteral("RNY"), .title = QStringLiteral("За година"), .width = 70},
            {.field = QStringLiteral("RSUMATOPAY"), .title = QStringLiteral("Дължима сума"), .width = 110, .format = kMoney},
            {.field = QStringLiteral("RSUMAPAID"), .title = QStringLiteral("Платена сума"), .width = 110, .format = kMoney},
            {.field = QStringLiteral("RSUMAREMAINING"), .title = QStringLiteral("Остатък за плащане"), .width = 120,
             .format = kMoney},
            {.field = QStringLiteral("RNOTES"), .title = QStringLiteral("Бележки"), .width = 260}};
}

grid::GridColumns paymentColumns()
{
    return {{.field = QStringLiteral("NY"), .title = QStringLiteral("За Година"), .width = 70},
            {.field = QStringLiteral("PAIDSUMA"), .title = QStringLiteral("Платена сума"), .width = 110, .format = kMoney,
             .footer = grid::Footer::Sum},
            {.field = QStringLiteral("PAIDDATE"), .title = QStringLiteral("Дата на плащане"), .width = 100, .format = kDate},
            {.field = QStringLiteral("PAIDDOC"), .title = QStringLiteral("Платежен док."), .width = 200}};
}

} // namespace

TfrmPaimentsF::TfrmPaimentsF(int docId, QWidget *parent)
    : RegisterForm(QStringLiteral("Финансово състояние по документа"), parent, QStringLiteral("RID"))
    , m_store(Datam->db)
    , m_docId(docId)
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbNewDuty = AddAction(m_bar, QStringLiteral("Нов"), QStringLiteral("Ново задължение"));
    sbEditDuty = AddAction(m_bar, QStringLiteral("Ред."), QStringLiteral("Редакция на задължение"));
    sbDeleteDuty = AddAction(m_bar, QStringLiteral("Трие"), QStringLiteral("Премахни задължение"));
    grid->setColumns(dutyColumns());

    auto *lower = new WrappingToolBar(this);
    sbNewPayment = AddAction(lower, QStringLiteral("Нов"), QStringLiteral("Внесена сума по документа"));
    sbEditPayment = AddAction(lower, QStringLiteral("Ред."), QStringLiteral("Редакция на внесена сума"));
    sbDeletePayment = AddAction(lower, QStringLiteral("Трие"), QStringLiteral("Премахни внесена сума"));
    sbPrint = AddAction(lower, QStringLiteral("Печат"));
    sbFooter = AddAction(lower, QStringLiteral("Сума"));
    sbFooter->setToolTip(QStringLiteral("Покажи/скрий реда със сумата"));
    // The bar and the grid of the payments join m_layout after the pieces of the base form, which
    // keeps them below the duties.
    m_layout->addWidget(lower);
    gridPayments = new grid::GridView(this);
    gridPayments->setKeyField(QStringLiteral("ID"));
    gridPayments->setColumns(paymentColumns());
    m_layout->addWidget(gridPayments, 1);

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbNewDuty, &QAction::triggered, this, &TfrmPaimentsF::sbNewDutyClick);
    connect(sbEditDuty, &QAction::triggered, this, &TfrmPaimentsF::sbEditDutyClick);
    connect(sbDeleteDuty, &QAction::triggered, this, &TfrmPaimentsF::sbDeleteDutyClick);
    connect(sbNewPayment, &QAction::triggered, this, &TfrmPaimentsF::sbNewPaymentClick);
    connect(sbEditPayment, &QAction::triggered, this, &TfrmPaimentsF::sbEditPaymentClick);
    connect(sbDeletePayment, &QAction::triggered, this, &TfrmPaimentsF::sbDeletePaymentClick);
    connect(sbPrint, &QAction::triggered, this, &TfrmPaimentsF::sbPrintClick);
    connect(sbFooter, &QAction::triggered, this,
            [this] { gridPayments->setFooterVisible(!gridPayments->isFooterVisible()); });
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmPaimentsF::dutyChanged);

    showPrintPreview = [this] { gridPayments->printPreview(); };
    resize(760, 560);
    refreshGuarded();
    // Fills the lower grid for the starting row without relying on the first read to signal a row
    // change.
    dutyChanged();
}

void TfrmPaimentsF::RefreshList()
{
    grid->open(Datam->db, QString::fromUtf8(kDutiesStatement), {{QStringLiteral("nDocId"), m_docId}});
    grid->table()->setFocus();
}

void TfrmPaimentsF::dutyChanged()
{
    refreshPayments();
}

void TfrmPaimentsF::refreshPayments(int paymentId)
{
    // Without a current row the year stays an invalid QVariant, and a duty stored without a year
    // gives a null one. Both must end in an empty grid, since toInt would turn them into 0 and ask
    // for the payments of year 0.
    const QVariant year = grid->currentRow() >= 0 ? grid->currentValue(QStringLiteral("RNY")) : QVariant();
    if (!year.isValid() || year.isNull()) {
        gridPayments->model()->clear();
        return;
    }
    // The payment is looked for only after a successful read and only when a key was given; with
    // the default of 0 the grid decides which row is current.
    if (guarded([&] {
            gridPayments->open(Datam->db, QString::fromUtf8(kPaymentsStatement),
                               {{QStringLiteral("nDocId"), m_docId}, {QStringLiteral("ny"), year.toInt()}});
        })
        && paymentId > 0)
        gridPayments->locate(paymentId);
}

int TfrmPaimentsF::currentPayment() const
{
    return gridPayments->currentRow() >= 0 ? gridPayments->currentValue(QStringLiteral("ID")).toInt() : 0;
}

void TfrmPaimentsF::reloadAll(int paymentId)
{
    // The key is taken before the rows are read again. The duty is found first, because
    // refreshPayments takes the year from the current duty row. The payments come last, so that a
    // row change signalled on the way, which reads them without a key, cannot undo the choice of
    // paymentId.
    const int duty = currentId();
    relocate(duty);
    refreshPayments(paymentId);
}

void TfrmPaimentsF::sbNewDutyClick()
{
    const int added = EditDuty(0, m_docId);
    reloadAll(0);
    // reloadAll goes back to the duty that was current before, so the new one is located
    // afterwards and the payments are read once more, now for its year.
    if (added > 0 && grid->locate(added))
        refreshPayments();
}

void TfrmPaimentsF::sbEditDutyClick()
{
    if (!hasCurrentRow())
        return;
    EditDuty(currentId(), m_docId);
    // The argument is worked out before reloadAll starts, so it names the payment that was current
    // before the rows are replaced.
    reloadAll(currentPayment());
}

void TfrmPaimentsF::sbDeleteDutyClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
    std::optional<DutyPayments> payments;
    if (!guarded([&] { payments = m_store.paymentsOfDuty(id); }))
        return;
    // An empty result without an error leaves nothing to confirm; reading both grids again shows
    // what is stored now.
    if (!payments) {
        relocate(id);
        refreshPayments();
        return;
    }
    // The payments of the year go with the duty: the question says how many and how much.
    const QString question = payments->count == 0
        ? QStringLiteral("Потвърдете премахването на дължимата сума")
        : QStringLiteral("Потвърдете премахването на дължимата сума за %1 г. заедно с плащанията по нея (%2 на обща "
                         "стойност %3): плащанията се премахват завинаги")
              .arg(payments->year)
              .arg(payments->count == 1 ? QStringLiteral("1 плащане") : QStringLiteral("%1 плащания").arg(payments->count))
              .arg(FormatLeva(double(payments->cents) / 100.0));
    // Nothing has been removed up to here, so a refusal needs no reload. Three payments of 12550
    // cents in all are announced as 3 payments worth 125.5 leva, the cents being divided by 100.
    if (!Confirm(question))
        return;
    // Payments another station changed meanwhile are the clerk's to check, not a failure.
    std::optional<PaymentsChangedMeanwhile> changed;
    // The payments shown in the question go along with the key, so the store can refuse when they
    // are no longer the ones confirmed. The refusal is caught inside the lambda, before guarded
    // can see it, and copied out because the caught reference ends with its handler.
    guarded([&] {
        try {
            m_store.removeDuty(id, *payments);
        } catch (const PaymentsChangedMeanwhile &refused) {
            changed = refused;
        }
    });
    if (changed)
        ShowWarning(changed->message());
    // Reached after a removal, a refusal and a failure alike, so the clerk decides the next step
    // on fresh rows.
    relocate(id);
    refreshPayments();
}

void TfrmPaimentsF::sbPrintClick()
{
    // This grid holds the payments of the current year alone, so only those are printed, not the
    // whole history of the document.
    if (gridPayments->model()->rowCount() == 0) {
        ShowPlainMessage(QStringLiteral("Няма записи за печат"));
        return;
    }
    gridPayments->setHeadingLines({Datam->MunicipalityName(), QString(), QStringLiteral("Плащания за документа"),
                                   QString(), QString()});
    gridPayments->setFootingLines({QString(), QStringLiteral("Дата: ") + QDate::currentDate().toString(kDate)});
    showPrintPreview();
}

void TfrmPaimentsF::sbNewPaymentClick()
{
    const int added = EditPayment(0, m_docId);
    // When no new key comes back, the payment that was current stays the one to return to.
    reloadAll(added > 0 ? added : currentPayment());
}

void TfrmPaimentsF::sbEditPaymentClick()
{
    const int id = currentPayment();
    if (id <= 0)
        return;
    EditPayment(id, m_docId);
    reloadAll(id);
}

void TfrmPaimentsF::sbDeletePaymentClick()
{
    const int id = currentPayment();
    // The key is tested first, so the question is not asked when no payment is current.
    if (id <= 0 || !Confirm(QStringLiteral("Потвърдете премахването на платената сума")))
        return;
    guarded([&] { m_store.removePayment(id); });
    // A deleted payment cannot be located again, hence 0. The duties are read too, for their paid
    // and remaining sums.
    reloadAll(0);
}
