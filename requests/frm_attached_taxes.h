#pragma once

#include "attachment_store.h"
#include "ui/register_form.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateLineEdit;
class NumberEdit;
}

// The fees paid for one request.
class TfrmAttachedTaxesF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmAttachedTaxesF(int runiq, QWidget *parent = nullptr);

    QAction *btnExit = nullptr;
    QAction *btnNew = nullptr;
    QAction *btnEdit = nullptr;
    QAction *btnDelete = nullptr;

    void RefreshList() override;

private:
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

    AttachmentStore m_store;
    int m_runiq;
};

// One fee: a new one (id 0) or a stored one, written by the dialog itself.
class TFrmTaxF : public QDialog
{
    Q_OBJECT
public:
    TFrmTaxF(int id, int runiq, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;            // "Наименование на таксата"
    widgets::NumberEdit *nSuma = nullptr;  // "Сума в лева"
    QLineEdit *Edit2 = nullptr;            // "Платежен документ N:"
    widgets::DateLineEdit *Edit3 = nullptr; // "Дата на платеж. док."
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // Whether the fee to edit was there to load (false: another station removed it).
    bool isLoaded() const { return m_loaded; }
    // The saved fee's id, 0 until saved.
    int savedId() const { return m_savedId; }

private:
    void btnOkClick();
    // The fee as stored now into the fields; false when it is gone.
    bool showStored();

    AttachmentStore m_store;
    int m_id;
    int m_runiq;
    bool m_loaded = true;
    int m_savedId = 0;
    qint64 m_version = 0;
};

// The fee dialog for a new fee (id 0) or a stored one; the saved fee's id, 0 when nothing was saved.
int EditTax(int id, int runiq);
