#pragma once

#include "auth/user_store.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class GridView;
}

// The editor of one user.
class TUserEditF : public QDialog
{
    Q_OBJECT
public:
    // code 0: a new user.
    TUserEditF(UserStore &store, int code, QWidget *parent = nullptr);

    QLineEdit *passname;
    QLineEdit *EdtShortUName;
    QComboBox *dbl1;
    QLineEdit *p1;
    QLineEdit *p2;
    QCheckBox *cbLocked;
    // At a server: the user's login there.
    QLabel *lblServerLogin = nullptr;
    QPushButton *btnOk;
    QPushButton *btnCancel;

private:
    void btnOkClick();
    bool refuse(const QString &text, QWidget *focus);
    // The user as stored now into the fields; false when he is gone.
    bool showStored();
    // What an administrator may not do to himself or to the last administrator.
    QString selfProblem(const UserRecord &user) const;

    UserStore &m_store;
    UserRecord m_user;
};

// The list of users.
class TUsersF : public QDialog
{
    Q_OBJECT
public:
    explicit TUsersF(UserStore &store, QWidget *parent = nullptr);

    grid::GridView *grid;
    QPushButton *btnExit;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;

    // Replaceable in tests: opens the editor for a code (0: new user).
    std::function<void(int code)> openEditor;

    void reload();

private:
    int currentCode() const;
    void btnDeleteClick();
    QString deleteProblem(int code);

    UserStore &m_store;
};

// The user list on the data module's connection.
void ShowUsers(QWidget *parent = nullptr);
