/*
 * Lists the kinds of economic entities and edits one of them in a small dialog. The list form
 * reads all kinds into m_rows, shows them in the same order and works on the current one through
 * its id, with 0 standing for a row that must not be touched. After an edit or a deletion the list
 * is read again and a row is selected anew. The editor carries the version of the record from
 * reading to saving.
 */
#include "frm_t_rvid.h"

#include "ui/command_state.h"

#include "data/datam.h"
#include "nomenclature_ui.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "nomenclatures.h"
#include "util/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmT_RvidF::TfrmT_RvidF(QWidget *parent)
    : NomenclatureListForm(QStringLiteral("Видове стопански субекти"), parent)
    , m_store(Datam->db)
{
    // This form has no btnSearchClick of its own; the list forms that have one pass true here.
    addToolBar(QStringLiteral("Ред."), QStringLiteral("Трие"), false);
    addGrid(new ListModel({{QStringLiteral("Съкращение"), 90, true}, {QStringLiteral("Наименование"), 300}}, this));
    resize(440, 420);
    ReloadList();
    table->setFocus();
}

void TfrmT_RvidF::ReloadList()
{
    if (!guarded([&] { m_rows = m_store.entityKinds(); }))
        m_rows.clear();
    QList<ListModel::Row> rows;
    for (const EntityKindRecord &k : std::as_const(m_rows))
        rows.append({k.id, {k.fIni, k.name}});
    model->setRows(rows);
}

// Zero covers both no current row and the kind whose id is 0, so callers need a single test before
// editing or deleting.
int TfrmT_RvidF::currentId() const
{
    const int row = CurrentRow(table);
    return row >= 0 ? m_rows[row].id : 0;
}

void TfrmT_RvidF::btnNewClick()
{
    const int id = EditEntityKind(0);
    ReloadList();
    if (id > 0)
        SelectRow(table, model->rowOfKey(id)); // the new kind current
}

void TfrmT_RvidF::btnEditClick()
{
    // Kind 0 (a natural person) is the program's own and stays as it is.
    const int id = currentId();
    if (id == 0)
        return;
    EditEntityKind(id);
    ReloadList();
    SelectRow(table, model->rowOfKey(id));
    table->setFocus();
}

void TfrmT_RvidF::btnDeleteClick()
{
    const int id = currentId();
    if (id == 0)
        return;
    // A nonzero id has already shown that there is a current row, so the index is valid here. It
    // is kept to pick a neighbour after the reload.
    const int row = CurrentRow(table);
    if (!Confirm(QStringLiteral("Потвърдете изтриването на ") + m_rows[row].name.trimmed()))
        return;
    bool deleted = false;
    if (!guarded([&] { deleted = m_store.deleteEntityKind(id); }))
        return;
    // The store refuses when an owner or a manager still refers to this kind; nothing has been
    // deleted then.
    if (!deleted) {
        ShowWarning(QStringLiteral("Имате стопански субекти или собственици от този вид! Не се разрешава изтриване "
                                   "на тази номенклатура! Първо променете вида им и тогава изтрийте номенклатурата"));
        return;
    }
    ReloadList();
    SelectRow(table, qMin(row, model->rowCount() - 1));
    table->setFocus();
}

TfrmAddT_rvidF::TfrmAddT_rvidF(int id, QWidget *parent)
    : QDialog(parent)
    , m_id(id)
    , m_store(Datam->db)
{
    setWindowTitle(id == 0 ? QStringLiteral("Нов") : QStringLiteral("Редакция"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edShortForm = new QLineEdit;
    edShortForm->setMaxLength(6);
    edName = new QLineEdit;
    edName->setMaxLength(40);
    form->addRow(QStringLiteral("Вид търговец"), edShortForm);
    form->addRow(QStringLiteral("Наименование"), edName);
    layout->addLayout(form);
    const EditorButtons buttons = AddEditorButtons(this, layout, QStringLiteral("Добре"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfrmAddT_rvidF::btnOKClick);
    // Only the name is required, here and in btnOKClick; the short form may stay empty.
    const auto followName = [this] {
        enableCommand(btnOK, !edName->text().isEmpty(), QStringLiteral("Въведете наименование"));
    };
    connect(edName, &QLineEdit::textChanged, this, followName);
    followName();
    edShortForm->setFocus();
}

bool TfrmAddT_rvidF::Load()
{
    // A new kind has nothing to read. For an existing one this must run before the dialog is
    // shown, or the fields stay empty and the version 0.
    return m_id == 0 || ReadEdited([&] { return showStored(); },
                                   QStringLiteral("Този вид стопански субект вече няма в номенклатурата"));
}

bool TfrmAddT_rvidF::showStored()
{
    EntityKindRecord k;
    if (!m_store.entityKind(m_id, k))
        return false;
    edShortForm->setText(k.fIni);
    edName->setText(k.name);
    // Taken from the same read as the fields, so that a save sends the version belonging to the
    // text that was loaded.
    m_version = k.version;
    return true;
}

void TfrmAddT_rvidF::btnOKClick()
{
    if (edName->text().isEmpty())
        return;
    // The values are matched by position with the members of EntityKindRecord; changing the order
    // of members there means changing it here.
    const EntityKindRecord k{m_id, edShortForm->text(), edName->text(), m_version};
    if (SaveEdited(this, m_id, [&] { return m_store.insertEntityKind(k); }, [&] { m_store.updateEntityKind(k); },
                   [&] { return showStored(); }, QStringLiteral("вид търговец ") + k.name.trimmed()))
        accept();
}
