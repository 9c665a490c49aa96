#pragma once

#include "owner_store.h"

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QPushButton;

namespace grid {
class GridView;
}

// The owners of one object.
class TfrmObjOwnersF : public QDialog
{
    Q_OBJECT
public:
    TfrmObjOwnersF(int mobjId, const QString &description, QWidget *parent = nullptr);
    ~TfrmObjOwnersF() override;

    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbFooter = nullptr;
    QPushButton *btnOreg = nullptr;
    QLabel *pnlDescription = nullptr;
    QLabel *lblDetails = nullptr;
    grid::GridView *DBGridEh1 = nullptr;

    void RefreshList();

protected:
    void done(int r) override;

private:
    int currentOwnerId() const;
    int currentKind() const;
    void relocate(const QVariant &key);
    void showDetails(int row);
    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbPrintClick();
    void btnOregClick();

    std::unique_ptr<fb::Transaction> trRead;
    OwnerStore m_store;
    int m_mobjId;
    QString m_description;
};

// The representatives of a trader owner; the picker of one of them.
class TfrmOregPerOwnersF : public QDialog
{
    Q_OBJECT
public:
    TfrmOregPerOwnersF(int ownerId, const QString &caption, QWidget *parent = nullptr);
    ~TfrmOregPerOwnersF() override;

    int result() const { return m_result; }

    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QLabel *lblDetails = nullptr;
    grid::GridView *DBGridEh1 = nullptr;

    void RefreshList();

protected:
    void done(int r) override;

private:
    void showDetails(int row);
    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();

    std::unique_ptr<fb::Transaction> trRead;
    OwnerStore m_store;
    int m_ownerId;
    int m_result = 0;
};
