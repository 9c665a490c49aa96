/*
 * Lists the program's users and lets an administrator add, edit, lock and delete them. ShowUsers
 * chooses the database: the data module's own for a local one, or a separate attachment with the
 * administrators' role at a server. The list form hands its store to the editor by reference, and
 * each reads users through it again rather than sharing records. Both forms refuse a change that
 * would leave no unlocked administrator or would harm the user who is logged in. The list is
 * rebuilt from the store after each edit or delete, whatever the outcome.
 */
#include "frm_users.h"

#include "auth/access.h"
#include "auth/frm_login.h"
#include "auth/server_accounts.h"
#include "auth/server_login.h"
#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A code of 0 leaves m_user.code at zero, and the other methods read that as a new user: a
// password is then required and selfProblem has nothing to compare.
TUserEditF::TUserEditF(UserStore &store, int code, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setWindowTitle(QStringLiteral("Данни за оператор"));
    passname = new QLineEdit;
    passname->setMaxLength(40);
    EdtShortUName = new QLineEdit;
    EdtShortUName->setMaxLength(15);
    makeUpperCase(EdtShortUName);
    dbl1 = new QComboBox;
    p1 = new QLineEdit;
    p2 = new QLineEdit;
    // No maximum length on the boxes: a longer pasted password would be cut without
    // a word and the user would not know his own password. The check refuses it.
    for (QLineEdit *p : {p1, p2})
        p->setEchoMode(QLineEdit::Password);
    cbLocked = new QCheckBox(QStringLiteral("Заключен (не може да влиза в системата)"));
    btnOk = new QPushButton(QStringLiteral("Добре"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отказ"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Име на оператора"), passname);
    form->addRow(QStringLiteral("Име за системата [LoginName]"), EdtShortUName);
    form->addRow(QStringLiteral("Права на достъп"), dbl1);
    form->addRow(QStringLiteral("Парола"), p1);
    form->addRow(QStringLiteral("Повтори паролата"), p2);
    form->addRow(QString(), cbLocked);
    if (m_store.managesServerLogins()) {
        // The server's name of the login, as the administrator of the server sees it.
        lblServerLogin = new QLabel;
        form->addRow(QStringLiteral("Потребител в сървъра"), lblServerLogin);
        // textChanged also fires for setText, unlike textEdited, so the connection made here,
        // before showStored runs, fills the label for an existing user too. A name the server
        // cannot take gives an empty label.
        connect(EdtShortUName, &QLineEdit::textChanged, lblServerLogin, [this](const QString &text) {
            lblServerLogin->setText(serverlogin::loginOf(m_store.loginPrefix(), text));
        });
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // The levels go in before showStored, which finds the user's level by the code kept as item
    // data.
    for (const AccessLevelRecord &level : m_store.accessLevels())
        dbl1->addItem(level.name, level.code);
    // Nothing is preselected, so a new user gets no level by accident: btnOkClick refuses an index
    // below 0.
    dbl1->setCurrentIndex(-1);
    if (code != 0) {
        // showStored looks the user up by m_user.code, so the code has to be set first.
        m_user.code = qint16(code);
        showStored();
        // The stored password is a hash: it is never shown; empty boxes keep it.
        p1->setPlaceholderText(QStringLiteral("без промяна"));
        p2->setPlaceholderText(QStringLiteral("без промяна"));
    }
    passname->setFocus();

    connect(btnOk, &QPushButton::clicked, this, &TUserEditF::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Also serves as the reload step of guardedSave. m_user is replaced only when the store still has
// the user; a record with code 0 means he is gone, and the fields then keep what they show.
bool TUserEditF::showStored()
{
    const UserRecord stored = m_store.user(m_user.code);
    if (stored.code == 0)
        return false;
    m_user = stored;
    passname->setText(m_user.name);
    EdtShortUName->setText(m_user.shortName);
    // findData gives -1 for a level that is not in the list. The box then stays empty and a level
    // must be chosen before saving.
    dbl1->setCurrentIndex(dbl1->findData(m_user.accessLevel));
    cbLocked->setChecked(m_user.locked);
    return true;
}

bool TUserEditF::refuse(const QString &text, QWidget *focus)
{
    ShowPlainMessage(text);
    focus->setFocus();
    return false;
}

namespace {
constexpr int kMaxPasswordLength = 20;
} // namespace

void TUserEditF::btnOkClick()
{
    const bool existing = m_user.code != 0;
    if (passname->text().isEmpty())
        return void(refuse(QStringLiteral("Въведи име"), passname));
    if (EdtShortUName->text().isEmpty())
        return void(refuse(QStringLiteral("Въведи име на потребителя за системата [LoginName]"), EdtShortUName));
    if (dbl1->currentIndex() < 0)
        return void(refuse(QStringLiteral("Избери право на достъп"), dbl1));
    // Only two empty boxes on an existing user keep the password. With just the repeat box filled
    // in, keepPassword is false and the next check asks for the password itself.
    const bool keepPassword = existing && p1->text().isEmpty() && p2->text().isEmpty();
    if (!keepPassword && p1->text().isEmpty())
        return void(refuse(QStringLiteral("Въведи парола за лицето"), p1));
    if (p1->text().size() > kMaxPasswordLength)
        return void(refuse(QStringLiteral("Паролата може да бъде най-много %1 знака").arg(kMaxPasswordLength), p1));
    if (p1->text() != p2->text()) {
        ShowMessageForm(QStringLiteral("Паролите не съвпадат!"), QStringLiteral("Грешка"), MessageType::Error,
                        {QStringLiteral("Добре")});
        p2->setFocus();
        return;
    }
    // Starts from the stored record so that what has no field in the dialog is carried over.
    // m_user itself stays as loaded, because selfProblem compares the old values with the new
    // ones.
    UserRecord user = m_user;
    user.name = passname->text();
    user.shortName = EdtShortUName->text();
    user.accessLevel = dbl1->currentData().toInt();
    user.locked = cbLocked->isChecked();
    // An empty password passed to the store stands for no change. For a new user it cannot be
    // empty here, since the checks above have refused that.
    const QString newPassword = keepPassword ? QString() : p1->text();
    if (const QString problem = selfProblem(user); !problem.isEmpty())
        return void(refuse(problem, dbl1));
    QString problem;
    // Check and save run inside the same guard, so a database error in either is handled alike. A
    // problem found by the check is no error: the step ends without saving and the text is shown
    // afterwards, with the dialog still open.
    if (!guardedSave(
            this,
            [&] {
                problem = m_store.saveProblem(user, newPassword);
                if (problem.isEmpty())
                    m_store.save(user, newPassword);
            },
            [&] { return showStored(); }))
        return;
    if (!problem.isEmpty())
        return void(refuse(problem, problem.contains(QStringLiteral("парола")) ? p1 : EdtShortUName));
    // The administrator's own new password: the program's next attachments use it.
    if (m_user.code != 0 && m_user.code == LoggedUser.Code && !newPassword.isEmpty() && Datam)
        Datam->setClerkPassword(newPassword);
    accept();
}

// Compares the record as loaded, m_user, with the one about to be saved. The rules on the user's
// own record come first, then the one on the last administrator, which holds for whoever is being
// edited.
QString TUserEditF::selfProblem(const UserRecord &user) const
{
    if (m_user.code == 0)
        return {};
    const bool administrator = m_user.accessLevel >= serverlogin::kLevels;
    // A locked administrator cannot log in, so locking counts as losing the administrator just as
    // lowering the level does.
    const bool staysAdministrator = user.accessLevel >= serverlogin::kLevels && !user.locked;
    if (m_user.code == LoggedUser.Code) {
        if (user.locked)
            return QStringLiteral("Не можете да заключите собствения си потребител.");
        if (user.accessLevel < m_user.accessLevel)
            return QStringLiteral("Не можете да намалите собствените си права на достъп; помолете друг администратор.");
        // At a server a new name means a new login and the end of the old one, which is the login
        // this user is working with.
        if (m_store.managesServerLogins() && user.shortName != m_user.shortName)
            return QStringLiteral("Собственото си име за системата не можете да смените, докато работите с него; "
                                  "помолете друг администратор.");
    }
    if (administrator && !staysAdministrator) {
        int others = 0;
        // The whole chain of conditions is evaluated before the question mark, so each user adds 1
        // or 0. With two administrators of whom the other is locked, others stays 0 and the change
        // is refused.
        for (const UserRecord &u : m_store.users())
            others += u.code != m_user.code && u.accessLevel >= serverlogin::kLevels && !u.locked ? 1 : 0;
        if (others == 0)
            return QStringLiteral("Това е последният администратор: трябва да остане поне един.");
    }
    return {};
}

TUsersF::TUsersF(UserStore &store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setWindowTitle(QStringLiteral("Потребители"));
    btnExit = new QPushButton(QStringLiteral("Изход"));
    btnNew = new QPushButton(QStringLiteral("Нов"));
    btnEdit = new QPushButton(QStringLiteral("Ред."));
    btnDelete = new QPushButton(QStringLiteral("Трие"));
    for (QPushButton *b : {btnExit, btnNew, btnEdit, btnDelete})
        b->setFlat(true);
    grid = new grid::GridView(this);
    grid->setColumns({{.field = "NAME", .title = "Име", .width = 230},
                           {.field = "ACCESSLEVELNAME", .title = "Ниво на достъп", .width = 130},
                           {.field = "SHORTUNAME", .title = "Име за системата", .width = 140},
                           {.field = "STATE", .title = "Състояние", .width = 90}});
    // CODE is the key but not one of the columns: the rows carry it for finding the user, and the
    // list does not show it.
    grid->setKeyField(QStringLiteral("CODE"));
    grid->table()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch); // fitted to the width

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {btnExit, btnNew, btnEdit, btnDelete})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(grid);
    resize(560, 360);

    // The buttons call this member at the moment of the click, so a function assigned later
    // replaces the dialog for both New and Edit.
    openEditor = [this](int code) {
        TUserEditF editor(m_store, code, this);
        editor.exec();
    };
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNew, &QPushButton::clicked, this, [this] {
        openEditor(0);
        reload();
    });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        if (currentCode() == 0)
            return;
        openEditor(currentCode());
        reload();
    });
    connect(btnDelete, &QPushButton::clicked, this, &TUsersF::btnDeleteClick);
    reload();
    grid->setFocus();
}

// Rebuilds all rows from the store and returns to the user who was selected, by code and not by
// row number, since rows may have moved.
void TUsersF::reload()
{
    const int keep = currentCode();
    QHash<int, QString> levelNames;
    for (const AccessLevelRecord &level : m_store.accessLevels())
        levelNames.insert(level.code, level.name);
    // Built in code rather than opened from a statement: the list must never
    // hold the password hashes.
    QList<QVariantList> rows;
    // The values must stand in the same order as the field names given to setRows below. A level
    // without a name in the table shows as empty text.
    for (const UserRecord &user : m_store.users())
        rows.append({int(user.code), user.name, levelNames.value(user.accessLevel), user.shortName,
                     user.locked ? QStringLiteral("заключен") : QString()});
    grid->model()->setRows({QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("ACCESSLEVELNAME"),
                                 QStringLiteral("SHORTUNAME"), QStringLiteral("STATE")},
                                std::move(rows));
    // The kept user is not found after his deletion or on the first load; the first row is then
    // selected, if there is one.
    if (!grid->locate(keep) && grid->model()->rowCount() > 0)
        grid->table()->setCurrentIndex(grid->model()->index(0, 0));
}

// A missing key converts to 0, which callers take as no user selected.
int TUsersF::currentCode() const
{
    return grid->currentKey().toInt();
}

// Only an unlocked administrator needs the search for another one. If users 1 and 4 are
// administrators and 4 is locked, 4 may be deleted, but deleting 1 is refused because the loop
// skips 4.
QString TUsersF::deleteProblem(int code)
{
    if (code == LoggedUser.Code)
        return QStringLiteral("Не можете да изтриете собствения си потребител.");
    const UserRecord user = m_store.user(code);
    if (user.accessLevel < serverlogin::kLevels || user.locked)
        return {};
    for (const UserRecord &u : m_store.users()) {
        if (u.code != code && u.accessLevel >= serverlogin::kLevels && !u.locked)
            return {};
    }
    return QStringLiteral("Това е последният администратор: трябва да остане поне един.");
}

void TUsersF::btnDeleteClick()
{
    if (currentCode() == 0)
        return;
    if (const QString problem = deleteProblem(currentCode()); !problem.isEmpty()) {
        ShowPlainMessage(problem);
        return;
    }
    const QString name = grid->currentValue(QStringLiteral("NAME")).toString().trimmed();
    const QString question = QStringLiteral("Потвърждавате ли изтриването на\nоператор %1 ?").arg(name);
    if (!Confirm(question))
        return;
    // The list is reloaded even when the removal failed, so it shows what the store holds and not
    // what was asked for.
    guarded([&] { m_store.remove(currentCode()); });
    reload();
}

void ShowUsers(QWidget *parent)
{
    if (!IsServerDatabase(Datam->Settings)) {
        UserStore store(Datam->db);
        TUsersF form(store, parent);
        form.exec();
        return;
    }
    // At a server the users are the server's logins too: they are managed on an attachment
    // of their own, with the role of Firebird's administrators, which the program's
    // administrators hold. No station ever holds SYSDBA's password.
    fb::Database manager;
    // A copy of the connection parameters: the role is changed for the new attachment only, and
    // the data module's connection keeps its own.
    fb::ConnectionParams params = Datam->connectionParams();
    params.role = QString::fromLatin1(serverlogin::kAdminRole);
    QString prefix;
    bool mayManage = false;
    // The prefix is read only once the right to manage is confirmed, so the two refusals below
    // stay distinct: no rights, or a database not yet prepared. The attachment is declared before
    // the store and the form, and so outlives both.
    if (!guarded([&] {
            manager.open(params);
            mayManage = ServerAccounts::mayManage(manager);
            if (mayManage)
                prefix = RecordedLoginPrefix(manager);
        }))
        return;
    if (!mayManage) {
        ShowWarning(QStringLiteral("Вашият потребител няма права да управлява потребителите в сървъра на базата "
                                   "данни. Администраторът на сървъра ги дава с\n"
                                   "server-setup.sh --grants-only"));
        return;
    }
    if (prefix.isEmpty()) {
        ShowWarning(QStringLiteral("Базата данни още не е подготвена за собствени входове на служителите в сървъра. "
                                   "Администраторът на сървъра я подготвя с\n"
                                   "server-setup.sh --grants-only"));
        return;
    }
    UserStore store(manager, prefix);
    TUsersF form(store, parent);
    form.exec();
}
