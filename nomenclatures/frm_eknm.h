#pragma once

#include "address_store.h"
#include "list_model.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableView;
namespace grid {
class GridView;
}

// The settlements register: settlements of a chosen region and municipality.
class TfrmEknmF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEknmF(QWidget *parent = nullptr);
    ~TfrmEknmF() override;

    QComboBox *dblRegions = nullptr;
    QComboBox *dblObst = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnImport = nullptr;
    QTableView *DBGrid1 = nullptr; // the table of gridView
    grid::GridView *gridView = nullptr;
    ListModel *model = nullptr;

    void ReloadList();

private:
    void FormShow();
    void LoadRegions();
    void dblRegionsChange();
    void dblObstChange();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSearchClick();
    void btnImportClick();
    void setListOpen(bool open);
    QString currentCode() const;

    fb::Transaction m_read;
    AddressStore m_store;
    QList<SettlementRecord> m_rows;
    QList<MunicipalityRecord> m_municipalities;
};
