/*
 * Lists the representatives of one operator in a window where one can be chosen or the list
 * maintained, and provides the form that adds or edits a single representative. The list opens the
 * form through EditMan(), then reloads and returns to the row concerned. Activating a row stores
 * its id and accepts, which is how ChooseManPerOman() gets an answer; any other way out gives no
 * value. The form keeps the loaded row in m_record, lays the edits over a copy when saving, and
 * takes the copy back only once the store has succeeded.
 */
#include "frm_man_per_oman.h"

#include "auth/access.h"
#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "oman_ui.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "operators.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"
#include "util/validators.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parameter n is the operator's id. The names the grid, the details and the handlers use (RID,
// RONAME, ROMANAGERS_ID and the rest) are columns of this result, so they have to change together
// with it.
const char kManagers[] = "Select * from ShowManPerOman(:n)";
const char kRoles[] = "Select * from T_pvid\nOrder by F_Name";

QString badEgnMessage(const QString &egn)
{
    return QStringLiteral("Въведеното от Вас Егн: %1 не е коректно! Моля проверете.").arg(egn);
}

} // namespace

// --- TfrmManPerOmanF -------------------------------------------------------------------

TfrmManPerOmanF::TfrmManPerOmanF(int omanId, const QString &caption, int managerId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_omanId(omanId)
{
    setWindowTitle(QStringLiteral("Представители на Стопански субект извършващ дейността"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new WrappingToolBar(this);
    layout->addWidget(bar);
    pnlCaption = new QLabel(caption, this);
    pnlCaption->setAlignment(Qt::AlignCenter);
    layout->addWidget(pnlCaption);
    grid = new grid::GridView(this);
    grid->setColumns({
        {.field = QStringLiteral("REGN"), .title = QStringLiteral("Егн/Енч"), .width = 100},
        {.field = QStringLiteral("RONAME"), .title = QStringLiteral("Трите имена"), .width = 260},
        {.field = QStringLiteral("RKINDPERSONNAME"), .title = QStringLiteral("Вид на лицето"), .width = 160},
    });
    grid->setKeyField(QStringLiteral("RID"));
    layout->addWidget(grid, 1);
    m_details.addTo(layout, this,
                    {
                        {"ROREGIONNAME", "Област"}, {"ROOBSTNAME", "Община"},  {"RONASMENAME", "Населено място"},
                        {"ROADDR", "Бул./Ул.:"},    {"RPOSTALCODE", "П. код"}, {"RPHONE", "Телефон"},
                        {"RFAX", "Факс"},           {"REMAIL", "Ел. поща"},
                    });
    resize(640, 520);

    sbExit = AddAction(bar, QStringLiteral("Изход"));
    sbNew = AddAction(bar, QStringLiteral("Нов"), QStringLiteral("Добави лице"));
    sbEdit = AddAction(bar, QStringLiteral("Редакция"));
    sbDelete = AddAction(bar, QStringLiteral("Изтрий"));
    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbNew, &QAction::triggered, this, &TfrmManPerOmanF::sbNewClick);
    connect(sbEdit, &QAction::triggered, this, &TfrmManPerOmanF::sbEditClick);
    connect(sbDelete, &QAction::triggered, this, &TfrmManPerOmanF::sbDeleteClick);
    connect(grid, &grid::GridView::rowActivated, this, &TfrmManPerOmanF::gridRowActivated);
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmManPerOmanF::showDetails);

    // The row to start on is looked for only if the list opened and the caller named a
    // representative; 0 leaves the grid's own position.
    if (guarded([this] { grid->open(Datam->db, QString::fromUtf8(kManagers), {{QStringLiteral("n"), m_omanId}}); })
        && managerId > 0)
        grid->locate(managerId);
    // Called directly so that the details match the grid even when opening failed or no row change
    // was signalled.
    showDetails();
}

// Covers a window destroyed without being closed through done(), which clears the rows otherwise.
TfrmManPerOmanF::~TfrmManPerOmanF()
{
    grid->model()->clear();
}

QString TfrmManPerOmanF::detailText(const QString &field) const
{
    return m_details.text(field);
}

void TfrmManPerOmanF::showDetails()
{
    m_details.show(grid);
}

// Lets a failed reload throw, so callers wrap it in guarded() and look for a row only when that
// returns true.
void TfrmManPerOmanF::RefreshList()
{
    grid->reload();
    grid->table()->setFocus();
    showDetails();
}

// Both accept() and reject() end here, and the rows are gone before exec() returns. Anything
// needed from the grid has to be taken earlier, as gridRowActivated() does with the id.
void TfrmManPerOmanF::done(int r)
{
    grid->model()->clear();
    QDialog::done(r);
}

// Gives 0 when no row is current, which the edit and delete handlers treat as nothing to do.
int TfrmManPerOmanF::currentId() const
{
    return grid->currentRow() >= 0 ? grid->currentValue(QStringLiteral("RID")).toInt() : 0;
}

void TfrmManPerOmanF::sbNewClick()
{
    if (AccessDenied(1))
        return;
    const int id = EditMan(0, m_omanId);
    // The list is reloaded even after a cancelled form, when EditMan() returns 0; only a saved
    // representative is then looked for.
    if (guarded([this] { RefreshList(); }) && id > 0)
        grid->locate(id);
}

void TfrmManPerOmanF::sbEditClick()
{
    if (AccessDenied(2))
        return;
    const int id = currentId();
    if (id <= 0)
        return;
    // The operator comes from the row. If that value is empty, toInt() gives 0 and the form falls
    // back to the operator in the stored record. The id was taken beforehand because the reload
    // can move the current row, and it leads back to the same person even after a cancel.
    EditMan(id, grid->currentValue(QStringLiteral("ROMANAGERS_ID")).toInt());
    if (guarded([this] { RefreshList(); }))
        grid->locate(id);
}

void TfrmManPerOmanF::sbDeleteClick()
{
    if (AccessDenied(2))
        return;
    const int id = currentId();
    if (id <= 0)
        return;
    if (!Confirm(QStringLiteral("Сигурни ли сте, че желаете да премахнете: ")
                 + grid->currentValue(QStringLiteral("RONAME")).toString()
                 + QStringLiteral(" Всички документи в които лицето е участвало следва да актуализирате с ново лице")))
        return;
    OperatorUse use = OperatorUse::None;
    // The store itself reports whether documents or applications still refer to the person, and
    // each case has its own warning. The refresh below runs whatever the outcome, so the list also
    // catches up after a refusal or a failure.
    if (guarded([&] { use = m_store.deleteManager(id); })) {
        if (use == OperatorUse::Documents)
            ShowWarning(QStringLiteral("Не мога да премахна лицето, защото по него намирам издадени документи! Ако "
                                       "желаете да премахнете задължително това лице моля обадете се на Администратора "
                                       "или първо посочете друго лице в документите"));
        else if (use == OperatorUse::Applications)
            ShowWarning(QStringLiteral("Не мога да премахна лицето, защото по него намирам входящи заявления или "
                                       "уведомителни писма! Ако желаете да премахнете задължително това лице моля "
                                       "обадете се на Администратора или първо посочете друго лице в тях"));
    }
    guarded([this] { RefreshList(); });
}

void TfrmManPerOmanF::gridRowActivated(int row)
{
    const QVariant id = grid->model()->rawValue(row, QStringLiteral("RID"));
    if (!id.isValid() || id.isNull())
        return;
    // Has to be stored before accept(), because done() empties the model.
    m_result = id.toInt();
    accept();
}

// --- TfrmAddManF -----------------------------------------------------------------------

TfrmAddManF::TfrmAddManF(int managerId, int omanId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Добавяне на нов представител на стопански субект"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edEgn = DigitsEdit(10, this);
    form->addRow(QStringLiteral("Егн"), edEgn);
    cbIsAlien = new QComboBox(this);
    // The order is part of the data: the index is saved as isAlien, so 0 is a local person and 1 a
    // foreign one, and egnRefused() relies on index 0 being local.
    cbIsAlien->addItems({QStringLiteral("Физ. лице-Местно лице"), QStringLiteral("Физ. лице-Чуждестранно лице")});
    form->addRow(QStringLiteral("Вид на физическото лице"), cbIsAlien);
    edName = NameEdit(35, this);
    form->addRow(QStringLiteral("Трите имена на лицето - представител"), edName);
    cbKindPerson = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Вид на лицето към стопанския субект"), cbKindPerson);
    address = new oman::AddressLists(form, this, QStringLiteral("Област"), QStringLiteral("Населено място"));
    edAddr = MaxLengthEdit(50, this);
    form->addRow(QStringLiteral("Бул./Ул. Кв. бл. Вход Ет. Ар. N:"), edAddr);
    edPkod = DigitsEdit(4, this);
    edPkod->setText(QStringLiteral("0"));
    form->addRow(QStringLiteral("Пощ.код"), edPkod);
    const oman::ContactEdits contact = oman::addContactRows(form, this);
    edPhone = contact.phone;
    edFax = contact.fax;
    edEmail = contact.email;
    layout->addLayout(OkExitRow(btnSave, btnExit, QStringLiteral("Запис"), this));

    // Ties a new representative to the operator. When a stored one is loaded below, showStored()
    // replaces the whole record and settles the operator again.
    m_record.operatorId = omanId;
    guarded([&] {
        cbKindPerson->load(Datam->db, QString::fromUtf8(kRoles), QStringLiteral("F_PVID"), {QStringLiteral("F_NAME")});
        address->load(Datam->db);
        address->chooseDefaults();
        if (managerId > 0)
            showStored(managerId, omanId);
    });

    connect(edEgn, &QLineEdit::editingFinished, this, &TfrmAddManF::edEgnExit);
    connect(btnSave, &QPushButton::clicked, this, &TfrmAddManF::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    edEgn->setFocus();
}

// Returns false before changing anything if the row is gone. Used for the first filling and as the
// reload during a save.
bool TfrmAddManF::showStored(int managerId, int omanId)
{
    ManagerRecord stored;
    if (!m_store.loadManager(managerId, stored))
        return false;
    m_record = stored;
    // The caller's operator wins when given: with omanId 7 the record belongs to 7, with 0 it
    // keeps the stored operator.
    m_record.operatorId = omanId > 0 ? omanId : stored.operatorId;
    address->choose(stored.region, stored.nasme);
    cbKindPerson->setKeyValue(stored.kindPerson);
    cbIsAlien->setCurrentIndex(stored.isAlien == 1 ? 1 : 0);
    edEgn->setText(stored.egn);
    // A person operator's own row carries his whole name: editing must not cut it.
    edName->setMaxLength(std::max(35, int(stored.name.size())));
    edName->setText(stored.name);
    edAddr->setText(stored.addr);
    edPhone->setText(stored.phone);
    edFax->setText(stored.fax);
    edEmail->setText(stored.email);
    edPkod->setText(QString::number(stored.postalCode));
    return true;
}

// Only a local person's number has to be a valid EGN; a foreign person's is accepted as typed. An
// empty field is not refused here, so the clerk can leave it without a warning, and btnSaveClick()
// rejects it separately.
bool TfrmAddManF::egnRefused(const QString &egn) const
{
    return cbIsAlien->currentIndex() == 0 && !egn.isEmpty() && !IsValidEgn(egn);
}

void TfrmAddManF::edEgnExit()
{
    const QString egn = edEgn->text().trimmed();
    if (egnRefused(egn)) {
        ShowWarning(badEgnMessage(egn));
        return;
    }
    // The lookup is for new representatives only; for a stored one it would overwrite the loaded
    // name and address.
    if (m_record.id > 0 || egn.isEmpty())
        return;
    std::optional<Tperson> found;
    if (!guarded([&] { found = Datam->LookupPerson(egn); }))
        return;
    // An unknown number, or a person found without a name, leaves what the clerk has typed as it
    // is.
    if (!found || found->Name.isEmpty())
        return;
    const Tperson &p = *found;
    // Replaces whatever these fields already held. The role and the email are left alone, and
    // m_record is not touched, so the representative still counts as new.
    edName->setText(p.Name.trimmed());
    edAddr->setText(p.Addr.trimmed());
    edPhone->setText(p.Phone.trimmed());
    edFax->setText(p.Fax.trimmed());
    edPkod->setText(QString::number(p.Pkod));
    address->choose(p.Region, p.Nasme);
}

void TfrmAddManF::btnSaveClick()
{
    const QString egn = edEgn->text().trimmed();
    if (!passes({{egn.isEmpty(), "Невъведено ЕГН или ЕНЧ на лицето", edEgn}}, CheckBox::Error))
        return;
    // Repeated here because the warning given on leaving the field does not stop the clerk from
    // going on to save.
    if (egnRefused(egn)) {
        ShowWarning(badEgnMessage(egn));
        edEgn->setFocus();
        return;
    }
    if (!passes({
            {address->region().isEmpty(), "Неизбрана област за постоянен адрес", address->cbRegion},
            {address->nasme().isEmpty(), "Неизбрано  населено място", address->cbNasme},
            {edName->text().trimmed().isEmpty(), "Неизбрано лице към търговеца", edName},
            {edAddr->text().trimmed().isEmpty(), "Неизбран адрес на  лицето", edAddr},
        }, CheckBox::Error))
        return;

    // Starting from the loaded record carries along what has no edit, such as mobjId, stat and
    // rind, so an update hands them back as they were read.
    ManagerRecord m = m_record;
    m.name = edName->text().trimmed();
    m.egn = egn;
    m.region = address->region();
    m.nasme = address->nasme();
    m.addr = edAddr->text().trimmed();
    m.postalCode = oman::postalCode(edPkod);
    m.phone = edPhone->text().trimmed();
    m.fax = edFax->text().trimmed();
    m.email = edEmail->text().trimmed();
    const QVariant role = cbKindPerson->keyValue();
    // The role is optional: with no choice 0 is stored.
    m.kindPerson = role.isValid() ? role.toInt() : 0;
    m.isAlien = cbIsAlien->currentIndex();
    // Settled before saving, because an insert gives m an id and m.id would no longer tell the two
    // cases apart.
    const bool isUpdate = m.id > 0;
    const auto save = [&] {
        if (isUpdate) {
            m_store.updateManager(m);
        } else {
            m.mobjId = 0;
            m.stat = 0;
            m.rind = 1;
            m.id = m_store.insertManager(m);
        }
    };
    // The reload takes its ids from m_record, which still describes the row as loaded. After a
    // failure the form stays open, and the next click builds m afresh from m_record and the
    // fields.
    if (!guardedSave(this, save, [&] { return showStored(m_record.id, m_record.operatorId); },
                     isUpdate ? QStringLiteral("Грешка при запис на промените по лицето\nError in Insert New Person\n")
                              : QStringLiteral("Грешка при запис на новото лице\nError in Insert New Person\n")))
        return;
    // Taken over before accept(), so that EditMan() finds the new id once exec() returns.
    m_record = m;
    news::saved(QStringLiteral("представляващ ") + m.name);
    accept();
}

// --- opening routines ------------------------------------------------------------------

std::optional<int> ChooseManPerOman(int omanId, const QString &caption, int managerId)
{
    TfrmManPerOmanF form(omanId, caption, managerId, QApplication::activeWindow());
    // An empty optional means the window was closed without a choice, which callers can tell apart
    // from any id.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.result();
}

// A managerId of 0 opens an empty form for a new representative of omanId. The return value is 0
// on cancel, also for an existing one, so it tells whether something was saved.
int EditMan(int managerId, int omanId)
{
    TfrmAddManF form(managerId, omanId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}
