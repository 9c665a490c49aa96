#pragma once

#include "objects/object_search.h"
#include "processing_store.h"
#include "ui/register_form.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
namespace widgets {
class DateLineEdit;
}

// "Входящи документи за обработка": the waiting requests of a filter, from which
// one is shown, processed, withdrawn or refused. Each decision reads the request
// afresh, so a request another station decided meanwhile is refused with its warning.
class TfrmReqToWorkF : public RegisterForm
{
    Q_OBJECT
public:
    TfrmReqToWorkF(SearchStatement statement, const QString &description, QWidget *parent = nullptr);

    void RefreshList() override;

    QLabel *lblFilter = nullptr;
    QLabel *lblKind = nullptr; // "Предмет:"
    QMenuBar *menu = nullptr;
    QAction *actShow = nullptr;     // "Покажи входящ документ"
    QAction *actProcess = nullptr;  // "Обработка на документ"
    QAction *actWithdraw = nullptr; // "Оттегляне на документ"
    QAction *actRefuse = nullptr;   // "Отказ на вх.документ"
    QAction *actExit = nullptr;
    QAction *sbExit = nullptr;
    QAction *sbChoose = nullptr;  // "Избор"
    QAction *sbShow = nullptr;    // "Вх.док."
    QAction *sbSearch = nullptr;  // "Търси..."
    QAction *sbFooter = nullptr;  // "Сума"

    void actShowClick();
    void actProcessClick();
    void actWithdrawClick();
    void actRefuseClick();
    void sbSearchClick();

private:
    // Refusal or withdrawal of the current request: only while it still waits, else the warning.
    void decideCurrent(const char *notWaiting, void (*decide)(int, const QString &));
    // The current request read afresh; empty (the list read again) when it is gone.
    std::optional<RequestState> currentState();
    QString currentDescription() const;

    ProcessingStore m_store;
    SearchStatement m_statement;
};

// What the refusal and the withdrawal share: the request's description, the date
// and the reason, "Добре" asking for confirmation first.
class RequestActDialog : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *edDescription = nullptr;
    widgets::DateLineEdit *Edit4 = nullptr; // the date of the act
    QLineEdit *Edit3 = nullptr;             // the reason
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    RequestActDialog(int runiq, const QString &title, const QString &description, QWidget *parent);
    // The fields of the act in the form; `number` may be null.
    void build(QLineEdit *number, const QString &dateCaption, const QString &reasonCaption);
    void decide(const QString &question, const QString &notWaiting,
                const std::function<bool(const RequestAct &)> &write, QLineEdit *number);

    ProcessingStore m_store;
    int m_runiq;
};

// "Отказ на входящ документ".
class TfrmReqNOf : public RequestActDialog
{
    Q_OBJECT
public:
    TfrmReqNOf(int runiq, const QString &description, QWidget *parent = nullptr);
    QLineEdit *Edit2 = nullptr; // the number of the refusal
    void btnOkClick();
};

// "Оттегляне на входящ документ".
class TfrmReqOutf : public RequestActDialog
{
    Q_OBJECT
public:
    TfrmReqOutf(int runiq, const QString &description, QWidget *parent = nullptr);
    void btnOkClick();
};
