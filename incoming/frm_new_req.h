#pragma once

#include "requests/request_store.h"

#include <QDialog>

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace widgets {
class LookupCombo;
}

// A new incoming document: its number (typed or drawn from the internal
// numbering), date and kind; creates the request and opens its entry card.
class TfrmNewReqF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNewReqF(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;
    QAction *Edit1Ellipsis = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QDateEdit *d1 = nullptr;
    widgets::LookupCombo *dblReqKind = nullptr;
    QPushButton *btnContinue = nullptr;
    QPushButton *btnCancel = nullptr;

    // The request entered; 0 until then, and when none was stored.
    int runiq() const { return m_runiq; }

    void btnContinueClick();

private:
    void Edit1EllipsisClick();
    void SpeedButton1Click();
    // Creates the request; false when the dialog stays open.
    bool createRequest(const QString &number, const QDate &date, int kind);
    void warnDuplicate(const QString &number, const QDate &date);

    RequestStore m_store;
    int m_runiq = 0;
    int m_cardRuniq = 0; // the card opened after "Продължи": the load error when nothing was stored
};
