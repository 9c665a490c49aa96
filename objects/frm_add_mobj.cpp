/*
 * Edits an object of the register in two dialogs, one for the object alone and one that also ties
 * it to a document, with a small third dialog for its extra data. Both main dialogs fill their
 * fields through showStored, which is also the reload step when a save meets another station's
 * change. The id, the version read and the extra data are kept by the dialog itself, and
 * btnSaveClick puts them into the record before writing. An id of 0 means the object is not stored
 * yet. Extra data reach the database only with that save.
 */
#include "frm_add_mobj.h"

#include "audit/frm_audit_log.h"
#include "auth/access.h"
#include "data/datam.h"
#include "mobj_fields.h"
#include "nomenclatures/nomenclatures.h"
#include "objects.h"
#include "ui/empty_list.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "util/messages.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// --- TfrmAddMobjF -------------------------------------------------------------

TfrmAddMobjF::TfrmAddMobjF(int mobjId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_id(mobjId)
{
    setWindowTitle(QStringLiteral("Добавяне на нов обект"));
    auto *layout = new QVBoxLayout(this);
    fields = new MobjFields(this);
    layout->addWidget(fields);
    cbCategory = new QComboBox(this);
    cbCategory->addItems({QStringLiteral("Не е категоризиран"), QStringLiteral("1- звезда"), QStringLiteral("2-звезди"),
                          QStringLiteral("3-звезди"), QStringLiteral("4-звезди"), QStringLiteral("5-звезди")});
    auto *category = new QFormLayout;
    category->addRow(QStringLiteral("Категория"), cbCategory);
    layout->addLayout(category);
    QHBoxLayout *buttons = OkExitRow(btnSave, btnExit, QStringLiteral("Запис"), this);
    // The key and the title are passed as functions, so they follow the dialog's current id and
    // name; a new object gives an empty key.
    AddHistoryButton(
        buttons, QStringLiteral("MOBJ"), [this] { return m_id > 0 ? QString::number(m_id) : QString(); },
        [this] { return QStringLiteral("Обект %1 – %2").arg(m_id).arg(fields->edName->text().trimmed()); }, this);
    layout->addLayout(buttons);

    connect(fields->btnVid, &QPushButton::clicked, this, &TfrmAddMobjF::btnVidClick);
    connect(fields->btnStreet, &QPushButton::clicked, this, &TfrmAddMobjF::btnStreetClick);
    connect(fields->btnExt, &QPushButton::clicked, this, &TfrmAddMobjF::btnExtClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmAddMobjF::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    fields->setUpperCaseName(Datam->NamesInUpperCase == 1);
    guarded([&] {
        fields->loadLookups(Datam->db);
        // An existing object brings its own region; the defaults below are for a new one or one
        // that was not found.
        if (!(m_id > 0 && showStored())) {
            fields->loadRegion(Datam->db, Datam->DefaultRegionCode);
            fields->cbRegion->setCurrentIndex(fields->cbRegion->count() > 0 ? 0 : -1);
            fields->cbNasme->setKeyValue(Datam->DefaultNasmeCode);
            cbCategory->setCurrentIndex(0);
        }
    });
    fields->cbVid->setFocus();
}

// Returns false with the fields untouched when the row is gone. On success the fields, the extra
// data and the version all come from one read, so a save after a reload is checked against the
// fresh row.
bool TfrmAddMobjF::showStored()
{
    MobjRecord m;
    if (!m_store.load(m_id, m))
        return false;
    fields->loadRegion(Datam->db, m.regionCode);
    fields->setRecord(m);
    // The combo index is the stored category. A number outside 0 to 5 is drawn to the nearer end,
    // so 7 shows as index 5 and a save then writes 5.
    cbCategory->setCurrentIndex(qBound(0, m.category, 5));
    extra = m.extra;
    m_version = m.version;
    return true;
}

// These values have no field in the main dialogs, hence the null first member. The captions are
// written in full, since two of the values are dates.
QList<ShownValue> ExtraValues(const MobjExtra &extra)
{
    return {{nullptr, QStringLiteral("Санитарно разрешително - номер"), extra.sNum},
            {nullptr, QStringLiteral("Дата на санитарното разрешително"), extra.sDate},
            {nullptr, QStringLiteral("Справка за обекта - номер"), extra.sprObjNum},
            {nullptr, QStringLiteral("Дата на справката за обекта"), extra.sprObjDate}};
}

void TfrmAddMobjF::btnVidClick()
{
    if (AccessDenied(1))
        return;
    const auto chosen = ChooseObjectKind();
    // Reloaded even after a cancel, as the list may have changed while it was open, and before the
    // selection, or a kind just added would not be found.
    guarded([&] { fields->reloadKinds(Datam->db); });
    if (chosen)
        fields->cbVid->setKeyValue(chosen->id);
}

void TfrmAddMobjF::btnStreetClick()
{
    const auto chosen = ChooseStreet();
    guarded([&] { fields->reloadStreets(Datam->db); });
    if (chosen)
        fields->cbStreet->setKeyValue(*chosen);
}

bool TfrmAddMobjF::offersEmptyLists()
{
    const QString withoutIt = QStringLiteral("обектът не може да бъде записан без избор от него");
    // A list counts as empty only when it has no rows and no key is set, so an object that already
    // has a kind or street is not stopped.
    const auto empty = [](widgets::LookupCombo *field) { return field->count() == 0 && !field->keyValue().isValid(); };
    return OfferEmptyList(empty(fields->cbVid), {ObjectKindsPlace(), [this] { btnVidClick(); }}, withoutIt, fields->cbVid)
        || OfferEmptyList(empty(fields->cbStreet), {StreetsPlace(), [this] { btnStreetClick(); }}, withoutIt,
                          fields->cbStreet);
}

void TfrmAddMobjF::btnExtClick()
{
    // A cancel keeps the previous extra data; an accepted dialog replaces all four values, cleared
    // ones included.
    if (const auto edited = EditObjExt(extra))
        extra = *edited;
}

void TfrmAddMobjF::btnSaveClick()
{
    // Each check runs only when those before it passed, and nothing is written until all three
    // have.
    if (offersEmptyLists() || !CheckMobjChoices(fields) || !widgets::CheckTypedValues(this))
        return;
    MobjRecord m = fields->record();
    m.id = m_id;
    m.category = cbCategory->currentIndex();
    m.extra = extra;
    // This is the version of the last read. After a reload the next press of save builds a new
    // record with the new version.
    m.version = m_version;
    const bool saved = guardedSave(
        this,
        [&] {
            // m_id changes only once insert has returned, so a failed insert leaves it as it was
            // and the next try inserts again.
            if (m_id > 0)
                m_store.update(m);
            else
                m_id = m_store.insert(m);
        },
        [&] { return showStored(); },
        m_id > 0 ? QStringLiteral("Грешка при запис на промените по обекта\nError in Insert Mobj\n")
                 : QStringLiteral("Грешка при запис на новия обект\nError in Insert Mobj\n"),
        [&] { return ExtraValues(extra); });
    if (saved) {
        news::saved(QStringLiteral("обект ") + m.name.trimmed());
        accept();
    }
}

// --- TfrmAddMobjMoreF ---------------------------------------------------------

TfrmAddMobjMoreF::TfrmAddMobjMoreF(int mobjId, int docId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_docId(docId)
    , m_id(mobjId)
{
    setWindowTitle(QStringLiteral("Добавяне на нов обект"));
    auto *layout = new QVBoxLayout(this);
    fields = new MobjFields(this);
    layout->addWidget(fields);
    auto *link = new QFormLayout;
    edFromDate = new widgets::DateLineEdit(this);
    edIdx = new QLineEdit(this);
    edIdx->setReadOnly(true);
    link->addRow(QStringLiteral("Обекта се включва към документа от"), edFromDate);
    link->addRow(QStringLiteral("Пореден номер на обекта към док."), edIdx);
    layout->addLayout(link);
    layout->addLayout(OkExitRow(btnSave, btnExit, QStringLiteral("Запис"), this));
    // Neither button has a handler in this dialog.
    fields->btnVid->hide();
    fields->btnStreet->hide();

    connect(fields->btnExt, &QPushButton::clicked, this, &TfrmAddMobjMoreF::btnExtClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmAddMobjMoreF::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Upper case is asked for here whatever Datam->NamesInUpperCase says, unlike in TfrmAddMobjF.
    fields->setUpperCaseName(true);
    guarded([&] {
        fields->loadLookups(Datam->db);
        if (!(m_id > 0 && showStored())) {
            // An id whose row was not found is dropped, so that saving inserts a new object
            // instead of updating a missing one.
            m_id = 0;
            fields->loadRegion(Datam->db, Datam->DefaultRegionCode);
            // No region is preselected, while TfrmAddMobjF takes the first of the list.
            fields->cbRegion->setCurrentIndex(-1);
            // The next number in the document: with 4 as its highest, the object gets 5.
            m_idx = m_store.maxMobjIdx(m_docId) + 1;
            edFromDate->setDate(QDate::currentDate());
        }
        edIdx->setText(QString::number(m_idx));
    });
    fields->cbVid->setFocus();
}

// Fills the object's fields and then its link to the document. A stored link gives its own number
// and date; otherwise the object is offered as the next one, from today. A reload runs this too,
// so a number or date on screen may be replaced.
bool TfrmAddMobjMoreF::showStored()
{
    MobjRecord m;
    if (!m_store.load(m_id, m))
        return false;
    fields->loadRegion(Datam->db, m.regionCode);
    fields->setRecord(m);
    extra = m.extra;
    m_version = m.version;
    DocObjLink l;
    if (m_store.link(m_docId, m_id, l)) {
        m_idx = l.mobjIdx;
        edFromDate->setDate(l.fromDate);
    } else { // an object of the register the document does not list yet
        m_idx = m_store.maxMobjIdx(m_docId) + 1;
        edFromDate->setDate(QDate::currentDate());
    }
    edIdx->setText(QString::number(m_idx));
    return true;
}

void TfrmAddMobjMoreF::btnExtClick()
{
    if (const auto edited = EditObjExt(extra))
        extra = *edited;
}

void TfrmAddMobjMoreF::btnSaveClick()
{
    if (!CheckMobjChoices(fields) || !widgets::CheckTypedValues(this))
        return;
    MobjRecord m = fields->record();
    m.id = m_id;
    m.extra = extra;
    m.version = m_version;
    // For a new object m_id is still 0 here, as the key is known only when insertWithLink returns
    // it.
    const DocObjLink link{m_docId, m_id, m_idx, edFromDate->date()};
    const bool saved = guardedSave(
        this,
        [&] {
            if (m_id > 0)
                m_store.updateWithLink(m, link);
            else
                m_id = m_store.insertWithLink(m, link);
        },
        [&] { return showStored(); },
        m_id > 0 ? QStringLiteral("Грешка при запис на промените по обекта\nError in Insert Mobj\n")
                 : QStringLiteral("Грешка при запис на новия обект\nError in Insert Mobj\n"),
        [&] { return ExtraValues(extra); });
    if (saved)
        accept();
}

// --- TfrmObjExtF --------------------------------------------------------------

TfrmObjExtF::TfrmObjExtF(const MobjExtra &extra, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Допълнителни данни за обекта"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edSNum = new QLineEdit(this);
    edSNum->setMaxLength(30);
    edSDate = new widgets::DateLineEdit(this);
    edSprObjNum = new QLineEdit(this);
    edSprObjNum->setMaxLength(30);
    edSprObjDate = new widgets::DateLineEdit(this);
    form->addRow(QStringLiteral("Санитарно разрешително - номер"), edSNum);
    form->addRow(QStringLiteral("Дата"), edSDate);
    form->addRow(QStringLiteral("Справка за обекта - номер"), edSprObjNum);
    form->addRow(QStringLiteral("Дата"), edSprObjDate);
    // Two fields share the caption "Дата"; the clerk is told which one is wrong.
    edSDate->setAccessibleName(QStringLiteral("Дата на санитарното разрешително"));
    edSprObjDate->setAccessibleName(QStringLiteral("Дата на справката за обекта"));
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));

    edSNum->setText(extra.sNum);
    edSDate->setText(extra.sDate);
    edSprObjNum->setText(extra.sprObjNum);
    edSprObjDate->setText(extra.sprObjDate);

    // A wrongly typed value keeps the dialog open; exit skips the check and drops what was typed.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (widgets::CheckTypedValues(this))
            accept();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

MobjExtra TfrmObjExtF::extra() const
{
    // The order must follow the members of MobjExtra, since the values are assigned by position.
    // All four are passed as text, so a swap would compile unnoticed.
    return {edSNum->text(), edSDate->text(), edSprObjNum->text(), edSprObjDate->text()};
}

// --- opening routines -----------------------------------------------------------

int EditMobj(int mobjId)
{
    TfrmAddMobjF form(mobjId, QApplication::activeWindow());
    // 0 stands for a cancel, since the dialog accepts only after its save succeeded.
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

int EditMobjMore(int mobjId, int docId)
{
    TfrmAddMobjMoreF form(mobjId, docId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}

std::optional<MobjExtra> EditObjExt(const MobjExtra &extra)
{
    TfrmObjExtF form(extra, QApplication::activeWindow());
    // A cancel gives nothing rather than empty values, which would wipe the data the caller holds.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.extra();
}
