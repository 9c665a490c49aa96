/*
 * Drives the login dialog, the user editor, the user list and the main window's commands against a
 * database set up for each test, checking who gets in, what is stored and which messages appear.
 * The fixture opens the database through TDatam and hands one UserStore to the dialogs. Tests fill
 * in widgets and click buttons, then look at the dialog's result, the recorded messages and the
 * global LoggedUser and CurrentAccessLevel. Those globals outlive a test, so SetUp resets them
 * each time.
 */
#include "app/frm_main.h"
#include "auth/access.h"
#include "auth/frm_login.h"
#include "auth/frm_users.h"
#include "auth/password_hash.h"
#include "auth/user_store.h"
#include "data/datam.h"
#include "db/query.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The same text is expected for a wrong password, an unknown login and a doubled login, so it does
// not tell which part was wrong.
const QString kInvalid = QStringLiteral("Невалидна парола за достъп");

class Users : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        ConnectionSettings s;
        s.DBPath = testdb::freshSchemaDatabase(QStringLiteral("users"));
        // The database path has to be in the store before TDatam is built on it and connects.
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        // A failure here ends SetUp, and gtest then skips the test body, so no test runs without a
        // connection.
        ASSERT_TRUE(datam->DataModuleCreate());
        users = std::make_unique<UserStore>(datam->db);
        ClearLoggedUser();
        // The users in these tests have levels 1 to 3, so a value still at 99 shows that a login
        // left the level alone.
        CurrentAccessLevel = 99;
    }
    void TearDown() override { CurrentAccessLevel = 99; }

    // Saves a new user and returns the code it was given. The full name is made from the login,
    // e.g. "Служител ВРЕМЕНЕН", which the deletion test expects to see in the question.
    int addUser(const QString &login, int level, const QString &password)
    {
        UserRecord u;
        u.name = QStringLiteral("Служител ") + login;
        u.shortName = login;
        u.accessLevel = level;
        return users->save(u, password);
    }

    // Types into the login dialog and presses "Потвърди"; true when it accepted.
    bool typeLogin(const QString &login, const QString &password)
    {
        TPasswordDlg dialog(*users);
        typeText(dialog.ShortUserName, login);
        typeText(dialog.Password, password);
        // click() runs the button's handler before it returns, so the dialog needs no exec(). A
        // refused login leaves result() at its initial value, which is Rejected.
        dialog.OKBtn->click();
        return dialog.result() == QDialog::Accepted;
    }

    // Reads the column directly rather than through UserStore, so the test sees exactly what the
    // table holds.
    QStringList storedPasswords()
    {
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, QStringLiteral("select PASSW from PASSW"));
        q.exec();
        QStringList out;
        while (q.next())
            out << q.str(QStringLiteral("PASSW"));
        return out;
    }

    // Members are destroyed from the bottom up: users goes before the datam whose db it was built
    // on, and datam before the store and its directory.
    QTemporaryDir dir;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
    std::unique_ptr<UserStore> users;
    // Records the messages shown in messages and takes the replies to questions from answers,
    // which a test must fill before the click that asks.
    ScriptedInteraction ui;
};

TEST_F(Users, TheFirstAdministratorLogsInWithThePasswordOfTheInstallation)
{
    EXPECT_TRUE(typeLogin(QStringLiteral("admin"), testdb::kAdminPassword)) << "typed lower case, turned upper";
    EXPECT_EQ(LoggedUser.ShortUName, QStringLiteral("ADMIN"));
    // The level must come from the user's row; without a login it would still be 99.
    EXPECT_EQ(CurrentAccessLevel, 3);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// The texts are UTF-8 and go through QString::fromUtf8 before use; what only labels a failure.
struct LoginCase
{
    const char *what;
    const char *login;
    const char *password;
    bool accepted;
};

// Each case runs the whole fixture again, so ПЕТРОВА is added anew and no case sees the login of
// another.
class LoginCases : public Users, public ::testing::WithParamInterface<LoginCase>
{
};

TEST_P(LoginCases, RefusesAllButTheRightPair)
{
    addUser(QStringLiteral("ПЕТРОВА"), 1, QStringLiteral("Зима-2026"));
    const LoginCase &c = GetParam();
    EXPECT_EQ(typeLogin(QString::fromUtf8(c.login), QString::fromUtf8(c.password)), c.accepted) << c.what;
    EXPECT_EQ(ui.texts().contains(kInvalid), !c.accepted) << c.what;
    // An accepted login takes over the user's level 1, and a refused one must not touch the global
    // at all.
    EXPECT_EQ(CurrentAccessLevel, c.accepted ? 1 : 99) << c.what;
}

// Letter case is forgiven in the login but not in the password: "петрова" gets in, "зима-2026"
// does not. The tests are named by index because gtest takes no spaces in names, and the what
// texts have them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginCases,
    ::testing::Values(LoginCase{"right pair", "ПЕТРОВА", "Зима-2026", true},
                      LoginCase{"login typed in lower case", "петрова", "Зима-2026", true},
                      LoginCase{"wrong password", "ПЕТРОВА", "зима-2026", false},
                      LoginCase{"empty password", "ПЕТРОВА", "", false},
                      LoginCase{"unknown login", "ИВАНОВ", "Зима-2026", false},
                      LoginCase{"the stored hash typed as password", "ПЕТРОВА", "$argon2id$", false},
                      LoginCase{"quote in the login", "ПЕТРОВА' OR '1'='1", "x", false}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

// Codes come from a generator: never the code of a deleted user again, and a
// station adding a user while another one's insert is not yet committed gets its own.
TEST_F(Users, NewUsersCodesComeFromTheGenerator)
{
    const int first = addUser(QStringLiteral("PETAR"), 1, QStringLiteral("a"));
    users->remove(first);
    // A code worked out from the rows still in the table could repeat the removed one, hence the
    // check for a greater code.
    const int second = addUser(QStringLiteral("MARIA"), 1, QStringLiteral("b"));
    EXPECT_GT(second, first) << "the deleted user's code was given again";

    // A second connection plays the other station. Its row stays uncommitted while IVAN is saved,
    // so a code derived from the visible rows could collide with it.
    fb::Database other;
    other.open(datam->connectionParams());
    fb::WriteScope pending(other);
    // CODE is left out of the insert, so the database assigns it and "returning" hands it back for
    // the comparison.
    fb::Query ins(pending, QStringLiteral("insert into PASSW (NAME, SHORTUNAME) values ('Друг', 'OTHER') returning CODE"));
    ASSERT_TRUE(ins.execFirst());
    const int third = addUser(QStringLiteral("IVAN"), 1, QStringLiteral("c"));
    EXPECT_NE(third, ins.toInt(QStringLiteral("CODE")));
    pending.commit();
}

TEST_F(Users, TwoRowsWithTheSameLoginNameAreRefused)
{
    // Only an older database can hold such rows; the current schema forbids them.
    fb::inWriteScope(datam->db, [&](fb::Transaction &tr) {
        fb::Query(tr, QStringLiteral("drop index UX_PASSW_SHORTUNAME")).exec();
    });
    // The inserts need a transaction of their own: Firebird carries out the drop at commit, so
    // within the first scope the unique index would still refuse the second row.
    fb::inWriteScope(datam->db, [&](fb::Transaction &tr) {
        fb::Query ins(tr, QStringLiteral("insert into PASSW (CODE, NAME, PASSW, ACCESSLEVEL, NR, SHORTUNAME) "
                                         "values (:c, 'x', :p, 1, 0, 'ДВОЕН')"));
        // Both rows get a hash of the right password, so only the doubled login can be the reason
        // for the refusal.
        for (int code : {50, 51}) {
            ins.bind(QStringLiteral("c"), code);
            ins.bind(QStringLiteral("p"), passwordhash::hash(QStringLiteral("same")));
            ins.exec();
        }
    });
    EXPECT_FALSE(typeLogin(QStringLiteral("ДВОЕН"), QStringLiteral("same")));
    EXPECT_TRUE(ui.texts().contains(kInvalid));
}

// The dialog turns the typed login to upper case, so "malko" is looked up as "MALKO" and misses
// the stored row although the password is right. The row is inserted by SQL to keep its lower
// case.
TEST_F(Users, AStoredLowerCaseLoginCanNeverLogIn)
{
    fb::inWriteScope(datam->db, [&](fb::Transaction &tr) {
        fb::Query(tr, QStringLiteral("insert into PASSW (CODE, NAME, PASSW, ACCESSLEVEL, NR, SHORTUNAME) "
                                     "values (60, 'x', '%1', 1, 0, 'malko')")
                          .arg(passwordhash::hash(QStringLiteral("pw"))))
            .exec();
    });
    EXPECT_FALSE(typeLogin(QStringLiteral("malko"), QStringLiteral("pw")));
}

TEST_F(Users, NoPasswordIsStoredInTheClear)
{
    const int code = addUser(QStringLiteral("НОВ"), 2, QStringLiteral("първа-парола"));
    // The record is read back so that the second save carries its code and changes this user
    // instead of adding another.
    UserRecord u = users->user(code);
    ASSERT_EQ(u.code, code);
    users->save(u, QStringLiteral("втора-парола"));
    for (const QString &stored : storedPasswords()) {
        EXPECT_TRUE(passwordhash::isHash(stored)) << stored.toStdString();
        // Both passwords contain this word, so one check covers the first and the second.
        EXPECT_FALSE(stored.contains(QStringLiteral("парола")));
        // The rows include the administrator's, which came with the schema and not from addUser.
        EXPECT_FALSE(stored.contains(testdb::kAdminPassword));
    }
    // The old password must stop working and the new one must work, which shows that the hash was
    // replaced.
    EXPECT_FALSE(typeLogin(QStringLiteral("НОВ"), QStringLiteral("първа-парола")));
    EXPECT_TRUE(typeLogin(QStringLiteral("НОВ"), QStringLiteral("втора-парола")));
}

struct EditorCase
{
    const char *what;
    const char *name;
    const char *login;
    // A position in the level box, not the level itself; -1 means nothing is chosen.
    int levelIndex;
    const char *p1;
    const char *p2;
    const char *message; // nullptr: saved
};

class EditorChecks : public Users, public ::testing::WithParamInterface<EditorCase>
{
};

TEST_P(EditorChecks, NewUserInOrder)
{
    const EditorCase &c = GetParam();
    // Code 0 opens the editor for a new user; an existing user is opened by his code.
    TUserEditF editor(*users, 0);
    EXPECT_TRUE(editor.p1->text().isEmpty());
    editor.passname->setText(QString::fromUtf8(c.name));
    typeText(editor.EdtShortUName, QString::fromUtf8(c.login));
    editor.dbl1->setCurrentIndex(c.levelIndex);
    editor.p1->setText(QString::fromUtf8(c.p1));
    editor.p2->setText(QString::fromUtf8(c.p2));
    editor.btnOk->click();
    if (c.message) {
        // Exactly one message is allowed, so checking has to stop at the first fault. With every
        // field empty, only the missing name is reported.
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_NE(editor.result(), QDialog::Accepted);
        // The one user left is the administrator of the fresh schema.
        EXPECT_EQ(users->users().size(), 1) << "nothing saved";
    } else {
        EXPECT_TRUE(ui.messages.isEmpty()) << c.what;
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        // The login was typed as "ivan" but must be found as "IVAN", and the password must be the
        // one from the boxes.
        EXPECT_TRUE(typeLogin(QString::fromUtf8(c.login).toUpper(), QString::fromUtf8(c.p1)));
    }
}

// The limit is tried from both sides: 20 characters are saved, 21 refused. Were the boxes to cut
// their text, both would hold the same 20 characters and the user would be saved with a password
// he did not type.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorChecks,
    ::testing::Values(
        EditorCase{"no name", "", "ivan", 0, "a", "a", "Въведи име"},
        EditorCase{"no login", "Иван", "", 0, "a", "a", "Въведи име на потребителя за системата [LoginName]"},
        EditorCase{"name checked before login", "", "", -1, "", "", "Въведи име"},
        EditorCase{"no level", "Иван", "ivan", -1, "a", "a", "Избери право на достъп"},
        EditorCase{"no password", "Иван", "ivan", 0, "", "", "Въведи парола за лицето"},
        EditorCase{"passwords differ", "Иван", "ivan", 0, "a", "b", "Паролите не съвпадат!"},
        EditorCase{"password longer than allowed is refused, not cut", "Иван", "ivan", 0, "123456789012345678901",
                   "123456789012345678901", "Паролата може да бъде най-много 20 знака"},
        EditorCase{"password of the longest length", "Иван", "ivan", 0, "12345678901234567890",
                   "12345678901234567890", nullptr},
        EditorCase{"all good", "Иван", "ivan", 1, "тайна", "тайна", nullptr}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST_F(Users, EditingKeepsThePasswordWhenBothBoxesStayEmpty)
{
    const int code = addUser(QStringLiteral("СТАР"), 1, QStringLiteral("стара"));
    {
        TUserEditF editor(*users, code);
        EXPECT_EQ(editor.EdtShortUName->text(), QStringLiteral("СТАР"));
        EXPECT_TRUE(editor.p1->text().isEmpty()) << "the stored password is never loaded";
        // The boxes hold levels as item data, so findData gives the right position whatever the
        // order of the items.
        editor.dbl1->setCurrentIndex(editor.dbl1->findData(2));
        editor.btnOk->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    // The old password together with the new level shows that the save went through and left the
    // password alone.
    EXPECT_TRUE(typeLogin(QStringLiteral("СТАР"), QStringLiteral("стара")));
    EXPECT_EQ(CurrentAccessLevel, 2);
}

TEST_F(Users, ListDeletesOnlyAfterYes)
{
    addUser(QStringLiteral("ВРЕМЕНЕН"), 1, QStringLiteral("x"));
    TUsersF list(*users);
    grid::GridModel *rows = list.grid->model();
    ASSERT_EQ(rows->rowCount(), 2);
    // Finds the row by login and moves the grid to it by key. It returns false when there is no
    // such row, which the last check uses as proof of the deletion.
    auto markTemporary = [&] {
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (rows->rawValue(r, QStringLiteral("SHORTUNAME")).toString() == QStringLiteral("ВРЕМЕНЕН"))
                return list.grid->locate(rows->keyOf(r));
        }
        return false;
    };
    ASSERT_TRUE(markTemporary());
    EXPECT_EQ(rows->fieldIndex(QStringLiteral("PASSW")), -1) << "the list never holds a password hash";

    // The question is asked while click() is running, so the answer has to be queued first.
    ui.answers.enqueue(QMessageBox::No);
    list.btnDelete->click();
    EXPECT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(ui.messages.last().text, QStringLiteral("Потвърждавате ли изтриването на\nоператор Служител ВРЕМЕНЕН ?"));

    // Marked again, so the second click does not depend on where the declined deletion left the
    // grid.
    ASSERT_TRUE(markTemporary());
    ui.answers.enqueue(QMessageBox::Yes);
    list.btnDelete->click();
    EXPECT_EQ(rows->rowCount(), 1);
    EXPECT_FALSE(markTemporary());
}

TEST_F(Users, ALockedUserIsRefusedAndEveryLoginIsRecorded)
{
    const int code = addUser(QStringLiteral("ЗАКЛЮЧЕН"), 1, QStringLiteral("pw"));
    UserRecord u = users->user(code);
    u.locked = true;
    users->save(u, {});
    // The password is right, so the refusal can only come from the lock, and it has its own
    // message instead of kInvalid.
    EXPECT_FALSE(typeLogin(QStringLiteral("ЗАКЛЮЧЕН"), QStringLiteral("pw")));
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("Потребителят ЗАКЛЮЧЕН е заключен. Моля обърнете се към Администратора.")));
    EXPECT_FALSE(typeLogin(QStringLiteral("ADMIN"), QStringLiteral("wrong")));
    EXPECT_TRUE(typeLogin(QStringLiteral("ADMIN"), testdb::kAdminPassword));
    fb::ReadScope tr(datam->db);
    // "starting with" catches both LOGIN and LOGIN_REFUSED, and the order by ID gives the attempts
    // as they were made.
    fb::Query q(tr, QStringLiteral("select ACTION || ' ' || RECORD_KEY from KV_AUDIT where ACTION starting with 'LOGIN' "
                                   "order by ID"));
    q.exec();
    QStringList events;
    while (q.next())
        events << q.value(0).toString();
    EXPECT_EQ(events, (QStringList{QStringLiteral("LOGIN_REFUSED ЗАКЛЮЧЕН"), QStringLiteral("LOGIN_REFUSED ADMIN"),
                                   QStringLiteral("LOGIN ADMIN")}));
    // The newest row is the accepted login itself, so the user's name must reach the connection
    // before that row is written.
    fb::Query who(tr, QStringLiteral("select PROGRAM_USER from KV_AUDIT where ID = (select max(ID) from KV_AUDIT)"));
    ASSERT_TRUE(who.execFirst());
    EXPECT_EQ(who.str(QStringLiteral("PROGRAM_USER")), QStringLiteral("ADMIN")) << "the connection names its clerk now";
}

// An administrator cannot lock himself out, nor leave the program without one.
TEST_F(Users, TheLastAdministratorAndOnesOwnUserAreKept)
{
    ASSERT_TRUE(typeLogin(QStringLiteral("ADMIN"), testdb::kAdminPassword));
    const int admin = LoggedUser.Code;
    const int second = addUser(QStringLiteral("ВТОРИ"), 3, QStringLiteral("pw"));
    // The cases run in this order on one database, and the last leaves the second administrator
    // locked for the steps after the loop.
    const struct
    {
        const char *what;
        int code;
        std::function<void(TUserEditF &)> change;
        const char *message;
    } cases[] = {
        {"lock oneself", admin, [](TUserEditF &e) { e.cbLocked->setChecked(true); },
         "Не можете да заключите собствения си потребител."},
        {"lower one's own level", admin, [](TUserEditF &e) { e.dbl1->setCurrentIndex(e.dbl1->findData(1)); },
         "Не можете да намалите собствените си права на достъп; помолете друг администратор."},
        {"lock the other, the last but oneself", second, [](TUserEditF &e) { e.cbLocked->setChecked(true); }, nullptr},
    };
    for (const auto &c : cases) {
        // Cleared for each case, because texts() is compared as a whole and would otherwise still
        // hold the previous refusal.
        ui.messages.clear();
        TUserEditF editor(*users, c.code);
        c.change(editor);
        editor.btnOk->click();
        if (c.message) {
            EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
            EXPECT_NE(editor.result(), QDialog::Accepted) << c.what;
        } else {
            EXPECT_EQ(editor.result(), QDialog::Accepted) << c.what << ui.texts().join(u'|').toStdString();
        }
    }
    EXPECT_FALSE(users->user(admin).locked);
    // The second administrator is locked now: demoting the first would leave none.
    {
        ui.messages.clear();
        TUserEditF editor(*users, second);
        editor.cbLocked->setChecked(false);
        editor.btnOk->click();
    }
    TUsersF list(*users);
    ASSERT_TRUE(list.grid->locate(admin));
    list.btnDelete->click();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Не можете да изтриете собствения си потребител."));
    EXPECT_EQ(users->user(admin).code, admin);
}

TEST_F(Users, LoggedInUsersOfEachLevelMeetTheMenuTable)
{
    for (int level : {1, 2, 3})
        addUser(QStringLiteral("НИВО%1").arg(level), level, QStringLiteral("pw"));
    // Built before any login and kept through all three, so runCommand has to go by the level at
    // the moment of the call.
    TfrmMainF window;
    int ran = 0;
    // Every command gets a counter as its action, so the test sees whether it ran without opening
    // anything real.
    for (const MainCommand &c : window.commands())
        window.setCommandAction(c.command, [&ran] { ++ran; });
    for (int level : {1, 2, 3}) {
        ASSERT_TRUE(typeLogin(QStringLiteral("НИВО%1").arg(level), QStringLiteral("pw")));
        for (const MainCommand &c : window.commands()) {
            ui.messages.clear();
            ran = 0;
            window.runCommand(c.command);
            // A command of level 2, for example, gives НИВО1 no run and one message, while НИВО2
            // and НИВО3 get one run and no message.
            EXPECT_EQ(ran, c.level <= level ? 1 : 0) << c.id.toStdString() << " level " << level;
            EXPECT_EQ(ui.messages.size(), c.level <= level ? 0 : 1) << c.id.toStdString() << " level " << level;
        }
    }
}

} // namespace
