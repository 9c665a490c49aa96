#pragma once

#include "doc_register_store.h"
#include "report/document_delivery.h"

#include "ui/register_form.h"

#include <QDate>
#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
namespace widgets {
class DateLineEdit;
}

// The documents picked for the next protocol; "Изготви протокол" makes them one.
class TfrmPreparedF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmPreparedF(QWidget *parent = nullptr);

    QLineEdit *edProtNum = nullptr;              // "Номер на протокол"
    widgets::DateLineEdit *edProtDate = nullptr; // "Дата на протокол"
    QPushButton *btnMake = nullptr;              // "Изготви протокол"
    QPushButton *btnExit = nullptr;
    QAction *mnuRemove = nullptr;                // "Премахни записа"
    QLabel *lblStatus = nullptr;

    void RefreshList() override;
    void btnMakeClick();
    void mnuRemoveClick();

private:
    DocRegisterStore m_store;
};

// The made protocols by date and number, found by either; the chosen one's date.
class TfrmProtChooseF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmProtChooseF(QWidget *parent = nullptr);

    QLineEdit *edNumber = nullptr; // "Търси по номер": the protocols whose number holds the text
    QListWidget *lbDates = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // The chosen date; invalid until one is chosen.
    QDate chosenDate() const { return m_date; }

private:
    void btnOkClick();
    void edNumberChange(const QString &text);

    QDate m_date;
};

// The documents of the protocol of a date, and the printing of the protocol, of
// the letters to the holders and of their address labels.
class TfrmProtF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmProtF(const QDate &date, QWidget *parent = nullptr);

    QMenuBar *MainMenu = nullptr;
    QAction *miChooseTemplate = nullptr;  // "Избор на Шаблон за протокол"
    QAction *miPrintProtocol = nullptr;   // "Печат на Протокол"
    QAction *miPrintProtocolPdf = nullptr;
    QAction *miPrintProtocolPrinter = nullptr;
    QAction *miChooseLetter = nullptr;    // "Избор на макет за писма"
    QAction *miPrintLetters = nullptr;    // "Печат на писма"
    QAction *miLabels = nullptr;          // "Етикети"
    QAction *miLabelsPrinter = nullptr;   // the labels straight to a printer
    QAction *miReceipts = nullptr;        // "Разписки"
    QAction *miExit = nullptr;
    QAction *mnuRemove = nullptr;         // "Премахни записа"
    QLabel *lblStatus = nullptr;

    // The templates in use: a bare name is looked for among the program's templates.
    QString protocolTemplate = QStringLiteral("prot.rtf");
    QString letterTemplate = QStringLiteral("mailprot.rtf");
    QString labelTemplate = QStringLiteral("etiket.rtf");
    // Where templates are looked for; the installation's folders unless set.
    QStringList templateDirectories;

    void RefreshList() override;
    // Prints one of the three; the written document's path, empty when nothing was printed.
    QString printProtocol(report::Delivery delivery = report::Delivery::Open);
    QString printLetters(report::Delivery delivery = report::Delivery::Open);
    QString printLabels(report::Delivery delivery = report::Delivery::Open);
    // The operators of the protocol's rows in the list's order, one per row (null for none).
    QVariantList receiptOperators();
    void mnuRemoveClick();

private:
    QString print(const QString &templateName, const QString &output, bool labels, report::Delivery delivery);
    QString chooseTemplate(const QString &title);

    QDate m_date;
    DocRegisterStore m_store;
};
