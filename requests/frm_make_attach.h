#pragma once

#include "attachment_store.h"
#include "ui/register_form.h"

#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateLineEdit;
}

// The documents to attach to one request: each row marked present with the number
// and date of the paper, removed, or the list completed from the nomenclature.
// Every change is stored at once, so "Добре" and "Изход" just close.
class TfrmMakeAttachF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmMakeAttachF(int runiq, QWidget *parent = nullptr);

    QLabel *lblHint = nullptr;
    QAction *btnRequired = nullptr; // "Изисквани док."
    QAction *btnRemove = nullptr;   // "Премахни изискван документ"
    QAction *btnCheck = nullptr;    // "Провери списъка за нови изисквани документи"
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    void RefreshList() override;
    // An application of a kind that requires nothing yet (the municipality left the
    // starter lists): names the nomenclature and offers to fill it. True when it offered.
    bool offerRequiredDocuments();

private:
    void gridDblClick(int row);
    void btnRemoveClick();
    void btnCheckClick();
    void btnRequiredClick();

    AttachmentStore m_store;
    int m_runiq;
};

// The number and date of one presented document.
class TfrmPresentDocF : public QDialog
{
    Q_OBJECT
public:
    // Reads the document to attach and marks it presented with what is typed.
    explicit TfrmPresentDocF(int id, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // the document's name, read-only
    QLineEdit *Edit2 = nullptr; // "Номер на документа"
    widgets::DateLineEdit *Edit3 = nullptr; // "Дата на документа"
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void btnOkClick();
    // The document as stored now into the fields; false when it is gone.
    bool showStored();

    AttachmentStore m_store;
    PresentedDoc m_doc;
};

// Marks the document to attach presented with its number and date: its id when saved,
// 0 when nothing was.
int EditPresentedDoc(int id);
