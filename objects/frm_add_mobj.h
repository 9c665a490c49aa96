#pragma once

#include "object_store.h"

#include <QDialog>

#include <memory>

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
    ~TfrmAddMobjF() override;

    MobjFields *fields = nullptr;
    QComboBox *cbCategory = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    // The key of the saved object (a new one's as the insert returned it).
    int savedId() const { return m_id; }

private:
    void btnVidClick();
    void btnStreetClick();
    void btnSaveClick();

    std::unique_ptr<fb::Transaction> trLoad;
    ObjectStore m_store;
    int m_id;
};

// Adds an additional object to a document, or edits one, together with its link.
class TfrmAddMobjMoreF : public QDialog
{
    Q_OBJECT
public:
    TfrmAddMobjMoreF(int docId, int mobjId, QWidget *parent = nullptr);
    ~TfrmAddMobjMoreF() override;

    MobjFields *fields = nullptr;
    widgets::DateLineEdit *edFromDate = nullptr;
    QLineEdit *edIdx = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    int savedId() const { return m_id; }

private:
    void btnSaveClick();

    std::unique_ptr<fb::Transaction> trLoad;
    ObjectStore m_store;
    int m_docId;
    int m_id;
    int m_idx = 0;
};

// The four extra values of the object being edited (Datam->CurrentObjExt).
class TfrmObjExtF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmObjExtF(QWidget *parent = nullptr);

    QLineEdit *edSNum = nullptr;
    widgets::DateLineEdit *edSDate = nullptr;
    QLineEdit *edSprObjNum = nullptr;
    widgets::DateLineEdit *edSprObjDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void btnOkClick();
};
