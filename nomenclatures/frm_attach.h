#pragma once

#include "kinds_store.h"
#include "list_model.h"
#include "nomenclature_list.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace grid {
class GridView;
}

// The documents that applications of each kind must come with.
class TfrmAttachF : public NomenclatureListForm
{
    Q_OBJECT
public:
    explicit TfrmAttachF(QWidget *parent = nullptr);

    QComboBox *dblReqKind = nullptr;

private:
    void ReloadList() override;
    int currentRow() const;
    void btnNewClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;

    KindsStore m_kinds;  // the kinds of incoming documents
    KindsStore m_store;  // the list, in the form's own
    QList<AttachKindRecord> m_rows;
    bool m_open = false;
};

// One required document of a kind of incoming document, new (id 0) or edited.
class TfrmAddAttachF : public QDialog
{
    Q_OBJECT
public:
    // id 0 enters a new document to attach to applications of that kind.
    TfrmAddAttachF(int id, int reqKind, QWidget *parent = nullptr);
    int savedId() const { return m_id; }

    QComboBox *dblReqKind = nullptr;
    QLineEdit *edName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void btnOKClick();
    // The document as stored now into the fields; false when it is gone.
    bool showStored();

    int m_id;
    KindsStore m_store;
    qint64 m_version = 0;
};
