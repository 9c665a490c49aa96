#pragma once

#include "kinds_store.h"
#include "list_model.h"

#include <QDialog>

class QAction;
class QPushButton;
class QTableView;
namespace grid {
class GridView;
}

// The kinds of objects; also the chooser of a kind (double click).
class TfrmVidObjF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVidObjF(QWidget *parent = nullptr);

    QPushButton *btnExit = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnSearch = nullptr;
    QAction *N1 = nullptr; // "Нов"
    QAction *N2 = nullptr; // "Редакция"
    QAction *N3 = nullptr; // "Премахни"
    QAction *N4 = nullptr; // "Търси"
    QAction *N5 = nullptr; // "Изход"
    QTableView *DBGrid1 = nullptr; // the table of gridView
    grid::GridView *gridView = nullptr;
    ListModel *model = nullptr;

    // The chosen kind after OK.
    int chosenId = 0;
    QString chosenName;

private:
    void ReloadList();
    int currentRow() const;
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSearchClick();
    void DBGrid1DblClick();

    KindsStore m_store;
    QList<ObjectKindRecord> m_rows;
    bool m_open = false;
};
