/*
 * Collects the conditions for listing requests and turns them into a RequestFilter. Both dialogs
 * build their check box and lookup pairs with lookupChoice and read them through
 * LookupChoice::chosen, where an empty result means no restriction. TfrmReqFltF makes one filter,
 * keeps it for its caller and closes. TfrmReqFlt2F opens a report for each "Добре", then returns
 * its fields to their starting values and stays open.
 */
#include "frm_req_flt.h"

#include "data/datam.h"
#include "incoming.h"
#include "ui/form_pieces.h"
#include "widgets/lookup_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kReqKinds[] = "Select * from ReqKind";
const char kReqStatuses[] = "Select * from ReqStatus";

QDateEdit *datePicker(QWidget *parent)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

// The handler holds its own copy of the struct, so it keeps working after the result is assigned
// to a member: the copies point to the same two widgets. It is mutable because toggled is not
// const. With parent as the context object, the connection ends when the dialog is destroyed.
LookupChoice lookupChoice(QWidget *parent, const char *sql, const QString &one, const QString &all)
{
    LookupChoice c{new QCheckBox(all, parent), new widgets::LookupCombo(parent), one, all};
    guarded([&] {
        c.lookup->load(Datam->db, QString::fromUtf8(sql), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
    QObject::connect(c.box, &QCheckBox::toggled, parent, [c](bool checked) mutable { c.toggled(checked); });
    return c;
}

QString allKindsCaption()
{
    // The captions as the clerks know them.
    return QStringLiteral("За всички предмети на заявления");
}

} // namespace

void LookupChoice::reset()
{
    // setChecked emits toggled only when the state changes. The direct call after it sets the
    // caption and disables the lookup even if the box was already clear.
    box->setChecked(false);
    toggled(false);
    lookup->setKeyValue(QVariant());
}

void LookupChoice::toggled(bool checked)
{
    box->setText(checked ? oneCaption : allCaption);
    lookup->setEnabled(checked);
}

std::optional<ChosenName> LookupChoice::chosen() const
{
    const QVariant key = lookup->keyValue();
    // A checked box with no row picked counts as no choice. Without the null test, toInt would
    // turn an empty key into 0 and filter by a kind or status with that id.
    if (!box->isChecked() || !key.isValid() || key.isNull())
        return std::nullopt;
    return ChosenName{key.toInt(), lookup->shownText()};
}

// --- TfrmReqFltF --------------------------------------------------------------------

TfrmReqFltF::TfrmReqFltF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Избор на условие"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("Програмата ще изведе списък на всички заявления със статус заведени и "
                                           "чакащи разглеждане, по които можете да вземете решение, като ги "
                                           "уважите или откажете."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *period = new QGroupBox(this);
    auto *form = new QFormLayout(period);
    CheckBox1 = new QCheckBox(QStringLiteral("За избран хронологичен период"), this);
    form->addRow(CheckBox1);
    d1 = datePicker(this);
    d2 = datePicker(this);
    form->addRow(QStringLiteral("Заведени от дата:"), d1);
    form->addRow(QStringLiteral("Заведени до дата"), d2);
    layout->addWidget(period);

    m_kind = lookupChoice(this, kReqKinds, QStringLiteral("За избран предмет на заявления"), allKindsCaption());
    // cb1 and dblReqKind are further names for the widgets inside m_kind, not separate controls.
    cb1 = m_kind.box;
    dblReqKind = m_kind.lookup;
    layout->addWidget(cb1);
    layout->addWidget(dblReqKind);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));

    connect(CheckBox1, &QCheckBox::toggled, this, &TfrmReqFltF::CheckBox1Click);
    connect(btnOk, &QPushButton::clicked, this, &TfrmReqFltF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    CheckBox1->setChecked(false);
    // The box is clear from the start, so the setChecked above emits nothing; this call is what
    // disables the two dates.
    CheckBox1Click(false);
    m_kind.reset();
}

void TfrmReqFltF::CheckBox1Click(bool checked)
{
    d1->setEnabled(checked);
    d2->setEnabled(checked);
}

void TfrmReqFltF::btnOkClick()
{
    RequestConditions c;
    // With the box clear, the dates shown in the disabled fields are not passed on and the period
    // keeps its defaults.
    if (CheckBox1->isChecked()) {
        c.from = d1->date();
        c.to = d2->date();
    }
    c.kind = m_kind.chosen();
    // Set only here, so filter() stays empty when the dialog is cancelled.
    m_filter = WaitingRequestsFilter(c);
    accept();
}

// --- TfrmReqFlt2F -------------------------------------------------------------------

TfrmReqFlt2F::TfrmReqFlt2F(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Избор на условие"));
    auto *layout = new QVBoxLayout(this);
    grpPeriod = new QGroupBox(QStringLiteral("Избор на период"), this);
    auto *form = new QFormLayout(grpPeriod);
    d1 = datePicker(this);
    d2 = datePicker(this);
    form->addRow(QStringLiteral("Заведени от дата:"), d1);
    form->addRow(QStringLiteral("Заведени до дата"), d2);
    layout->addWidget(grpPeriod);

    m_kind = lookupChoice(this, kReqKinds, QStringLiteral("За избран предмет на заявления"), allKindsCaption());
    cb1 = m_kind.box;
    dblReqKind = m_kind.lookup;
    layout->addWidget(cb1);
    layout->addWidget(dblReqKind);
    m_status = lookupChoice(this, kReqStatuses, QStringLiteral("За избран статус на заявления"),
                            QStringLiteral("За всички статуси на заявления"));
    cb2 = m_status.box;
    dblReqStatus = m_status.lookup;
    cb2->setText(QStringLiteral("За всички статуси на заявления")); // its first caption, see reset()
    layout->addWidget(cb2);
    layout->addWidget(dblReqStatus);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));

    connect(btnOk, &QPushButton::clicked, this, &TfrmReqFlt2F::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    reset();
}

// Runs at construction and after each report, so both start from the same conditions.
void TfrmReqFlt2F::reset()
{
    // Read once, so that both ends come from the same day even around midnight. On 17 May the
    // period is 1 May to 17 May; on the first of a month both ends are equal.
    const QDate today = QDate::currentDate();
    d1->setDate(QDate(today.year(), today.month(), 1));
    d2->setDate(today);
    m_kind.reset();
    // The status box keeps its first caption until the clerk toggles it.
    const QString first = QStringLiteral("За всички статуси на заявления");
    const bool untouched = cb2->text() == first;
    m_status.reset();
    if (untouched)
        cb2->setText(first);
    d1->setFocus();
}

RequestFilter TfrmReqFlt2F::currentFilter() const
{
    // The order matters: the two dates have one type and the two choices another, so a swapped
    // pair would still compile.
    return RequestReportFilter({d1->date(), d2->date(), m_kind.chosen(), m_status.chosen()});
}

void TfrmReqFlt2F::btnOkClick()
{
    // The filter is taken before reset, which clears the choices it is built from. There is no
    // accept, so the dialog remains for the next report.
    const RequestFilter f = currentFilter();
    ShowRequestReport(f.statement, f.description);
    reset();
}
