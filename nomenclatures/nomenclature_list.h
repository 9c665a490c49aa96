#pragma once

#include "list_model.h"
#include "ui/register_form.h"

#include <QList>
#include <QStringList>

class QPushButton;
class QTableView;

// A nomenclature's list on the register skeleton: its buttons in the toolbar over the
// register grid of its rows, read whole into a ListModel. The form builds both through
// the base, puts its own choices between them and handles the commands.
class NomenclatureListForm : public RegisterForm
{
    Q_OBJECT
public:
    QPushButton *btnExit = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnSearch = nullptr; // only on the lists that are searched
    QTableView *table = nullptr;
    ListModel *model = nullptr;

    // Reads the list again.
    void RefreshList() override { ReloadList(); }

protected:
    NomenclatureListForm(const QString &title, QWidget *parent);

    // The toolbar: exit (closing the list), new, edit, delete, then search on a searched
    // list and the form's own buttons (returned), each command calling its handler.
    QList<QPushButton *> addToolBar(const QString &editCaption, const QString &deleteCaption, bool withSearch,
                                    const QStringList &more = {});
    // The grid over the list's model, below what the form has added so far.
    void addGrid(ListModel *listModel);

    virtual void ReloadList() = 0;
    virtual void btnNewClick() = 0;
    virtual void btnEditClick() = 0;
    virtual void btnDeleteClick() = 0;
    virtual void btnSearchClick() {}
};
