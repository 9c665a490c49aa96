#pragma once

#include "report/document_delivery.h"
#include "sums_report_store.h"
#include "ui/register_form.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace widgets {
class LookupCombo;
}

// "Условие за избор": the kind and the first year of the documents without annual sums.
class TfrmPrepareNoYsF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPrepareNoYsF(QWidget *parent = nullptr);

    widgets::LookupCombo *cbKind = nullptr;
    QSpinBox *edYear = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void loadKinds();
    void btnOkClick();
};

// "Документи без дължими годишни суми".
class TfrmDocs_Free_SumiF : public RegisterForm
{
    Q_OBJECT
public:
    TfrmDocs_Free_SumiF(ReportStatement statement, const QString &title, QWidget *parent = nullptr);
    void RefreshList() override;

    QTextEdit *edTitle = nullptr;
    QLabel *lblOman = nullptr;
    QLabel *lblMobj = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbPrintPdf = nullptr;
    QAction *sbPrintPrinter = nullptr;
    QAction *sbFooter = nullptr;
    QAction *sbExit = nullptr;

private:
    void gridRowChanged();
    void sbPrintClick(report::Delivery delivery = report::Delivery::Open);

    SumsReportStore m_store;
    ReportStatement m_statement;
};

// "Избор на период": the years, the kind and the status of the annual sums listed.
class TfrmGetYF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGetYF(QWidget *parent = nullptr);

    QCheckBox *chKind = nullptr;
    widgets::LookupCombo *cbKind = nullptr;
    QSpinBox *edFrom = nullptr;
    QSpinBox *edTo = nullptr;
    QComboBox *cbStatus = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // What "Добре" would open: the statement and the title line.
    ReportStatement statement() const;
    QString title() const;

private:
    void loadKinds();
    void btnOkClick();
};

// "Документи с финансови суми": the annual sums of the years chosen, with their payments.
class TfrmYSf : public RegisterForm
{
    Q_OBJECT
public:
    TfrmYSf(ReportStatement statement, const QString &title, QWidget *parent = nullptr);
    void RefreshList() override;

    QTextEdit *edTitle = nullptr;
    QLabel *lblNotes = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblDnom = nullptr;
    QLabel *lblBulstat = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPrintPdf = nullptr;
    QPushButton *btnPrintPrinter = nullptr;
    QGroupBox *gbPayments = nullptr;
    grid::GridView *gridPayments = nullptr;
    QAction *sbFooter = nullptr;
    QAction *sbPreview = nullptr;
    QAction *sbPayments = nullptr;
    QAction *sbExit = nullptr;

private:
    void gridRowChanged();
    void sbPreviewClick();
    void btnPrintClick(report::Delivery delivery = report::Delivery::Open);

    SumsReportStore m_store;
    ReportStatement m_statement;
    QString m_title;
    QStringList m_legalForms; // the list writes each trader's form after its name
};
