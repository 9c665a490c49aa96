/*
 * Keeps the list of documents to attach to a request and records the number and date of each one
 * presented. MakeAttach builds the list form, lets it make an offer for an empty list and then
 * shows it. Activating a row opens TfrmPresentDocF through EditPresentedDoc, while the toolbar
 * removes a row or has the missing documents of the request's kind added. Every change is written
 * at once through the store, so the list's OK and exit buttons differ only in a result that
 * MakeAttach ignores.
 */
#include "frm_make_attach.h"

#include "auth/access.h"
#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "nomenclatures/kinds_store.h"
#include "nomenclatures/nomenclatures.h"
#include "requests.h"
#include "ui/changed_record.h"
#include "ui/empty_list.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "util/messages.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// --- TfrmMakeAttachF ------------------------------------------------------------

TfrmMakeAttachF::TfrmMakeAttachF(int runiq, QWidget *parent)
    : RegisterForm(QStringLiteral("Документи за прилагане към вх.документ"), parent, QStringLiteral("ID"),
                   GridAt::Later)
    , m_store(Datam->db)
    , m_runiq(runiq)
{
    btnRequired = AddAction(m_bar, QStringLiteral("Изисквани док."),
                            QStringLiteral("Документи за прилагане към заявления"));
    btnRemove = AddAction(m_bar, QStringLiteral("Премахни изискван документ"));
    btnCheck = AddAction(m_bar, QStringLiteral("Провери списъка за нови изисквани документи"));
    lblHint = new QLabel(QStringLiteral("Кликнете върху изисквания документ за да въведете данни по него"), this);
    m_layout->addWidget(lblHint);
    // The base was told to place the grid later, so that the hint label comes above it; the grid
    // is set up only after this call.
    addGrid();
    const QIcon present = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon missing = style()->standardIcon(QStyle::SP_DialogCancelButton);
    // The icons are chosen by the text of DOCEXIST: "0" shows the cancel icon and "1" the apply
    // icon, which a row gets once markPresent has set the column to 1.
    grid->setColumns({
        {.field = QStringLiteral("DOCEXIST"), .title = QStringLiteral("A"), .width = 28,
         .icons = {{QStringLiteral("0"), missing}, {QStringLiteral("1"), present}}, .iconOnly = true},
        {.field = QStringLiteral("DOCNUM"), .title = QStringLiteral("Док.N:"), .width = 90},
        {.field = QStringLiteral("DOCDATE"), .title = QStringLiteral("От дата"), .width = 80},
        {.field = QStringLiteral("NAME"), .title = QStringLiteral("Изискван документ за прилагане"), .width = 420},
    });
    m_layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    resize(700, 420);

    connect(btnRequired, &QAction::triggered, this, &TfrmMakeAttachF::btnRequiredClick);
    connect(btnRemove, &QAction::triggered, this, &TfrmMakeAttachF::btnRemoveClick);
    connect(btnCheck, &QAction::triggered, this, &TfrmMakeAttachF::btnCheckClick);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &grid::GridView::rowActivated, this, &TfrmMakeAttachF::gridDblClick);
    refreshGuarded();
    grid->setFocus(); // Enter opens the current document
}

bool TfrmMakeAttachF::offerRequiredDocuments()
{
    // Relies on the list having been read by the constructor. A list with rows needs no offer.
    if (grid->model()->rowCount() > 0)
        return false;
    std::optional<int> kind;
    ReqKindRecord kindRecord;
    // Becomes false only for a known kind without documents to attach. An unknown kind counts as
    // requiring some: with kind empty, !kind is true and attachKinds is not asked. For a known
    // kind whose attachKinds is empty, both sides are false, and OfferEmptyList gets true as its
    // first argument.
    bool required = true;
    // The reads share one guarded call, so a failure in either store ends the method without an
    // offer.
    if (!guarded([&] {
            KindsStore kinds(Datam->db);
            kind = m_store.requestKind(m_runiq);
            required = !kind || !kinds.attachKinds(*kind).isEmpty();
            if (kind)
                kinds.reqKind(*kind, kindRecord);
        }))
        return false;
    // The action handed over is the toolbar's own handler, so its access check applies here as
    // well.
    return OfferEmptyList(!required,
                          {AttachKindsPlace(), [this] { btnRequiredClick(); },
                           QStringLiteral("за „%1“").arg(kindRecord.name.trimmed())},
                          QStringLiteral("към заявлението няма какво да се приложи"), grid);
}

void TfrmMakeAttachF::RefreshList()
{
    grid->open(Datam->db, AttachmentStore::attachedDocsSql(), {{QStringLiteral("pRuniq"), m_runiq}});
}

void TfrmMakeAttachF::gridDblClick(int row)
{
    // The id comes from the activated row rather than from the current one.
    const int id = grid->model()->rawValue(row, QStringLiteral("ID")).toInt();
    // A cancelled dialog returns 0, and the list is then left as it is.
    if (id > 0 && EditPresentedDoc(id) > 0)
        relocate(id);
}

void TfrmMakeAttachF::btnRemoveClick()
{
    const int id = currentId();
    // Without a current row there is no id to delete.
    if (id <= 0)
        return;
    if (guarded([&] { m_store.removeAttachedDoc(id); }))
        relocate(id);
}

void TfrmMakeAttachF::btnCheckClick()
{
    std::optional<int> kind;
    // A failed read ends here; the warning below is for a read that succeeded but found no request
    // or no kind.
    if (!guarded([&] { kind = m_store.requestKind(m_runiq); }))
        return;
    if (!kind) {
        ShowWarning(QStringLiteral("Не мога да актуализирам списъка с изисквани документи по това заявление, защото "
                                   "не успявам да го идентифицирам!"));
        return;
    }
    // The kind was read just above, so a kind changed since the form was opened is the one used.
    if (guarded([&] { m_store.preloadAttachedDocs(m_runiq, *kind); }))
        relocate(currentId());
}

void TfrmMakeAttachF::btnRequiredClick()
{
    // The nomenclature is edited here as from its own menu command, at that command's level.
    if (AccessDenied(kAttachKindsLevel))
        return;
    std::optional<int> kind;
    // A failed read does not stop this handler, unlike btnCheckClick: kind stays empty and is
    // passed on that way.
    guarded([&] { kind = m_store.requestKind(m_runiq); });
    ShowAttachKinds(kind); // on the application's own kind
    // Runs once ShowAttachKinds has returned, so that documents newly required there can reach
    // this request's list.
    btnCheckClick();
}

// --- TfrmPresentDocF ------------------------------------------------------------

TfrmPresentDocF::TfrmPresentDocF(int id, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Данни за приложен документ"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    form->addRow(Edit1);
    Edit2 = MaxLengthEdit(30, this);
    form->addRow(QStringLiteral("Номер на документа"), Edit2);
    Edit3 = new widgets::DateLineEdit(this);
    form->addRow(QStringLiteral("Дата на документа"), Edit3);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    // As tall as its rows: a dialog not shown yet is a default window's height.
    resize(460, sizeHint().height());
    connect(btnOk, &QPushButton::clicked, this, &TfrmPresentDocF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Has to come before showStored, which looks the row up by m_doc.id.
    m_doc.id = id;
    guarded([&] { showStored(); });
    Edit2->setFocus();
}

bool TfrmPresentDocF::showStored()
{
    // Read into a local first: when the row is gone, m_doc and the fields keep what they held.
    // Otherwise m_doc is replaced whole, including the version the next save is checked against.
    PresentedDoc stored;
    if (!m_store.loadPresented(m_doc.id, stored))
        return false;
    m_doc = stored;
    Edit1->setText(stored.name);
    // setText leaves the cursor at the end, which would show the tail of a long name; this brings
    // its beginning into view.
    Edit1->setCursorPosition(0);
    Edit2->setText(stored.number.trimmed());
    Edit3->setText(stored.date.trimmed());
    return true;
}

void TfrmPresentDocF::btnOkClick()
{
    // A date, when given, is a real one: the lists and printed forms show it as typed.
    if (!widgets::CheckTypedValues(this))
        return;
    // Id, name and version come from the last read, and only the number and date from the fields.
    // m_doc itself stays as stored if the save fails.
    PresentedDoc doc = m_doc;
    doc.number = Edit2->text();
    doc.date = Edit3->text();
    // The second lambda loads the stored row again into m_doc and the fields, so a further OK
    // works from the version then shown.
    if (guardedSave(this, [&] { m_store.markPresent(doc); }, [&] { return showStored(); },
                    QStringLiteral("Грешка при запис на данните за приложения документ\nError in Edite AttachedDocs\n"))) {
        news::saved(QStringLiteral("представен документ ") + doc.name.trimmed());
        accept();
    }
}

int EditPresentedDoc(int id)
{
    TfrmPresentDocF f(id);
    // The dialog accepts only after a successful save, so a positive result tells the caller that
    // the row has changed.
    return f.exec() == QDialog::Accepted ? id : 0;
}

// --- opening routine -------------------------------------------------------------

void MakeAttach(int runiq)
{
    TfrmMakeAttachF f(runiq);
    // Comes before exec(), so documents added through the offer are in the list when it appears.
    // The list is shown whatever the answer.
    f.offerRequiredDocuments();
    f.exec();
}
