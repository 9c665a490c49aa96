#pragma once

#include "operator_store.h"
#include "ui/register_form.h"

class QAction;

// What the operators register and the document's operator window share over the register
// skeleton: the store, the menu, and the commands on the grid's current operator.
class OmanRegisterForm : public RegisterForm
{
    Q_OBJECT
public:
    // Menu.
    QAction *mnuNew = nullptr;
    QAction *mnuEdit = nullptr;
    QAction *mnuDelete = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuSearch = nullptr;
    QAction *mnuManagers = nullptr;

protected:
    // The menu over the skeleton's (empty) toolbar and grid; the grid's columns are the form's own.
    OmanRegisterForm(const QString &title, QWidget *parent);

    // Deletes the current operator after the access and use checks and the confirmation;
    // the list is read again when he is gone.
    void deleteCurrent(int accessLevel);
    // Opens the current operator's managers; his Id, 0 when there is no current operator.
    int showCurrentManagers();

    OperatorStore m_store;
};

// The register of operators: browsing from the main menu and the picker of an operator.
class TfrmRegOManF : public OmanRegisterForm
{
    Q_OBJECT
public:
    explicit TfrmRegOManF(int preselectedId = 0, QWidget *parent = nullptr);

    // The picked operator's Id (QDialog::result() is the dialog's code).
    int result() const { return pickedId(); }

    // Toolbar.
    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbSearch = nullptr;
    QAction *sbManagers = nullptr;
    QAction *sbInfo = nullptr;

    // Reads the list again (in a new read transaction of the grid's), keeping its order.
    void RefreshList() override;

private:
    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbSearchClick();
    void sbManagersClick();
    void sbInfoClick();
};

// Asks for the confirmation and deletes the operator with his managers, refusing
// while a document or an application names him; true when he was deleted.
bool ConfirmAndDeleteOperator(OperatorStore &store, int id, const QString &name);
// The refusal of a delete, by what names the operator.
void ShowOperatorInUse(OperatorUse use);
