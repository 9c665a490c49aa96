#pragma once

#include "kinds_store.h"
#include "list_model.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace grid {
class GridView;
}

// The documents that applications of each kind must come with.
class TfrmAttachF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAttachF(QWidget *parent = nullptr);
    ~TfrmAttachF() override;

    QComboBox *dblReqKind = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QTableView *DBGrid1 = nullptr; // the table of gridView
    grid::GridView *gridView = nullptr;
    ListModel *model = nullptr;

private:
    void ReloadList();
    int currentRow() const;
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

    fb::Transaction m_read;
    KindsStore m_kinds;  // the kinds of incoming documents, in the default transaction
    KindsStore m_store;  // the list, in the form's own
    QList<AttachKindRecord> m_rows;
    bool m_open = false;
};

// One required document of a kind of incoming document, new (id 0) or edited.
class TfrmAddAttachF : public QDialog
{
    Q_OBJECT
public:
    TfrmAddAttachF(int id, int reqKind, const QString &name, QWidget *parent = nullptr);
    ~TfrmAddAttachF() override;

    QComboBox *dblReqKind = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void btnOKClick();

    int m_id;
    fb::Transaction m_read;
    KindsStore m_store;
};
