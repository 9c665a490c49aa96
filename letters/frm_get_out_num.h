#pragma once

#include "letter_store.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DateLineEdit;
class IntegerEdit;
}

// The outgoing registration of a prepared letter: its outgoing number, date and term.
class TfrmGetOutNumF : public QDialog
{
    Q_OBJECT
public:
    // Reads the letter at once, so letterId must be known before the dialog is created.
    explicit TfrmGetOutNumF(int letterId, QWidget *parent = nullptr);

    QLabel *lblRequest = nullptr;
    QLabel *lblApplicant = nullptr;
    QLabel *lblNotes = nullptr;
    QLineEdit *edtOutNum = nullptr;
    widgets::DateLineEdit *edtOutDate = nullptr;
    widgets::IntegerEdit *edtNumDays = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void btnOkClick();
    // The letter as stored now into the fields; false when it is gone.
    bool showStored();

    LetterStore m_store;
    int m_id;
    qint64 m_version = 0;
};
