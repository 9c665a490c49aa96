#include "nomenclature_list.h"

#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "nomenclature_ui.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

NomenclatureListForm::NomenclatureListForm(const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
}

QList<QPushButton *> NomenclatureListForm::addToolBar(const QString &editCaption, const QString &deleteCaption,
                                                      bool withSearch, const QStringList &more)
{
    auto *bar = new QHBoxLayout;
    btnExit = AddToolButton(bar, QStringLiteral("Изход"));
    btnNew = AddToolButton(bar, QStringLiteral("Нов"));
    btnEdit = AddToolButton(bar, editCaption);
    btnDelete = AddToolButton(bar, deleteCaption);
    if (withSearch)
        btnSearch = AddToolButton(bar, QStringLiteral("Търси"));
    QList<QPushButton *> own;
    for (const QString &caption : more)
        own.append(AddToolButton(bar, caption));
    bar->addStretch();
    m_layout->addLayout(bar);

    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    if (btnSearch)
        connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    return own;
}

void NomenclatureListForm::addGrid(ListModel *listModel)
{
    model = listModel;
    gridView = MakeGrid(model, this);
    table = gridView->table();
    m_layout->addWidget(gridView);
}
