#pragma once

#include "object_search.h"

#include <QDialog>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class GridView;
}
namespace widgets {
class LookupCombo;
}

// What the searches share: a group of criteria, the buttons "Търси", "Отново",
// "Избери", "Изход" and the result list, from which one row is picked.
class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    ~SearchDialog() override;

    int result() const { return m_result; }

    QPushButton *btnSearch = nullptr;
    QPushButton *btnAgain = nullptr;
    QPushButton *btnPick = nullptr;
    QPushButton *btnExit = nullptr;
    QLabel *lblDetails = nullptr;
    grid::GridView *grid = nullptr;

protected:
    SearchDialog(const QString &title, const QString &groupTitle, QWidget *parent);
    void done(int r) override;

    // Fills the result list; the criteria were checked.
    virtual void runSearch() = 0;
    virtual void clearCriteria() = 0;
    // The object columns and details below them (the document search has its own).
    void useObjectColumns(const QString &numberTitle);
    void openResult(const SearchStatement &s);
    void closeResult();
    // The key of the first row of a person statement, 0 when none.
    int firstId(const SearchStatement &s);

    QFormLayout *criteria = nullptr;

private:
    void btnSearchClick();
    void btnAgainClick();
    void btnPickClick();
    void showObjectDetails(int row);

    int m_result = 0;
};

// By the object's own data.
class TfrmSrchObjF : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchObjF(QWidget *parent = nullptr);

    QLineEdit *edNum = nullptr;
    QLineEdit *edName = nullptr;
    widgets::LookupCombo *cbStreet = nullptr;
    QLineEdit *edAddrNum = nullptr;
    widgets::LookupCombo *cbNasme = nullptr;

    ObjectCriteria criteriaValues() const;

protected:
    void runSearch() override;
    void clearCriteria() override;
};

// By an owner of the object.
class TfrmSrchObjByOF : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchObjByOF(QWidget *parent = nullptr);

    widgets::LookupCombo *cbKind = nullptr;
    QLineEdit *edName = nullptr;
    QLabel *lblId = nullptr;
    QLineEdit *edId = nullptr;

protected:
    void runSearch() override;
    void clearCriteria() override;

private:
    void kindChanged();
};

// By the operator working in the object.
class TfrmSrchObjByOMF : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchObjByOMF(QWidget *parent = nullptr);

    QLineEdit *edName = nullptr;
    QLineEdit *edId = nullptr;
    QLineEdit *edBulstat = nullptr;

protected:
    void runSearch() override;
    void clearCriteria() override;
};

// The documents of an operator; the picked document's Id.
class TfrmSrchObjByMF : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchObjByMF(QWidget *parent = nullptr);

    QLineEdit *edName = nullptr;
    QLineEdit *edId = nullptr;
    QLineEdit *edBulstat = nullptr;
    QLabel *lblOperator = nullptr;

protected:
    void runSearch() override;
    void clearCriteria() override;

private:
    void showOperator(int row);
};
