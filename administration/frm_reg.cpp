/*
 * Edits the CFG row that describes the administration using the program. The constructor builds
 * the fields, connects the signals, loads the regions and then calls showStored(), which reads the
 * row into m_cfg and fills the fields. The settlement list depends on the region: cbRegionChange()
 * reloads it, and cbNasmeChange() then refreshes the read-only prefix. btnOkClick() checks the
 * year, lays the fields over a copy of m_cfg, saves it through guardedSave() and has Datam reread
 * its defaults.
 */
#include "frm_reg.h"

#include "data/datam.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "widgets/lookup_combo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kRegions[] = "Select RegionCode, RegionName from Regions Order by RegionCode";
// The five underscores match codes of exactly five characters, so shorter or longer ones in Eknm
// are not offered. The :RegionCode parameter is bound in cbRegionChange().
const char kSettlements[] = "Select * from Eknm Where cObl=:RegionCode and NasmeCode like '_____' Order by NasmeName";

} // namespace

TfrmRegf::TfrmRegf(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Регистрация на предприятие"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edOwner = MaxLengthEdit(40, this);
    cbRegion = new widgets::LookupCombo(this);
    cbNasme = new widgets::LookupCombo(this);
    edNasmePrefix = new QLineEdit(this);
    // The prefix belongs to the chosen settlement and is never saved, so it cannot be typed;
    // cbNasmeChange() fills it.
    edNasmePrefix->setEnabled(false);
    edNasmePrefix->setMaximumWidth(60);
    edAddr = MaxLengthEdit(40, this);
    edDepartment = MaxLengthEdit(28, this);
    edManager = MaxLengthEdit(28, this);
    edPerson = MaxLengthEdit(28, this);
    edDnom = MaxLengthEdit(10, this);
    edBulstat = MaxLengthEdit(15, this);
    edNyear = DigitsEdit(4, this);
    edTel = MaxLengthEdit(28, this);
    edPkod = MaxLengthEdit(5, this);
    cbNamesInUpperCase = new QComboBox(this);
    // The position of these two entries is the stored value: index 0 keeps names as typed, index 1
    // forces capitals. Reordering them would change the meaning of rows already saved.
    cbNamesInUpperCase->addItems({QStringLiteral("Символите се въвеждат според желанието на потребителя"),
                                  QStringLiteral("Символите са винаги в горен регистър (само главни букви)")});
    auto *nasmeRow = new QHBoxLayout;
    nasmeRow->addWidget(edNasmePrefix);
    nasmeRow->addWidget(cbNasme, 1);
    form->addRow(QStringLiteral("Община"), edOwner);
    form->addRow(QStringLiteral("Област"), cbRegion);
    form->addRow(QStringLiteral("Населено място"), nasmeRow);
    form->addRow(QStringLiteral("Бул./Ул./ N:"), edAddr);
    form->addRow(QStringLiteral("Отдел/Дирекция"), edDepartment);
    form->addRow(QStringLiteral("Кмет"), edManager);
    form->addRow(QStringLiteral("Директор/Началник на дирекция/Отдел"), edPerson);
    form->addRow(QStringLiteral("Данъчен N:"), edDnom);
    form->addRow(QStringLiteral("Булстат"), edBulstat);
    form->addRow(QStringLiteral("Год."), edNyear);
    form->addRow(QStringLiteral("Тел."), edTel);
    form->addRow(QStringLiteral("П.код"), edPkod);
    form->addRow(QStringLiteral("Условие за  въвеждане на имена на лица и фирми "), cbNamesInUpperCase);
    layout->addLayout(form);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    btnOk->setDefault(true);
    setMinimumWidth(560);

    connect(cbRegion, &widgets::LookupCombo::keyChanged, this, &TfrmRegf::cbRegionChange);
    connect(cbNasme, &widgets::LookupCombo::keyChanged, this, &TfrmRegf::cbNasmeChange);
    connect(btnOk, &QPushButton::clicked, this, &TfrmRegf::btnOkClick);
    // "Изход" keeps nothing of what was typed: the row is only written by "Добре".
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The regions must be in the list before showStored() selects one by its code. Both steps
    // share one guard, so a failed load of the regions also skips reading the row.
    guarded([this] {
        cbRegion->load(Datam->db, QString::fromUtf8(kRegions), QStringLiteral("REGIONCODE"),
                       {QStringLiteral("REGIONNAME")});
        showStored();
    });
}

bool TfrmRegf::showStored()
{
    m_cfg = AdministrationStore(Datam->db).readCfg();
    edOwner->setText(m_cfg.owner);
    // An empty code becomes an invalid QVariant, which stands for no choice, instead of a search
    // for a region with an empty key.
    cbRegion->setKeyValue(m_cfg.regionCode.isEmpty() ? QVariant() : QVariant(m_cfg.regionCode));
    // Called directly so that the settlements of this region are loaded whether or not setting the
    // key gave a signal. It also clears the settlement, so the stored one can only be set after
    // it.
    cbRegionChange();
    cbNasme->setKeyValue(m_cfg.nasmeCode.isEmpty() ? QVariant() : QVariant(m_cfg.nasmeCode));
    cbNasmeChange();
    edAddr->setText(m_cfg.addr);
    edDepartment->setText(m_cfg.department);
    edManager->setText(m_cfg.manager);
    edPerson->setText(m_cfg.person);
    edDnom->setText(m_cfg.dnom);
    edBulstat->setText(m_cfg.bulstat);
    // Year 0 means none and is shown as a blank field; btnOkClick() turns a blank field back into
    // 0.
    edNyear->setText(m_cfg.nyear ? QString::number(m_cfg.nyear) : QString());
    edTel->setText(m_cfg.tel);
    edPkod->setText(m_cfg.pkod);
    cbNamesInUpperCase->setCurrentIndex(m_cfg.namesInUpperCase == 1 ? 1 : 0);
    return true;
}

// Runs both on the user's choice and from showStored(). Without a region the settlement list is
// emptied; with one it is reloaded for that region.
void TfrmRegf::cbRegionChange()
{
    const QString region = cbRegion->keyValue().toString();
    if (region.isEmpty()) {
        cbNasme->setRows({});
    } else {
        guarded([&] {
            cbNasme->load(Datam->db, QString::fromUtf8(kSettlements), QStringLiteral("NASMECODE"),
                          {QStringLiteral("NASMENAME"), QStringLiteral("NASMEPREFIX"), QStringLiteral("NASMEALLNAME")},
                          {{QStringLiteral("RegionCode"), region}});
        });
        // A settlement chosen under the former region must not stay selected under the new one,
        // even when the load failed.
        cbNasme->setKeyValue(QVariant());
    }
    cbNasmeChange();
}

void TfrmRegf::cbNasmeChange()
{
    // Column 1 is NASMEPREFIX, counted from 0 in the list of shown columns passed to load() in
    // cbRegionChange(), so changing that list's order affects this line.
    edNasmePrefix->setText(cbNasme->keyValue().isValid() ? cbNasme->shownText(1).trimmed() : QString());
}

void TfrmRegf::btnOkClick()
{
    // The year may be left blank (none stored); a year typed must be a real one, as the
    // annual closing moves it on.
    const QString typedYear = edNyear->text().trimmed();
    // Text that is not a number gives 0 and is refused like any other year out of range: 26 is
    // rejected, while 1990 and 2100 are both accepted.
    const int year = typedYear.toInt();
    if (!passes({{!typedYear.isEmpty() && (year < 1990 || year > 2100),
                  "Въведете работната година с четири цифри (например 2026) или оставете полето празно", edNyear}}))
        return;
    // The copy keeps whatever the record holds beyond the fields of this form.
    CfgRecord cfg = m_cfg;
    cfg.owner = edOwner->text().trimmed();
    cfg.regionCode = cbRegion->keyValue().toString().trimmed();
    cfg.nasmeCode = cbNasme->keyValue().toString().trimmed();
    cfg.addr = edAddr->text().trimmed();
    cfg.department = edDepartment->text().trimmed();
    cfg.manager = edManager->text().trimmed();
    cfg.person = edPerson->text().trimmed();
    cfg.dnom = edDnom->text().trimmed();
    cfg.bulstat = edBulstat->text().trimmed();
    cfg.nyear = typedYear.isEmpty() ? 0 : year;
    cfg.tel = edTel->text().trimmed();
    cfg.pkod = edPkod->text().trimmed();
    cfg.namesInUpperCase = cbNamesInUpperCase->currentIndex() == 1 ? 1 : 0;
    if (!guardedSave(this, [&] { AdministrationStore(Datam->db).saveCfg(cfg); }, [&] { return showStored(); },
                     QStringLiteral("Промените не са записани.\nError in Update Cfg\n")))
        return;
    // The defaults of the person, firm and object forms follow at once.
    guarded([] { Datam->ReadCfgDefaults(); });
    // The row is already written here, so the dialog closes as accepted even if rereading the
    // defaults failed.
    accept();
}

void EditMunicipality(QWidget *parent)
{
    TfrmRegf form(parent);
    form.exec();
}
