/*
 * Shows the objects of a document: a chooser opens either the list with the main object or the
 * list of additional ones, and both share a base form with an address panel. A command reads its
 * keys from the current row, opens another form or calls the store, and then puts the grid back on
 * a row. The main list is keyed by the object and the additional list by the link between object
 * and document, so currentId() means something different in each, while currentObject() gives the
 * object in both. A replaced main object travels back to the caller through a reference parameter.
 */
#include "frm_doc_obj.h"

#include "auth/access.h"
#include "data/datam.h"
#include "frm_get_mobj.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "objects.h"
#include "ui/form_pieces.h"
#include "ui/text_viewer.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Selects by the object's key, not by the document's, so the window shows a replaced object only
// after m_mobjId has changed.
const char kMainObjectStatement[] = "Select * from ViewMobj Where rId=:Id Order by rnum";
const char kMoreObjectsStatement[] = "Select * from ViewDocMoreobj(:DocId) Order by rnum";

const QString kDate = QStringLiteral("dd.MM.yyyy");

QString removeQuestion(const QString &name)
{
    return QStringLiteral("Сигурни ли сте, че желаете да премахнете: ") + name;
}

} // namespace

// --- TfrmTakeObjF ---------------------------------------------------------------

TfrmTakeObjF::TfrmTakeObjF(int docId, int mobjId, QWidget *parent)
    : QDialog(parent)
    , m_docId(docId)
    , m_mobjId(mobjId)
{
    setWindowTitle(QStringLiteral("Избор на обект към документа"));
    auto *layout = new QVBoxLayout(this);
    lstChoice = new QListWidget(this);
    lstChoice->addItems({QStringLiteral("Данни за основен обект към документа"),
                         QStringLiteral("Данни за допълнителни обекти към документа")});
    lstChoice->setCurrentRow(0);
    layout->addWidget(lstChoice);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TfrmTakeObjF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstChoice, &QListWidget::itemActivated, this, &TfrmTakeObjF::btnOkClick);
    resize(420, 160);
}

// Does not accept, and ignores what the two lists return. With no current row (-1) nothing opens.
void TfrmTakeObjF::btnOkClick()
{
    if (lstChoice->currentRow() == 0) {
        // The next choice shows the object as replaced in this one.
        ShowDocMainObj(m_docId, m_mobjId);
    } else if (lstChoice->currentRow() == 1) {
        ShowDocMoreObj(m_docId);
    }
}

// --- DocObjListForm -------------------------------------------------------------

DocObjListForm::DocObjListForm(const QString &title, const QString &keyField, QWidget *parent)
    : RegisterForm(title, parent, keyField)
    , m_store(Datam->db)
{
}

// Must run before the first refresh, because rowChanged() writes to the labels made here.
void DocObjListForm::addDetails()
{
    auto *panel = new QGridLayout;
    // Each logical column takes two grid columns, one for the caption and one for the value. The
    // municipality, at row 1 and column 1, gets its caption in grid column 2 and its value in 3.
    // The label is passed as a reference to the pointer, so the member itself is set.
    const auto add = [&](QLabel *&label, const QString &caption, int row, int column) {
        label = new QLabel(this);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        panel->addWidget(new QLabel(caption, this), row, column * 2);
        panel->addWidget(label, row, column * 2 + 1);
    };
    add(lblVid, QStringLiteral("Вид обект"), 0, 0);
    add(lblRegion, QStringLiteral("Област"), 1, 0);
    add(lblObst, QStringLiteral("Община"), 1, 1);
    add(lblNasme, QStringLiteral("Населено място"), 2, 0);
    add(lblStreet, QStringLiteral("Ул."), 3, 0);
    add(lblNum, QStringLiteral("N:"), 3, 1);
    lblCommon = new QLabel(this);
    // Has no caption; it starts under the first value column and spans grid columns 1 to 3.
    panel->addWidget(lblCommon, 4, 1, 1, 3);
    m_layout->addLayout(panel);
    connect(grid, &grid::GridView::currentRowChanged, this, &DocObjListForm::rowChanged);
}

// Reads RID, which both statements supply, instead of the grid key, which in the additional list
// is a link.
int DocObjListForm::currentObject() const
{
    return grid->currentRow() >= 0 ? grid->currentValue(QStringLiteral("RID")).toInt() : 0;
}

// Gives an empty string when there is no current row, so rowChanged() blanks the panel for an
// empty list.
QString DocObjListForm::currentText(const QString &field) const
{
    return grid->currentRow() >= 0 ? grid->currentValue(field).toString().trimmed() : QString();
}

void DocObjListForm::rowChanged()
{
    lblVid->setText(currentText(QStringLiteral("RVIDNAME")));
    lblRegion->setText(currentText(QStringLiteral("RREGIONNAME")));
    lblObst->setText(currentText(QStringLiteral("ROBSTNAME")));
    lblNasme->setText(currentText(QStringLiteral("RNASMENAME")));
    lblStreet->setText(currentText(QStringLiteral("RADDR_STREATNAME")));
    lblNum->setText(currentText(QStringLiteral("RADDR_NUM")));
    lblCommon->setText(currentText(QStringLiteral("RADDR_COMMON")));
}

void DocObjListForm::showOwners()
{
    const int id = currentObject();
    if (id <= 0)
        return;
    // The owners are opened by object, but the row is found again by the grid key. In the
    // additional list, object 7 under link 31 opens the owners of 7 and returns to 31.
    const int key = currentId();
    // The four texts go into one arg() call, which replaces all the markers in a single pass. With
    // chained calls, a name containing something like %2 would be taken for a marker.
    ShowObjOwners(id, QStringLiteral("Вид Обект: %1 Ул./Бул./ %2 N:%3 Име:%4")
                          .arg(currentText(QStringLiteral("RVIDNAME")), currentText(QStringLiteral("RADDR_STREATNAME")),
                               currentText(QStringLiteral("RADDR_NUM")), currentText(QStringLiteral("RNAME"))));
    relocate(key);
}

// --- TfrmDocObjF ----------------------------------------------------------------

TfrmDocObjF::TfrmDocObjF(int docId, int mobjId, QWidget *parent)
    : DocObjListForm(QStringLiteral("Обект към документа"), QStringLiteral("RID"), parent)
    , m_docId(docId)
    , m_mobjId(mobjId)
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbChange = AddAction(m_bar, QStringLiteral("Размяна"));
    sbEdit = AddAction(m_bar, QStringLiteral("Ред."), QStringLiteral("Редакция на данни за обект"));
    sbDelete = AddAction(m_bar, QStringLiteral("Трие"), QStringLiteral("Премахни обект"));
    sbInfo = AddAction(m_bar, QStringLiteral("Инфо."), QStringLiteral("Повече информация за обекта"));
    sbOwners = AddAction(m_bar, QStringLiteral("Собств."), QStringLiteral("Собственици"));
    sbNotes = AddAction(m_bar, QStringLiteral("Бележки"), QStringLiteral("Бележки за обекта"));
    grid->setColumns({{.field = QStringLiteral("RVIDNAME"), .title = QStringLiteral("Вид на обекта"), .width = 180},
                      {.field = QStringLiteral("RNAME"), .title = QStringLiteral("Наименование на обекта"), .width = 300}});
    addDetails();

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbChange, &QAction::triggered, this, &TfrmDocObjF::sbChangeClick);
    connect(sbEdit, &QAction::triggered, this, &TfrmDocObjF::sbEditClick);
    connect(sbDelete, &QAction::triggered, this, &TfrmDocObjF::sbDeleteClick);
    connect(sbInfo, &QAction::triggered, this, &TfrmDocObjF::sbInfoClick);
    connect(sbOwners, &QAction::triggered, this, &TfrmDocObjF::showOwners);
    connect(sbNotes, &QAction::triggered, this, &TfrmDocObjF::sbNotesClick);
    pickOnActivation();
    resize(640, 380);
    // Comes last, since the refresh needs the columns and the panel in place.
    refreshGuarded();
}

void TfrmDocObjF::RefreshList()
{
    grid->open(Datam->db, QString::fromUtf8(kMainObjectStatement), {{QStringLiteral("Id"), m_mobjId}});
    grid->table()->setFocus();
}

void TfrmDocObjF::sbChangeClick()
{
    if (AccessDenied(2))
        return;
    const std::optional<int> chosen = ChooseMobj(m_mobjId);
    // A cancelled choice, a key that is not positive or the object already shown leaves the
    // document as it is. The list is refreshed in all these cases too.
    if (chosen && *chosen > 0 && *chosen != m_mobjId) {
        // The window shows the new object only once the document names it.
        if (guarded([&] { m_store.setMainObject(m_docId, *chosen); },
                    QStringLiteral("Обектът на документа не е сменен.\nError in Update Docs\n")))
            m_mobjId = *chosen;
    }
    refreshGuarded();
}

void TfrmDocObjF::sbEditClick()
{
    if (AccessDenied(2) || !hasCurrentRow())
        return;
    const int id = currentId();
    EditMobj(id);
    relocate(id);
}

// Removes the object itself, where the additional list removes only a link. Its use is looked up
// before the question, so that the clerk is not asked about an object that cannot go.
void TfrmDocObjF::sbDeleteClick()
{
    if (AccessDenied(3) || !hasCurrentRow())
        return;
    const int id = currentId();
    MobjInUse use = MobjInUse::No;
    // The order matters: when the lookup fails, use still holds No, and the failed guard must stop
    // the removal before that value is consulted.
    if (!guarded([&] { use = m_store.usage(id); }) || ShowMobjInUse(use))
        return;
    if (!Confirm(removeQuestion(currentText(QStringLiteral("RNAME")))))
        return;
    // remove() reports the use once more, since the object may have come into use while the
    // question was open.
    if (guarded([&] { use = m_store.remove(id); }))
        ShowMobjInUse(use);
    refreshGuarded();
}

void TfrmDocObjF::sbInfoClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
    ShowInfoObjEx(id);
    // Only the current row is restored here, without a call to refresh the list.
    grid->locate(id);
}

void TfrmDocObjF::sbNotesClick()
{
    if (!hasCurrentRow())
        return;
    const int id = currentId();
    EditObjectNotes(id);
    grid->locate(id);
}

// --- TfrmDocMoreObjF ------------------------------------------------------------

TfrmDocMoreObjF::TfrmDocMoreObjF(int docId, QWidget *parent)
    : DocObjListForm(QStringLiteral("Допълнителни обекти към документа"), QStringLiteral("RDOCOBJID"), parent)
    , m_docId(docId)
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbNew = AddAction(m_bar, QStringLiteral("Нов"), QStringLiteral("Нов допълнителен обект към документа"));
    sbEdit = AddAction(m_bar, QStringLiteral("Редакция"), QStringLiteral("Редакция на данни за обект"));
    sbDelete = AddAction(m_bar, QStringLiteral("Изтрий"), QStringLiteral("Премахни обект"));
    sbOwners = AddAction(m_bar, QStringLiteral("Собств."), QStringLiteral("Собственици"));
    grid->setColumns({{.field = QStringLiteral("RVIDNAME"), .title = QStringLiteral("Вид на обекта"), .width = 180},
                      {.field = QStringLiteral("VFROMDATE"), .title = QStringLiteral("Включен от"), .width = 80,
                       .format = kDate},
                      {.field = QStringLiteral("RNAME"), .title = QStringLiteral("Наименование на обекта"), .width = 300}});
    addDetails();

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbNew, &QAction::triggered, this, &TfrmDocMoreObjF::sbNewClick);
    connect(sbEdit, &QAction::triggered, this, &TfrmDocMoreObjF::sbEditClick);
    connect(sbDelete, &QAction::triggered, this, &TfrmDocMoreObjF::sbDeleteClick);
    connect(sbOwners, &QAction::triggered, this, &TfrmDocMoreObjF::showOwners);
    // Activating a row just closes the list with acceptance; ShowDocMoreObj() reports that as true
    // and does not say which row it was.
    connect(grid, &grid::GridView::rowActivated, this, &QDialog::accept);
    resize(700, 420);
    refreshGuarded();
}

void TfrmDocMoreObjF::RefreshList()
{
    grid->open(Datam->db, QString::fromUtf8(kMoreObjectsStatement), {{QStringLiteral("DocId"), m_docId}});
    grid->table()->setFocus();
}

// Translates an object into its row, because the grid can only locate links. It refreshes first,
// reads all rows so that the search covers the whole list, and stops at the first row with the
// object. If none matches, the current row stays as the refresh left it.
void TfrmDocMoreObjF::relocateObject(int mobjId)
{
    if (!refreshGuarded() || mobjId <= 0)
        return;
    grid::GridModel *model = grid->model();
    model->fetchAll();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rawValue(row, QStringLiteral("RID")).toInt() == mobjId) {
            grid->locate(model->keyOf(row));
            return;
        }
    }
}

void TfrmDocMoreObjF::sbNewClick()
{
    if (AccessDenied(2))
        return;
    const int before = currentId();
    grid::GridModel *model = grid->model();
    // All rows are needed before the keys are collected: a link left out here would later look
    // like the new one.
    model->fetchAll();
    QSet<int> links;
    for (int row = 0; row < model->rowCount(); ++row)
        links.insert(model->keyOf(row).toInt());
    // The list is refreshed only if the form reported success. Otherwise, or if the refresh fails,
    // the earlier row is sought again.
    if (!EditMobjMore(0, m_docId) || !refreshGuarded()) {
        relocate(before);
        return;
    }
    // The new object's link is the one the list did not have.
    model->fetchAll();
    // EditMobjMore() returns no key, so the two sets are compared. With links 4 and 9 before and
    // 4, 9 and 12 after, the grid goes to 12.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!links.contains(model->keyOf(row).toInt())) {
            grid->locate(model->keyOf(row));
            return;
        }
    }
}

void TfrmDocMoreObjF::sbEditClick()
{
    if (AccessDenied(2) || !hasCurrentRow())
        return;
    // The editing form takes the object and the document, so the object's key is kept here and the
    // row is found through relocateObject() and not by its link.
    const int mobjId = currentObject();
    EditMobjMore(mobjId, m_docId);
    relocateObject(mobjId);
}

// Takes the object off this document through its link, so it does not look up the object's use as
// the main list does.
void TfrmDocMoreObjF::sbDeleteClick()
{
    if (AccessDenied(3) || !hasCurrentRow())
        return;
    const int linkId = currentId();
    if (!Confirm(removeQuestion(currentText(QStringLiteral("RNAME")))))
        return;
    guarded([&] { m_store.removeLink(m_docId, linkId); });
    // If the removal failed, the row is still there and its link finds it again.
    relocate(linkId);
}

// --- opening routines -----------------------------------------------------------

void TakeDocObj(int docId, int mobjId)
{
    TfrmTakeObjF form(docId, mobjId, QApplication::activeWindow());
    // The result is not used, because the chooser is never accepted and leaving it is its only
    // end.
    form.exec();
}

// mobjId goes in as the object to show and comes out as the one the document names now. It is
// written back even when the list was left without a pick, since a replacement has already been
// stored by then. The return value is the picked key, or 0 when none was picked.
int ShowDocMainObj(int docId, int &mobjId)
{
    TfrmDocObjF form(docId, mobjId, QApplication::activeWindow());
    const int picked = form.exec() == QDialog::Accepted ? form.pickedId() : 0;
    mobjId = form.mobjId();
    return picked;
}

bool ShowDocMoreObj(int docId)
{
    TfrmDocMoreObjF form(docId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}
