/*
 * Builds a two-level tree in memory, one bold group row with a child row for each name and value,
 * and shows it modally. Moving to a child row opens its value for typing, and a changed value
 * turns red. The edits live in the tree items alone and vanish with the dialog.
 */
#include "frm_prop_edit.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmVTPropEdit::TfrmVTPropEdit(const QString &group, const Values &values, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Информация"));
    auto *layout = new QVBoxLayout(this);
    tree = new QTreeWidget(this);
    tree->setHeaderLabels({QStringLiteral("Характеристика"), QStringLiteral("Стойности")});
    tree->setColumnWidth(0, 186);
    tree->header()->setStretchLastSection(true);
    // Only the value of a property is typed over: selecting it starts the editing.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tree);

    auto *top = new QTreeWidgetItem(tree, {group});
    QFont bold = top->font(0);
    bold.setBold(true);
    top->setFont(0, bold);
    for (const auto &[name, value] : values) {
        auto *item = new QTreeWidgetItem(top, {name, value});
        item->setForeground(0, Qt::blue);
        // The flag covers both columns, yet names stay fixed because editing is started by code,
        // and only for column 1.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    top->setExpanded(true);
    resize(520, 360);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent())
            tree->editItem(item, 1);
    });
    // Connected after the rows are filled, otherwise every initial value could be marked as
    // changed.
    connect(tree, &QTreeWidget::itemChanged, this, &TfrmVTPropEdit::itemChanged);
}

void TfrmVTPropEdit::itemChanged(QTreeWidgetItem *item, int column)
{
    // Colouring the item raises itemChanged again; that second pass sets the same brush, which is
    // no change, so it stops there.
    if (column == 1 && item->parent())
        item->setForeground(1, Qt::red);
}

void ShowProperties(const QString &group, const TfrmVTPropEdit::Values &values, QWidget *parent)
{
    TfrmVTPropEdit form(group, values, parent);
    form.exec();
}
