/*
 * Builds the form for a settlement, checks what was entered and saves it after a confirmation. The
 * base dialog does the work for both cases, and the two derived classes set it up for a new
 * settlement or for editing one. Choosing a region refills the municipality list, so code that
 * fills the form has to set the region first. When editing, Load() must come before the save: it
 * fills the fields and keeps the row's version, which record() hands back to the store so that
 * another station's change is noticed.
 */
#include "frm_add_eknm.h"

#include "data/datam.h"
#include "nomenclature_ui.h"
#include "ui/changed_record.h"
#include "util/messages.h"
#include "widgets/text_edits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The short name may be as long as its column: the classifier has names longer
// than twenty characters ("Александър Стамболийски").
constexpr int kNameLength = 40;

} // namespace

TfrmEknmDialog::TfrmEknmDialog(const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Данни за населеното място"));
    auto *form = new QFormLayout(group);
    auto *code = new widgets::DigitsLineEdit;
    code->setMaxDigits(5);
    edCode = code;
    dblRegions = new QComboBox;
    dblObst = new QComboBox;
    auto *name = FilteredLineEdit::rejecting(QStringLiteral("."));
    name->setLimit(kNameLength);
    edName = name;
    edPrefix = new QLineEdit;
    edPrefix->setMaxLength(5);
    form->addRow(QStringLiteral("Код на населено място"), edCode);
    form->addRow(QStringLiteral("Област"), dblRegions);
    form->addRow(QStringLiteral("Община"), dblObst);
    form->addRow(QStringLiteral("Населено място [късо име]"), edName);
    form->addRow(QStringLiteral("Префикс [гр./с....]"), edPrefix);
    layout->addWidget(group);
    const EditorButtons buttons = AddEditorButtons(this, layout, QStringLiteral("Добре"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;

    connect(btnOK, &QPushButton::clicked, this, &TfrmEknmDialog::btnOKClick);
    connect(dblRegions, &QComboBox::currentIndexChanged, this, &TfrmEknmDialog::dblRegionsChange);

    // The first item added to an empty combo box becomes current and would signal a change. The
    // block lasts to the end of the constructor, so neither the filling nor the reset to -1 loads
    // municipalities before a region is chosen.
    const QSignalBlocker block(dblRegions);
    guarded([&] {
        for (const RegionRecord &r : m_store.regions())
            dblRegions->addItem(r.name, r.code);
    });
    dblRegions->setCurrentIndex(-1);
    edCode->setFocus();
}

void TfrmEknmDialog::selectRegion(const QString &code)
{
    // An unknown code gives -1 and leaves no region selected. When the index changes,
    // dblRegionsChange runs before this returns, so the municipalities are ready for
    // selectMunicipality.
    dblRegions->setCurrentIndex(dblRegions->findData(code));
}

void TfrmEknmDialog::selectMunicipality(const QString &cObs)
{
    // A position in m_municipalities is also the position in the combo box, as dblRegionsChange
    // fills both in the same order. Without a match the selection stays as it was.
    for (int i = 0; i < m_municipalities.size(); ++i) {
        if (m_municipalities[i].cObs == cObs)
            dblObst->setCurrentIndex(i);
    }
}

void TfrmEknmDialog::dblRegionsChange()
{
    // Both lists are emptied before the guarded read, so a failed read leaves no municipalities of
    // the previous region to choose from.
    dblObst->clear();
    m_municipalities.clear();
    guarded([&] { m_municipalities = m_store.municipalities(dblRegions->currentData().toString(), true); });
    for (const MunicipalityRecord &m : std::as_const(m_municipalities))
        dblObst->addItem(m.name, m.code);
    // Undoes the automatic choice of the first item, so that checked() can tell that no
    // municipality was picked.
    dblObst->setCurrentIndex(-1);
}

SettlementRecord TfrmEknmDialog::record() const
{
    SettlementRecord s;
    s.code = edCode->text().trimmed();
    s.cObl = dblRegions->currentData().toString();
    // value() returns an empty record for index -1, so this is safe to call with no municipality
    // chosen; checked() refuses that state before a save.
    s.cObs = m_municipalities.value(dblObst->currentIndex()).cObs;
    s.name = edName->text();
    s.prefix = edPrefix->text();
    s.allName = SettlementFullName(s.prefix, s.name);
    s.version = m_version;
    return s;
}

bool TfrmEknmDialog::checked()
{
    if (edCode->text().trimmed().isEmpty() || dblRegions->currentIndex() < 0 || dblObst->currentIndex() < 0
        || edPrefix->text().trimmed().isEmpty() || edName->text().trimmed().isEmpty()) {
        ShowPlainMessage(QStringLiteral("Попълнете всички полета във формата"));
        return false;
    }
    if (edCode->text().trimmed().size() != 5) {
        ShowPlainMessage(QStringLiteral("Код на населено място се състои от 5 цифри"));
        edCode->setFocus();
        return false;
    }
    // Only a new settlement is compared with the register; when editing, the row found would be
    // the edited one itself.
    if (isNew()) {
        const QList<SettlementRecord> same = m_store.settlementsWithCode(edCode->text().trimmed());
        if (!same.isEmpty()) {
            ShowPlainMessage(QStringLiteral("Този код принадлежи на населено място: ") + same.first().allName);
            edCode->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmEknmDialog::btnOKClick()
{
    bool valid = false;
    // checked() may read the database, so it runs guarded. A database error and a refused check
    // both end here, with the dialog still open.
    if (!guarded([&] { valid = checked(); }) || !valid)
        return;
    const QString question = isNew()
        ? QStringLiteral("Сигурни ли сте, че наистина желаете да откриете ново населено място с така въведените от "
                         "Вас данни")
        : QStringLiteral("Сигурни ли сте, че наистина желаете да редактирате данните за населеното място с така "
                         "въведените от Вас данни");
    if (!Confirm(question, ConfirmDefault::Yes))
        return;
    const bool saved = guardedSave(
        this,
        [&] {
            if (isNew())
                m_store.insertSettlement(record());
            else
                m_store.updateSettlement(record());
        },
        [&] { return reload(); });
    if (!saved)
        return;
    news::saved(QStringLiteral("населено място ") + record().allName.trimmed());
    accept();
}

TfrmAddEknmF::TfrmAddEknmF(QWidget *parent)
    : TfrmEknmDialog(QStringLiteral("Ново населено място"), parent)
{
}

TfrmEdEknmF::TfrmEdEknmF(QWidget *parent)
    : TfrmEknmDialog(QStringLiteral("Населено място - редакция"), parent)
{
    // Load() and reload() find the row by its code, so the code must stay the same while the form
    // is open.
    edCode->setReadOnly(true);
}

// Returns false and leaves the fields untouched when the code no longer has exactly one row.
// Otherwise the entered values are replaced by the stored ones and m_version is renewed, so a
// following save is measured against the row as it is now.
bool TfrmEdEknmF::reload()
{
    const QList<SettlementRecord> rows = m_store.settlementsWithCode(edCode->text().trimmed());
    if (rows.size() != 1)
        return false;
    showSettlement(rows.first());
    return true;
}

void TfrmEdEknmF::showSettlement(const SettlementRecord &s)
{
    edCode->setText(s.code);
    // The region goes first: changing it refills the municipality list and clears its selection,
    // which would undo a municipality set earlier.
    selectRegion(s.cObl);
    selectMunicipality(s.cObs);
    edPrefix->setText(s.prefix);
    edName->setText(s.name);
    m_version = s.version;
}

bool TfrmEdEknmF::Load(const QString &code)
{
    QList<SettlementRecord> rows;
    if (!guarded([&] { rows = m_store.settlementsWithCode(code); }))
        return false;
    if (rows.isEmpty()) {
        // Another station deleted it after the list was read.
        ShowPlainMessage(QStringLiteral("Населено място с код %1 вече няма в регистъра").arg(code));
        return false;
    }
    // The code is the only key the form has, so with two rows under it there is no telling which
    // one is meant.
    if (rows.size() != 1) {
        ShowPlainMessage(QStringLiteral("Това населено място притежава код който не е уникален! Не мога да редактирам данните "
                                 "за това населено място"));
        return false;
    }
    showSettlement(rows.first());
    edCode->setFocus();
    return true;
}
