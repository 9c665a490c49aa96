/*
 * Lists the fees paid for one request and edits them one at a time. The list form calls EditTax,
 * which runs TFrmTaxF: the dialog loads the fee, writes it on OK and keeps the saved id for its
 * caller. The list form then calls relocate with the id to stand on. The version read by
 * showStored stays in the dialog until the update, which needs it to notice another station's
 * change. isLoaded() has to be asked before the dialog is shown.
 */
#include "frm_attached_taxes.h"

#include "data/datam.h"
#include "grid/grid_view.h"
#include "requests.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "util/messages.h"
#include "util/numbers_dates.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"
#include "widgets/number_edit.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// --- TfrmAttachedTaxesF -----------------------------------------------------------

TfrmAttachedTaxesF::TfrmAttachedTaxesF(int runiq, QWidget *parent)
    : RegisterForm(QStringLiteral("Платени такси"), parent, QStringLiteral("ID"))
    , m_store(Datam->db)
    , m_runiq(runiq)
{
    btnExit = AddAction(m_bar, QStringLiteral("Изход"));
    btnNew = AddAction(m_bar, QStringLiteral("Нов"), QStringLiteral("Добави"));
    btnEdit = AddAction(m_bar, QStringLiteral("Ред."), QStringLiteral("Редактирай"));
    btnDelete = AddAction(m_bar, QStringLiteral("Трие"), QStringLiteral("Премахни"));
    grid->setColumns({
        {.field = QStringLiteral("SUMAPAID"), .title = QStringLiteral("Сума в лв."), .width = 100,
         .format = QStringLiteral("##0.00 лв.")},
        {.field = QStringLiteral("DOCNUM"), .title = QStringLiteral("Платежен документ"), .width = 140},
        {.field = QStringLiteral("DOCDATE"), .title = QStringLiteral("От дата"), .width = 80},
        {.field = QStringLiteral("NAME"), .title = QStringLiteral("Предмет на таксата "), .width = 300},
    });
    resize(680, 360);
    connect(btnExit, &QAction::triggered, this, &QDialog::reject);
    connect(btnNew, &QAction::triggered, this, &TfrmAttachedTaxesF::btnNewClick);
    connect(btnEdit, &QAction::triggered, this, &TfrmAttachedTaxesF::btnEditClick);
    connect(btnDelete, &QAction::triggered, this, &TfrmAttachedTaxesF::btnDeleteClick);
    connect(grid, &grid::GridView::rowActivated, this, &TfrmAttachedTaxesF::btnEditClick);
    refreshGuarded();
}

void TfrmAttachedTaxesF::RefreshList()
{
    grid->open(Datam->db, AttachmentStore::taxesSql(), {{QStringLiteral("pRuniq"), m_runiq}});
}

void TfrmAttachedTaxesF::btnNewClick()
{
    const int id = EditTax(0, m_runiq);
    // EditTax gives 0 when nothing was saved, and the row that was current stays the target;
    // otherwise the new fee is.
    relocate(id > 0 ? id : currentId());
}

void TfrmAttachedTaxesF::btnEditClick()
{
    const int id = currentId();
    // Without this test an id of 0 would make EditTax open the dialog for a new fee.
    if (id <= 0)
        return;
    EditTax(id, m_runiq);
    // Done even when nothing was saved, because the dialog may have found the fee removed and the
    // list still shows it.
    relocate(id);
}

void TfrmAttachedTaxesF::btnDeleteClick()
{
    const int id = currentId();
    if (id <= 0)
        return;
    // The list is touched only when the deletion went through.
    if (guarded([&] { m_store.removeTax(id); }))
        relocate(id);
}

// --- TFrmTaxF ------------------------------------------------------------------

TFrmTaxF::TFrmTaxF(int id, int runiq, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_id(id)
    , m_runiq(runiq)
{
    setWindowTitle(QStringLiteral("Такса "));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    Edit1 = MaxLengthEdit(40, this);
    form->addRow(QStringLiteral("Наименование на таксата"), Edit1);
    nSuma = new widgets::NumberEdit(2, this);
    nSuma->setSuffix(QStringLiteral(" лв."));
    form->addRow(QStringLiteral("Сума в лева"), nSuma);
    Edit2 = MaxLengthEdit(25, this);
    form->addRow(QStringLiteral("Платежен документ N:"), Edit2);
    Edit3 = new widgets::DateLineEdit(this);
    form->addRow(QStringLiteral("Дата на платеж. док."), Edit3);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TFrmTaxF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    nSuma->setValue(0);
    if (m_id > 0) {
        // Cleared before the read, so a failure handled by guarded() leaves it false just like a
        // missing row. A new fee skips this block and keeps the initial true.
        m_loaded = false;
        guarded([&] { m_loaded = showStored(); });
    }
    Edit1->setFocus();
}

bool TFrmTaxF::showStored()
{
    FeeRow tax;
    if (!m_store.loadTax(m_id, tax))
        return false;
    // Null columns show as empty text or a zero sum, and padding is trimmed.
    Edit1->setText(tax.name.value_or(QString()).trimmed());
    // The record holds cents and the field leva, so 1250 is shown as 12.50; btnOkClick converts
    // back with Cents.
    nSuma->setValue(LevaOf(tax.sumPaidCents.value_or(0)));
    Edit2->setText(tax.docNum.value_or(QString()).trimmed());
    Edit3->setText(tax.docDate.trimmed());
    // Taken together with the field texts, so a later save is checked against the row the user
    // sees.
    m_version = tax.version;
    return true;
}

void TFrmTaxF::btnOkClick()
{
    // Comes before anything is built or written: a value that fails its check keeps the dialog
    // open.
    if (!widgets::CheckTypedValues(this))
        return;
    FeeRow tax;
    tax.id = m_id;
    tax.runiq = m_runiq;
    tax.name = Edit1->text();
    tax.sumPaidCents = Cents(nSuma->value());
    tax.docNum = Edit2->text();
    tax.docDate = Edit3->text();
    tax.version = m_version;
    // The first lambda writes, the second refills the fields and m_version from the stored row.
    // The error text is chosen while the arguments are evaluated, before the write, when m_id
    // still tells a new fee from a stored one.
    const bool saved = guardedSave(
        this,
        [&] {
            // An insert puts the new key into m_id, so from then on the dialog edits that stored
            // fee.
            if (m_id > 0)
                m_store.updateTax(tax);
            else
                m_id = m_store.insertTax(tax);
        },
        [&] { return showStored(); },
        m_id > 0 ? QStringLiteral("Грешка при запис на промените по таксата\nError in Update AttacchedTaxes\n")
                 : QStringLiteral("Грешка при запис на новата такса\nError in Insert AttacchedTaxes\n"));
    if (!saved)
        return;
    // Set only after a successful save; on cancel it stays 0, which is how EditTax reports that
    // nothing was saved.
    m_savedId = m_id;
    news::saved(QStringLiteral("такса ") + tax.name.value_or(QString()).trimmed());
    accept();
}

// --- opening routines ------------------------------------------------------------

int EditTax(int id, int runiq)
{
    TFrmTaxF f(id, runiq);
    if (!f.isLoaded()) {
        ShowWarning(QStringLiteral("Таксата не е намерена: премахната е от друга работна станция."));
        return 0;
    }
    // The dialog's result code is not needed, since savedId() already tells a save from a cancel.
    f.exec();
    return f.savedId();
}

void AttachedTaxes(int runiq)
{
    TfrmAttachedTaxesF f(runiq);
    f.exec();
}
