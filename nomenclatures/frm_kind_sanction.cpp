/*
 * Maintains the kinds of sanction as a list of names, entered and changed in a simple text box.
 * ReloadList rebuilds m_rows and the grid in the same order, so a row number serves both. Adding
 * and editing end in reloadAt, which finds the row by id, while a completed deletion selects by
 * position.
 */
#include "frm_kind_sanction.h"

#include "data/datam.h"
#include "grid/grid_view.h"
#include "nomenclature_ui.h"

#include <QPushButton>
#include <QTableView>

namespace {

// Shared by the column header, the prompt for a new name and the edit box.
const QString kCaption = QStringLiteral("Вид на мярката");

} // namespace

TfrmKindSanctionF::TfrmKindSanctionF(QWidget *parent)
    : NomenclatureListForm(QStringLiteral("Видове санкции и административни мерки"), parent)
    , m_store(Datam->db)
{
    addToolBar(QStringLiteral("Ред."), QStringLiteral("Трие"), false);
    addGrid(new ListModel({{kCaption, 420}}, this));
    resize(480, 400);
    // Double click or Enter edits the row.
    connect(grid, &grid::GridView::rowActivated, this, [this] { btnEditClick(); });
    // Needs the grid from addGrid, because it writes to the model and focuses the table.
    ReloadList();
}

void TfrmKindSanctionF::ReloadList()
{
    // Cleared first, so a failed read shows an empty list and not the old rows.
    m_rows.clear();
    guarded([this] { m_rows = m_store.sanctionKinds(); });
    QList<ListModel::Row> rows;
    for (const SanctionKindRecord &k : std::as_const(m_rows))
        rows.append(ListModel::Row{k.id, QStringList{k.name}});
    model->setRows(rows);
    table->setFocus();
}

void TfrmKindSanctionF::reloadAt(int id)
{
    ReloadList();
    SelectRow(table, model->rowOfKey(id));
}

int TfrmKindSanctionF::currentRow() const
{
    const int row = CurrentRow(table);
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void TfrmKindSanctionF::btnNewClick()
{
    const QString name = AskText(QStringLiteral("Нов"), kCaption).trimmed();
    if (name.isEmpty())
        return;
    // Stays 0 if the insert fails; the list is read again all the same, but the saved notice is
    // given only after success.
    int id = 0;
    if (guarded([&] { id = m_store.insertSanctionKind(name); },
                QStringLiteral("Грешка при запис на новия вид мярка\nError in Insert KindSanction\n")))
        news::saved(QStringLiteral("вид мярка ") + name);
    reloadAt(id);
}

void TfrmKindSanctionF::btnEditClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // A copy, because k.id is still needed after the reload has replaced m_rows.
    const SanctionKindRecord k = m_rows[row];
    EditNameInBox(
        k, kCaption, true, [&](const SanctionKindRecord &edited) { m_store.updateSanctionKind(edited); },
        [&](int id) { return m_store.sanctionKind(id); }, QStringLiteral("вид мярка "),
        QStringLiteral("Грешка при запис на промените по вида мярка\nError in Update KindSanction\n"));
    reloadAt(k.id);
}

void TfrmKindSanctionF::btnDeleteClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const SanctionKindRecord k = m_rows[row];
    if (!Confirm(QStringLiteral("Потвърдете премахването на: ") + k.name))
        return;
    // Separates a failed call, where guarded returns false, from a refusal because measures of
    // this kind exist. Either way the list is left alone.
    bool deleted = false;
    if (!guarded([&] { deleted = m_store.deleteSanctionKind(k.id); }))
        return;
    if (!deleted) {
        ShowWarning(QStringLiteral("Има наложени мерки от вида \"%1\": той не може да бъде премахнат, докато ги има.")
                        .arg(k.name.trimmed()));
        return;
    }
    ReloadList();
    // Deleting the only row gives qMin(0, -1), so -1: no row to select.
    SelectRow(table, qMin(row, model->rowCount() - 1));
}
