#include "frm_login.h"

#include "auth/access.h"
#include "auth/user_store.h"
#include "data/datam.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void makeUpperCase(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

TPasswordDlg::TPasswordDlg(UserStore &store, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , m_store(store)
{
    setWindowTitle(QStringLiteral("Достъп до системата"));
    ShortUserName = new QLineEdit;
    makeUpperCase(ShortUserName);
    Password = new QLineEdit;
    Password->setEchoMode(QLineEdit::Password);
    OKBtn = new QPushButton(QStringLiteral("Потвърди"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отказ"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Потребител"), ShortUserName);
    form->addRow(QStringLiteral("Парола"), Password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ShortUserName->setFocus();
}

void TPasswordDlg::OKBtnClick()
{
    UserRecord user;
    UserStore::LoginResult result = UserStore::LoginResult::Refused;
    if (!guarded([&] { result = m_store.login(ShortUserName->text(), Password->text(), &user); }))
        return;
    if (result != UserStore::LoginResult::Ok) {
        QApplication::beep();
        ShowMessageForm(QStringLiteral("Невалидна парола за достъп"), QStringLiteral("Грешка"), MessageType::Error,
                        {QStringLiteral("Добре")});
        ShortUserName->setFocus();
        return;
    }
    LoggedUser.Name = user.name;
    LoggedUser.ShortUName = user.shortName;
    LoggedUser.Code = user.code;
    LoggedUser.AccessLevel = user.accessLevel;
    CurrentAccessLevel = user.accessLevel;
    accept();
}

bool Login()
{
    UserStore store(Datam->db);
    TPasswordDlg dialog(store);
    const bool ok = dialog.exec() == QDialog::Accepted;
    return ok;
}
