/*
 * Runs the dialog that adds or edits one representative of a trader owner and gives the caller the
 * saved record's id. EditOreg opens it modally: an id above zero shows the stored record,
 * otherwise the fields start from defaults and a typed Егн can fill them from a person lookup. The
 * steps share m_record: showStored fills it, its id decides between insert and update, and
 * btnSaveClick replaces it only after a successful save, just before accepting.
 */
#include "frm_oreg.h"

#include "data/datam.h"
#include "frm_owner_forms.h"
#include "objects.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "util/validators.h"
#include "widgets/lookup_combo.h"
#include "widgets/text_edits.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char kKindsOfPerson[] = "Select * from T_pvid Order by F_Name";

} // namespace

TfrmAddOregF::TfrmAddOregF(int oregId, int ownerId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Добавяне на нов представител на стопански субект"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    auto *egn = new widgets::DigitsLineEdit(this);
    egn->setMaxDigits(10);
    edEgn = egn;
    form->addRow(QStringLiteral("Егн"), edEgn);
    cbIsAlien = new QComboBox(this);
    cbIsAlien->addItems({QStringLiteral("Физическо лице - местно лице"), QStringLiteral("Физическо лице - чуждестранно лице")});
    form->addRow(QStringLiteral("Вид"), cbIsAlien);
    edName = NameEdit(35, this);
    form->addRow(QStringLiteral("Трите имена на лицето - представител"), edName);
    cbKindPerson = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Вид на лицето към стопанския субект"), cbKindPerson);
    address = new AddressFields(form, this, QStringLiteral("Област"), QStringLiteral("Бул./Ул. Кв. бл. Вход Ет. Ар. N:"), 30);
    address->edFax->setMaxLength(30);
    edNum = new QLineEdit(this);
    edNum->setMaxLength(10);
    // The number right under the street it belongs to, before the postal code and the phones.
    int addressRow = 0;
    QFormLayout::ItemRole role;
    // The layout is asked for the row because AddressFields adds rows of its own: with the street
    // in row 6, the number goes into row 7 and the rows below move down.
    form->getWidgetPosition(address->edAddr, &addressRow, &role);
    form->insertRow(addressRow + 1, QStringLiteral("Номер"), edNum);
    if (auto *phone = qobject_cast<QLabel *>(form->labelForField(address->edPhone)))
        phone->setText(QStringLiteral("Тел."));
    edEmail = new QLineEdit(this);
    edEmail->setMaxLength(20);
    form->addRow(QStringLiteral("Ел. поща"), edEmail);
    layout->addLayout(OkExitRow(btnSave, btnExit, QStringLiteral("Запис"), this));

    m_record.ownerId = ownerId;
    // The order matters: the lists are loaded before keys are chosen in them, and the defaults
    // come before the stored values, which they would otherwise replace. An exception in one step
    // skips the rest.
    guarded([&] {
        cbKindPerson->load(Datam->db, QString::fromUtf8(kKindsOfPerson), QStringLiteral("F_PVID"), {QStringLiteral("F_NAME")});
        address->load(Datam->db);
        address->chooseDefaults();
        if (oregId > 0)
            showStored(oregId);
    });

    connect(edEgn, &QLineEdit::editingFinished, this, &TfrmAddOregF::edEgnExit);
    connect(btnSave, &QPushButton::clicked, this, &TfrmAddOregF::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    edEgn->setFocus();
}

bool TfrmAddOregF::showStored(int oregId)
{
    if (!m_store.loadOreg(oregId, m_record))
        return false;
    // Only a stored 1 selects the foreign entry; another value shows as a local person.
    cbIsAlien->setCurrentIndex(m_record.isAlien == 1 ? 1 : 0);
    address->choose(m_record.region, m_record.nasme);
    cbKindPerson->setKeyValue(m_record.kindPerson);
    edEgn->setText(m_record.egn);
    edName->setText(m_record.name);
    address->edAddr->setText(m_record.street);
    edNum->setText(m_record.num);
    address->edPhone->setText(m_record.phone);
    address->edFax->setText(m_record.fax);
    edEmail->setText(m_record.email);
    address->sePostalCode->setValue(m_record.postalCode);
    return true;
}

// Works for a new representative only, so leaving the Егн field of a stored one does not replace
// its data. A person found overwrites the name, address and phones already typed, while the email,
// the kind and the local or foreign choice stay.
void TfrmAddOregF::edEgnExit()
{
    if (m_record.id > 0 || edEgn->text().trimmed().isEmpty())
        return;
    std::optional<Tperson> found;
    if (!guarded([&] { found = Datam->LookupPerson(edEgn->text().trimmed()); }))
        return;
    // A result without a name counts as nothing found, and what the user typed is kept.
    if (!found || found->Name.isEmpty())
        return;
    const Tperson &p = *found;
    edName->setText(p.Name);
    // The street field takes 30 characters: of a 42-character address the first 30 are kept.
    address->edAddr->setText(p.Addr.left(30));
    edNum->setText(p.AddrNum);
    address->edPhone->setText(p.Phone);
    address->edFax->setText(p.Fax);
    address->sePostalCode->setValue(p.Pkod);
    address->choose(p.Region, p.Nasme);
}

void TfrmAddOregF::btnSaveClick()
{
    const QString egn = edEgn->text().trimmed();
    // Only a local person (index 0) must have a valid Егн; for a foreign one the field may be
    // empty or hold another number.
    if (cbIsAlien->currentIndex() == 0) {
        if (egn.isEmpty()) {
            ShowError(QStringLiteral("Невъведено ЕГН на лицето"));
            edEgn->setFocus();
            return;
        }
        if (!IsValidEgn(egn)) {
            ShowWarning(QStringLiteral("Въведеното от Вас Егн: %1 не е коректно! Моля проверете.").arg(egn));
            edEgn->setFocus();
            return;
        }
    }
    if (!passes({{address->region().isEmpty(), "Неизбрана област за постоянен адрес", address->cbRegion},
                 {address->nasme().isEmpty(), "Неизбрано  населено място", address->cbNasme},
                 {edName->text().trimmed().isEmpty(), "Неизбрано лице към търговеца", edName},
                 {address->edAddr->text().trimmed().isEmpty(), "Неизбран адрес на  лицето", address->edAddr}},
                CheckBox::Error))
        return;
    // Starting from a copy of m_record carries over what the form does not show, such as the id
    // and the owner. A failed save then leaves m_record free of the unsaved input.
    OregRecord r = m_record;
    r.name = edName->text().trimmed();
    r.egn = egn;
    r.region = address->region();
    r.nasme = address->nasme();
    r.street = address->edAddr->text().trimmed();
    r.num = edNum->text().trimmed();
    r.postalCode = address->sePostalCode->value();
    r.phone = address->edPhone->text().trimmed();
    r.fax = address->edFax->text().trimmed();
    r.email = edEmail->text().trimmed();
    const QVariant kind = cbKindPerson->keyValue();
    // No chosen kind is stored as 0.
    r.kindPerson = kind.isValid() ? kind.toInt() : 0;
    // The index itself is stored, so the order of the two entries in the combo must stay: 0 local,
    // 1 foreign.
    r.isAlien = cbIsAlien->currentIndex();
    const bool isUpdate = r.id > 0;
    const auto save = [&] {
        if (isUpdate) {
            // Counted from m_record and not from r, so a stored 3 gives 4 however often this
            // lambda runs. A new record starts at 1.
            r.rind = m_record.rind + 1;
            m_store.updateOreg(r);
        } else {
            r.mobjId = 0;
            r.stat = 0;
            r.rind = 1;
            r.id = m_store.insertOreg(r);
        }
    };
    if (!guardedSave(this, save, [&] { return showStored(m_record.id); },
                     isUpdate ? QStringLiteral("Грешка при запис на промените по лицето\nError in Edit Person\n")
                              : QStringLiteral("Грешка при запис на новото лице\nError in Insert New Person\n")))
        return;
    // savedId reads m_record, so the new id has to be there before the dialog closes.
    m_record = r;
    accept();
}

// Returns the id of the saved representative, or 0 when the dialog was cancelled; an oregId of 0
// or less adds a new one.
int EditOreg(int oregId, int ownerId)
{
    TfrmAddOregF form(oregId, ownerId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}
