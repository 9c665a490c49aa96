/*
 * Shows the operator of one document in a grid with his details below it, and lets the clerk give
 * the document another one. The constructor wires toolbar and menu to the handlers and then loads
 * the list; RefreshList is the loading step the handlers come back to after a change. The query
 * runs on m_omanId, which sbChangeClick moves to the new operator once the store has written him,
 * while m_docId stays the same for the window's life. Edit, delete and managers act on the grid's
 * current row, partly through OmanRegisterForm.
 */
#include "frm_reg_my_oman.h"

#include "auth/access.h"
#include "data/datam.h"
#include "frm_reg_oman.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "oman_ui.h"
#include "operators.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The :pid parameter is bound to m_omanId in RefreshList, so each opening follows the operator
// last given to the document.
const char kOneOperator[] = "Select * from ShowOmanagers(:pid)\nOrder by ROname";

} // namespace

TfrmRegMyOManF::TfrmRegMyOManF(int docId, int omanId, QWidget *parent)
    : OmanRegisterForm(QStringLiteral("Лице извършващо дейността"), parent)
    , m_docId(docId)
    , m_omanId(omanId)
{
    grid->setColumns({
        {.field = QStringLiteral("RONAME"), .title = QStringLiteral("Лице извършващо дейността"), .width = 320},
        {.field = QStringLiteral("RNAMEORVID"), .title = QStringLiteral("Вид"), .width = 200},
    });
    m_details.addTo(m_layout, this,
                    {
                        {"RONASMENAME", "Седалище"}, {"ROOBSTNAME", "Община"},    {"ROADDR", "Адрес на управление"},
                        {"ROBULSTAT", "Булстат"},    {"RODNOM", "Данъчен номер"}, {"RPHONE", "Тел."},
                    });
    resize(640, 400);

    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbChange = AddAction(m_bar, QStringLiteral("Размени"));
    sbEdit = AddAction(m_bar, QStringLiteral("Ред"));
    sbDelete = AddAction(m_bar, QStringLiteral("Трие"));
    sbSearch = AddAction(m_bar, QStringLiteral("Търси"));
    sbManagers = AddAction(m_bar, QStringLiteral("Представ."));
    // This window adds no operator and opens the managers from its toolbar only.
    enableCommand(mnuNew, false, QStringLiteral("Нови лица се въвеждат от регистъра на лицата, извършващи дейността"));
    enableCommand(mnuManagers, false, QStringLiteral("Представляващите се отварят с бутона „Представ.“"));

    for (QAction *a : {sbExit, mnuExit})
        connect(a, &QAction::triggered, this, &QDialog::reject);
    connect(sbChange, &QAction::triggered, this, &TfrmRegMyOManF::sbChangeClick);
    for (QAction *a : {sbEdit, mnuEdit})
        connect(a, &QAction::triggered, this, &TfrmRegMyOManF::sbEditClick);
    for (QAction *a : {sbDelete, mnuDelete})
        connect(a, &QAction::triggered, this, &TfrmRegMyOManF::sbDeleteClick);
    for (QAction *a : {sbSearch, mnuSearch})
        connect(a, &QAction::triggered, this, &TfrmRegMyOManF::sbSearchClick);
    connect(sbManagers, &QAction::triggered, this, &TfrmRegMyOManF::sbManagersClick);
    connect(grid, &grid::GridView::rowActivated, this, [this] { accept(); });
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmRegMyOManF::showDetails);

    // Loading comes last: the columns, the detail labels and the row signal must be in place
    // before rows arrive.
    refreshGuarded();
}

QString TfrmRegMyOManF::detailText(const QString &field) const
{
    return m_details.text(field);
}

void TfrmRegMyOManF::showDetails()
{
    m_details.show(grid);
}

void TfrmRegMyOManF::RefreshList()
{
    grid->open(Datam->db, QString::fromUtf8(kOneOperator), {{QStringLiteral("pid"), m_omanId}});
    grid->table()->setFocus();
    showDetails();
}

// The register opens with the present operator preselected. Leaving it without a pick, an Id of 0
// or less, or a No to the question ends the command with nothing written.
void TfrmRegMyOManF::sbChangeClick()
{
    const std::optional<int> chosen = ChooseOman(m_omanId);
    if (!chosen || *chosen <= 0 || !Confirm(QStringLiteral("Потвърдете промяната на стопанския субект по документа?"), ConfirmDefault::Yes))
        return;
    if (!guarded([&] { m_store.changeDocOperator(m_docId, *chosen); },
                 QStringLiteral("Грешка при въвеждане на Стопански субект\n")))
        return;
    // Moved only after the write went through; after a failed write the window still shows the
    // operator the document had.
    m_omanId = *chosen;
    refreshGuarded();
}

void TfrmRegMyOManF::sbEditClick()
{
    if (AccessDenied(2))
        return;
    const int id = currentId();
    if (id <= 0)
        return;
    EditOmanFirm(id);
    if (guarded([this] { RefreshList(); }))
        grid->locate(id);
}

void TfrmRegMyOManF::sbDeleteClick()
{
    // Level 3 is asked for here, where the register's own delete asks for 2.
    deleteCurrent(3);
}

void TfrmRegMyOManF::sbSearchClick()
{
    oman::locateSearchedOperator(grid);
}

void TfrmRegMyOManF::sbManagersClick()
{
    // 0 means there was no current operator and no managers window opened, so there is nothing to
    // read again.
    if (showCurrentManagers() > 0)
        refreshGuarded();
}

void ShowDocOman(int docId, int omanId)
{
    TfrmRegMyOManF form(docId, omanId, QApplication::activeWindow());
    form.exec();
}
