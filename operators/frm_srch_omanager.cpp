/*
 * Shows a dialog that finds one operator in the register and gives the choice back to the caller.
 * SearchOmanager runs it modally; the clerk fills in some of four criteria, btnSearchClick builds
 * a statement from them and opens it in the grid, and btnConfirmClick takes the Id of the current
 * row. m_listOpen ties these together: it is true while the grid holds the list of a search that
 * opened, and confirming does nothing without it.
 */
#include "frm_srch_omanager.h"

#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "oman_ui.h"
#include "operators.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/text_edits.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSrchOmanagerF::TfrmSrchOmanagerF(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Търсене на стопански субект извършващ дейността"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Критерии за търсене "), this);
    auto *form = new QFormLayout(group);
    edFdelo = new widgets::UpperCaseLineEdit(group);
    edFdelo->setMaxLength(15);
    form->addRow(QStringLiteral("Ф.Дело/г."), edFdelo);
    edDnom = DigitsEdit(10, group);
    form->addRow(QStringLiteral("Дан.N:/Егн/Енч"), edDnom);
    edBulstat = MaxLengthEdit(15, group);
    form->addRow(QStringLiteral("Булстат"), edBulstat);
    edName = MaxLengthEdit(100, group);
    form->addRow(QStringLiteral("Фирма или име на лице [може да въведете част от името]"), edName);
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    btnSearch = new QPushButton(QStringLiteral("Търси"), this);
    btnAgain = new QPushButton(QStringLiteral("Отново"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    btnConfirm = new QPushButton(QStringLiteral("Потвърди"), this);
    // Enter in a criteria field searches at once.
    btnSearch->setDefault(true);
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnAgain);
    buttons->addStretch();
    buttons->addWidget(btnConfirm);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);

    grid = new grid::GridView(this);
    grid->setColumns({
        {.field = QStringLiteral("ODNOM"), .title = QStringLiteral("Дан.N:/Егн/Енч"), .width = 100},
        {.field = QStringLiteral("OBULSTAT"), .title = QStringLiteral("Булстат"), .width = 100},
        {.field = QStringLiteral("ONAME"), .title = QStringLiteral("Фирма или физическо лице"), .width = 320},
        {.field = QStringLiteral("OFDELO"), .title = QStringLiteral("Ф.Дело/г."), .width = 90},
    });
    // ID is not among the columns shown, yet the statement has to return it: btnConfirmClick reads
    // it from the current row.
    grid->setKeyField(QStringLiteral("ID"));
    layout->addWidget(grid, 1);
    resize(720, 520);

    connect(btnSearch, &QPushButton::clicked, this, &TfrmSrchOmanagerF::btnSearchClick);
    connect(btnAgain, &QPushButton::clicked, this, &TfrmSrchOmanagerF::btnAgainClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnConfirm, &QPushButton::clicked, this, &TfrmSrchOmanagerF::btnConfirmClick);
    connect(grid, &grid::GridView::rowActivated, this, &TfrmSrchOmanagerF::btnConfirmClick);
}

TfrmSrchOmanagerF::~TfrmSrchOmanagerF()
{
    closeList();
}

OmanSearchCriteria TfrmSrchOmanagerF::criteria() const
{
    // The values go in by position, so their order has to follow the order of the fields in
    // OmanSearchCriteria.
    return {edFdelo->text(), edDnom->text(), edBulstat->text(), edName->text()};
}

void TfrmSrchOmanagerF::closeList()
{
    grid->model()->clear();
    m_listOpen = false;
}

// The old list goes before the criteria are even checked, so after a blank or failed search no row
// of an earlier one can be confirmed.
void TfrmSrchOmanagerF::btnSearchClick()
{
    closeList();
    const OmanSearchCriteria c = criteria();
    if (c.isEmpty()) {
        ShowWarning(QStringLiteral("Не сте въвели нищо за търсене"));
        return;
    }
    const OmanSearchStatement s = BuildOmanSearch(c);
    // When the open fails, m_listOpen stays false and the focus is left where it was instead of
    // moving to an empty table.
    m_listOpen = guarded([&] { grid->open(Datam->db, s.sql, s.parameters); });
    if (!m_listOpen)
        return;
    grid->table()->setFocus();
}

void TfrmSrchOmanagerF::btnAgainClick()
{
    for (QLineEdit *e : {edFdelo, edDnom, edBulstat, edName})
        e->clear();
    closeList();
}

void TfrmSrchOmanagerF::btnConfirmClick()
{
    // Reached from the button and from activating a row. With no list open or no current row the
    // dialog stays open and m_result is untouched.
    if (!m_listOpen || grid->currentRow() < 0)
        return;
    m_result = grid->currentValue(QStringLiteral("ID")).toInt();
    accept();
}

// Blocks until the dialog closes; leaving it in any way but by confirming a row gives nullopt.
std::optional<int> SearchOmanager()
{
    TfrmSrchOmanagerF form(QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.result();
}
