#pragma once

#include "doc_register_store.h"
#include "requests/request_store.h"

#include "grid/grid_column.h"
#include "ui/register_form.h"

#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolButton;
namespace widgets {
class LookupCombo;
}
using widgets::LookupCombo;

// The columns of every list of issued documents: the register and the protocols' lists.
grid::GridColumns IssuedDocColumns();

// The conditions of the register of issued documents: a period of months, a kind and
// a status. "Добре" opens the register and the dialog stays for other conditions.
class TfrmFltPublishF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFltPublishF(QWidget *parent = nullptr);

    QCheckBox *cbPeriod = nullptr;  // "Условие за хронологичен период"
    QComboBox *cbFromMonth = nullptr;
    QSpinBox *edFromYear = nullptr;
    QComboBox *cbToMonth = nullptr;
    QSpinBox *edToYear = nullptr;
    QCheckBox *cbKind = nullptr;    // "За избран вид издадени документи"
    LookupCombo *lcKind = nullptr;
    QCheckBox *cbStatus = nullptr;  // "За избран статус на документ"
    LookupCombo *lcStatus = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // The conditions as set; empty when a check refused them (its warning shown).
    std::optional<RegisterCondition> checkedCondition();
    // Opens the register; replaced by tests to see what it would open.
    std::function<void(const RegisterQuery &)> openRegister;

private:
    void btnOkClick();
    void paintLookups();
};

// The register of issued documents on the statement and title line of its conditions.
class TfrmPublishedF : public RegisterForm
{
    Q_OBJECT
public:
    TfrmPublishedF(const RegisterQuery &query, QWidget *parent = nullptr);

    QTextEdit *reTitle = nullptr;
    QToolButton *sbSearch = nullptr;
    QAction *sbExit = nullptr;
    QAction *mnuSearchByDoc = nullptr;
    QAction *mnuSearchByOperator = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbInfo = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbScanner = nullptr;
    QAction *sbFooter = nullptr;
    QAction *sbDetails = nullptr;
    QAction *sbOperator = nullptr;
    QAction *sbPick = nullptr;
    QAction *sbPicked = nullptr;
    QAction *sbProtocols = nullptr;
    QLabel *lblWorkTime = nullptr;
    QLabel *pnlDetails = nullptr;

    void RefreshList() override;

    // Seams: the program run and waited for, the folder the scanning program is
    // looked for in, the operator's information shown.
    std::function<int(const QString &, const QStringList &)> runProgram;
    QString programDirectory;
    std::function<void(const QString &, const QList<QPair<QString, QString>> &)> showProperties;

    void sbDeleteClick();
    void sbScannerClick();
    void sbPickClick();
    void sbOperatorClick();

private:
    void buildToolbar();
    void rowChanged(int row);
    QString currentText(const QString &field) const;

    RegisterQuery m_query;
    DocRegisterStore m_store;
    RequestStore m_requests;
};
