/*
 * Lists the sanctions imposed under one document and lets the user add, change, delete and print
 * them. ShowSanctions runs the list as a modal form; its new and edit actions go through
 * EditSanction, which runs the entry dialog and hands back the saved id, or 0 when the dialog was
 * not accepted. The list is filled by a select on the document id, while single acts are loaded,
 * saved and removed through a SanctionStore that each form holds for itself. Both forms take
 * Datam->db while being constructed, so Datam must exist before either is opened.
 */
#include "frm_sanctions.h"

#include "data/datam.h"
#include "documents.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "nomenclatures/nomenclatures.h"
#include "ui/changed_record.h"
#include "ui/empty_list.h"
#include "ui/form_pieces.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parameter name must match the one bound in RefreshList, and the result columns must match
// the fields named in sanctionColumns.
const char kSanctionsStatement[] = "Select * from DocSanction(:nDocId) ORDER BY RDOC_NUM";
const char kKindsStatement[] = "Select * from KindSanction order by Id";
const char kImposedByStatement[] = "Select * from KindSanctionBy order by Id";

const QString kDate = QStringLiteral("dd.MM.yyyy");

// The footer reads across two columns: the word "Брой" under the number and the count under the
// date. RISLIMITED maps 0 and 1 to "Не" and "Да", the same values the entry dialog saves from the
// index of cbLimited.
grid::GridColumns sanctionColumns()
{
    using grid::Footer;
    return {{.field = QStringLiteral("RDOC_NUM"), .title = QStringLiteral("1"), .group = QStringLiteral("Док. N:"),
             .width = 90, .footer = Footer::Text, .footerText = QStringLiteral("Брой")},
            {.field = QStringLiteral("RDOC_DATE"), .title = QStringLiteral("2"), .group = QStringLiteral("От дата"),
             .width = 80, .format = kDate, .footer = Footer::Count},
            {.field = QStringLiteral("RKINDMAYORACTSNAME"), .title = QStringLiteral("3"),
             .group = QStringLiteral("Вид на мярката"), .width = 200},
            {.field = QStringLiteral("RKINDAGENCYNAME"), .title = QStringLiteral("4"), .group = QStringLiteral("Наложена от"),
             .width = 200},
            {.field = QStringLiteral("RISLIMITED"), .title = QStringLiteral("5"), .group = QStringLiteral("Временна"),
             .width = 70, .valueTexts = {{QStringLiteral("0"), QStringLiteral("Не")}, {QStringLiteral("1"), QStringLiteral("Да")}}},
            {.field = QStringLiteral("RSANCTIONFROMDATE"), .title = QStringLiteral("6"), .group = QStringLiteral("От дата"),
             .width = 80},
            {.field = QStringLiteral("RSANCTIONTODATE"), .title = QStringLiteral("7"), .group = QStringLiteral("До дата"),
             .width = 80}};
}

} // namespace

// --- TfrmSanctionF --------------------------------------------------------------

TfrmSanctionF::TfrmSanctionF(int docId, QWidget *parent)
    : RegisterForm(QStringLiteral("Санкции и административни мерки"), parent, QStringLiteral("RID"))
    , m_store(Datam->db)
    , m_docId(docId)
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbNew = AddAction(m_bar, QStringLiteral("Нова"));
    sbEdit = AddAction(m_bar, QStringLiteral("Ред."));
    sbDelete = AddAction(m_bar, QStringLiteral("Изтрий"));
    sbPrint = AddAction(m_bar, QStringLiteral("Печат"));
    sbFooter = AddAction(m_bar, QStringLiteral("Сума"));
    sbFooter->setToolTip(QStringLiteral("Покажи/скрий реда с броя"));
    grid->setColumns(sanctionColumns());

    // The grid's pop-up menu: copying, marking all, saving the marked rows, closing.
    addSaveSelectionsAction();
    // A shortcut works only once its action belongs to a widget, so adding it to the table is what
    // makes Escape act there.
    auto *close = new QAction(QStringLiteral("Изход"), this);
    close->setShortcut(Qt::Key_Escape);
    grid->table()->addAction(close);

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(close, &QAction::triggered, this, &QDialog::reject);
    connect(sbNew, &QAction::triggered, this, &TfrmSanctionF::sbNewClick);
    connect(sbEdit, &QAction::triggered, this, &TfrmSanctionF::sbEditClick);
    connect(sbDelete, &QAction::triggered, this, &TfrmSanctionF::sbDeleteClick);
    connect(sbPrint, &QAction::triggered, this, &TfrmSanctionF::sbPrintClick);
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    // sbPrintClick calls this without testing it, and calling an empty std::function throws, so it
    // needs a default here.
    showPrintPreview = [this] { grid->printPreview(); };
    resize(900, 440);
    // The first fill waits for the columns to be set. It also belongs in this body because a
    // virtual call to RefreshList would not reach this class's override from the base constructor.
    refreshGuarded();
}

void TfrmSanctionF::RefreshList()
{
    grid->open(Datam->db, QString::fromUtf8(kSanctionsStatement), {{QStringLiteral("nDocId"), m_docId}});
    grid->table()->setFocus();
}

// The current id is read before the dialog opens, to have a row to return to. With act 12 current,
// saving a new act 31 relocates to 31; leaving the dialog gives 0 and relocates to 12.
void TfrmSanctionF::sbNewClick()
{
    const int before = currentId();
    const int added = EditSanction(0, m_docId);
    relocate(added > 0 ? added : before);
}

// The result of EditSanction is not needed, since the act keeps its id whether the dialog was
// saved or left.
void TfrmSanctionF::sbEditClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
    EditSanction(id, m_docId);
    relocate(id);
}

// The question is asked only when a row is current, as the first test short-circuits. The id is
// taken before the removal, while the row is still there to read it from.
void TfrmSanctionF::sbDeleteClick()
{
    if (!hasCurrentRow() || !Confirm(QStringLiteral("Потвърдете премахването на акта")))
        return;
    const int id = currentId();
    guarded([&] { m_store.remove(m_docId, id); });
    relocate(id);
}

void TfrmSanctionF::sbPrintClick()
{
    // All rows are fetched before counting, so that the test and the preview rest on the whole
    // list and not on a part loaded so far.
    grid->model()->fetchAll();
    if (grid->model()->rowCount() == 0) {
        ShowPlainMessage(QStringLiteral("Няма записи за печат"));
        return;
    }
    grid->setHeadingLines({Datam->MunicipalityName(), QString(), QStringLiteral("Санкции и административни мерки "),
                           QString()});
    grid->setFootingLines({QString(), QStringLiteral("Дата: ") + QDate::currentDate().toString(kDate)});
    showPrintPreview();
}

// --- TfrmAddSanF ----------------------------------------------------------------

TfrmAddSanF::TfrmAddSanF(int sanctionId, int docId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_docId(docId)
    , m_sanctionId(sanctionId)
{
    setWindowTitle(QStringLiteral("Санкция/административна мярка"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edNumber = MaxLengthEdit(15, this);
    edDate = new widgets::DateLineEdit(this);
    cbKind = new widgets::LookupCombo(this);
    cbImposedBy = new widgets::LookupCombo(this);
    edComment = MaxLengthEdit(80, this);
    cbLimited = new QComboBox(this);
    // The order of the items is part of the stored data: btnOkClick saves the index as isLimited,
    // so 0 must stay permanent and 1 temporary.
    cbLimited->addItems({QStringLiteral("Постоянна"), QStringLiteral("Временна")});
    edFromDate = new widgets::DateLineEdit(this);
    edToDate = new widgets::DateLineEdit(this);
    lblToDate = new QLabel(QStringLiteral("В сила до дата"), this);
    form->addRow(QStringLiteral("Номер на акта"), edNumber);
    form->addRow(QStringLiteral("Дата на акта"), edDate);
    form->addRow(QStringLiteral("Вид на мярката"), cbKind);
    form->addRow(QStringLiteral("Наложена от"), cbImposedBy);
    form->addRow(QStringLiteral("Кратко описание"), edComment);
    form->addRow(QStringLiteral("Санкцията е"), cbLimited);
    form->addRow(QStringLiteral("В сила от дата"), edFromDate);
    form->addRow(lblToDate, edToDate);
    edFromDate->setAccessibleName(QStringLiteral("В сила от дата"));
    edToDate->setAccessibleName(QStringLiteral("В сила до дата"));
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TfrmAddSanF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    edDate->setDate(QDate::currentDate());
    loadKinds();
    guarded([&] {
        cbImposedBy->load(Datam->db, QString::fromUtf8(kImposedByStatement), QStringLiteral("ID"),
                          {QStringLiteral("NAME")});
    });
    // Clearing both choices makes a new act start with no kind and no imposing body, which
    // btnOkClick then refuses until they are picked. It must come before showStored, or the stored
    // choices would be wiped.
    cbKind->setKeyValue(QVariant());
    cbImposedBy->setKeyValue(QVariant());
    if (m_sanctionId > 0)
        guarded([&] { showStored(); });
    // Called by hand because the signal is connected only afterwards, and for a new act the index
    // stays 0, so no change would be signalled to grey the end date.
    limitedChanged();
    connect(cbLimited, &QComboBox::currentIndexChanged, this, &TfrmAddSanF::limitedChanged);
    edNumber->setFocus();
}

// Used both when the dialog opens on an existing act and as the reload step given to guardedSave.
// When the load fails, the fields and m_version stay as they were.
bool TfrmAddSanF::showStored()
{
    SanctionRecord s;
    if (!m_store.load(m_sanctionId, s))
        return false;
    edNumber->setText(s.number);
    edDate->setDate(s.date.isValid() ? s.date : QDate::currentDate());
    edComment->setText(s.comment);
    // Only 1 selects temporary; a stored value such as 2 is shown as permanent.
    cbLimited->setCurrentIndex(s.isLimited == 1 ? 1 : 0);
    edFromDate->setDayText(s.fromDate);
    // Shown (greyed for a permanent act) so that a stored end date is saved again, not lost.
    edToDate->setDayText(s.toDate);
    cbKind->setKeyId(s.kind);
    cbImposedBy->setKeyId(s.imposedBy);
    // Taken from the same record as the fields, so the next save passes the version of the values
    // on screen.
    m_version = s.version;
    return true;
}

// The key is held across the load and set again afterwards. In the constructor nothing is chosen
// yet, so the combo simply gets its first list.
void TfrmAddSanF::loadKinds()
{
    const QVariant chosen = cbKind->keyValue();
    guarded([&] {
        cbKind->load(Datam->db, QString::fromUtf8(kKindsStatement), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
    cbKind->setKeyValue(chosen);
}

// Only the enabled state changes. The text of the end date stays, and btnOkClick reads it even
// while the field is greyed.
void TfrmAddSanF::limitedChanged()
{
    const bool temporary = cbLimited->currentIndex() == 1;
    edToDate->setEnabled(temporary);
    lblToDate->setEnabled(temporary);
}

void TfrmAddSanF::btnOkClick()
{
    // With no kinds to choose from, the user is offered the list of kinds, and the combo is
    // reloaded after it closes. A true result ends this attempt to save.
    if (OfferEmptyList(cbKind->count() == 0, {SanctionKindsPlace(), [this] {
                           ShowSanctionKinds();
                           loadKinds();
                       }},
                       QStringLiteral("мярката не може да бъде записана без избор от него"), cbKind))
        return;
    // Each entry pairs a failing condition with its message and the field concerned. A number of
    // spaces only counts as empty. The typed values are checked only after these entries have
    // passed.
    if (!passes({{!cbKind->keyValue().isValid(), "Изберете вид на мярката", cbKind},
                 {!cbImposedBy->keyValue().isValid(), "Изберете кой е наложил мярката", cbImposedBy},
                 {edNumber->text().trimmed().isEmpty(),
                  "Въведете номер на акта! Задължително е попълването на всички полета от формата,като само описанието "
                  "на акта е препоръчително",
                  edNumber}})
        || !widgets::CheckTypedValues(this))
        return;
    SanctionRecord s;
    // An id of 0 marks a new act, as in the constructor.
    s.id = m_sanctionId;
    s.docId = m_docId;
    s.kind = cbKind->keyId();
    s.imposedBy = cbImposedBy->keyId();
    s.number = edNumber->text();
    s.date = edDate->date();
    s.comment = edComment->text();
    s.isLimited = cbLimited->currentIndex();
    s.fromDate = edFromDate->dayText();
    s.toDate = edToDate->dayText();
    s.version = m_version;
    // The dialog closes as accepted only when guardedSave reports success; otherwise it stays
    // open. m_saved receives the id that EditSanction later returns.
    if (guardedSave(
            this, [&] { m_saved = m_store.save(s); }, [&] { return showStored(); },
            m_sanctionId > 0 ? QStringLiteral("Промените по акта не са записани.\nError in Updating act\n")
                             : QStringLiteral("Актът не е записан.\nError in Insert New act\n")))
        accept();
}

// --- opening routines -----------------------------------------------------------

void ShowSanctions(int docId)
{
    TfrmSanctionF form(docId, QApplication::activeWindow());
    form.exec();
}

// The form must outlive exec, because savedId is read from it after the dialog has closed.
int EditSanction(int sanctionId, int docId)
{
    TfrmAddSanF form(sanctionId, docId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.savedId() : 0;
}
