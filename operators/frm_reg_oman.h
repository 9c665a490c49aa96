#pragma once

#include "operator_store.h"

#include <QDialog>

#include <memory>

class QAction;
class QToolBar;
class QVBoxLayout;

namespace grid {
class GridView;
}

// What the operators register and the document's operator window share: a read-committed
// transaction and store, the menu, a toolbar over a grid of operators, and the commands on
// the grid's current operator.
class OmanRegisterForm : public QDialog
{
    Q_OBJECT
public:
    ~OmanRegisterForm() override;

    // Menu.
    QAction *mnuNew = nullptr;
    QAction *mnuEdit = nullptr;
    QAction *mnuDelete = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuSearch = nullptr;
    QAction *mnuManagers = nullptr;
    grid::GridView *grid = nullptr;

protected:
    // The menu, the (empty) toolbar and the grid (its columns the form's own), in the layout.
    OmanRegisterForm(const QString &title, QWidget *parent);
    void done(int r) override;

    int currentId() const;
    // Deletes the current operator after the access and use checks and the confirmation;
    // the list is read again when he is gone.
    void deleteCurrent(int accessLevel);
    // Opens the current operator's managers; his Id, 0 when there is no current operator.
    int showCurrentManagers();
    void refreshGuarded();

    virtual void RefreshList() = 0;

    QVBoxLayout *m_layout = nullptr;
    QToolBar *m_bar = nullptr;
    OperatorStore m_store;
};

// The register of operators: browsing from the main menu and the picker of an operator.
class TfrmRegOManF : public OmanRegisterForm
{
    Q_OBJECT
public:
    explicit TfrmRegOManF(int preselectedId = 0, QWidget *parent = nullptr);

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

    // Reads the list again in a fresh read transaction, keeping its order.
    void RefreshList() override;

private:
    void relocate(int id);

    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbSearchClick();
    void sbManagersClick();
    void gridRowActivated(int row);

    int m_result = 0;
};

// Asks for the confirmation and deletes the operator with his managers, refusing
// while a document or an application names him; true when he was deleted.
bool ConfirmAndDeleteOperator(OperatorStore &store, int id, const QString &name);
// The refusal of a delete, by what names the operator.
void ShowOperatorInUse(OperatorUse use);
