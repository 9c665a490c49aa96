/*
 * Lists the registered operators and carries out the commands on them, both for browsing and for
 * picking one. OmanRegisterForm holds the store, the menu and the delete and managers commands
 * shared with the document's operator window; TfrmRegOManF adds the full list and the toolbar.
 * New, edit and delete check access first, and the commands on an existing operator start from the
 * current row's Id. Deleting goes through ConfirmAndDeleteOperator, which tests for use both
 * before the question and in the write. ChooseOman runs the window modally and hands back the
 * picked Id.
 */
#include "frm_reg_oman.h"

#include "auth/access.h"
#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "objects/objects.h"
#include "oman_ui.h"
#include "operators.h"
#include "util/messages.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char kAllOperators[] = "Select * from ShowAllOmanagers\nOrder by ROname";

// The kind column is drawn as an icon looked up by its value, with icons for 0, 1 and 2.
// sbEditClick reads the same RKINDCUST value to choose the editor, so the query must go on
// returning it.
grid::GridColumns registerColumns()
{
    QStyle *style = QApplication::style();
    return {
        {.field = QStringLiteral("RKINDCUST"), .width = 28,
         .icons = {{QStringLiteral("0"), style->standardIcon(QStyle::SP_FileIcon)},
                   {QStringLiteral("1"), style->standardIcon(QStyle::SP_DirHomeIcon)},
                   {QStringLiteral("2"), style->standardIcon(QStyle::SP_FileLinkIcon)}},
         .iconOnly = true},
        {.field = QStringLiteral("RONAME"), .title = QStringLiteral("Лице извършващо дейността"), .width = 280},
        {.field = QStringLiteral("RNAMEINIORVID"), .title = QStringLiteral("Вид"), .width = 60},
        {.field = QStringLiteral("RODNOM"), .title = QStringLiteral("Дан.N:/Егн"), .width = 100},
        {.field = QStringLiteral("ROBULSTAT"), .title = QStringLiteral("Булстат"), .width = 100},
        {.field = QStringLiteral("RONASMENAME"), .title = QStringLiteral("Седалище/Местоживеене"), .width = 150},
        {.field = QStringLiteral("ROADDR"), .title = QStringLiteral("Ул./Бул. N:..."), .width = 200},
    };
}

} // namespace

// OperatorUse::None shows nothing, which lets ConfirmAndDeleteOperator pass on the outcome of the
// write without testing it first.
void ShowOperatorInUse(OperatorUse use)
{
    if (use == OperatorUse::Documents)
        ShowWarning(QStringLiteral("Не мога да премахна лицето, защото по него намирам издадени документи! Ако желаете да "
                                   "премахнете задължително това лице от регистъра моля обадете се на Администратора "
                                   "или първо премахнете документите, които сте му издали "));
    else if (use == OperatorUse::Applications)
        ShowWarning(QStringLiteral("Не мога да премахна лицето, защото по него намирам входящи заявления! Ако желаете да "
                                   "премахнете задължително това лице от регистъра моля обадете се на Администратора "
                                   "или първо премахнете заявленията, в които то участва"));
}

// Use is tested before the question so that the clerk is not asked about an operator who cannot
// go. Example: usage gives None, the clerk agrees, a document is issued meanwhile, and remove
// gives Documents: the warning appears and the answer is false. An error in either store call, or
// a No, also answers false.
bool ConfirmAndDeleteOperator(OperatorStore &store, int id, const QString &name)
{
    OperatorUse use = OperatorUse::None;
    if (!guarded([&] { use = store.usage(id); }))
        return false;
    if (use != OperatorUse::None) {
        ShowOperatorInUse(use);
        return false;
    }
    if (!Confirm(QStringLiteral("Сигурни ли сте, че желаете да премахнете: ") + name))
        return false;
    // Tested again in the write: a document may have named him since.
    if (!guarded([&] { use = store.remove(id); }))
        return false;
    ShowOperatorInUse(use);
    return use == OperatorUse::None;
}

// --- OmanRegisterForm -----------------------------------------------------------------

OmanRegisterForm::OmanRegisterForm(const QString &title, QWidget *parent)
    : RegisterForm(title, parent)
    , m_store(Datam->db)
{
    // The actions are made here but left unconnected: each derived form ties them to its own
    // handlers or disables them.
    auto *menu = new QMenuBar(this);
    m_layout->setMenuBar(menu);
    const oman::RegisterMenu m = oman::addRegisterMenu(menu);
    mnuNew = m.mnuNew;
    mnuEdit = m.mnuEdit;
    mnuDelete = m.mnuDelete;
    mnuExit = m.mnuExit;
    mnuSearch = m.mnuSearch;
    mnuManagers = m.mnuManagers;
}

// The level comes from the form: 2 in the register, 3 in the document's window. Access is checked
// before the store is touched, and the name in the question is the one shown in the grid.
void OmanRegisterForm::deleteCurrent(int accessLevel)
{
    if (AccessDenied(accessLevel))
        return;
    const int id = currentId();
    if (id <= 0)
        return;
    // The use test reads afresh: it sees other stations' documents.
    if (ConfirmAndDeleteOperator(m_store, id, grid->currentValue(QStringLiteral("RONAME")).toString()))
        refreshGuarded();
}

// The Id comes back whether or not anything was changed among the managers, so callers take it as
// the sign to refresh.
int OmanRegisterForm::showCurrentManagers()
{
    const int id = currentId();
    if (id <= 0)
        return 0;
    ChooseManPerOman(id, QStringLiteral("Към Фирма:%1").arg(grid->currentValue(QStringLiteral("RONAME")).toString()),
                     0);
    return id;
}

// --- TfrmRegOManF ----------------------------------------------------------------------

TfrmRegOManF::TfrmRegOManF(int preselectedId, QWidget *parent)
    : OmanRegisterForm(QStringLiteral("Регистър на лица извършващи дейността"), parent)
{
    grid->setColumns(registerColumns());
    resize(980, 580);

    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbNew = AddAction(m_bar, QStringLiteral("Нов"), QStringLiteral("Ново лице"));
    sbEdit = AddAction(m_bar, QStringLiteral("Ред."));
    sbDelete = AddAction(m_bar, QStringLiteral("Трие"));
    sbSearch = AddAction(m_bar, QStringLiteral("Търси"));
    sbManagers = AddAction(m_bar, QStringLiteral("Представ."));
    sbInfo = AddAction(m_bar, QStringLiteral("Инфо"), QStringLiteral("Информация за субекта"));
    mnuExit->setShortcut(QKeySequence(Qt::Key_Escape));

    for (QAction *a : {sbExit, mnuExit})
        connect(a, &QAction::triggered, this, &QDialog::reject);
    for (QAction *a : {sbNew, mnuNew})
        connect(a, &QAction::triggered, this, &TfrmRegOManF::sbNewClick);
    for (QAction *a : {sbEdit, mnuEdit})
        connect(a, &QAction::triggered, this, &TfrmRegOManF::sbEditClick);
    for (QAction *a : {sbDelete, mnuDelete})
        connect(a, &QAction::triggered, this, &TfrmRegOManF::sbDeleteClick);
    for (QAction *a : {sbSearch, mnuSearch})
        connect(a, &QAction::triggered, this, &TfrmRegOManF::sbSearchClick);
    for (QAction *a : {sbManagers, mnuManagers})
        connect(a, &QAction::triggered, this, &TfrmRegOManF::sbManagersClick);
    connect(sbInfo, &QAction::triggered, this, &TfrmRegOManF::sbInfoClick);
    pickOnActivation();

    // The preselection needs a loaded list, so a failed opening skips it; 0, the default, asks for
    // none.
    if (guarded([this] { grid->open(Datam->db, QString::fromUtf8(kAllOperators)); }) && preselectedId > 0)
        grid->locate(preselectedId);
    grid->table()->setFocus();
}

void TfrmRegOManF::RefreshList()
{
    // The grid keeps the clerk's sort order across the reload.
    grid->reload();
    grid->table()->setFocus();
}

// A trader is looked up by identifier and Bulstat and goes to EditOmanFirm; any other kind is
// looked up by identifier alone and goes to EditOmanPerson together with its kind. A cancelled
// choice or a failed lookup ends the command before an editor opens. The Id 0 passed to the
// editors stands for an operator not yet in the register.
void TfrmRegOManF::sbNewClick()
{
    if (AccessDenied(1))
        return;
    const std::optional<KindPersonChoice> chosen = ChooseKindPerson();
    if (!chosen)
        return;
    const KindPersonChoice &choice = *chosen;
    int id = 0;
    // A firm or person the register does not know yet still starts from the numbers typed.
    if (choice.kind == TraderOperator) {
        std::optional<TFirma> found;
        if (!guarded([&] { found = Datam->LookupFirma(choice.identifier.trimmed(), choice.bulstat.trimmed()); }))
            return;
        if (!found) {
            found.emplace();
            found->Dnom = choice.identifier.trimmed();
            found->Bulstat = choice.bulstat.trimmed();
        }
        id = EditOmanFirm(0, found);
    } else {
        std::optional<Tperson> found;
        if (!guarded([&] { found = Datam->LookupPerson(choice.identifier.trimmed()); }))
            return;
        if (!found) {
            found.emplace();
            found->Egn = choice.identifier.trimmed();
        }
        id = EditOmanPerson(0, choice.kind, found);
    }
    relocate(id);
}

// The row's own kind decides the editor, by the same split as in sbNewClick. The editors' answer
// is not used: relocate gets the Id of the row that was current before.
void TfrmRegOManF::sbEditClick()
{
    if (AccessDenied(2))
        return;
    const int id = currentId();
    if (id <= 0)
        return;
    const int kind = grid->currentValue(QStringLiteral("RKINDCUST")).toInt();
    if (kind == TraderOperator)
        EditOmanFirm(id);
    else
        EditOmanPerson(id, kind);
    relocate(id);
}

void TfrmRegOManF::sbInfoClick()
{
    const int id = currentId();
    if (id > 0)
        ShowInfoOmanEx(id);
}

void TfrmRegOManF::sbDeleteClick()
{
    deleteCurrent(2);
}

void TfrmRegOManF::sbSearchClick()
{
    oman::locateSearchedOperator(grid);
}

void TfrmRegOManF::sbManagersClick()
{
    const int id = showCurrentManagers();
    if (id > 0)
        relocate(id);
}

// The operator omanId is preselected when it is above 0. The exit commands reject the dialog and
// give an empty answer, on which sbChangeClick leaves its document as it was.
std::optional<int> ChooseOman(int omanId)
{
    TfrmRegOManF form(omanId, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.result();
}
