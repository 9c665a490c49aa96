#pragma once

#include "annual_store.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace widgets {
class DateLineEdit;
class NumberEdit;
}

// A field of a sum of money in leva: the decimal comma or point, shown in whole
// cents as soon as it is typed (0,125 becomes 0,13), which is what is stored.
widgets::NumberEdit *MoneyEdit(QWidget *parent);

// "Финансово задължение за документа": one year's sum due under a document.
class TfrmAddDutiesF : public QDialog
{
    Q_OBJECT
public:
    // dutyId 0 enters a new sum due.
    TfrmAddDutiesF(int dutyId, int docId, QWidget *parent = nullptr);

    QSpinBox *edYear = nullptr;
    widgets::NumberEdit *edSum = nullptr;
    QLineEdit *edNotes = nullptr;
    widgets::DateLineEdit *edPayableToDate = nullptr;
    widgets::NumberEdit *edSumaLix = nullptr;
    widgets::DateLineEdit *edLastOlixDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // The saved duty's Id; 0 until saved.
    int savedId() const { return m_saved; }

private:
    void btnOkClick();
    // The duty as stored now into the fields; false when it is gone.
    bool showStored();

    AnnualStore m_store;
    int m_docId;
    int m_dutyId;
    int m_saved = 0;
    qint64 m_version = 0;
};

// "Платена сума": one payment of a document for a year, with that year's balance.
class TfrmAddPaimentF : public QDialog
{
    Q_OBJECT
public:
    // paymentId 0 enters a new payment.
    TfrmAddPaimentF(int paymentId, int docId, QWidget *parent = nullptr);

    QSpinBox *edYear = nullptr;
    widgets::NumberEdit *edSum = nullptr;
    widgets::DateLineEdit *edPaidDate = nullptr;
    QLineEdit *edPaidDoc = nullptr;
    QLabel *lblDue = nullptr;
    QLabel *lblPaid = nullptr;
    QLabel *lblRemaining = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    int savedId() const { return m_saved; }

private:
    void loadYearBalance();
    void btnOkClick();
    // The payment as stored now into the fields; false when it is gone.
    bool showStored();

    AnnualStore m_store;
    int m_paymentId;
    int m_docId;
    int m_saved = 0;
    qint64 m_version = 0;
    bool m_balanceRead = false;
    std::optional<DutyBalance> m_balance;
};
