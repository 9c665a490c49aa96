#pragma once

#include "annual_store.h"

#include "ui/register_form.h"

#include <functional>

class QAction;

// "Финансово състояние по документа": the sums due under one document by year and,
// below, the payments of the year that is current.
class TfrmPaimentsF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmPaimentsF(int docId, QWidget *parent = nullptr);

    // Reads the sums due again.
    void RefreshList() override;

    grid::GridView *gridPayments = nullptr;
    QAction *sbNewDuty = nullptr;
    QAction *sbEditDuty = nullptr;
    QAction *sbDeleteDuty = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbFooter = nullptr;
    QAction *sbExit = nullptr;
    QAction *sbNewPayment = nullptr;
    QAction *sbEditPayment = nullptr;
    QAction *sbDeletePayment = nullptr;

    // The payments grid's preview, shown unless a test replaces it.
    std::function<void()> showPrintPreview;

private:
    void dutyChanged();
    // Reads the payments of the current year again and keeps the payment with that key current.
    void refreshPayments(int paymentId = 0);
    int currentPayment() const;
    // After a change of the payments: the sums due and the payments, the year and payment kept.
    void reloadAll(int paymentId);

    void sbNewDutyClick();
    void sbEditDutyClick();
    void sbDeleteDutyClick();
    void sbPrintClick();
    void sbNewPaymentClick();
    void sbEditPaymentClick();
    void sbDeletePaymentClick();

    AnnualStore m_store;
    int m_docId;
};
