#pragma once

#include <QDate>
#include <QDialog>

class QPushButton;
namespace widgets {
class DateLineEdit;
}

// "Дата на получаване": the day the applicant received a letter.
class TfrmSignedDateF : public QDialog
{
    Q_OBJECT
public:
    // An invalid date shows today.
    explicit TfrmSignedDateF(const QDate &date, QWidget *parent = nullptr);

    QDate date() const;

    widgets::DateLineEdit *edtDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void btnOkClick();
};
