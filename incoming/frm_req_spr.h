#pragma once

#include "objects/object_search.h"
#include "report/document_delivery.h"
#include "requests/request_store.h"
#include "ui/register_form.h"

class QAction;
class QLabel;

// "Справка за заявления от входящия регистър": the requests of a report filter,
// each with its status and, once closed, its issued document; printed through "ReqSpr.Rtf".
class TfrmReqSprF : public RegisterForm
{
    Q_OBJECT
public:
    TfrmReqSprF(SearchStatement statement, const QString &description, QWidget *parent = nullptr);

    void RefreshList() override;

    // Where the template is looked for; the installation's folders unless set.
    void setTemplateDirectories(QStringList directories) { m_templateDirs = std::move(directories); }

    QLabel *lblFilter = nullptr;
    QLabel *lblStatus = nullptr; // "Статус на заявлението"
    QLabel *lblDoc = nullptr;    // the issued document of a closed request
    QAction *sbExit = nullptr;
    QAction *sbShow = nullptr;   // "Покажи"
    QAction *sbPrint = nullptr;  // "Печат"
    QAction *sbPrintPdf = nullptr;
    QAction *sbPrintPrinter = nullptr;
    QAction *sbFooter = nullptr; // "Общо"

    void sbShowClick();
    void sbPrintClick(report::Delivery delivery = report::Delivery::Open);

private:
    void rowChanged(int row);

    RequestStore m_store;
    SearchStatement m_statement;
    QString m_description;
    QStringList m_templateDirs;
};
