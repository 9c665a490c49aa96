#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class UserStore;

// The login dialog.
class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPasswordDlg(UserStore &store, QWidget *parent = nullptr);

    QLineEdit *ShortUserName;
    QLineEdit *Password;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    void OKBtnClick();
    UserStore &m_store;
};

// Runs the login dialog on the data module's connection; true when a user logged in.
bool Login();

// Makes a line edit turn whatever is typed or pasted into upper case.
void makeUpperCase(QLineEdit *edit);
