#pragma once

#include "request_filters.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
namespace widgets {
class LookupCombo;
}

// The kind (and status) choice both condition dialogs share: a check box whose
// caption says whether one or all are meant, and the lookup it enables.
struct LookupChoice
{
    QCheckBox *box = nullptr;
    widgets::LookupCombo *lookup = nullptr;
    QString oneCaption;
    QString allCaption;

    void reset();
    void toggled(bool checked);
    // The chosen row while the box is checked.
    std::optional<ChosenName> chosen() const;
};

// "Избор на условие" of the waiting requests: a period and a kind, both optional.
class TfrmReqFltF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmReqFltF(QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // "За избран хронологичен период"
    QDateEdit *d1 = nullptr;
    QDateEdit *d2 = nullptr;
    QCheckBox *cb1 = nullptr;
    widgets::LookupCombo *dblReqKind = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // The list chosen with "Добре".
    const std::optional<RequestFilter> &filter() const { return m_filter; }

private:
    void CheckBox1Click(bool checked);
    void btnOkClick();

    LookupChoice m_kind;
    std::optional<RequestFilter> m_filter;
};

// "Избор на условие" of the register's report: a period, a kind and a status; each
// "Добре" opens one report and leaves the dialog open until "Изход".
class TfrmReqFlt2F : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmReqFlt2F(QWidget *parent = nullptr);

    QGroupBox *grpPeriod = nullptr;
    QDateEdit *d1 = nullptr;
    QDateEdit *d2 = nullptr;
    QCheckBox *cb1 = nullptr;
    widgets::LookupCombo *dblReqKind = nullptr;
    QCheckBox *cb2 = nullptr;
    widgets::LookupCombo *dblReqStatus = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // The report of the conditions chosen now.
    RequestFilter currentFilter() const;

private:
    void reset();
    void btnOkClick();

    LookupChoice m_kind;
    LookupChoice m_status;
};
