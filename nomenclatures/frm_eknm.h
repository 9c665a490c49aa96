/*
 * Declares the settlements form, which holds the rows shown in the grid and the municipalities of
 * the chosen region.
 */
#pragma once

#include "address_store.h"
#include "list_model.h"
#include "nomenclature_list.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableView;
namespace grid {
class GridView;
}

// The settlements register: settlements of a chosen region and municipality.
class TfrmEknmF : public NomenclatureListForm
{
    Q_OBJECT
public:
    explicit TfrmEknmF(QWidget *parent = nullptr);

    QComboBox *dblRegions = nullptr;
    QComboBox *dblObst = nullptr;
    QPushButton *btnImport = nullptr;

    void ReloadList() override;

private:
    void FormShow();
    void LoadRegions();
    void dblRegionsChange();
    void dblObstChange();
    void btnNewClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    void btnSearchClick() override;
    void btnImportClick();
    // Opening only enables the buttons; closing also drops the rows.
    void setListOpen(bool open);
    // Empty when no row is current.
    QString currentCode() const;

    AddressStore m_store;
    // Same order as the grid, so a row number indexes it.
    QList<SettlementRecord> m_rows;
    QList<MunicipalityRecord> m_municipalities;
};
