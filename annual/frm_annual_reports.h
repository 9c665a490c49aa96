#pragma once

#include "annual_fee_row.h"
#include "annual_store.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace grid {
class GridView;
}
namespace widgets {
class DateLineEdit;
}

// "Информация за годишни такси": the annual fees of the documents of one person,
// printable, from the rows given.
class TfrmInfoDutiesF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfoDutiesF(const QList<AnnualFeeRow> &rows, QWidget *parent = nullptr);

    grid::GridView *grid = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbExit = nullptr;
    QToolButton *btnFooter = nullptr;

    // The grid's preview, shown unless a test replaces it.
    std::function<void()> showPrintPreview;

private:
    void sbPrintClick();
};

// "Справка за платени суми за период": the sums paid in a period per kind of document.
class TfrmShowSumiF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmShowSumiF(QWidget *parent = nullptr);

    widgets::DateLineEdit *edFrom = nullptr;
    widgets::DateLineEdit *edTo = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbFooter = nullptr;
    QProgressBar *progress = nullptr;
    grid::GridView *grid = nullptr;

    std::function<void()> showPrintPreview;

private:
    void btnOkClick();
    void sbPrintClick();

    AnnualStore m_store;
};
