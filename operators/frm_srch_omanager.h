/*
 * Declares the modal operator search, whose controls are public and whose search state is private.
 */
#pragma once

#include "operator_search.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace grid {
class GridView;
}

// Finds operators by firm file, identifiers and part of the name.
class TfrmSrchOmanagerF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchOmanagerF(QWidget *parent = nullptr);
    ~TfrmSrchOmanagerF() override;

    // The chosen operator's ID once confirmed.
    int result() const { return m_result; }
    OmanSearchCriteria criteria() const;

    QLineEdit *edFdelo = nullptr;
    QLineEdit *edDnom = nullptr;
    QLineEdit *edBulstat = nullptr;
    QLineEdit *edName = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnAgain = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnConfirm = nullptr;
    grid::GridView *grid = nullptr;

private:
    void btnSearchClick();
    void btnAgainClick();
    void btnConfirmClick();
    void closeList();

    // True from a successful search until closeList(); confirming does nothing while it is false.
    bool m_listOpen = false;
    // Stays -1 until a row is confirmed, so it has meaning only after exec() returned Accepted.
    int m_result = -1;
};
