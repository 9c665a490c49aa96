#pragma once

#include "object_store.h"
#include "ui/changed_record.h"

#include <QDialog>

class MobjFields;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateLineEdit;
}

// Adds or edits one object of the register.
class TfrmAddMobjF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddMobjF(int mobjId, QWidget *parent = nullptr);

    MobjFields *fields = nullptr;
    QComboBox *cbCategory = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    // The extra data saved with the object: loaded with it, edited by its own dialog.
    MobjExtra extra;

    // The key of the saved object (a new one's as the insert returned it).
    int savedId() const { return m_id; }

private:
    void btnVidClick();
    void btnStreetClick();
    void btnExtClick();
    void btnSaveClick();
    // True (the save stops) when a list the object needs is empty, after offering to open it.
    bool offersEmptyLists();
    // The object as stored now into the fields; false when it is gone.
    bool showStored();

    ObjectStore m_store;
    int m_id;
    qint64 m_version = 0;
};

// Adds an additional object to a document, or edits one, together with its link.
class TfrmAddMobjMoreF : public QDialog
{
    Q_OBJECT
public:
    TfrmAddMobjMoreF(int mobjId, int docId, QWidget *parent = nullptr);

    MobjFields *fields = nullptr;
    widgets::DateLineEdit *edFromDate = nullptr;
    QLineEdit *edIdx = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    MobjExtra extra;

    int savedId() const { return m_id; }

private:
    void btnExtClick();
    void btnSaveClick();
    // The object and its link as stored now into the fields; false when the object is gone.
    bool showStored();

    ObjectStore m_store;
    int m_docId;
    int m_id;
    int m_idx = 0;
    qint64 m_version = 0;
};

// The extra values as the clerk knows them, for the list of what was typed before a reload.
QList<ShownValue> ExtraValues(const MobjExtra &extra);

// The four extra values of the object being edited, shown from the record given;
// extra() is what was typed.
class TfrmObjExtF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmObjExtF(const MobjExtra &extra, QWidget *parent = nullptr);

    MobjExtra extra() const;

    QLineEdit *edSNum = nullptr;
    widgets::DateLineEdit *edSDate = nullptr;
    QLineEdit *edSprObjNum = nullptr;
    widgets::DateLineEdit *edSprObjDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

};
