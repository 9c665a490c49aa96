#pragma once

#include "incoming.h"
#include "request_search.h"

#include <QDialog>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace grid {
class GridView;
}
namespace widgets {
class DateLineEdit;
}

// What the two incoming searches share: the criteria (number, date, the
// applicant's personal number and part of his name), "Търси", "Отново",
// "Изход" and the result list over ViewRequest.
class RequestSearchDialog : public QDialog
{
    Q_OBJECT
public:
    ~RequestSearchDialog() override;

    QLineEdit *Edit1 = nullptr;              // the incoming number
    widgets::DateLineEdit *Edit2 = nullptr;  // the incoming date
    QLineEdit *edtEgn = nullptr;
    QLineEdit *edtOname = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnAgain = nullptr;
    QPushButton *btnExit = nullptr;
    grid::GridView *grid = nullptr;
    QLabel *lblKind = nullptr;   // "Предмет:"
    QLabel *lblStatus = nullptr; // "Статус:"

    // Checks the criteria and reads the result; false when a criterion was refused
    // or the database failed (the clerk was told).
    bool search();

protected:
    struct Captions
    {
        QString title, group, number, date;
        bool orderByDate;
        bool egnBeforeName;
    };
    explicit RequestSearchDialog(const Captions &captions, QWidget *parent);
    void done(int r) override;

    // The current row's value of a result column; invalid when there is no row.
    QVariant currentValue(const char *field) const;
    virtual void currentRowChanged(int row);

    QVBoxLayout *m_layout = nullptr;
    QGroupBox *m_resultBox = nullptr;

private:
    void btnAgainClick();
    void closeResult();

    bool m_orderByDate;
};

// The chooser of a request for other commands.
class TfrmSrchReqF : public RequestSearchDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchReqF(QWidget *parent = nullptr);

    std::optional<ChosenRequest> chosen() const { return m_chosen; }

private:
    void gridDblClick(int row);

    std::optional<ChosenRequest> m_chosen;
};

// The search from which a waiting request is removed from the register.
class TfrmSrchRequestF : public RequestSearchDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchRequestF(QWidget *parent = nullptr);

    QPushButton *btnRemove = nullptr; // "Премахни"

protected:
    void currentRowChanged(int row) override;

private:
    void btnRemoveClick();

    RequestSearch m_store;
};
