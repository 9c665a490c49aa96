#include "frm_reg_my_oman.h"

#include "auth/access.h"
#include "data/datam.h"
#include "frm_reg_oman.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "oman_ui.h"
#include "operators.h"
#include "util/messages.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char kOneOperator[] = "Select * from ShowOmanagers(:pid)\nOrder by ROname";

} // namespace

TfrmRegMyOManF::TfrmRegMyOManF(int docId, int omanId, QWidget *parent)
    : QDialog(parent)
    , trRead(std::make_unique<fb::Transaction>(Datam->db, fb::TransactionOptions::readOnlyCommitted()))
    , m_store(*trRead, Datam->trWrite)
    , m_docId(docId)
    , m_omanId(omanId)
{
    setWindowTitle(QStringLiteral("Лице извършващо дейността"));
    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    auto *bar = new QToolBar(this);
    layout->addWidget(bar);
    DBGridEh1 = new grid::GridView(this);
    DBGridEh1->setColumns({
        {.field = QStringLiteral("RONAME"), .title = QStringLiteral("Лице извършващо дейността"), .width = 320},
        {.field = QStringLiteral("RNAMEORVID"), .title = QStringLiteral("Вид"), .width = 200},
    });
    DBGridEh1->setKeyField(QStringLiteral("RID"));
    layout->addWidget(DBGridEh1, 1);
    m_details.addTo(layout, this,
                    {
                        {"RONASMENAME", "Седалище"}, {"ROOBSTNAME", "Община"},    {"ROADDR", "Адрес на управление"},
                        {"ROBULSTAT", "Булстат"},    {"RODNOM", "Данъчен номер"}, {"RPHONE", "Тел."},
                    });
    resize(640, 400);

    sbExit = AddAction(bar, QStringLiteral("Изход"));
    sbChange = AddAction(bar, QStringLiteral("Размени"));
    sbEdit = AddAction(bar, QStringLiteral("Ред"));
    sbDelete = AddAction(bar, QStringLiteral("Трие"));
    sbSearch = AddAction(bar, QStringLiteral("Търси"));
    sbManagers = AddAction(bar, QStringLiteral("Представ."));
    const oman::RegisterMenu m = oman::addRegisterMenu(menu);
    N1 = m.N1;
    N2 = m.N2;
    N3 = m.N3;
    N4 = m.N4;
    N5 = m.N5;
    N6 = m.N6;
    // This window adds no operator and opens the managers from its toolbar only.
    N1->setEnabled(false);
    N6->setEnabled(false);

    for (QAction *a : {sbExit, N4})
        connect(a, &QAction::triggered, this, &QDialog::reject);
    connect(sbChange, &QAction::triggered, this, &TfrmRegMyOManF::sbChangeClick);
    for (QAction *a : {sbEdit, N2})
        connect(a, &QAction::triggered, this, &TfrmRegMyOManF::sbEditClick);
    for (QAction *a : {sbDelete, N3})
        connect(a, &QAction::triggered, this, &TfrmRegMyOManF::sbDeleteClick);
    for (QAction *a : {sbSearch, N5})
        connect(a, &QAction::triggered, this, &TfrmRegMyOManF::sbSearchClick);
    connect(sbManagers, &QAction::triggered, this, &TfrmRegMyOManF::sbManagersClick);
    connect(DBGridEh1, &grid::GridView::rowActivated, this, [this] { accept(); });
    connect(DBGridEh1, &grid::GridView::currentRowChanged, this, &TfrmRegMyOManF::showDetails);

    guarded([this] { RefreshList(); });
}

TfrmRegMyOManF::~TfrmRegMyOManF()
{
    DBGridEh1->model()->clear();
}

QString TfrmRegMyOManF::detailText(const QString &field) const
{
    return m_details.text(field);
}

void TfrmRegMyOManF::showDetails()
{
    m_details.show(DBGridEh1);
}

void TfrmRegMyOManF::RefreshList()
{
    CommitQuietly(*trRead);
    DBGridEh1->open(*trRead, QString::fromLatin1(kOneOperator), {{QStringLiteral("pid"), m_omanId}});
    DBGridEh1->table()->setFocus();
    showDetails();
}

void TfrmRegMyOManF::done(int r)
{
    DBGridEh1->model()->clear();
    CommitQuietly(*trRead);
    QDialog::done(r);
}

int TfrmRegMyOManF::currentId() const
{
    return DBGridEh1->currentRow() >= 0 ? DBGridEh1->currentValue(QStringLiteral("RID")).toInt() : 0;
}

void TfrmRegMyOManF::sbChangeClick()
{
    const int chosen = ChooseOman(m_omanId);
    if (chosen <= 0 || !Confirm(QStringLiteral("Потвърдете промяната на стопанския субект по документа?")))
        return;
    try {
        m_store.changeDocOperator(m_docId, chosen);
    } catch (const fb::Error &e) {
        ShowError(QStringLiteral("Грешка при въвеждане на Стопански субект\n") + e.message());
        return;
    }
    m_omanId = chosen;
    guarded([this] { RefreshList(); });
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
        DBGridEh1->locate(id);
}

void TfrmRegMyOManF::sbDeleteClick()
{
    if (AccessDenied(3))
        return;
    const int id = currentId();
    if (id <= 0)
        return;
    if (ConfirmAndDeleteOperator(m_store, id, DBGridEh1->currentValue(QStringLiteral("RONAME")).toString()))
        guarded([this] { RefreshList(); });
}

void TfrmRegMyOManF::sbSearchClick()
{
    oman::locateSearchedOperator(DBGridEh1);
}

void TfrmRegMyOManF::sbManagersClick()
{
    const int id = currentId();
    if (id <= 0)
        return;
    ChooseManPerOman(id, QStringLiteral("Към Фирма:%1").arg(DBGridEh1->currentValue(QStringLiteral("RONAME")).toString()),
                     0);
    guarded([this] { RefreshList(); });
}

void ShowDocOman(int docId, int omanId)
{
    TfrmRegMyOManF form(docId, omanId, QApplication::activeWindow());
    form.exec();
}
