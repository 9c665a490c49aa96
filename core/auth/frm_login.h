#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class UserStore;

// The login dialog.
class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    // Tries a login name and password: empty when the clerk is in, else what to tell him.
    using Attempt = std::function<QString(const QString &login, const QString &password)>;

    // On a local database: the program's users and their hashed passwords.
    explicit TPasswordDlg(UserStore &store, QWidget *parent = nullptr);
    // At a server: the attempt opens the database with the clerk's own login.
    explicit TPasswordDlg(Attempt attempt, QWidget *parent = nullptr);

    QLineEdit *ShortUserName;
    QLineEdit *Password;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    void OKBtnClick();
    Attempt m_attempt;
};

// Runs the login dialog on the data module's connection; true when a user logged in.
bool Login();

// Makes a line edit turn whatever is typed or pasted into upper case.
void makeUpperCase(QLineEdit *edit);
