#pragma once

#include "frm_req_kind_0.h"
#include "report/document_delivery.h"

class QPushButton;

// The processing card of a waiting request: the entry card's sections, from which
// the document is issued (once per opening), printed from the template of the
// request's kind or one the clerk chose, and a letter to the applicant prepared.
class TfrmReqProcessf : public TfrmReqKind_0f
{
    Q_OBJECT
public:
    explicit TfrmReqProcessf(int runiq, QWidget *parent = nullptr);

    QPushButton *BtnPrn = nullptr;  // "Печат на документ"
    QPushButton *btnPrnPdf = nullptr;
    QPushButton *btnPrnPrinter = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnLetter = nullptr; // "Писмо"
    QPushButton *btnDoit = nullptr; // "Издаване на документ"
    QPushButton *BitBtn3 = nullptr; // the template of the next print

    void btnDoitClick();
    void BtnPrnClick(report::Delivery delivery = report::Delivery::Open);
    void BitBtn3Click();
    void btnLetterClick();

private:
    QString m_template;    // chosen by the clerk: its file name ...
    QString m_templateDir; // ... and its folder; empty: the kind's default
};

// The information form of a request: the entry card read-only.
class TfrmReqInfof : public TfrmReqKind_0f
{
    Q_OBJECT
public:
    explicit TfrmReqInfof(int runiq, QWidget *parent = nullptr);

    QPushButton *btnPrint = nullptr; // "Печат": the application from its kind's template
    QPushButton *btnExit = nullptr;
};
