/*
 * Lists the documents to be attached for the kind of request chosen in the combo box, and edits
 * one such document in a dialog. Choosing a kind runs ReloadList, which fills m_rows and builds
 * the grid rows from it in the same order, so a grid row number also indexes m_rows. The new, edit
 * and delete commands work on the store, read the list again and then restore the current row, by
 * key or by position. The dialog fills its fields through showStored and writes them through
 * SaveEdited, sending back the version it read.
 */
#include "frm_attach.h"

#include "data/datam.h"
#include "nomenclature_ui.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "nomenclatures.h"
#include "util/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The picture of a kind of incoming document: its number on a colour of its own.
QPixmap kindPicture(int kind)
{
    static const QColor colours[] = {QColor(0x5b, 0x8d, 0xd6), QColor(0x4c, 0xaf, 0x50), QColor(0xe0, 0x9b, 0x2d),
                                     QColor(0xc6, 0x4b, 0x4b), QColor(0x8e, 0x6c, 0xc1), QColor(0x2f, 0xa4, 0xa9),
                                     QColor(0x9e, 0x7b, 0x5a), QColor(0xd1, 0x5f, 0xa0), QColor(0x6d, 0x7f, 0x8c),
                                     QColor(0x8b, 0xa3, 0x2e)};
    QPixmap pixmap(16, 16);
    // A new QPixmap holds undefined pixels; the transparent fill also leaves the corners outside
    // the rounded square clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the colour is clamped to the ten in the table: kind 12 takes the last colour but is
    // still drawn as "12".
    p.setBrush(colours[qBound(0, kind, 9)]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(kind));
    return pixmap;
}

} // namespace

TfrmAttachF::TfrmAttachF(QWidget *parent)
    : NomenclatureListForm(QStringLiteral("Документи за прилагане към заявления"), parent)
    , m_kinds(Datam->db)
    , m_store(Datam->db)
{
    addToolBar(QStringLiteral("Редакция"), QStringLiteral("Премахни"), false);
    auto *group = new QGroupBox(QStringLiteral("Избор"));
    dblReqKind = new QComboBox;
    (new QVBoxLayout(group))->addWidget(dblReqKind);
    m_layout->addWidget(group);
    auto *list = new ListModel({{QStringLiteral("A"), 22, false, true}, {QStringLiteral("Наименование"), 385}}, this);
    // The kind is parsed back from the text of the row's first cell, so that cell must stay the
    // bare number. An invalid QVariant means no picture.
    list->decoration = [](const ListModel::Row &row, int column) -> QVariant {
        return column == 0 ? QVariant(kindPicture(row.cells.value(0).toInt())) : QVariant();
    };
    addGrid(list);
    resize(480, 440);

    connect(dblReqKind, &QComboBox::currentIndexChanged, this, &TfrmAttachF::ReloadList);

    // The first addItem on an empty combo box makes that item current and would run ReloadList.
    // The block lasts to the end of the constructor, so resetting the index to -1 is silent too
    // and the list stays empty until a kind is chosen.
    const QSignalBlocker block(dblReqKind);
    guarded([&] {
        for (const ReqKindRecord &k : m_kinds.reqKinds())
            dblReqKind->addItem(k.name, k.id);
    });
    dblReqKind->setCurrentIndex(-1);
}

void TfrmAttachF::ReloadList()
{
    if (dblReqKind->currentIndex() < 0)
        return;
    // m_open remembers whether the last read succeeded. After a failure the rows are dropped, so
    // the grid is emptied instead of showing the previous kind's documents.
    m_open = guarded([&] { m_rows = m_store.attachKinds(dblReqKind->currentData().toInt()); });
    if (!m_open)
        m_rows.clear();
    QList<ListModel::Row> rows;
    for (const AttachKindRecord &k : std::as_const(m_rows))
        rows.append({k.id, {QString::number(k.reqKind), k.name}});
    model->setRows(rows);
    table->setFocus();
}

int TfrmAttachF::currentRow() const
{
    // A row with id 0 counts as no row, because id 0 tells the edit dialog to enter a new
    // document.
    const int row = CurrentRow(table);
    return m_open && row >= 0 && m_rows[row].id != 0 ? row : -1;
}

void TfrmAttachF::btnNewClick()
{
    if (dblReqKind->currentIndex() < 0)
        return;
    const int id = EditAttachKind(0, dblReqKind->currentData().toInt());
    ReloadList();
    if (id > 0)
        SelectRow(table, model->rowOfKey(id)); // the new kind current
}

void TfrmAttachF::btnEditClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // A copy, not a reference: ReloadList replaces m_rows, and the id is needed afterwards to find
    // the row again.
    const AttachKindRecord k = m_rows[row];
    EditAttachKind(k.id, k.reqKind);
    ReloadList();
    SelectRow(table, model->rowOfKey(k.id));
    table->setFocus();
}

void TfrmAttachF::btnDeleteClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const AttachKindRecord k = m_rows[row];
    if (!Confirm(QStringLiteral("Потвърдете изтриването на ") + k.name.trimmed()))
        return;
    guarded([&] { m_store.deleteAttachKind(k.id); });
    ReloadList();
    // The row that moved up becomes current, or the new last one: deleting row 4 of 5 leaves 4
    // rows, and qMin(4, 3) gives 3.
    SelectRow(table, qMin(row, model->rowCount() - 1));
}

TfrmAddAttachF::TfrmAddAttachF(int id, int reqKind, QWidget *parent)
    : QDialog(parent)
    , m_id(id)
    , m_store(Datam->db)
{
    setWindowTitle(id == 0 ? QStringLiteral("Нов документ за прилагане")
                           : QStringLiteral("Редакция на документ за прилагане"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    dblReqKind = new QComboBox;
    // The kind is fixed by the caller and only shown here. If it is not found below, the combo box
    // stays empty and btnOKClick does nothing.
    dblReqKind->setEnabled(false);
    edName = new QLineEdit;
    edName->setMaxLength(40);
    form->addRow(QStringLiteral("Вид на документа"), dblReqKind);
    form->addRow(QStringLiteral("Наименование на документ за прилагане към заявление за базов обект"), edName);
    layout->addLayout(form);
    const EditorButtons buttons = AddEditorButtons(this, layout, QStringLiteral("Запис"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfrmAddAttachF::btnOKClick);

    guarded([&] {
        ReqKindRecord k;
        if (m_store.reqKind(reqKind, k))
            dblReqKind->addItem(k.name, k.id);
        if (m_id > 0)
            showStored();
    });
    dblReqKind->setFocus();
}

bool TfrmAddAttachF::showStored()
{
    AttachKindRecord k;
    if (!m_store.attachKind(m_id, k))
        return false;
    // Wide enough for the names already kept (the column holds 100).
    edName->setMaxLength(qMax(40, int(k.name.size())));
    // The limit has to be raised before this, as setText cuts the text to it. A stored name of 62
    // characters sets the limit to 62; one of 10 leaves it at 40.
    edName->setText(k.name);
    m_version = k.version;
    return true;
}

void TfrmAddAttachF::btnOKClick()
{
    if (dblReqKind->currentIndex() < 0 || edName->text().isEmpty())
        return;
    // Required documents hold for every kind of object: ObjVid_id is always 0.
    const AttachKindRecord k{m_id, 0, edName->text(), dblReqKind->currentData().toInt(), m_version};
    // The record is built once from the fields, and both write callbacks use that same copy. The
    // third callback puts the stored row and its version back into the form, so a later click
    // starts from those. The dialog closes only when SaveEdited returns true.
    if (SaveEdited(
            this, m_id, [&] { return m_store.insertAttachKind(k); }, [&] { m_store.updateAttachKind(k); },
            [&] { return showStored(); }, QStringLiteral("изискван документ ") + k.name.trimmed(),
            m_id > 0 ? QStringLiteral("Грешка при запис на промените по изисквания документ\nError in Insert KindAttachDocs\n")
                     : QStringLiteral("Грешка при запис на новия изискван документ\nError in Insert KindAttachDocs\n")))
        accept();
}
