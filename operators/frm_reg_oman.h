#pragma once

#include "operator_store.h"

#include <QDialog>

#include <memory>

class QAction;

namespace grid {
class GridView;
}

// The register of operators: browsing from the main menu and the picker of an operator.
class TfrmRegOManF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRegOManF(int preselectedId = 0, QWidget *parent = nullptr);
    ~TfrmRegOManF() override;

    // The chosen operator's Id once confirmed by a double click.
    int result() const { return m_result; }

    // Toolbar.
    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbSearch = nullptr;
    QAction *sbManagers = nullptr;
    QAction *sbInfo = nullptr;
    // Menu.
    QAction *N1 = nullptr; // "Нов"
    QAction *N2 = nullptr; // "Редакция"
    QAction *N3 = nullptr; // "Премахни"
    QAction *N4 = nullptr; // "Изход"
    QAction *N5 = nullptr; // "Търси лице от регистъра"
    QAction *N6 = nullptr; // "Лица към търговеца - представителство"
    grid::GridView *DBGridEh1 = nullptr;

    // Reads the list again in a fresh read transaction, keeping its order.
    void RefreshList();

protected:
    void done(int r) override;

private:
    void buildMenuAndToolbar();
    int currentId() const;
    void relocate(int id);

    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbSearchClick();
    void sbManagersClick();
    void DBGridEh1RowActivated(int row);

    std::unique_ptr<fb::Transaction> TrRead;
    OperatorStore m_store;
    int m_result = 0;
};

// Asks for the confirmation and deletes the operator with his managers, refusing
// while a document or an application names him; true when he was deleted.
bool ConfirmAndDeleteOperator(OperatorStore &store, int id, const QString &name);
// The refusal of a delete, by what names the operator.
void ShowOperatorInUse(OperatorUse use);
