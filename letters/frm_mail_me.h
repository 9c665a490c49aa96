/*
 * Declares the dialog that writes a letter for one application, together with the state its steps
 * share. The application read at opening feeds the labels, the stored record and the print, while
 * the stored letter's id decides whether printing is allowed.
 */
#pragma once

#include "letter_store.h"
#include "report/document_delivery.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace widgets {
class DateLineEdit;
class IntegerEdit;
}

// "Уведомително писмо по заявлението": one letter stored per opening, and
// printed only once it is stored.
class TfrmMailMeF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMailMeF(int runiq, QWidget *parent = nullptr);

    // The stored letter's id; 0 until "Добре" stored one.
    int letterId() const { return m_letterId; }

    // The application's data, shown and not edited.
    QLabel *lblNumber = nullptr;
    QLabel *lblDate = nullptr;
    QLabel *lblApplicant = nullptr;
    QLabel *lblEgn = nullptr;
    QLabel *lblPlace = nullptr;
    QLabel *lblAddress = nullptr;
    // The fields of the new letter; Qt's parent ownership frees these widgets with the dialog.
    QLineEdit *edtNotes = nullptr;
    QLineEdit *edtActNum = nullptr;
    widgets::DateLineEdit *edtActDate = nullptr;
    widgets::IntegerEdit *edtNumDays = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnLetter = nullptr;
    QPushButton *btnLetterPdf = nullptr;
    QPushButton *btnLetterPrinter = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *BitBtn3 = nullptr;

    QString templatePath() const { return m_template; }

private:
    void btnOkClick();
    void btnLetterClick(report::Delivery delivery = report::Delivery::Open);
    void BitBtn3Click();

    LetterStore m_store;
    // As read at opening; apart from runiq it keeps its defaults when the read gave nothing.
    LetterRequest m_request;
    // A template's bare name or a full path.
    QString m_template;
    int m_letterId = 0;
};
