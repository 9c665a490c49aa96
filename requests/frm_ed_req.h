#pragma once

#include "request_store.h"
#include "requests.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

// The incoming number and date of a request, read and saved by the editor itself.
class TfrmEdReqF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEdReqF(int runiq, QWidget *parent = nullptr);

    QLineEdit *edtR_in = nullptr;
    QDateEdit *edtR_date = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    // False when the request could not be read (the editor is then not to be shown).
    bool isLoaded() const { return m_request.has_value(); }

private:
    void btnOkClick();
    // The request as stored now into the fields; false when it is gone.
    bool showStored(int runiq);

    RequestStore m_store;
    std::optional<RequestRecord> m_request;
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
