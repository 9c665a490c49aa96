/*
 * Shows the names in one of several further nomenclatures, for reading only. Choosing an entry in
 * cbKind runs cbKindChange, which first resets the tree to empty and then fills it from the store.
 * The position in the combo box is itself the kind number given to the store.
 */
#include "frm_more_typs.h"

#include "data/datam.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shows the hourglass for as long as it lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and upset Qt's stack of override cursors.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TfrmMoreTypsF::TfrmMoreTypsF(QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Други номенклатури използвани в продукта"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Вид на номенклатура"));
    cbKind = new QComboBox;
    cbKind->setEditable(false);
    // The order matters, since the index goes straight to otherKindNames: the blank entry is 0,
    // and the acts of officials, for example, are kind 3. A new entry must match the store's
    // numbering.
    cbKind->addItems({QString(), QStringLiteral("Предмети на входящи документи"),
                      QStringLiteral("Видове лицензии,разрешителни,удостоверения"),
                      QStringLiteral("Видове актове на длъжностно лице или институция"),
                      QStringLiteral("Упълномощени санкциониращи лица или институции"),
                      QStringLiteral("Статуси на входящи документи от регистъра")});
    (new QVBoxLayout(group))->addWidget(cbKind);
    layout->addWidget(group);
    LV = new QTreeWidget;
    LV->setRootIsDecorated(false);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setColumnCount(0);
    LV->setHeaderHidden(true);
    layout->addWidget(LV);
    resize(480, 420);

    cbKind->setCurrentIndex(0);
    // Connected after the index is set, so opening the dialog reads nothing.
    connect(cbKind, &QComboBox::currentIndexChanged, this, &TfrmMoreTypsF::cbKindChange);
    cbKind->setFocus();
}

void TfrmMoreTypsF::cbKindChange(int index)
{
    // Restored by the destructor on each return below, the early ones included.
    WaitCursor wait;
    LV->clear();
    LV->setColumnCount(0);
    LV->setHeaderHidden(true);
    // Covers the blank entry, 0, and no selection, -1; the tree stays empty without a header.
    if (index < 1)
        return;
    QStringList names;
    if (!guarded([&] { names = m_store.otherKindNames(index); }))
        return;
    LV->setColumnCount(1);
    LV->setHeaderLabels({QStringLiteral("Параметър")});
    LV->setHeaderHidden(false);
    LV->setColumnWidth(0, 430);
    // Each item is created with the tree as its parent, so the tree owns it and the next clear()
    // deletes it.
    for (const QString &name : std::as_const(names))
        new QTreeWidgetItem(LV, QStringList{name});
    if (LV->topLevelItemCount() > 0 && LV->selectedItems().isEmpty()) {
        LV->setCurrentItem(LV->topLevelItem(0));
        LV->topLevelItem(0)->setSelected(true);
    }
}
