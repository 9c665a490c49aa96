#pragma once

#include "report/document_delivery.h"

#include "register_report_store.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace widgets {
class LookupCombo;
}

// "Избор за генериране на справка": the period and the narrowing choices of the
// register report printed from "Regspr.Rtf". The dialog stays open for another run.
class TfrmPrepareSprF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPrepareSprF(QWidget *parent = nullptr);

    QCheckBox *cbHasSrok = nullptr; // "Хронологичен период"
    QGroupBox *gb = nullptr;
    QComboBox *nm1 = nullptr;
    QSpinBox *ny1 = nullptr;
    QComboBox *nm2 = nullptr;
    QSpinBox *ny2 = nullptr;
    QCheckBox *cbE = nullptr;       // "За населено място"
    widgets::LookupCombo *dblR = nullptr;
    widgets::LookupCombo *dblE = nullptr;
    QLineEdit *edPrefix = nullptr;
    QCheckBox *cbKindDoc = nullptr; // "Вид документ"
    widgets::LookupCombo *dblK = nullptr;
    QCheckBox *cbS = nullptr;       // "Статус на документ"
    widgets::LookupCombo *DblS = nullptr;
    QCheckBox *cbSrok = nullptr;    // "Само срочни документи"
    QPushButton *btnOk = nullptr;   // "Добре"
    QPushButton *btnPdf = nullptr;     // "Печат в PDF"
    QPushButton *btnPrinter = nullptr; // "Печат на принтер"
    QPushButton *btnExit = nullptr;

    // Where the document is written and the template looked for; the installation's unless set.
    QString outputDirectory;
    QStringList templateDirectories;
    // The checked choices, or the warning of the first that fails.
    std::optional<RegisterReportCondition> checkedCondition();
    void btnOkClick(report::Delivery delivery = report::Delivery::Open);
    // Prints the report of the query; the written document's path, empty when nothing was printed.
    QString runReport(const RegisterReportQuery &query, report::Delivery delivery = report::Delivery::Open);

private:
    void cbEClick();
    void dblRChange();
    void cbLookupClick(QCheckBox *box, widgets::LookupCombo *lookup, const QString &sql);

    RegisterReportStore m_store;
};
