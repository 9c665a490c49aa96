/*
 * Builds the shell shared by the list windows: a row of command buttons in the toolbar and a grid
 * over a ListModel. The derived form calls addToolBar and addGrid itself, and supplies the virtual
 * handlers that the buttons reach. The model and table pointers stay null until addGrid has run.
 */
#include "nomenclature_list.h"

#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "nomenclature_ui.h"
#include "ui/wrapping_tool_bar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

NomenclatureListForm::NomenclatureListForm(const QString &title, QWidget *parent)
    : RegisterForm(title, parent, QString(), GridAt::Later)
{
}

QList<QPushButton *> NomenclatureListForm::addToolBar(const QString &editCaption, const QString &deleteCaption,
                                                      bool withSearch, const QStringList &more)
{
    auto *buttons = new QWidget(m_bar);
    auto *bar = new QHBoxLayout(buttons);
    bar->setContentsMargins(0, 0, 0, 0);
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
    m_bar->addWidget(buttons);

    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The lambdas call virtual methods, so a click reaches the derived form's handler.
    connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    // btnSearch is null unless withSearch was given, so the pointer itself decides on the
    // connection.
    if (btnSearch)
        connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    return own;
}

void NomenclatureListForm::addGrid(ListModel *listModel)
{
    model = listModel;
    // The base call comes first because the lines below already use the grid and its table.
    RegisterForm::addGrid(model);
    for (int i = 0; i < model->columns().size(); ++i)
        grid->table()->setColumnWidth(i, model->columns()[i].width);
    grid->table()->horizontalHeader()->setStretchLastSection(true);
    table = grid->table();
}
