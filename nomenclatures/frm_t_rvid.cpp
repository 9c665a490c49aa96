#include "frm_t_rvid.h"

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
    addToolBar(QStringLiteral("Ред."), QStringLiteral("Трие"), false);
    addGrid(new ListModel({{QStringLiteral("F_INI"), 70, true}, {QStringLiteral("NAME"), 300}}, this));
    resize(440, 420);
    ReloadList();
    DBGrid1->setFocus();
}

void TfrmT_RvidF::ReloadList()
{
    try {
        m_rows = m_store.entityKinds();
    } catch (const fb::Error &e) {
        ShowError(e.message());
        m_rows.clear();
    }
    QList<ListModel::Row> rows;
    for (const EntityKindRecord &k : std::as_const(m_rows))
        rows.append({k.id, {k.fIni, k.name}});
    model->setRows(rows);
}

int TfrmT_RvidF::currentId() const
{
    const int row = CurrentRow(DBGrid1);
    return row >= 0 ? m_rows[row].id : 0;
}

void TfrmT_RvidF::btnNewClick()
{
    EditEntityKind(0);
    ReloadList();
}

void TfrmT_RvidF::btnEditClick()
{
    // Kind 0 (a natural person) is the program's own and stays as it is.
    const int id = currentId();
    if (id == 0)
        return;
    EditEntityKind(id);
    ReloadList();
    SelectRow(DBGrid1, model->rowOfKey(id));
    DBGrid1->setFocus();
}

void TfrmT_RvidF::btnDeleteClick()
{
    const int id = currentId();
    if (id == 0)
        return;
    const int row = CurrentRow(DBGrid1);
    if (!Confirm(QStringLiteral("Потвърдете изтриването на ") + m_rows[row].name.trimmed()))
        return;
    try {
        if (!m_store.deleteEntityKind(id)) {
            ShowWarning(QStringLiteral("Имате стопански субекти или собственици от този вид! Не се разрешава изтриване "
                                       "на тази номенклатура! Първо променете вида им и тогава изтрийте номенклатурата"));
            return;
        }
    } catch (const fb::Error &e) {
        ShowError(e.message());
        return;
    }
    ReloadList();
    SelectRow(DBGrid1, qMin(row, model->rowCount() - 1));
    DBGrid1->setFocus();
}

TfrmAddT_rvidF::TfrmAddT_rvidF(int id, QWidget *parent)
    : QDialog(parent)
    , m_id(id)
    , m_store(Datam->db)
{
    setWindowTitle(id == 0 ? QStringLiteral("Нов") : QStringLiteral("Редакция"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Edit1 = new QLineEdit;
    Edit1->setMaxLength(6);
    Edit2 = new QLineEdit;
    Edit2->setMaxLength(40);
    form->addRow(QStringLiteral("Вид търговец"), Edit1);
    form->addRow(QStringLiteral("Наименование"), Edit2);
    layout->addLayout(form);
    const EditorButtons buttons = AddEditorButtons(this, layout, QStringLiteral("Добре"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfrmAddT_rvidF::btnOKClick);
    connect(Edit2, &QLineEdit::textChanged, this, [this] { btnOK->setEnabled(!Edit2->text().isEmpty()); });
    btnOK->setEnabled(false);
    Edit1->setFocus();
}

bool TfrmAddT_rvidF::Load()
{
    if (m_id == 0)
        return true;
    EntityKindRecord k;
    if (!ReadEdited([&] { return m_store.entityKind(m_id, k); },
                    QStringLiteral("Този вид стопански субект вече няма в номенклатурата")))
        return false;
    Edit1->setText(k.fIni);
    Edit2->setText(k.name);
    return true;
}

void TfrmAddT_rvidF::btnOKClick()
{
    if (Edit2->text().isEmpty())
        return;
    const EntityKindRecord k{m_id, Edit1->text(), Edit2->text()};
    if (SaveEdited(m_id, [&] { return m_store.insertEntityKind(k); }, [&] { m_store.updateEntityKind(k); }))
        accept();
}
