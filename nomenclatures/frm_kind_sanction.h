#pragma once

#include "kinds_store.h"
#include "nomenclature_list.h"

// The kinds of sanction and administrative measure that the sanction dialog offers,
// kept by the municipality (a new database takes them from the starter lists, if asked).
class TfrmKindSanctionF : public NomenclatureListForm
{
    Q_OBJECT
public:
    explicit TfrmKindSanctionF(QWidget *parent = nullptr);

private:
    void ReloadList() override;
    // The current row, -1 when there is none.
    int currentRow() const;
    void btnNewClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    // Reads the list again with the row of that key current.
    void reloadAt(int id);

    KindsStore m_store;
    QList<SanctionKindRecord> m_rows;
};
