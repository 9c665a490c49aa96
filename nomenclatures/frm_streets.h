#pragma once

#include "address_store.h"
#include "list_model.h"
#include "nomenclature_list.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace grid {
class GridView;
}

// The streets register of the administration's settlement.
class TfrmStreetsF : public NomenclatureListForm
{
    Q_OBJECT
public:
    explicit TfrmStreetsF(QWidget *parent = nullptr);

    // As the chooser of a street: double click or Enter answers with the row.
    void choosing();
    int chosenId = 0;

    QPushButton *btnImport = nullptr; // the municipality's streets from a CSV file

private:
    void ReloadList() override;
    void btnNewClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    void btnSearchClick() override;
    void btnImportClick();

    AddressStore m_store;
    QList<StreetRecord> m_rows;
};

// One street, new (id 0) or edited.
class TfrmAddStreetF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddStreetF(int id, QWidget *parent = nullptr);
    // False (after a message) when the street is no longer there.
    bool Load();
    int savedId() const { return m_id; }

    QLineEdit *edPrefix = nullptr;
    QLineEdit *edName = nullptr;
    QCheckBox *cb1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void btnOKClick();
    // The street as stored now into the fields; false when it is gone.
    bool showStored();

    int m_id;
    AddressStore m_store;
    qint64 m_version = 0;
};
