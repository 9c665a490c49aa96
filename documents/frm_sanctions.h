#pragma once

#include "sanction_store.h"

#include "ui/register_form.h"

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateLineEdit;
class LookupCombo;
}

// "Санкции и административни мерки": the acts imposed under one document.
class TfrmSanctionF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmSanctionF(int docId, QWidget *parent = nullptr);

    void RefreshList() override;

    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbFooter = nullptr;

    // The grid's preview, shown unless a test replaces it.
    std::function<void()> showPrintPreview;

private:
    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbPrintClick();

    // The store keeps a reference to the database, so that database must outlive the form.
    SanctionStore m_store;
    int m_docId;
};

// "Санкция/административна мярка": one act under a document.
class TfrmAddSanF : public QDialog
{
    Q_OBJECT
public:
    // sanctionId 0 enters a new act.
    TfrmAddSanF(int sanctionId, int docId, QWidget *parent = nullptr);

    QLineEdit *edNumber = nullptr;
    widgets::DateLineEdit *edDate = nullptr;
    widgets::LookupCombo *cbKind = nullptr;
    widgets::LookupCombo *cbImposedBy = nullptr;
    QLineEdit *edComment = nullptr;
    QComboBox *cbLimited = nullptr;
    widgets::DateLineEdit *edFromDate = nullptr;
    QLabel *lblToDate = nullptr;
    widgets::DateLineEdit *edToDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // Starts at 0, which SanctionStore::save treats as no stored act, so it cannot be mistaken for
    // the id of an updated row.
    int savedId() const { return m_saved; }

private:
    // The kinds of sanction read again, the chosen one kept.
    void loadKinds();
    void limitedChanged();
    void btnOkClick();
    // The act as stored now into the fields; false when it is gone.
    bool showStored();

    SanctionStore m_store;
    int m_docId;
    int m_sanctionId;
    int m_saved = 0;
    qint64 m_version = 0;
};
