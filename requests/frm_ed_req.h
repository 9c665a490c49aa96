#pragma once

#include "requests.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

// The incoming number and date of a request.
class TfrmEdReqF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEdReqF(const RequestNumber &current, QWidget *parent = nullptr);

    QLineEdit *edtR_in = nullptr;
    QDateEdit *edtR_date = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    RequestNumber edited() const;
};

namespace grid {
class GridView;
}

// The kinds of incoming document and the template each is printed from.
class TfrmReqKindF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmReqKindF(QWidget *parent = nullptr);

    grid::GridView *grid = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    void done(int r) override;
};
