#pragma once

#include "report/document_delivery.h"

#include "terms_store.h"
#include "ui/register_form.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;

// "Избери брой дни до изтичане на срокове по срочни документи": the number of days;
// the dialog stays open when the list closes.
class TfrmSrokF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSrokF(QWidget *parent = nullptr);

    QSpinBox *nDays = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // Opens the list of the query; the list form unless a test replaces it.
    std::function<void(const TermsQuery &)> openList;
};

// "Изтичащи срокове по срочни документи": the documents whose terms end in the days
// chosen, with the operator, its representative and the object of the current one.
class TfrmSrokSprF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmSrokSprF(TermsQuery query, QWidget *parent = nullptr);

    QAction *sbExit = nullptr;
    QAction *sbPrint = nullptr;  // "Печат"
    QAction *sbPrintPdf = nullptr;
    QAction *sbPrintPrinter = nullptr;
    QAction *sbFooter = nullptr; // "Сума"
    QTextEdit *Reditor = nullptr;
    QLabel *lblOman = nullptr;
    QLabel *lblMan = nullptr;
    QLabel *lblMobj = nullptr;
    // Where the document is written and the template looked for; the installation's unless set.
    QString outputDirectory;
    QStringList templateDirectories;

    void RefreshList() override;
    // Prints the list; the written document's path, empty when nothing was printed.
    QString sbPrintClick(report::Delivery delivery = report::Delivery::Open);

private:
    void gridRowChanged();

    TermsStore m_store;
    TermsQuery m_query;
};
