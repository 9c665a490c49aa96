/*
 * Builds and runs the two modal dialogs that add or edit an operator, one for traders and one for
 * persons, on a shared base. Each constructor has the base build the widgets, loads the lists, and
 * then shows either the stored row or the details already found for a new operator. The base's
 * m_record holds the row between steps: its id tells new from existing and its kind steers the
 * checks. On save the form checks its fields, lays them over a copy of m_record, and the base
 * inserts or updates before accepting. The Edit functions at the end return the saved id, or 0
 * when the dialog was cancelled.
 */
#include "frm_add_oman.h"

#include "audit/frm_audit_log.h"
#include "data/datam.h"
#include "oman_ui.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "operators.h"
#include "util/messages.h"
#include "util/validators.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kKinds[] = "Select * from KindOwner\nOrder by Id";
const char kTraderKinds[] = "Select * from T_rvid";
// Courts are picked by region: the REGIONCODE chosen here is what ends up in the record's
// courtReg.
const char kCourts[] = "Select * from Regions";

} // namespace

// --- OmanFormBase --------------------------------------------------------------------

OmanFormBase::OmanFormBase(int id, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Лице извършващо дейността"));
    // Zero or a negative id both become 0, the mark of a new operator that isNew() tests.
    m_record.id = id > 0 ? id : 0;
}

// Creates the shared widgets in the order the rows appear, so it must run before openLists(),
// showRecord() or any connect on btnSave. The derived constructors call it because captions and
// extra rows differ. traderRows may be empty, but identifierRows is called unchecked and must hold
// a function: calling an empty std::function throws.
void OmanFormBase::buildForm(const QString &nameCaption, const QString &regionCaption, const QString &nasmeCaption,
                             const QString &addrCaption, const std::function<void(QFormLayout *)> &traderRows,
                             const std::function<void(QFormLayout *)> &identifierRows)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    cbKind = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Вид на лицето"), cbKind);
    edName = NameEdit(100, this);
    form->addRow(nameCaption, edName);
    if (traderRows)
        traderRows(form);
    address = new oman::AddressLists(form, this, regionCaption, nasmeCaption);
    edAddr = MaxLengthEdit(50, this);
    form->addRow(addrCaption, edAddr);
    edJk = MaxLengthEdit(30, this);
    form->addRow(QStringLiteral("Жк./Кв"), edJk);
    edNum = MaxLengthEdit(10, this);
    form->addRow(QStringLiteral("Номер"), edNum);
    edBlok = MaxLengthEdit(10, this);
    form->addRow(QStringLiteral("Блок"), edBlok);
    edVh = MaxLengthEdit(3, this);
    form->addRow(QStringLiteral("Вх."), edVh);
    edEt = MaxLengthEdit(3, this);
    form->addRow(QStringLiteral("Ет."), edEt);
    edAp = MaxLengthEdit(5, this);
    form->addRow(QStringLiteral("Ап."), edAp);
    edPkod = DigitsEdit(4, this);
    form->addRow(QStringLiteral("Пощ.код"), edPkod);
    identifierRows(form);
    const oman::ContactEdits contact = oman::addContactRows(form, this);
    edPhone = contact.phone;
    edFax = contact.fax;
    edEmail = contact.email;

    QHBoxLayout *buttons = OkExitRow(btnSave, btnExit, QStringLiteral("Запис"), this);
    // Both lambdas read the form when they are called, so the title carries the name as typed at
    // that moment. A new operator has no id yet and gives an empty key.
    AddHistoryButton(
        buttons, QStringLiteral("OMANAGERS"), [this] { return isNew() ? QString() : QString::number(m_record.id); },
        [this] { return QStringLiteral("Лице %1 – %2").arg(m_record.id).arg(edName->text().trimmed()); }, this);
    layout->addLayout(buttons);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Starting value for a new operator; showing a stored or found record afterwards replaces it.
    edPkod->setText(QStringLiteral("0"));
}

// Loads the lists before any value is chosen in them. The kind goes into m_record as well as the
// combo, because kind() reads the record and the combo is disabled. When an existing operator is
// edited, showRecord() later replaces both with the stored kind, and the default address with the
// stored one.
void OmanFormBase::openLists(int kind)
{
    cbKind->load(Datam->db, QString::fromUtf8(kKinds), QStringLiteral("ID"), {QStringLiteral("NAME")});
    address->load(Datam->db);
    address->chooseDefaults();
    m_record.kindCust = kind;
    cbKind->setKeyValue(kind);
    cbKind->setEnabled(false);
}

void OmanFormBase::showRecord(const OperatorRecord &r)
{
    // The whole row is kept, not just what has an edit: fieldsRecord() starts from it, so columns
    // the form does not show return to the store unchanged.
    m_record = r;
    cbKind->setKeyValue(r.kindCust);
    edName->setText(r.name);
    address->choose(r.region, r.nasme);
    edAddr->setText(r.addr);
    edJk->setText(r.jk);
    edNum->setText(r.num);
    edBlok->setText(r.blok);
    edVh->setText(r.vh);
    edEt->setText(r.et);
    edAp->setText(r.ap);
    edPkod->setText(QString::number(r.pkod));
    edPhone->setText(r.phone);
    edFax->setText(r.fax);
    edEmail->setText(r.email);
}

bool OmanFormBase::checkNameAndAddress()
{
    // A true condition means the field fails. The texts are trimmed first, so a name or address of
    // spaces alone counts as missing.
    return passes({
        {address->region().isEmpty(), "Неизбрана област ", address->cbRegion},
        {address->nasme().isEmpty(), "Неизбрано населено място", address->cbNasme},
        {edName->text().trimmed().isEmpty(), "Неизбрана фирма или трите имена на лицето ", edName},
        {edAddr->text().trimmed().isEmpty(), "Неизбран адрес на управление на фирмата или адрес на лицето", edAddr},
    }, CheckBox::Error);
}

// Copies m_record and overlays the shared edits, which keeps the id and the kind as they were. The
// numbers and the trader's columns (dnom, bulstat, rvid, courtReg, fdelo) are not touched here;
// each form's btnSaveClick() has to set them before calling save().
OperatorRecord OmanFormBase::fieldsRecord() const
{
    OperatorRecord r = m_record;
    r.name = edName->text().trimmed();
    r.region = address->region();
    r.nasme = address->nasme();
    r.addr = edAddr->text().trimmed();
    r.jk = edJk->text().trimmed();
    r.num = edNum->text().trimmed();
    r.blok = edBlok->text().trimmed();
    r.vh = edVh->text().trimmed();
    r.et = edEt->text().trimmed();
    r.ap = edAp->text().trimmed();
    r.pkod = oman::postalCode(edPkod);
    r.phone = edPhone->text().trimmed();
    r.fax = edFax->text().trimmed();
    r.email = edEmail->text().trimmed();
    return r;
}

// Works on its own copy of the record, so a failed insert leaves m_record with id 0 and the next
// click inserts again. The dialog stays open on every early return. For an existing row,
// guardedSave() also gets showStored() as the way to bring the stored values back into the form.
void OmanFormBase::save(OperatorRecord r, const std::function<bool()> &taken, const QString &takenWarning,
                        int (OperatorStore::*insert)(const OperatorRecord &))
{
    if (isNew()) {
        const QString failed =
            QStringLiteral("Грешка при запис на новото лице, извършващо дейността\nError in Insert Omanagers\n");
        bool found = false;
        // The duplicate check is guarded apart from the insert: if the query itself fails, nothing
        // is written and found is not consulted.
        if (!guarded([&] { found = taken(); }, failed))
            return;
        if (found) {
            ShowWarning(takenWarning);
            return;
        }
        // The member pointer selects insertFirm or insertPerson. The parentheses are needed
        // because a call binds tighter than .* does. The returned id goes into the copy, which
        // becomes m_record only after success.
        if (!guarded([&] { r.id = (m_store.*insert)(r); }, failed))
            return;
    } else if (!guardedSave(this, [&] { m_store.update(r); }, [&] { return showStored(); },
                            QStringLiteral("Грешка при запис на промените по лицето, извършващо дейността\n"
                                           "Error in Edite Omanagers\n"))) {
        return;
    }
    // Must come before accept(): the opening routine reads savedId() from m_record as soon as
    // exec() returns.
    m_record = r;
    news::saved((kind() == TraderOperator ? QStringLiteral("търговец ") : QStringLiteral("лице ")) + r.name);
    accept();
}

// --- TfrmAddOmanF ----------------------------------------------------------------------

TfrmAddOmanF::TfrmAddOmanF(int id, const std::optional<TFirma> &found, QWidget *parent) : OmanFormBase(id, parent)
{
    // The row lambdas run inside this call, so all the trader widgets exist by the time the lines
    // below connect and load them.
    buildForm(
        QStringLiteral("Фирма на търговеца"), QStringLiteral("Седалище - област"),
        QStringLiteral("Седалище - Населено място"), QStringLiteral("Адрес на управление - Бул./Ул."),
        [this](QFormLayout *form) {
            cbRvid = new widgets::LookupCombo(this);
            form->addRow(QStringLiteral("Вид търговец"), cbRvid);
            cbCourt = new widgets::LookupCombo(this);
            form->addRow(QStringLiteral("Регистриран от окръжен съд"), cbCourt);
            edFdelo = MaxLengthEdit(15, this);
            form->addRow(QStringLiteral("Фирмено дело N:/г-"), edFdelo);
        },
        [this](QFormLayout *form) {
            edBulstat = MaxLengthEdit(15, this);
            form->addRow(QStringLiteral("Булстат"), edBulstat);
            edDnom = DigitsEdit(10, this);
            form->addRow(QStringLiteral("Данъчен.N:"), edDnom);
        });
    connect(btnSave, &QPushButton::clicked, this, &TfrmAddOmanF::btnSaveClick);

    // One guard covers all the reading: a failure in one step skips the steps after it, but the
    // constructor still finishes and the dialog opens.
    guarded([&] {
        cbRvid->load(Datam->db, QString::fromUtf8(kTraderKinds), QStringLiteral("ID"),
                     {QStringLiteral("NAME"), QStringLiteral("F_INI")});
        cbCourt->load(Datam->db, QString::fromUtf8(kCourts), QStringLiteral("REGIONCODE"),
                      {QStringLiteral("REGIONNAME")});
        openLists(TraderOperator);
        if (isNew()) {
            // A firm the register knows fills the form; one it does not keeps the numbers typed.
            if (found && !found->Name.isEmpty()) {
                showFoundFirma(*found);
            } else if (found) {
                edDnom->setText(found->Dnom.trimmed());
                edBulstat->setText(found->Bulstat.trimmed());
            }
        } else {
            // A virtual call from a constructor reaches only the class under construction. It
            // works here because this class overrides showStored(); the same call in
            // OmanFormBase's constructor would hit a pure virtual.
            showStored();
        }
    });
    cbRvid->setFocus();
}

// Reads into a local record first, so a row that is gone returns false with the fields and
// m_record untouched. It serves both the first filling and the reload during save().
bool TfrmAddOmanF::showStored()
{
    OperatorRecord stored;
    if (!m_store.load(m_record.id, stored))
        return false;
    // Also replaces the trader kind set by openLists() with the stored one. An operator stored as
    // a person and opened in this form is therefore checked as a person in btnSaveClick().
    showRecord(stored);
    cbRvid->setKeyValue(stored.rvid);
    cbCourt->setKeyValue(stored.courtReg);
    edFdelo->setText(stored.fdelo);
    edBulstat->setText(stored.bulstat);
    edDnom->setText(stored.dnom);
    return true;
}

// Fills only the edits and lists. m_record keeps id 0, so the operator is still new and saving
// inserts a row, with whatever the clerk changed in the meantime.
void TfrmAddOmanF::showFoundFirma(const TFirma &f)
{
    edName->setText(f.Name.trimmed());
    edDnom->setText(f.Dnom.trimmed());
    edBulstat->setText(f.Bulstat.trimmed());
    edFdelo->setText(f.Fdelo.trimmed());
    edAddr->setText(f.Addr.trimmed());
    edPhone->setText(f.Phone.trimmed());
    edFax->setText(f.Fax.trimmed());
    edNum->setText(f.AddrNum.trimmed());
    edBlok->setText(f.AddrBlok.trimmed());
    edVh->setText(f.AddrVh.trimmed());
    edEt->setText(f.AddrEt.trimmed());
    edAp->setText(f.AddrAp.trimmed());
    edPkod->setText(QString::number(f.Pkod));
    edJk->setText(f.AddrJk.trimmed());
    cbRvid->setKeyValue(f.Rvid);
    cbCourt->setKeyValue(f.CourtReg.trimmed());
    address->choose(f.Region, f.Nasme);
}

// The checks follow the kind in the record, not the class of the form. The trader kind is required
// only of a trader, and the numbers are checked after the name and address.
void TfrmAddOmanF::btnSaveClick()
{
    const bool trader = kind() == TraderOperator;
    if (!passes({{trader && !cbRvid->keyValue().isValid(), "Неизбран вид на търговеца", cbRvid}}, CheckBox::Error))
        return;
    if (!checkNameAndAddress())
        return;
    const QString dnom = edDnom->text().trimmed();
    const QString bulstat = edBulstat->text().trimmed();
    // Both trader numbers may be left empty; a filled tax number passes if it is valid either as
    // an EGN or as a tax number. For a person operator the same field must hold a valid EGN. Any
    // other kind passes without a number check.
    if (!passes({
            {trader && !dnom.isEmpty() && !IsValidEgn(dnom) && !IsValidTaxNumber(dnom),
             "Въведеният от Вас данъчен номер(Егн на ЕТ) не е коректен", edDnom},
            {trader && !bulstat.isEmpty() && !IsValidBulstat(bulstat),
             "Въведеният от Вас Булстат за търговеца не е коректен", edBulstat},
            {kind() == PersonOperator && !IsValidEgn(dnom), "Въведеният от Вас ЕГН не е коректен", edDnom},
        }, CheckBox::Error))
        return;

    OperatorRecord r = fieldsRecord();
    const QVariant rvid = cbRvid->keyValue();
    // Lists left without a choice are stored as 0 for the trader kind and as the text "0" for the
    // court.
    r.rvid = rvid.isValid() ? rvid.toInt() : 0;
    const QVariant court = cbCourt->keyValue();
    r.courtReg = court.isValid() ? court.toString().trimmed() : QStringLiteral("0");
    r.fdelo = edFdelo->text().trimmed();
    r.bulstat = bulstat;
    r.dnom = dnom;

    // Only a trader with a filled Bulstat is looked up, so traders without one do not block each
    // other. The lambda holds references to locals, which is fine because save() calls it before
    // returning.
    save(r, [&] { return trader && !bulstat.isEmpty() && m_store.bulstatTaken(bulstat); },
         QStringLiteral("Съществува в регистъра на лицата извършващи дейността лице с въвеждания "
                        "от Вас Булстат! Моля проверете"),
         &OperatorStore::insertFirm);
}

// --- TfrmAddOman2F ---------------------------------------------------------------------

TfrmAddOman2F::TfrmAddOman2F(int id, int personKind, const std::optional<Tperson> &found, QWidget *parent)
    : OmanFormBase(id, parent)
{
    // The empty braces stand for traderRows, so buildForm() skips that step and the address
    // follows the name directly.
    buildForm(QStringLiteral("Трите имена на лицето"), QStringLiteral("Местоживеене-област"),
              QStringLiteral("Населено място"), QStringLiteral("Бул./Ул."), {}, [this](QFormLayout *form) {
                  edEgn = DigitsEdit(10, this);
                  form->addRow(QStringLiteral("Егн/Енч"), edEgn);
              });
    connect(btnSave, &QPushButton::clicked, this, &TfrmAddOman2F::btnSaveClick);

    guarded([&] {
        // The kind passed in decides whether the EGN is checked on save. For an existing operator,
        // showStored() then puts the stored kind in its place.
        openLists(personKind);
        if (isNew()) {
            if (found && !found->Name.isEmpty())
                showFoundPerson(*found);
            else if (found)
                edEgn->setText(found->Egn.trimmed());
        } else {
            showStored();
        }
    });
    edEgn->setFocus();
}

bool TfrmAddOman2F::showStored()
{
    OperatorRecord stored;
    if (!m_store.load(m_record.id, stored))
        return false;
    showRecord(stored);
    // The person's number is kept in dnom, the column that holds a trader's tax number.
    edEgn->setText(stored.dnom);
    return true;
}

void TfrmAddOman2F::showFoundPerson(const Tperson &p)
{
    edName->setText(p.Name.trimmed());
    edEgn->setText(p.Egn.trimmed());
    edAddr->setText(p.Addr.trimmed());
    edPhone->setText(p.Phone.trimmed());
    edFax->setText(p.Fax.trimmed());
    edPkod->setText(QString::number(p.Pkod));
    edJk->setText(p.AddrJk.trimmed());
    edNum->setText(p.AddrNum.trimmed());
    edBlok->setText(p.AddrBlok.trimmed());
    edVh->setText(p.AddrVh.trimmed());
    edEt->setText(p.AddrEt.trimmed());
    edAp->setText(p.AddrAp.trimmed());
    address->choose(p.Region, p.Nasme);
}

void TfrmAddOman2F::btnSaveClick()
{
    if (!checkNameAndAddress())
        return;
    const QString egn = edEgn->text().trimmed();
    // Only the person kind must have a valid EGN. For another kind any digits pass, and so does an
    // empty field.
    if (!passes({{kind() == PersonOperator && !IsValidEgn(egn), "Въведеният от Вас ЕГН не е коректен", edEgn}}, CheckBox::Error))
        return;

    OperatorRecord r = fieldsRecord();
    // The trader's columns are set to the same values the trader form writes when nothing is
    // entered, whatever the loaded record held.
    r.rvid = 0;
    r.fdelo.clear();
    r.bulstat.clear();
    r.courtReg = QStringLiteral("0");
    r.dnom = egn;

    // An empty ENCh names nobody: it must not match every operator without one.
    save(r, [&] { return !egn.isEmpty() && m_store.dnomTaken(egn); },
         QStringLiteral("Съществува в регистъра на лицата извършващи дейността лице с въвеждания "
                        "от Вас Дан.N:/Егн! Моля проверете"),
         &OperatorStore::insertPerson);
}

// --- opening routines ------------------------------------------------------------------

int EditOmanFirm(int id, const std::optional<TFirma> &found)
{
    // The form lives on the stack and is read after exec() has returned. The result is tested
    // first because savedId() of an existing operator is above 0 even when the clerk cancelled.
    TfrmAddOmanF form(id, found, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

int EditOmanPerson(int id, int kind, const std::optional<Tperson> &found)
{
    TfrmAddOman2F form(id, kind, found, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}
