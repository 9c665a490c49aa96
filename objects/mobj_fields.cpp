/*
 * Builds the editing widget for one object and moves its values between the fields and a
 * MobjRecord. The lookup lists are filled from the database by separate calls, so an owner loads
 * them itself; setRecord then shows a record and record reads the fields back. The object's id has
 * no field of its own and travels through m_id between those two calls. CheckMobjChoices is a
 * separate test of the required lookups, which record does not run by itself. Nothing here writes
 * to the database.
 */
#include "mobj_fields.h"

#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"
#include "widgets/number_edit.h"
#include "widgets/text_edits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The lookup queries select whole rows; the columns used are named in the load calls below, in
// capitals because Firebird stores unquoted names that way. A column renamed in a view or table
// must be changed there too.
const char kKinds[] = "Select * from ObjVid Order by Name";
const char kStreets[] = "Select * from Streets Order by StreetName";
// Needs pregioncode bound, so this list can only be loaded once a region code is known.
const char kRegion[] = "Select * from Regions where regioncode=:pregioncode";
const char kSettlements[] = "Select * from GetMyObst Order by RNasmeName";

// Shared by the three area fields so that they accept the same values, from 0 to 99999999.99; a
// negative area cannot be entered.
widgets::NumberEdit *areaEdit(QWidget *parent)
{
    auto *e = new widgets::NumberEdit(2, parent);
    e->setRange(0, 99999999.99);
    return e;
}

// Puts a field and its button into one widget, because a form row takes a single field. Adding
// them to the row layout makes the new box their parent, whatever parent they were created with.
QWidget *withButton(QWidget *field, QPushButton *button, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the field all the spare width, while the button keeps its own size.
    row->addWidget(field, 1);
    row->addWidget(button);
    return box;
}

} // namespace

// Creates every field in the order in which it is shown, with a length limit on most of the texts.
// The buttons are only placed here; their clicks are left for the owning form to connect through
// the public pointers. The lookups start without rows until the load methods are called.
MobjFields::MobjFields(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    // The lookup is created without a query; reloadKinds gives it one.
    cbVid = new widgets::LookupCombo(this);
    btnVid = new QPushButton(QStringLiteral("..."), this);
    form->addRow(QStringLiteral("Вид обект"), withButton(cbVid, btnVid, this));
    edName = MaxLengthEdit(80, this);
    form->addRow(QStringLiteral("Име на обекта"), edName);
    cbRegion = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Област"), cbRegion);
    cbNasme = new widgets::LookupCombo(this);
    // Starts without text and is filled by the keyChanged connection at the end of the
    // constructor.
    lblPrefix = new QLabel(this);
    auto *nasme = new QWidget(this);
    auto *nasmeRow = new QHBoxLayout(nasme);
    nasmeRow->setContentsMargins(0, 0, 0, 0);
    nasmeRow->addWidget(lblPrefix);
    nasmeRow->addWidget(cbNasme, 1);
    form->addRow(QStringLiteral("Населено място"), nasme);
    cbStreet = new widgets::LookupCombo(this);
    btnStreet = new QPushButton(QStringLiteral("..."), this);
    form->addRow(QStringLiteral("Бул./Ул."), withButton(cbStreet, btnStreet, this));
    edAddrNum = MaxLengthEdit(10, this);
    form->addRow(QStringLiteral("Номер"), edAddrNum);
    edAddrCommon = MaxLengthEdit(50, this);
    form->addRow(QStringLiteral("Бл./Вх./Ет."), edAddrCommon);

    auto *hours = new QGroupBox(QStringLiteral("Работно време"), this);
    auto *hoursForm = new QFormLayout(hours);
    edWorkAm = MaxLengthEdit(25, hours);
    edWorkPm = MaxLengthEdit(25, hours);
    hoursForm->addRow(QStringLiteral("Преди обяд"), edWorkAm);
    hoursForm->addRow(QStringLiteral("След обяд"), edWorkPm);
    // Added without a label, so the group spans both columns of the form.
    form->addRow(hours);

    // One label column for every row, so that all the fields line up.
    QFormLayout *sizes = form;
    seRooms = new widgets::IntegerEdit(this);
    seRooms->setRange(0, 99999);
    seRooms->setSuffix(QStringLiteral(" бр."));
    seRooms->setSuffix(QStringLiteral(" бр."));
    sizes->addRow(QStringLiteral("Бр.помещения в обекта"), seRooms);
    seAreaCommon = areaEdit(this);
    seAreaSales = areaEdit(this);
    seAreaStore = areaEdit(this);
    sizes->addRow(QStringLiteral("Обща площ [кв.м]"), seAreaCommon);
    sizes->addRow(QStringLiteral("Търговска площ [кв.м]"), seAreaSales);
    sizes->addRow(QStringLiteral("Складова площ [кв.м]"), seAreaStore);
    cbToilet = new QComboBox(this);
    // The order matters: index 0 is "НЕ" and 1 is "ДА", and record stores the index itself as
    // hasToilet.
    cbToilet->addItems({QStringLiteral("НЕ"), QStringLiteral("ДА")});
    sizes->addRow(QStringLiteral("Обектът притежава собствен санитарен възел"), cbToilet);
    edActivityShort = MaxLengthEdit(100, this);
    sizes->addRow(QStringLiteral("Предмет на дейност или асортимент[накратко]"), edActivityShort);
    meActivity = new QPlainTextEdit(this);
    meActivity->setMaximumHeight(80);
    sizes->addRow(QStringLiteral("Предмет на дейност [разширено]"), meActivity);

    auto *director = new QGroupBox(QStringLiteral("Управител/Отговорник на обекта"), this);
    auto *directorForm = new QFormLayout(director);
    edDirectorName = MaxLengthEdit(35, director);
    edDirectorEgn = new widgets::DigitsLineEdit(director);
    // The member is declared as a plain QLineEdit, so the cast is needed to reach setMaxDigits. It
    // holds only as long as the line above creates a DigitsLineEdit.
    static_cast<widgets::DigitsLineEdit *>(edDirectorEgn)->setMaxDigits(10);
    directorForm->addRow(QStringLiteral("Трите имена"), edDirectorName);
    directorForm->addRow(QStringLiteral("Егн"), edDirectorEgn);
    form->addRow(director);

    btnExt = new QPushButton(QStringLiteral("Допълнителни данни за обекта"), this);
    layout->addWidget(btnExt);

    // Position 1 counts from 0 in the column list that loadLookups gives cbNasme, which is
    // RNASMEPREFIX. Reordering that list would put another text beside the settlement.
    connect(cbNasme, &widgets::LookupCombo::keyChanged, this, [this] { lblPrefix->setText(cbNasme->shownText(1)); });
}

// Leaves out the region list, which needs a code; loadRegion must be called as well, or there is
// no region to choose and CheckMobjChoices cannot pass.
void MobjFields::loadLookups(fb::Database &db)
{
    reloadKinds(db);
    reloadStreets(db);
    cbNasme->load(db, QString::fromUtf8(kSettlements), QStringLiteral("RNASMECODE"),
                  {QStringLiteral("RNASMENAME"), QStringLiteral("RNASMEPREFIX"), QStringLiteral("RNASMEALLNAME")});
}

// Separate from loadLookups so that the kinds can be refreshed without querying the other lists
// again.
void MobjFields::reloadKinds(fb::Database &db)
{
    cbVid->load(db, QString::fromUtf8(kKinds), QStringLiteral("ID"), {QStringLiteral("NAME")});
}

void MobjFields::reloadStreets(fb::Database &db)
{
    cbStreet->load(db, QString::fromUtf8(kStreets), QStringLiteral("ID"),
                   {QStringLiteral("STREETNAME"), QStringLiteral("PREFIX"), QStringLiteral("STREETALLNAME")});
}

void MobjFields::loadRegion(fb::Database &db, const QString &regionCode)
{
    // The code goes in as a bound parameter whose name must match the one in kRegion.
    cbRegion->load(db, QString::fromUtf8(kRegion), QStringLiteral("REGIONCODE"), {QStringLiteral("REGIONNAME")},
                   {{QStringLiteral("pregioncode"), regionCode}});
}

void MobjFields::setUpperCaseName(bool upper)
{
    // The validator gets edName as its parent because setValidator does not take ownership; a null
    // validator lifts the restriction.
    edName->setValidator(upper ? new widgets::UpperCaseValidator(edName) : nullptr);
}

// The extra data and the category of the record are not kept, so record cannot give them back.
void MobjFields::setRecord(const MobjRecord &m)
{
    // Kept so that record returns the same id; without a call to setRecord it stays 0.
    m_id = m.id;
    cbVid->setKeyValue(m.vid);
    edName->setText(m.name);
    cbRegion->setKeyValue(m.regionCode);
    cbNasme->setKeyValue(m.nasmeCode);
    cbStreet->setKeyValue(m.streetCode);
    edAddrCommon->setText(m.addrCommon);
    edAddrNum->setText(m.addrNum);
    edWorkAm->setText(m.workTimeAm);
    edWorkPm->setText(m.workTimePm);
    // The record holds the rooms as a floating-point number but the field takes whole ones: 2.5 is
    // shown as 2, and record then returns 2.
    seRooms->setValue(static_cast<int>(m.numRooms));
    seAreaCommon->setValue(m.areaCommon);
    seAreaSales->setValue(m.areaSales);
    seAreaStore->setValue(m.areaStore);
    // Only 1 counts as yes; another stored value shows as "НЕ" and is read back as 0.
    cbToilet->setCurrentIndex(m.hasToilet == 1 ? 1 : 0);
    edActivityShort->setText(m.activityShort);
    meActivity->setPlainText(m.activity);
    edDirectorEgn->setText(m.directorEgn);
    edDirectorName->setText(m.directorName);
}

// Starts from a default MobjRecord and fills in what the fields hold. The extra data and the
// category keep their defaults, so a caller that saves them must set them on the result first.
MobjRecord MobjFields::record() const
{
    MobjRecord m;
    m.id = m_id;
    // Kind and street stay variants, so an unchosen one remains an invalid key, while region and
    // settlement become an empty string.
    m.vid = cbVid->keyValue();
    m.name = edName->text();
    m.regionCode = cbRegion->keyValue().toString();
    m.nasmeCode = cbNasme->keyValue().toString();
    m.streetCode = cbStreet->keyValue();
    m.addrCommon = edAddrCommon->text();
    m.addrNum = edAddrNum->text();
    m.workTimeAm = edWorkAm->text();
    m.workTimePm = edWorkPm->text();
    m.numRooms = seRooms->value();
    m.areaCommon = seAreaCommon->value();
    m.areaSales = seAreaSales->value();
    m.areaStore = seAreaStore->value();
    m.hasToilet = cbToilet->currentIndex();
    m.activityShort = edActivityShort->text();
    m.activity = meActivity->toPlainText();
    m.directorEgn = edDirectorEgn->text();
    m.directorName = edDirectorName->text();
    return m;
}

bool CheckMobjChoices(MobjFields *f)
{
    // An invalid key means that nothing is chosen. All four tests run while the list is built; its
    // order, kind, region, settlement, street, decides which message comes first.
    auto unchosen = [](widgets::LookupCombo *c) { return !c->keyValue().isValid(); };
    return passes({{unchosen(f->cbVid), "Неизбран вид на обекта", f->cbVid},
                   {unchosen(f->cbRegion), "Неизбрана област за обекта", f->cbRegion},
                   {unchosen(f->cbNasme), "Неизбрано населено място", f->cbNasme},
                   {unchosen(f->cbStreet), "Неизбрана ул./бул за обекта", f->cbStreet}},
                  CheckBox::Error);
}
