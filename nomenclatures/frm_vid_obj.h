#pragma once

#include "kinds_store.h"
#include "list_model.h"
#include "nomenclature_list.h"

#include <QDialog>

class QAction;
class QPushButton;
class QTableView;
namespace grid {
class GridView;
}

// The kinds of objects; also the chooser of a kind (double click).
class TfrmVidObjF : public NomenclatureListForm
{
    Q_OBJECT
public:
    explicit TfrmVidObjF(QWidget *parent = nullptr);

    QAction *mnuNew = nullptr;
    QAction *mnuEdit = nullptr;
    QAction *mnuDelete = nullptr;
    QAction *mnuSearch = nullptr;
    QAction *mnuExit = nullptr;

    // The chosen kind after OK.
    int chosenId = 0;
    QString chosenName;

private:
    void ReloadList() override;
    int currentRow() const;
    void btnNewClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    void btnSearchClick() override;
    void tableDoubleClick();

    KindsStore m_store;
    QList<ObjectKindRecord> m_rows;
    bool m_open = false;
};
