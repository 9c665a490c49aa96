/*
 * Implements the dialogs that add and edit the owners of an object, persons and firms, with the
 * address fields they share. The base forms build the fields and turn them into an OwnerRecord and
 * back; the derived forms fill them, check them and save. Adding starts from the identifier given
 * by the caller and a register lookup, then inserts through addOwner. Editing loads the owner into
 * m_stored, and updateStoredOwner compares with that copy and writes over it. The functions at the
 * end run a dialog modally and return the owner's id, or 0 when it was cancelled.
 */
#include "frm_owner_forms.h"

#include "data/datam.h"
#include "objects.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "util/messages.h"
#include "util/validators.h"
#include "widgets/lookup_combo.h"
#include "widgets/text_edits.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const char kRegions[] = "Select * from Regions Order by RegionName";
// The five underscores let through only codes of exactly five characters: 12345 fits, 1234 does
// not. The parameter pObl takes the chosen region, and its name is repeated in the AddressFields
// constructor, so the two must change together.
const char kSettlements[] = "Select * from Eknm where cobl=:pObl AND Nasmecode like '_____' Order by nasmeName";
const char kTraderKinds[] = "Select * from T_rvid";

QLabel *captionPanel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    return l;
}

// A sole trader gives an Егн in place of a tax number, so either one passes. An empty value has to
// be let through by the caller where the number is optional.
bool validTaxNumberOrEgn(const QString &s)
{
    return IsValidTaxNumber(s) || IsValidEgn(s);
}

// Writes an edited owner over the stored one, refusing (with the warning) an identifier changed
// to another owner's, and a record another station changed since the form read it (the form
// then reloads it or closes); true when written.
bool updateStoredOwner(QDialog *form, OwnerStore &store, OwnerRecord o, const OwnerRecord &stored,
                       const std::function<bool()> &identifierTaken, const QString &takenWarning,
                       const std::function<bool()> &reload)
{
    const QString failed = QStringLiteral("Грешка при запис на промените по лицето\nError in Edit Person\n");
    // Set inside the guarded call because the check may query the database; if that fails, nothing
    // is written and the form stays open.
    bool taken = false;
    if (!guarded([&] { taken = identifierTaken(); }, failed))
        return false;
    if (taken) {
        ShowWarning(takenWarning);
        return false;
    }
    // The record built from the fields lacks these four values, so they come from the copy the
    // form loaded. The version must be the one read at that time, or a change made elsewhere since
    // then could not be noticed. The kind is not copied: the calling form sets it in its record.
    o.id = stored.id;
    o.mobjId = stored.mobjId;
    o.rind = stored.rind;
    o.version = stored.version;
    if (!guardedSave(form, [&] { store.update(o); }, reload, failed))
        return false;
    // Reached only after the write has succeeded, so a refused or failed save announces nothing.
    news::saved(QStringLiteral("собственик ") + o.name);
    return true;
}

} // namespace

// --- AddressFields ---------------------------------------------------------------

AddressFields::AddressFields(QFormLayout *form, QWidget *parent, const QString &regionCaption,
                             const QString &addressCaption, int addressLength)
    : SettlementChoice(form, parent, regionCaption, QStringLiteral("Населено място"),
                       {QString::fromUtf8(kRegions), QString::fromUtf8(kSettlements), QStringLiteral("pObl"),
                        {QStringLiteral("NASMENAME"), QStringLiteral("NASMEPREFIX"), QStringLiteral("NASMEALLNAME")}})
{
    // The region and settlement rows are already in the form, added by the base class, so these
    // rows follow them. The street's length comes from the caller because the forms differ: 50
    // characters for owners, 30 for representatives.
    edAddr = MaxLengthEdit(addressLength, parent);
    form->addRow(addressCaption, edAddr);
    // A postal code is four digits: nothing else can be typed, so nothing is misread.
    sePostalCode = new widgets::IntegerEdit(parent);
    sePostalCode->setValidator(new widgets::DigitsValidator(4, sePostalCode));
    form->addRow(QStringLiteral("Пощ.код "), sePostalCode);
    edPhone = MaxLengthEdit(20, parent);
    form->addRow(QStringLiteral("Телефон"), edPhone);
    edFax = MaxLengthEdit(20, parent);
    form->addRow(QStringLiteral("Факс"), edFax);
}

// --- OwnerFormBase -----------------------------------------------------------------

OwnerFormBase::OwnerFormBase(const QString &title, const QString &nameCaption, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    // Builds only the top of the form. A derived constructor adds its own rows to m_form and then
    // calls addAddress; until that call address, btnOk and btnExit are not set, so nothing may
    // read or connect them earlier. The caption panel stays empty unless the derived form gives it
    // a text, as the adding forms do.
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
    pnlCaption = captionPanel(QString(), this);
    m_layout->addWidget(pnlCaption);
    m_form = new QFormLayout;
    m_layout->addLayout(m_form);
    edName = NameEdit(100, this);
    m_form->addRow(nameCaption, edName);
}

// Called once by each derived base form, after its own rows, since the address rows go to the end
// of m_form. The button row goes into the outer layout and so stays below all the fields. Only the
// exit button is connected here; what the other one does is left to the final form.
void OwnerFormBase::addAddress(const QString &regionCaption, const QString &addressCaption)
{
    address = new AddressFields(m_form, this, regionCaption, addressCaption, 50);
    m_layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the shared fields into a fresh record; the identifiers, the kind and the object are for
// the callers to add. It is the counterpart of showNameAndAddress: a field added to one must be
// added to the other, or an edit would lose its stored value.
OwnerRecord OwnerFormBase::nameAndAddress() const
{
    OwnerRecord o;
    o.name = edName->text().trimmed();
    o.region = address->region();
    o.nasme = address->nasme();
    o.addr = address->edAddr->text().trimmed();
    o.postalCode = address->sePostalCode->value();
    o.phone = address->edPhone->text().trimmed();
    o.fax = address->edFax->text().trimmed();
    return o;
}

void OwnerFormBase::showNameAndAddress(const OwnerRecord &o)
{
    edName->setText(o.name);
    // Region and settlement are chosen in one call because the settlement list depends on the
    // region.
    address->choose(o.region, o.nasme);
    address->edAddr->setText(o.addr);
    address->sePostalCode->setValue(o.postalCode);
    address->edPhone->setText(o.phone);
    address->edFax->setText(o.fax);
}

// --- person forms ------------------------------------------------------------------

PersonOwnerForm::PersonOwnerForm(const QString &title, bool egnEditable, QWidget *parent)
    : OwnerFormBase(title, QStringLiteral("Име,Презиме,Фамилия на лицето"), parent)
{
    edEgn = DigitsEdit(10, this);
    // Read-only stops typing but not setText, so the adding form can still show the Егн it was
    // given. The edit form passes true and checks the number itself.
    edEgn->setReadOnly(!egnEditable);
    m_form->addRow(egnEditable ? QStringLiteral("Егн :") : QStringLiteral("Егн/Енч"), edEgn);
    addAddress(QStringLiteral("Област"), QStringLiteral("Бул./Ул./ N:"));
}

// Each entry pairs a condition that is true when something is wrong with its message and the field
// concerned. The Егн is not among them.
bool PersonOwnerForm::checkNameAndAddress()
{
    return passes({{edName->text().trimmed().isEmpty(), "Въведете името на лицето", edName},
                   {address->region().isEmpty(), "Изберете - Област за местоживеене на лицето", address->cbRegion},
                   {address->nasme().isEmpty(), "Изберете Населено място за местоживеене на лицето", address->cbNasme},
                   {address->edAddr->text().trimmed().isEmpty(), "Въведете адрес: Бул./Ул/..N: за местоживеене на лицето",
                    address->edAddr}});
}

OwnerRecord PersonOwnerForm::fieldsRecord() const
{
    OwnerRecord o = nameAndAddress();
    o.egn = edEgn->text().trimmed();
    return o;
}

// The given Егн is shown first and stays if the lookup finds nobody. A person found with a name
// then replaces it together with the other fields, including the default region and settlement,
// which is why the defaults are chosen before the lookup.
TfrmAddPersonF::TfrmAddPersonF(int mobjId, const QString &egn, int ownerKind, const QString &caption, QWidget *parent)
    : PersonOwnerForm(QStringLiteral("Нов собственик/съсобственик - физическо лице"), false, parent)
    , m_mobjId(mobjId)
    , m_kind(ownerKind)
{
    pnlCaption->setText(caption);
    edEgn->setText(egn);
    guarded([&] {
        address->load(Datam->db);
        address->chooseDefaults();
        if (const auto found = Datam->LookupPerson(egn.trimmed()); found && !found->Name.isEmpty()) {
            const Tperson &p = *found;
            edName->setText(p.Name);
            edEgn->setText(p.Egn);
            address->edAddr->setText(p.Addr);
            address->edPhone->setText(p.Phone);
            address->edFax->setText(p.Fax);
            address->sePostalCode->setValue(p.Pkod);
            address->choose(p.Region, p.Nasme);
        }
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmAddPersonF::btnOkClick);
}

// Inserts the owner for the object and kind given to the constructor. On failure the dialog stays
// open with the input intact, and savedId gets its value only from a successful insert.
void TfrmAddPersonF::btnOkClick()
{
    if (!checkNameAndAddress())
        return;
    OwnerRecord o = fieldsRecord();
    o.mobjId = m_mobjId;
    o.kind = m_kind;
    if (!guarded([&] { m_savedId = m_store.addOwner(o); },
                 QStringLiteral("Грешка при запис на новото лице\nError in Insert New Person\n")))
        return;
    news::saved(QStringLiteral("собственик ") + o.name);
    accept();
}

TfrmEdtPersonF::TfrmEdtPersonF(int ownerId, QWidget *parent)
    : PersonOwnerForm(QStringLiteral("Редакция на собственик/съсобственик - физическо лице"), true, parent)
{
    guarded([&] {
        // The region list has to be loaded before showStored chooses the stored region and
        // settlement in it.
        address->load(Datam->db);
        showStored(ownerId);
    });
    edName->setFocus();
    connect(btnOk, &QPushButton::clicked, this, &TfrmEdtPersonF::btnOkClick);
}

// Also serves as the reload after a conflicting change: it refreshes m_stored, version included,
// and puts the stored values over what was typed. False means the owner could not be loaded, and
// the fields are left as they were.
bool TfrmEdtPersonF::showStored(int ownerId)
{
    if (!m_store.load(ownerId, m_stored))
        return false;
    edEgn->setText(m_stored.egn);
    showNameAndAddress(m_stored);
    return true;
}

void TfrmEdtPersonF::btnOkClick()
{
    // The Егн is checked first, and when it fails the name and address are not checked in the same
    // click.
    if (!passes({{!IsValidEgn(edEgn->text().trimmed()), "Егн-то не е коректно", edEgn}}) || !checkNameAndAddress())
        return;
    OwnerRecord o = fieldsRecord();
    o.kind = 0;
    if (updateStoredOwner(
            this, m_store, o, m_stored,
            [&] { return o.egn != m_stored.egn && m_store.egnTaken(o.egn, m_stored.id); },
            QStringLiteral(
                "Лице с така коригираното от Вас ЕГН съществува в регистъра на собствениците!\n"
                "Нямате възможност да коригирате по този начин ЕГН - то на това лице\n"
                "Можете да премахнете лицето като собственик на този обект и да добавите нов собственик - физическо "
                "лице,като въведете при добавянето неговото ЕГН"),
            [&] { return showStored(m_stored.id); }))
        accept();
}

// --- trader forms -------------------------------------------------------------------

FirmaOwnerForm::FirmaOwnerForm(const QString &title, const QString &addressCaption, QWidget *parent)
    : OwnerFormBase(title, QStringLiteral("Фирма"), parent)
{
    // The rows are added in the order they appear, and addAddress comes last to put the address
    // and buttons under them. The lists are loaded here, in the base constructor, so they are
    // filled before a derived constructor chooses values in them.
    QFormLayout *form = m_form;
    cbRvid = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Вид"), cbRvid);
    cbCourt = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Регистрирана от фирмено отделение при окр.съд"), cbCourt);
    edFdelo = MaxLengthEdit(15, this);
    form->addRow(QStringLiteral("Фирмено дело/год."), edFdelo);
    edDnom = DigitsEdit(10, this);
    form->addRow(QStringLiteral("Данъчен N:"), edDnom);
    edBulstat = MaxLengthEdit(15, this);
    edBulstat->setValidator(new widgets::UpperCaseValidator(edBulstat));
    form->addRow(QStringLiteral("Булстат"), edBulstat);
    addAddress(QStringLiteral("Седалище на търговеца -Област"), addressCaption);
    guarded([&] {
        cbRvid->load(Datam->db, QString::fromUtf8(kTraderKinds), QStringLiteral("ID"),
                     {QStringLiteral("NAME"), QStringLiteral("F_INI")});
        // The courts come from the regions table: a court is stored as the code of its region.
        cbCourt->load(Datam->db, QString::fromUtf8(kRegions), QStringLiteral("REGIONCODE"), {QStringLiteral("REGIONNAME")});
        address->load(Datam->db);
    });
}

// Every record from this form has kind 1, the firms. orvid keeps the combo's raw value so that an
// unchosen kind can be recognised by isValid, while an unchosen court becomes an empty string.
OwnerRecord FirmaOwnerForm::fieldsRecord() const
{
    OwnerRecord o = nameAndAddress();
    o.kind = 1;
    o.orvid = cbRvid->keyValue();
    o.courtReg = cbCourt->keyValue().toString().trimmed();
    o.fdelo = edFdelo->text().trimmed();
    o.dnom = edDnom->text().trimmed();
    o.bulstat = edBulstat->text().trimmed();
    return o;
}

// Shows a record from either source: the stored owner in the edit form, or one put together from
// the register lookup in the adding form. Each field is overwritten, also with empty values.
void FirmaOwnerForm::fillFrom(const OwnerRecord &o)
{
    edDnom->setText(o.dnom);
    edBulstat->setText(o.bulstat);
    edFdelo->setText(o.fdelo);
    cbRvid->setKeyValue(o.orvid);
    cbCourt->setKeyValue(o.courtReg);
    showNameAndAddress(o);
}

// The base class has already loaded the lists, so only the defaults and the lookup remain. Without
// a match the two given numbers stay in their fields.
TfrmAddFirmaOwnerF::TfrmAddFirmaOwnerF(int mobjId, const QString &taxNumber, const QString &bulstat,
                                       const QString &caption, QWidget *parent)
    : FirmaOwnerForm(QStringLiteral("Нов собственик/съсобственик - Фирма"), QStringLiteral("Бул./Ул./ N:"), parent)
    , m_mobjId(mobjId)
{
    pnlCaption->setText(caption);
    edDnom->setText(taxNumber);
    edBulstat->setText(bulstat);
    guarded([&] {
        address->chooseDefaults();
        if (const auto found = Datam->LookupFirma(taxNumber.trimmed(), bulstat.trimmed());
            found && !found->Name.isEmpty()) {
            const TFirma &f = *found;
            // The firm found is copied into an OwnerRecord only so that fillFrom can show it; this
            // record is never saved. On saving, btnOkClick reads the fields again, with the user's
            // corrections.
            OwnerRecord o;
            o.name = f.Name;
            o.dnom = f.Dnom;
            o.bulstat = f.Bulstat;
            o.fdelo = f.Fdelo;
            o.addr = f.Addr;
            o.phone = f.Phone;
            o.fax = f.Fax;
            o.postalCode = f.Pkod;
            o.orvid = f.Rvid;
            o.courtReg = f.CourtReg;
            o.region = f.Region;
            o.nasme = f.Nasme;
            fillFrom(o);
        }
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmAddFirmaOwnerF::btnOkClick);
}

void TfrmAddFirmaOwnerF::btnOkClick()
{
    // The checks run on the record and not on the fields, so they see the same trimmed values that
    // will be saved: a name of three spaces counts as empty.
    OwnerRecord o = fieldsRecord();
    if (!passes({{o.bulstat.isEmpty(), "Не сте въвели Булстат за лицето", edBulstat},
                 {!o.orvid.isValid(), "Изберете - вид на търговеца", cbRvid},
                 {o.courtReg.isEmpty(), "Изберете - Окръжен съд регистрирал фирмата", cbCourt},
                 {!o.dnom.isEmpty() && !validTaxNumberOrEgn(o.dnom), "Въведеният от Вас Дан.номер(Егн за ЕТ) не е коректен",
                  edDnom},
                 {!IsValidBulstat(o.bulstat), "Въведеният от Вас Булстат не е верен! Моля проверете", edBulstat},
                 {o.name.isEmpty(), "Въведете името на лицето", edName},
                 {o.region.isEmpty(), "Изберете - Област за седалище на търговеца", address->cbRegion},
                 {o.nasme.isEmpty(), "Изберете Населено място за седалище на търговеца", address->cbNasme},
                 {o.addr.isEmpty(), "Въведете адрес: Бул./Ул/..N: за адрес на управление на фирмата", address->edAddr}}))
        return;
    o.mobjId = m_mobjId;
    if (!guarded([&] { m_savedId = m_store.addOwner(o); },
                 QStringLiteral("Грешка при запис на новото лице\nError in Insert New Person\n")))
        return;
    news::saved(QStringLiteral("собственик ") + o.name);
    // Shown after the insert, since representatives are attached to an owner that already has an
    // id.
    ShowInfo(QStringLiteral("Стопанският субект е добавен! Можете да добавите лица представляващи фирмата"));
    accept();
}

TfrmEdtFirmaF::TfrmEdtFirmaF(int ownerId, QWidget *parent)
    : FirmaOwnerForm(QStringLiteral("Редакция на собственик/съсобственик - Фирма"),
                     QStringLiteral("Адрес на управление Бул./Ул./ N:"), parent)
{
    guarded([&] { showStored(ownerId); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmEdtFirmaF::btnOkClick);
}

// Called with m_stored.id when reloading; the id is passed by value, so loading over m_stored does
// not disturb it.
bool TfrmEdtFirmaF::showStored(int ownerId)
{
    if (!m_store.load(ownerId, m_stored))
        return false;
    fillFrom(m_stored);
    return true;
}

// Asks for less than adding does: the kind of trader and the court may stay unchosen. The tax
// number may be empty here too.
void TfrmEdtFirmaF::btnOkClick()
{
    OwnerRecord o = fieldsRecord();
    if (!passes({{!o.dnom.isEmpty() && !validTaxNumberOrEgn(o.dnom), " Въведеният от Вас Данъчен(Егн) номер не е коректен",
                  edDnom},
                 {!IsValidBulstat(o.bulstat), "Въведеният от Вас Булстат не е верен! Моля проверете", edBulstat},
                 {o.name.isEmpty(), "Въведете името на фирма", edName},
                 {o.region.isEmpty(), "Изберете - Област за седалище на фирмата", address->cbRegion},
                 {o.nasme.isEmpty(), "Изберете Населено място за седалище на фирмата", address->cbNasme},
                 {o.addr.isEmpty(), "Въведете адрес на управление: Бул./Ул/..N: за фирмата", address->edAddr}}))
        return;
    if (updateStoredOwner(
            this, m_store, o, m_stored,
            [&] { return o.bulstat != m_stored.bulstat && m_store.bulstatTaken(o.bulstat, m_stored.id); },
            QStringLiteral(
                "Фирма с така коригирания от Вас Булстат съществува в регистъра на собствениците!\n"
                "Нямате възможност да коригирате по този начин Булстат на тази фирма\n"
                "Можете да премахнете фирмата като собственик на този обект и да добавите нов собственик - Стопански "
                "субект,като въведете при добавянето неговият данъчен номер"),
            [&] { return showStored(m_stored.id); }))
        accept();
}

// --- opening routines --------------------------------------------------------------------

int AddPerson(int mobjId, const QString &egn, int, int ownerKind, const QString &caption)
{
    TfrmAddPersonF form(mobjId, egn, ownerKind, caption, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

// The id is read from the form before it goes out of scope at the end of the function.
int AddFirmaOwner(int mobjId, const QString &taxNumber, int, const QString &bulstat, const QString &caption)
{
    TfrmAddFirmaOwnerF form(mobjId, taxNumber, bulstat, caption, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

// An edit keeps the owner's id, so the id passed in is returned as the sign of a completed save; 0
// means the dialog was cancelled.
int EdtPerson(int ownerId)
{
    TfrmEdtPersonF form(ownerId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? ownerId : 0;
}

int EdtFirma(int ownerId)
{
    TfrmEdtFirmaF form(ownerId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? ownerId : 0;
}
