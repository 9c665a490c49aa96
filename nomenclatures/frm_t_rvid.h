#pragma once

#include "kinds_store.h"
#include "list_model.h"
#include "nomenclature_list.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
namespace grid {
class GridView;
}

// The kinds of economic entities (legal forms of firms).
class TfrmT_RvidF : public NomenclatureListForm
{
    Q_OBJECT
public:
    explicit TfrmT_RvidF(QWidget *parent = nullptr);

private:
    void ReloadList() override;
    // The id of the current row, or 0 if there is none.
    int currentId() const;
    void btnNewClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;

    KindsStore m_store;
    QList<EntityKindRecord> m_rows;
};

// One kind of economic entity, new (id 0) or edited.
class TfrmAddT_rvidF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddT_rvidF(int id, QWidget *parent = nullptr);
    // Call before showing the dialog; false means there is nothing to edit.
    bool Load();
    int savedId() const { return m_id; }

    QLineEdit *edShortForm = nullptr;
    QLineEdit *edName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void btnOKClick();
    // The kind as stored now into the fields; false when it is gone.
    bool showStored();

    int m_id;
    KindsStore m_store;
    qint64 m_version = 0;
};
