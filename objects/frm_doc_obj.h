#pragma once

#include "object_store.h"

#include "ui/register_form.h"

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

// "Избор на обект към документа": the way to the main object or to the additional
// objects of a document; it stays open for the next choice.
class TfrmTakeObjF : public QDialog
{
    Q_OBJECT
public:
    TfrmTakeObjF(int docId, int mobjId, QWidget *parent = nullptr);

    QListWidget *lstChoice = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void btnOkClick();

    int m_docId;
    int m_mobjId;
};

// The lists of a document's objects: the grid with the object's address below it and
// the owners' command.
class DocObjListForm : public RegisterForm
{
    Q_OBJECT
public:
    QLabel *lblVid = nullptr;
    QLabel *lblRegion = nullptr;
    QLabel *lblObst = nullptr;
    QLabel *lblNasme = nullptr;
    QLabel *lblStreet = nullptr;
    QLabel *lblNum = nullptr;
    QLabel *lblCommon = nullptr;

protected:
    DocObjListForm(const QString &title, const QString &keyField, QWidget *parent);
    // The address panel under the grid; called once the toolbar is built.
    void addDetails();
    // The object of the current row; 0 when there is none.
    int currentObject() const;
    QString currentText(const QString &field) const;
    // The owners of the current object.
    void showOwners();

    ObjectStore m_store;

private:
    void rowChanged();
};

// "Обект към документа": the main object of a document.
class TfrmDocObjF : public DocObjListForm
{
    Q_OBJECT
public:
    TfrmDocObjF(int docId, int mobjId, QWidget *parent = nullptr);

    void RefreshList() override;
    // The main object as last replaced.
    int mobjId() const { return m_mobjId; }

    QAction *sbExit = nullptr;
    QAction *sbChange = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbInfo = nullptr;
    QAction *sbOwners = nullptr;
    QAction *sbNotes = nullptr;

private:
    void sbChangeClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbInfoClick();
    void sbNotesClick();

    int m_docId;
    int m_mobjId;
};

// "Допълнителни обекти към документа": the additional objects of a document, keyed by
// their links.
class TfrmDocMoreObjF : public DocObjListForm
{
    Q_OBJECT
public:
    explicit TfrmDocMoreObjF(int docId, QWidget *parent = nullptr);

    void RefreshList() override;

    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbOwners = nullptr;

private:
    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    // The row of the object's link to this document.
    void relocateObject(int mobjId);

    int m_docId;
};
