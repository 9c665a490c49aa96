#pragma once

#include "oman_ui.h"
#include "operator_store.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QAction;
class QLabel;

namespace grid {
class GridView;
}

// The operator of one issued document: his data, his managers, and the exchange
// of the document's operator.
class TfrmRegMyOManF : public QDialog
{
    Q_OBJECT
public:
    TfrmRegMyOManF(int docId, int omanId, QWidget *parent = nullptr);
    ~TfrmRegMyOManF() override;

    // The operator shown (the document's, or the one it was given here).
    int omanId() const { return m_omanId; }
    QString detailText(const QString &field) const;

    QAction *sbExit = nullptr;
    QAction *sbChange = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbSearch = nullptr;
    QAction *sbManagers = nullptr;
    QAction *N1 = nullptr; // "Нов", nothing behind it
    QAction *N2 = nullptr; // "Редакция"
    QAction *N3 = nullptr; // "Премахни"
    QAction *N4 = nullptr; // "Изход"
    QAction *N5 = nullptr; // "Търси лице от регистъра"
    QAction *N6 = nullptr; // "Лица към търговеца - представителство", nothing behind it
    grid::GridView *DBGridEh1 = nullptr;

    void RefreshList();

protected:
    void done(int r) override;

private:
    int currentId() const;
    void showDetails();
    void sbChangeClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbSearchClick();
    void sbManagersClick();

    std::unique_ptr<fb::Transaction> trRead;
    OperatorStore m_store;
    int m_docId;
    int m_omanId;
    oman::GridDetails m_details;
};
