/*
 * Lists the kinds of objects, lets the user add, rename, delete and find them, and returns one as
 * the choice of the dialog. Toolbar, context menu and row activation work on the same m_rows,
 * which ReloadList fills in the order of the table. currentRow is the common gate for editing,
 * deleting and choosing: it lets through only a real row of a list that was read successfully. A
 * choice is left in chosenId and chosenName before the dialog is accepted.
 */
#include "frm_vid_obj.h"

#include "data/datam.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "nomenclature_ui.h"
#include "util/messages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmVidObjF::TfrmVidObjF(QWidget *parent)
    : NomenclatureListForm(QStringLiteral("Видове обекти"), parent)
    , m_store(Datam->db)
{
    addToolBar(QStringLiteral("Ред."), QStringLiteral("Трие"), true);
    addGrid(new ListModel({{QStringLiteral("Вид обект"), 360}}, this));
    resize(420, 440);

    mnuNew = new QAction(QStringLiteral("Нов"), this);
    mnuEdit = new QAction(QStringLiteral("Редакция"), this);
    mnuDelete = new QAction(QStringLiteral("Премахни"), this);
    mnuSearch = new QAction(QStringLiteral("Търси"), this);
    mnuExit = new QAction(QStringLiteral("Изход"), this);
    mnuExit->setShortcut(QKeySequence(Qt::Key_Escape));
    // ActionsContextMenu builds the menu from the actions of the table itself, so an action that
    // is not added here does not appear in it.
    table->addActions({mnuNew, mnuEdit, mnuDelete, mnuSearch, mnuExit});
    table->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(mnuNew, &QAction::triggered, this, &TfrmVidObjF::btnNewClick);
    connect(mnuEdit, &QAction::triggered, this, &TfrmVidObjF::btnEditClick);
    connect(mnuDelete, &QAction::triggered, this, &TfrmVidObjF::btnDeleteClick);
    connect(mnuSearch, &QAction::triggered, this, &TfrmVidObjF::btnSearchClick);
    connect(mnuExit, &QAction::triggered, this, &QDialog::reject);
    // Double click or Enter chooses the row.
    connect(grid, &grid::GridView::rowActivated, this, &TfrmVidObjF::tableDoubleClick);
    ReloadList();
}

void TfrmVidObjF::ReloadList()
{
    // Remembers whether the last read succeeded; while it is false, currentRow answers -1 and
    // editing, deleting and choosing do nothing.
    m_open = guarded([&] { m_rows = m_store.objectKinds(); });
    if (!m_open)
        m_rows.clear();
    QList<ListModel::Row> rows;
    for (const ObjectKindRecord &k : std::as_const(m_rows))
        rows.append(ListModel::Row{k.id, QStringList{k.name}});
    model->setRows(rows);
    table->setFocus();
}

// Gives -1 when the list could not be read, when no row is current and when the kind has id 0, so
// callers only test for a negative number.
int TfrmVidObjF::currentRow() const
{
    const int row = CurrentRow(table);
    return m_open && row >= 0 && m_rows[row].id != 0 ? row : -1;
}

void TfrmVidObjF::btnNewClick()
{
    const QString name = AskText(QStringLiteral("Нов"), QStringLiteral("Вид обект"));
    if (name.isEmpty())
        return;
    // The id stays 0 if the insert fails, and the news of a saved kind is sent only after a
    // success.
    int id = 0;
    if (guarded([&] { id = m_store.insertObjectKind(name); },
                QStringLiteral("Грешка при запис на новия вид обект\nError in Insert ObjVid\n")))
        news::saved(QStringLiteral("вид обект ") + name.trimmed());
    ReloadList();
    SelectRow(table, model->rowOfKey(id));
}

void TfrmVidObjF::btnEditClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // A copy, because ReloadList replaces m_rows. The list is ordered by name, so a renamed kind
    // may move and is found again by its id.
    const ObjectKindRecord k = m_rows[row];
    EditNameInBox(
        k, QStringLiteral("Вид обект"), false, [&](const ObjectKindRecord &edited) { m_store.updateObjectKind(edited); },
        [&](int id) { return m_store.objectKind(id); }, QStringLiteral("вид обект "),
        QStringLiteral("Грешка при запис на промените по вида обект\nError Update ObjVid\n"));
    ReloadList();
    SelectRow(table, model->rowOfKey(k.id));
}

void TfrmVidObjF::btnDeleteClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const ObjectKindRecord k = m_rows[row];
    if (!Confirm(QStringLiteral("Потвърдете премахването на: ") + k.name))
        return;
    bool deleted = false;
    // A false from guarded means the deletion failed; a false in deleted means that an object of
    // this kind exists and the store left the row alone.
    if (!guarded([&] { deleted = m_store.deleteObjectKind(k.id); }))
        return;
    if (!deleted) {
        ShowWarning(QStringLiteral("Имате Обект от регистъра от този вид! Не се разрешава изтриване на тази "
                                   "номенклатура! Първо премахнете обекта и тогава тази номенклатура"));
        return;
    }
    ReloadList();
    // Stays at the same position, or goes to the new last row when the last one was deleted.
    SelectRow(table, qMin(row, model->rowCount() - 1));
}

void TfrmVidObjF::btnSearchClick()
{
    const QString text = AskText(QStringLiteral("Търси"), QStringLiteral("Вид обект"));
    if (!text.isEmpty()) {
        // Upper and lower case matter here, unlike in the search for streets. The index found is
        // also the table row.
        const int found = FindByName(m_rows, text, Qt::CaseSensitive);
        if (found >= 0)
            SelectRow(table, found);
        else
            ShowWarning(QStringLiteral("Не намирам търсения от Вас вид Обект: ") + text);
    }
    table->setFocus();
}

void TfrmVidObjF::tableDoubleClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Both values are set before accept(), so they are ready when the caller regains control.
    chosenId = m_rows[row].id;
    chosenName = m_rows[row].name;
    accept();
}
