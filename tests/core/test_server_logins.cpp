// Clerks at a server, each with his own server login: the login dialog opens the
// connection with the role of his level, the administrators' users form makes, renames,
// locks, changes and removes the logins, and the database records who logged in.

#include "auth/access.h"
#include "auth/refused_logins.h"
#include "auth/server_accounts.h"
#include "auth/server_login.h"
#include "auth/user_store.h"
#include "data/connection_recovery.h"
#include "data/datam.h"
#include "db/query.h"
#include "schema/schema_installer.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/form_pieces.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QSysInfo>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A pair as a clerk types it at the dialog: the program login without the server's prefix, in
// either case of letters. "admin" and "ADMIN" both log in the same user, whose server login is
// what login("ADMIN") gives.
struct Credentials
{
    QString login;
    QString password;
};

// Each test gets a database of its own, watched through m_owner, the owner's attachment, while
// station() builds the clerks' data modules that attach beside it. Dropping the database does not
// take the logins with it, since they belong to the server, so they carry a prefix by which
// TearDown finds and removes them.
class ServerLogins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = testdb::testServer();
        if (!m_server.available)
            GTEST_SKIP() << "no test server (run through ctest)";
        // No refused login of an earlier test waits on this station.
        QFile::remove(refusedlogins::file());
        // The process number keeps test programs running side by side apart: process 4242 uses the
        // prefix T4242_ and the file logins-4242.fdb. Tests within one process reuse both names,
        // so TearDown must clear the logins and the file before the next SetUp installs again.
        m_prefix = QStringLiteral("T%1_").arg(QCoreApplication::applicationPid());
        m_path = m_server.dataDir + QStringLiteral("/logins-%1.fdb").arg(QCoreApplication::applicationPid());
        schema::AdminAccount admin;
        admin.password = testdb::kAdminPassword;
        schema::installDatabase(owner(), admin);
        // As the server's set-up does it: the prefix recorded, the users given logins.
        m_owner.open(owner());
        m_owner.executeImmediate(QStringLiteral("update PROPS set KV_LOGINPREFIX = '%1'").arg(m_prefix));
        // Keyed by the program login, without the prefix. This is the password the tests type at
        // the dialog for ADMIN. The prefix is written to PROPS before this step, and UserStore is
        // given the same one.
        QHash<QString, QString> passwords{{QStringLiteral("ADMIN"), QStringLiteral("Admin-pw-1")}};
        UserStore users(m_owner, m_prefix);
        ASSERT_TRUE(users.bringServerLoginsInLine(passwords).isEmpty());
    }

    // Runs after a skipped SetUp too, when m_owner was never opened, hence the guard. The order
    // matters: the logins are removed through m_owner, and after drop() there is no attachment
    // left to remove them with.
    void TearDown() override
    {
        if (!m_server.available || !m_owner.isOpen())
            return;
        // The names are collected first and their read scope is closed, then each login goes in a
        // write transaction of its own.
        for (const QString &login : loginsOfThisTest()) {
            fb::inWriteScope(m_owner, [&](fb::Transaction &tr) { ServerAccounts(tr).remove(login); });
        }
        m_owner.drop();
    }

    // User and role stay at the defaults of ConnectionParams. A test that wants to attach as
    // somebody else changes the copy it gets, as the one about another database's login does.
    fb::ConnectionParams owner() const
    {
        fb::ConnectionParams p;
        p.database = m_server.address + QLatin1Char(':') + m_path;
        p.password = m_server.password;
        return p;
    }

    QStringList loginsOfThisTest()
    {
        fb::ReadScope tr(m_owner);
        // SEC$USERS lists the server's logins, so the prefix is what limits the result to this
        // process. It also finds a login made directly through ServerAccounts, with no user behind
        // it in PASSW.
        fb::Query q(tr, QStringLiteral("select trim(SEC$USER_NAME) from SEC$USERS where SEC$USER_NAME starting with :p"));
        q.bind(QStringLiteral("p"), m_prefix);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A station's data module whose login dialog types the given pairs in turn; the
    // texts shown in between are collected.
    std::unique_ptr<TDatam> station(QList<Credentials> typed, QStringList *shown = nullptr)
    {
        auto store = std::make_unique<ConnectionSettingsStore>(m_config.path());
        ConnectionSettings s;
        s.KindServer = 1;
        s.KindProtocol = 0;
        s.SrvName = m_server.address;
        s.DBPath = m_path;
        s.LoginPrefix = m_prefix;
        store->write(s);
        auto datam = std::make_unique<TDatam>(*store);
        // TDatam was given a reference to the store, so the store has to outlive it. Moving the
        // pointer leaves the object where it is, and the fixture's list keeps it until after the
        // test's own data modules are gone.
        m_stores.push_back(std::move(store));
        datam->editSettingsDialog = [](QWidget *, ConnectionSettings &) { return false; };
        // The lambda keeps its own copy of the pairs and uses each up once, even over several
        // calls. An empty answer from attempt() means the clerk is in; other text is the refusal.
        // With a wrong and then a right password, the first refusal goes to shown and the second
        // attempt returns true. When the pairs run out it returns false, as a clerk who gives up.
        // A list passed as shown must live as long as the data module.
        datam->serverLoginDialog = [typed, shown](QWidget *, const auto &attempt) mutable {
            while (!typed.isEmpty()) {
                const Credentials c = typed.takeFirst();
                const QString refusal = attempt(c.login, c.password);
                if (refusal.isEmpty())
                    return true;
                if (shown)
                    *shown << refusal;
            }
            return false;
        };
        return datam;
    }

    // Whether a station connects; a refusal does not end the test program as the start-up's
    // does (QApplication::exit would end every later test's window at once).
    static bool connects(TDatam &datam)
    {
        datam.ReadConnectionSettings();
        return datam.ConnectDatabase();
    }

    // Reads the grants stored in this database: privilege 'M' is membership, and RDB$RELATION_NAME
    // then holds the role's name. The list is empty for a login that has no role or is gone.
    // Comparing it whole therefore also shows that no role of an earlier level was left behind.
    QStringList rolesOf(const QString &login)
    {
        fb::ReadScope tr(m_owner);
        fb::Query q(tr, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$USER_PRIVILEGES where RDB$USER = :u "
                                       "and RDB$PRIVILEGE = 'M' order by 1"));
        q.bind(QStringLiteral("u"), login);
        q.exec();
        QStringList roles;
        while (q.next())
            roles << q.value(0).toString();
        return roles;
    }

    // The program's events since the given entry, as "ACTION PROGRAM_USER DB_USER".
    QStringList eventsAfter(int id)
    {
        fb::ReadScope tr(m_owner);
        // "starting with 'LOGIN'" takes in both LOGIN and LOGIN_REFUSED and leaves out the
        // record's other actions, such as INSERT. The order by ID lets a test check which event
        // was written first.
        fb::Query q(tr, QStringLiteral("select ACTION, RECORD_KEY, DB_USER from KV_AUDIT where ID > :id "
                                       "and ACTION starting with 'LOGIN' order by ID"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.str(QStringLiteral("ACTION")), q.str(QStringLiteral("RECORD_KEY")),
                                                  q.str(QStringLiteral("DB_USER")));
        return out;
    }

    int lastEntry()
    {
        fb::ReadScope tr(m_owner);
        // max() over an empty table is NULL, which becomes 0, so eventsAfter(0) then returns every
        // login event.
        fb::Query q(tr, QStringLiteral("select coalesce(max(ID), 0) from KV_AUDIT"));
        q.execFirst();
        return q.value(0).toInt();
    }

    // The server's name for a program login, made by the same function the program offers for it.
    // The tests thus check that the right login is used, not how its name is spelled. fromUtf8 is
    // needed for the Cyrillic names.
    QString login(const char *programLogin) const { return serverlogin::loginOf(m_prefix, QString::fromUtf8(programLogin)); }

    testdb::Server m_server;
    QTemporaryDir m_config;
    QString m_prefix, m_path;
    fb::Database m_owner;
    std::vector<std::unique_ptr<ConnectionSettingsStore>> m_stores;
    ScriptedInteraction ui;
};

TEST_F(ServerLogins, TheAdministratorLogsInWithHisOwnLoginAndARefusalIsRecorded)
{
    const int before = lastEntry();
    QStringList shown;
    auto datam = station({{QStringLiteral("admin"), QStringLiteral("wrong")}, {QStringLiteral("admin"), QStringLiteral("Admin-pw-1")}},
                         &shown);
    ASSERT_TRUE(datam->DataModuleCreate());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Невалидна парола за достъп")});
    EXPECT_EQ(datam->clerk().login, QStringLiteral("ADMIN"));
    EXPECT_EQ(datam->clerk().level, 3);
    EXPECT_EQ(CurrentAccessLevel, 3);
    EXPECT_EQ(datam->connectionParams().user, login("ADMIN"));
    EXPECT_EQ(datam->connectionParams().role, QStringLiteral("KV_LEVEL3"));
    EXPECT_EQ(datam->db.params().answerTimeoutSeconds, datam->connectionParams().answerTimeoutSeconds)
        << "the attachment the login made waits for the server no longer than the installation allows";
    EXPECT_GT(datam->db.params().answerTimeoutSeconds, 0);
    EXPECT_TRUE(refusedlogins::take().isEmpty()) << "the refusal kept on the station was written at the login";
    // Both rows name the same DB_USER, although the first attempt never got in: the refusal waited
    // on the station and was written over the attachment the second attempt made. It still comes
    // before the LOGIN row.
    EXPECT_EQ(eventsAfter(before), (QStringList{QStringLiteral("LOGIN_REFUSED ADMIN ") + login("ADMIN"),
                                                QStringLiteral("LOGIN ADMIN ") + login("ADMIN")}));
    EXPECT_TRUE(QFile::exists(datam->settingsStore().settingsFile()));
    EXPECT_FALSE(QFile::exists(datam->settingsStore().passwordFile())) << "the station keeps no password";
}

TEST_F(ServerLogins, TheUsersFormMakesRenamesLocksAndRemovesTheServersLogins)
{
    auto admin = station({{QStringLiteral("ADMIN"), QStringLiteral("Admin-pw-1")}});
    ASSERT_TRUE(admin->DataModuleCreate());
    // A role is chosen when attaching, and the data module's own attachment has KV_LEVEL3.
    // Managing logins therefore takes a second attachment, with the same login and password but
    // the administrator's role.
    fb::Database manager;
    fb::ConnectionParams params = admin->connectionParams();
    params.role = QString::fromLatin1(serverlogin::kAdminRole);
    manager.open(params);
    ASSERT_TRUE(ServerAccounts::mayManage(manager)) << "an administrator manages the logins without SYSDBA";
    UserStore users(manager, m_prefix);

    UserRecord clerk;
    clerk.name = QStringLiteral("Мария Иванова");
    clerk.shortName = QStringLiteral("ИВАНОВА");
    clerk.accessLevel = 1;
    EXPECT_FALSE(users.saveProblem(clerk, {}).isEmpty()) << "a new login needs a password";
    EXPECT_FALSE(users.saveProblem(clerk, QStringLiteral("Парола1")).isEmpty()) << "Cyrillic in a server's password";
    // The returned code is kept because the later steps read the user again by it, after his login
    // name has changed.
    clerk.code = qint16(users.save(clerk, QStringLiteral("Iv-2027")));
    EXPECT_EQ(rolesOf(login("ИВАНОВА")), QStringList{QStringLiteral("KV_LEVEL1")});

    {
        auto station1 = station({{QStringLiteral("иванова"), QStringLiteral("Iv-2027")}});
        ASSERT_TRUE(station1->DataModuleCreate());
        EXPECT_EQ(station1->clerk().level, 1);
        // The two statements mark the limits of level 1: the users' table is refused, ordinary
        // work on the objects is allowed.
        EXPECT_THROW(station1->db.executeImmediate(QStringLiteral("update PASSW set ACCESSLEVEL = 3")), fb::Error);
        EXPECT_NO_THROW(station1->db.executeImmediate(QStringLiteral("insert into MOBJ (NAME) values ('нов обект')")));
        fb::Database own;
        fb::ConnectionParams asManager = station1->connectionParams();
        asManager.role = QString::fromLatin1(serverlogin::kAdminRole);
        // Asking for a role that was not granted does not make the attach fail; the server simply
        // leaves the attachment without it. That is why the check is on mayManage() and not on
        // open().
        own.open(asManager);
        EXPECT_FALSE(ServerAccounts::mayManage(own)) << "a clerk of level 1 manages no logins";
    }

    // A new login name is a new login: the old one goes, with its rights. Each change is
    // made to the user as stored, as the users' editor reads him.
    clerk = users.user(clerk.code);
    clerk.shortName = QStringLiteral("ПЕТРОВА");
    EXPECT_FALSE(users.saveProblem(clerk, {}).isEmpty()) << "a new name needs a new password";
    users.save(clerk, QStringLiteral("Pe-2027"));
    EXPECT_TRUE(rolesOf(login("ИВАНОВА")).isEmpty());
    {
        fb::ReadScope tr(m_owner);
        EXPECT_FALSE(ServerAccounts(tr).exists(login("ИВАНОВА")));
        EXPECT_TRUE(ServerAccounts(tr).exists(login("ПЕТРОВА")));
    }
    QStringList shown;
    EXPECT_FALSE(connects(*station({{QStringLiteral("ИВАНОВА"), QStringLiteral("Iv-2027")}}, &shown)));

    // Another level: the role of that level and no other.
    clerk = users.user(clerk.code);
    clerk.accessLevel = 2;
    // The empty password means the old one stays: the station below still logs in with Pe-2027.
    // This works because the login's name is unchanged, unlike the renaming above.
    users.save(clerk, {});
    EXPECT_EQ(rolesOf(login("ПЕТРОВА")), QStringList{QStringLiteral("KV_LEVEL2")});
    {
        auto station2 = station({{QStringLiteral("ПЕТРОВА"), QStringLiteral("Pe-2027")}});
        ASSERT_TRUE(station2->DataModuleCreate());
        EXPECT_EQ(station2->clerk().level, 2);
    }

    // Locked: the server lets the login in no more.
    clerk = users.user(clerk.code);
    clerk.locked = true;
    users.save(clerk, {});
    {
        fb::ReadScope tr(m_owner);
        EXPECT_FALSE(ServerAccounts(tr).isActive(login("ПЕТРОВА")));
    }
    EXPECT_FALSE(connects(*station({{QStringLiteral("ПЕТРОВА"), QStringLiteral("Pe-2027")}})));
    clerk = users.user(clerk.code);
    clerk.locked = false;
    users.save(clerk, QStringLiteral("Pe-2028"));
    EXPECT_TRUE(station({{QStringLiteral("ПЕТРОВА"), QStringLiteral("Pe-2028")}})->DataModuleCreate())
        << "unlocked, with a new password";

    users.remove(clerk.code);
    fb::ReadScope tr(m_owner);
    EXPECT_FALSE(ServerAccounts(tr).exists(login("ПЕТРОВА")));
}

TEST_F(ServerLogins, ALoginOfAnotherDatabaseIsNeverTakenOver)
{
    // Another database of the same server has a user whose login this one would give.
    fb::inWriteScope(m_owner, [&](fb::Transaction &tr) {
        ServerAccounts(tr).create(login("СТОЯНОВ"), QStringLiteral("other-db-1"), 1);
    });
    UserStore users(m_owner, m_prefix);
    UserRecord clerk;
    clerk.name = QStringLiteral("Стоян Стоянов");
    clerk.shortName = QStringLiteral("СТОЯНОВ");
    clerk.accessLevel = 1;
    EXPECT_TRUE(users.saveProblem(clerk, QStringLiteral("new-pw-1")).contains(login("СТОЯНОВ")));
    // save() has to refuse by itself as well, for a caller that did not ask saveProblem() first.
    EXPECT_THROW(users.save(clerk, QStringLiteral("new-pw-1")), fb::Error);
    fb::Database other;
    fb::ConnectionParams p = owner();
    // Attaching with the first password shows that the refused save() left the login untouched;
    // had it set new-pw-1, this open would throw.
    p.user = login("СТОЯНОВ");
    p.password = QStringLiteral("other-db-1");
    EXPECT_NO_THROW(other.open(p)) << "its password is kept";
}

// The server ends a clerk's attachment (a restart, the administrator's hand): the next
// action and "Свържи отново" connect again with his own login, the role of his level and
// his name for the record of changes, so his later changes are recorded as his.
TEST_F(ServerLogins, ConnectedAgainTheClerkKeepsHisLevelAndTheRecordNamesHim)
{
    UserStore users(m_owner, m_prefix);
    UserRecord clerk;
    clerk.name = QStringLiteral("Мария Петрова");
    clerk.shortName = QStringLiteral("ПЕТРОВА");
    clerk.accessLevel = 1;
    users.save(clerk, QStringLiteral("Pe-2027"));
    auto datam = station({{QStringLiteral("петрова"), QStringLiteral("Pe-2027")}});
    ASSERT_TRUE(datam->DataModuleCreate());

    const auto insertObject = [&](const QString &name) {
        datam->db.executeImmediate(QStringLiteral("insert into MOBJ (NAME) values ('%1')").arg(name));
    };
    // Who the record names for the object's insert, and the attachment's role.
    const auto recordedAs = [&](const QString &name) {
        // Read through m_owner, so the answer does not depend on the state of the clerk's
        // attachment. Each object's name is used for one insert and is not part of another's, so
        // "containing" finds the right row; with no row the result is empty and the comparison
        // fails.
        fb::ReadScope tr(m_owner);
        fb::Query q(tr, QStringLiteral("select PROGRAM_USER, DB_USER, STATION from KV_AUDIT where TABLE_NAME = 'MOBJ' "
                                       "and ACTION = 'INSERT' and CHANGES containing :name"));
        q.bind(QStringLiteral("name"), name);
        return q.execFirst() ? QStringLiteral("%1 %2 %3").arg(q.str(QStringLiteral("PROGRAM_USER")).trimmed(),
                                                               q.str(QStringLiteral("DB_USER")).trimmed(),
                                                               q.str(QStringLiteral("STATION")).trimmed())
                             : QString();
    };
    const auto role = [&] {
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, QStringLiteral("select trim(current_role) from rdb$database"));
        return q.execFirst() ? q.value(0).toString() : QString();
    };
    const auto endAttachment = [&] {
        // Deleting a row of MON$ATTACHMENTS makes Firebird end that attachment. The filter on the
        // user spares m_owner's own, and the data module learns of the loss when it next turns to
        // the server.
        m_owner.executeImmediate(QStringLiteral("delete from MON$ATTACHMENTS where MON$USER = '%1'").arg(login("ПЕТРОВА")));
    };
    const auto clerkWaits = [] {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // The program login, the server login and the station's name. The same text is expected after
    // each new connection, because what the record knows of the clerk belongs to the attachment
    // and must be given again every time.
    const QString expected = QStringLiteral("ПЕТРОВА %1 %2").arg(login("ПЕТРОВА"), QSysInfo::machineHostName());

    insertObject(QStringLiteral("обект преди"));
    EXPECT_EQ(recordedAs(QStringLiteral("обект преди")), expected);

    // The action that finds the attachment gone is told once and connected again.
    endAttachment();
    // The insert that met the loss is not repeated for the clerk: guarded() returns false although
    // the connection is back, and the message asks him to do it again.
    EXPECT_FALSE(guarded([&] { insertObject(QStringLiteral("обект изгубен")); }));
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Моля повторете действието"))) << ui.messages[0].text.toStdString();
    EXPECT_FALSE(datam->db.isLost());
    clerkWaits();
    insertObject(QStringLiteral("обект след"));
    EXPECT_EQ(recordedAs(QStringLiteral("обект след")), expected);
    EXPECT_EQ(role(), QStringLiteral("KV_LEVEL1"));
    EXPECT_THROW(datam->db.executeImmediate(QStringLiteral("update PASSW set ACCESSLEVEL = 3")), fb::Error)
        << "connected again, the clerk has his level's rights and no more";

    // "Свържи отново" on command.
    endAttachment();
    clerkWaits();
    // No statement has met the loss yet, so the command must cope with an attachment that is
    // already dead without the data module having noticed.
    EXPECT_TRUE(datam->recovery().reconnectNow());
    insertObject(QStringLiteral("обект по команда"));
    EXPECT_EQ(recordedAs(QStringLiteral("обект по команда")), expected);
    EXPECT_EQ(role(), QStringLiteral("KV_LEVEL1"));
}

// A clerk whose level the administrator changed while he works is told to log in again
// when his connection is made again, instead of working on without any role.
TEST_F(ServerLogins, ConnectedAgainAfterHisLevelChangedTheClerkIsToldToLogInAgain)
{
    UserStore users(m_owner, m_prefix);
    UserRecord clerk;
    clerk.name = QStringLiteral("Мария Петрова");
    clerk.shortName = QStringLiteral("ПЕТРОВА");
    clerk.accessLevel = 1;
    clerk.code = qint16(users.save(clerk, QStringLiteral("Pe-2027")));
    auto datam = station({{QStringLiteral("петрова"), QStringLiteral("Pe-2027")}});
    ASSERT_TRUE(datam->DataModuleCreate());
    EXPECT_TRUE(datam->HoldsClerkRole());

    clerk = users.user(clerk.code); // as the users' editor reads him
    clerk.accessLevel = 2;
    // The grant of KV_LEVEL1 gives way to KV_LEVEL2, while the working data module still holds the
    // level it logged in with.
    users.save(clerk, {});
    ui.answers.enqueue(QMessageBox::No);
    // The server would accept an attach asking for the withdrawn KV_LEVEL1 and leave it without a
    // role, so a successful attach is not enough here. The result must be false and the new
    // attachment closed.
    EXPECT_FALSE(datam->recovery().reconnectNow());
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Нивото Ви на достъп е променено"))) << ui.messages[0].text.toStdString();
    EXPECT_FALSE(datam->db.isOpen()) << "no attachment without his level's role is kept";
}

} // namespace
