/*
 * Asks for a login name and password until an attempt succeeds or the user cancels. The dialog
 * does not know how a login is checked: it calls the attempt it was built with, closes as accepted
 * on an empty answer and shows any other answer as the refusal. On a local database the attempt
 * asks the user store, fills in the global logged user and writes an audit event for success and
 * refusal alike. When the connection already belongs to a server clerk, Login takes the user from
 * that session and shows no dialog. Datam must exist before Login is called.
 */
#include "frm_login.h"

#include "auth/access.h"
#include "auth/user_store.h"
#include "data/audit_events.h"
#include "data/datam.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Listens to textEdited, which fires for the user's edits but not for setText, so the handler's
// own setText does not call it again. Text set from code is therefore left in the case it came in.
void makeUpperCase(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end; without putting it back, a letter typed in the
        // middle of a name would throw the user out of his place.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

namespace {

const char kInvalid[] = "Невалидна парола за достъп";

// A login on a local database, recorded in its record of changes either way.
QString localLogin(UserStore &store, const QString &login, const QString &password)
{
    UserRecord user;
    const UserStore::LoginResult result = store.login(login, password, &user);
    const QString name = login.trimmed().toUpper();
    // A wrong password and an unknown name share one result and one message, so the clerk is not
    // told which it was. The audit gets the typed name, trimmed and in upper case.
    if (result == UserStore::LoginResult::Refused) {
        auditevents::record(store.database(), auditevents::kLoginRefused, name,
                            QStringLiteral("грешна парола или непознат потребител"));
        return QString::fromUtf8(kInvalid);
    }
    if (result == UserStore::LoginResult::Locked) {
        auditevents::record(store.database(), auditevents::kLoginRefused, name, QStringLiteral("заключен потребител"));
        return QStringLiteral("Потребителят %1 е заключен. Моля обърнете се към Администратора.").arg(name);
    }
    SetLoggedUser(user.name, user.shortName, user.code, user.accessLevel);
    // The addresses are compared: the data module's session is changed only when the store works
    // on that module's own database, not on another one.
    if (Datam && &Datam->db == &store.database()) {
        ClerkSession clerk;
        clerk.code = user.code;
        clerk.name = user.name;
        clerk.login = user.shortName;
        clerk.level = user.accessLevel;
        Datam->setLocalClerk(clerk);
    }
    auditevents::record(store.database(), auditevents::kLogin, user.shortName,
                        QStringLiteral("ниво на достъп %1").arg(user.accessLevel));
    return {};
}

} // namespace

// The attempt holds the store by reference, so the store must outlive the dialog. Login declares
// it first for that reason.
TPasswordDlg::TPasswordDlg(UserStore &store, QWidget *parent)
    : TPasswordDlg([&store](const QString &login, const QString &password) { return localLogin(store, login, password); },
                   parent)
{
}

TPasswordDlg::TPasswordDlg(Attempt attempt, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , m_attempt(std::move(attempt))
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
    QString refusal;
    if (!guarded([&] { refusal = m_attempt(ShortUserName->text(), Password->text()); }))
        return;
    if (!refusal.isEmpty()) {
        QApplication::beep();
        ShowMessageForm(refusal, QStringLiteral("Грешка"), MessageType::Error, {QStringLiteral("Добре")});
        ShortUserName->setFocus();
        return;
    }
    accept();
}

bool Login()
{
    // At a server the clerk logged in with his own login when the connection was made.
    if (const ClerkSession &clerk = Datam->clerk(); clerk.onServer()) {
        SetLoggedUser(clerk.name, clerk.login, qint16(clerk.code), clerk.level);
        return true;
    }
    UserStore store(Datam->db);
    TPasswordDlg dialog(store);
    const bool ok = dialog.exec() == QDialog::Accepted;
    return ok;
}
