#pragma once

#include "doc_out_store.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace widgets {
class DateLineEdit;
class LookupCombo;
}

// The fields an issued document's two dialogs share: number with its format button,
// issue date, validity with its end date, working hours and note.
class DocOutDialog : public QDialog
{
    Q_OBJECT
public:
    QLabel *lblKind = nullptr;
    QLineEdit *edtDocNum = nullptr;
    QPushButton *btnFormat = nullptr;
    widgets::DateLineEdit *edtDocDate = nullptr;
    QComboBox *HasSrokCombo = nullptr;
    QLabel *lblToDate = nullptr;
    widgets::DateLineEdit *edtToDate = nullptr;
    QGroupBox *grpWorkTime = nullptr;
    QLineEdit *edtWorkTimeAm = nullptr;
    QLineEdit *edtWorkTimePm = nullptr;
    QLineEdit *edtNote = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    DocOutDialog(const QString &title, QWidget *parent);

    // The number "Формат" puts into the box; each dialog says which.
    virtual int numberToFormat() const;
    // Validity: the end date shown for a document with a term.
    void showTerm(bool hasTerm);
    // The checks of the shared fields, in the dialogs' order, after the number's.
    bool sharedFieldsPass();
    void fillRecord(DocOutRecord &doc) const;

    DocOutStore m_store;
    DocKindNumbering m_numbering;
    QFormLayout *m_form = nullptr;
    QHBoxLayout *m_numberRow = nullptr; // the number box and "Формат"

private:
    void btnFormatClick();
};

// "Издаване на документ": the document issued on an application.
class TfrmDocOutF : public DocOutDialog
{
    Q_OBJECT
public:
    explicit TfrmDocOutF(int runiq, QWidget *parent = nullptr);

    // The issued document's id; 0 until it is issued.
    int issuedId() const { return m_issuedId; }
    QToolButton *btnGenerate = nullptr;
    QPushButton *btnMissingNumbers = nullptr; // "Анализ на номера на документи"
    QPushButton *btnLastNumbers = nullptr;    // "Последни номера на документи"

private:
    int numberToFormat() const override;
    void btnGenerateClick();
    void btnOkClick();

    std::optional<IssueApplication> m_application;
    int m_generated = 0;
    int m_issuedId = 0;
};

// "Редакция на документ": number, date, status, term, hours and note of an issued document.
class TfrmEdDocOutF : public DocOutDialog
{
    Q_OBJECT
public:
    explicit TfrmEdDocOutF(int docId, QWidget *parent = nullptr);

    widgets::LookupCombo *cbStatus = nullptr;

private:
    void btnOkClick();
    // The document as stored now into the fields; false when it is gone.
    bool showStored(int docId);

    std::optional<DocOutRecord> m_doc;
};
