#pragma once

#include "objects/frm_srch_obj.h"
#include "objects/object_search.h"

#include <QDate>
#include <QDialog>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateLineEdit;
class LookupCombo;
}

// How an issued document is looked for: by its own data (0) or by its operator (1).
class TfrmGEtMethodSrchF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGEtMethodSrchF(QWidget *parent = nullptr);

    QComboBox *cbMethod = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    int method() const;
};

// The criteria of the issued-document search; empty ones are no criteria.
struct IssuedDocCriteria
{
    QVariant kind;   // invalid: any kind
    QString number;  // as typed; empty: any number
    QDate date;      // invalid: any date

    bool isEmpty() const { return !kind.isValid() && number.isEmpty() && !date.isValid(); }
    // Every value a bound parameter.
    SearchStatement statement() const;
};

// The search of issued documents by kind, number and date of issue.
class TfrmSrchDocF : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchDocF(QWidget *parent = nullptr);

    widgets::LookupCombo *dblK = nullptr;
    QLineEdit *edtDocNum = nullptr;
    widgets::DateLineEdit *edtDocDAte = nullptr;

protected:
    void runSearch() override;
    void clearCriteria() override;
};
