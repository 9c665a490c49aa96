/*
 * Tests what happens the first time the program is set up: starter lists go from CSV files into a
 * database, and the first-start window turns its fields into connection settings. The list tests
 * read files into starter::Lists, load them and compare the report with counts taken from the
 * tables. The window tests fill in the widgets, press btnOK and judge the outcome by the dialog
 * result, the returned settings and the messages gathered in ui. Making a database goes on after
 * the click, so those tests press the button through proceed, while the others click and check at
 * once. The server test is skipped when no test server is available.
 */
#include "auth/server_accounts.h"
#include "auth/user_store.h"
#include "data/connection_settings.h"
#include "db/query.h"
#include "setup/frm_first_start.h"
#include "schema/schema_installer.h"
#include "setup/starter_lists.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The query must name its number N. A result of -1 means that no row came back, which no real
// count can be mistaken for.
int count(fb::Database &db, const QString &sql)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, sql);
    return q.execFirst() ? q.toInt(QStringLiteral("N")) : -1;
}

// ASSERT_TRUE leaves only this helper, so a failed open is recorded but the calling test carries
// on. The file is closed when f goes out of scope, which puts the bytes on disk before anything
// reads them.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// --- the starter lists -------------------------------------------------------

TEST(StarterLists, TheShippedListsLoadOnceAndATakenNameIsNotDoubled)
{
    const starter::Lists lists = starter::readShipped();
    // The sizes are lower bounds, so the shipped lists may grow without breaking the test; the
    // later checks use the real sizes.
    EXPECT_GE(lists.objectKinds.size(), 20);
    EXPECT_TRUE(lists.objectKinds.contains(QStringLiteral("Ресторант")));
    EXPECT_TRUE(lists.objectKinds.contains(QStringLiteral("Къща за гости")));
    EXPECT_GE(lists.requiredDocuments.size(), 11) << "at least one document for each kind of application";
    EXPECT_TRUE(lists.sanctionKinds.contains(QStringLiteral("Наказателно постановление")));

    auto db = testdb::openFreshSchema(QStringLiteral("starter"));
    // The name goes in before the load and in capitals, while the list has it as "Ресторант", so
    // the match has to ignore case in Cyrillic too.
    db->executeImmediate(QStringLiteral("insert into OBJVID (NAME) values ('РЕСТОРАНТ')"));
    const starter::LoadReport first = starter::load(*db, lists);
    EXPECT_EQ(first.objectKinds, lists.objectKinds.size() - 1) << "the municipality's own kind of the same name stays alone";
    EXPECT_EQ(first.requiredDocuments, lists.requiredDocuments.size());
    // One row was there already and the load added one fewer than the list holds, so the total
    // equals the size of the list.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) N from OBJVID")), lists.objectKinds.size());
    // The number of documents alone would not show that they are spread over the kinds of
    // application; counting distinct kinds does.
    EXPECT_EQ(count(*db, QStringLiteral("select count(distinct REQKIND) N from KINDATTACHDOCS")), 11);
    EXPECT_EQ(first.sanctionKinds, lists.sanctionKinds.size());
    // A row without an ID, or with zero, would fall out of this count and make it too small.
    EXPECT_EQ(count(*db, QStringLiteral("select count(*) N from KINDSANCTION where ID > 0")), lists.sanctionKinds.size())
        << "each kind keyed by the generator";

    // The second load finds every entry already stored, so all three of its counters must be zero.
    const starter::LoadReport again = starter::load(*db, lists);
    EXPECT_EQ(again.objectKinds, 0);
    EXPECT_EQ(again.requiredDocuments, 0);
    EXPECT_EQ(again.sanctionKinds, 0);
}

// The contents of the three files of one folder and the exact message expected for the fault in
// them.
struct BadFileCase
{
    const char *what;
    QByteArray kinds, documents;
    const char *message;
    // Comes last and has a valid default, so a case about one of the other two files can leave it
    // out and still have a good list of sanctions.
    QByteArray sanctions = "name\nПисмено предупреждение\n";
};

class StarterFiles : public ::testing::TestWithParam<BadFileCase>
{
};

TEST_P(StarterFiles, ABadLineIsNamedWithItsFileAndLine)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("object_kinds.csv")), GetParam().kinds);
    write(dir.filePath(QStringLiteral("required_documents.csv")), GetParam().documents);
    write(dir.filePath(QStringLiteral("sanction_kinds.csv")), GetParam().sanctions);
    try {
        // If this returns, the next line records the failure. Only starter::FileError is caught
        // here; an exception of another type fails the test as well.
        starter::readFolder(dir.path());
        ADD_FAILURE() << GetParam().what << ": read without complaint";
    } catch (const starter::FileError &e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(GetParam().message)) << GetParam().what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarterFiles,
    ::testing::Values(
        BadFileCase{"a kind of object too long", "name\nБар\n" + QByteArray(61, 'x') + "\n", "0;Скица\n",
                    "object_kinds.csv, ред 3: видът обект трябва да е от 1 до 60 знака"},
        BadFileCase{"a document without its kind of application", "name\nБар\n", "kind;name\n# note\nСкица\n",
                    "required_documents.csv, ред 3: очаквам вид заявление (число) и име на документ"},
        BadFileCase{"a kind of sanction too long", "name\nБар\n", "kind;name\n0;Скица\n",
                    "sanction_kinds.csv, ред 2: видът санкция трябва да е от 1 до 60 знака", "name\n" + QByteArray(61, 'x')}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

// --- the first-start window --------------------------------------------------

class FirstStart : public ::testing::Test
{
protected:
    // Each test gets its own folder, which QTemporaryDir removes with everything in it.
    QTemporaryDir dir;
    // Gathers the messages the window shows. They add up within a test until it clears them, so
    // the expected size grows with each refusal.
    ScriptedInteraction ui;
    // No test creates the folder "new", so the window has to make it along with the database.
    QString newPath() const { return dir.filePath(QStringLiteral("new/koventa.fdb")); }
    // Runs "Продължи" and waits while a database is made (the window keeps answering meanwhile).
    static void proceed(TfrmFirstStartF &form)
    {
        form.btnOK->click();
        // The button is enabled again when the work is over, so it must already be disabled when
        // click() returns, or the wait would end too early. qWaitFor keeps handling events for up
        // to two minutes. A timeout leaves only this helper, which is why callers check the dialog
        // result themselves.
        ASSERT_TRUE(QTest::qWaitFor([&form] { return form.btnOK->isEnabled(); }, 120000)) << "the database is made";
    }
};

TEST_F(FirstStart, NoAdministratorOfTheServerIsOfferedOrFilledIn)
{
    TfrmFirstStartF form(newPath(), ServerDefaults{});
    EXPECT_TRUE(form.rbNew->isChecked());
    EXPECT_TRUE(form.edUser->text().isEmpty());
    EXPECT_TRUE(form.edServerPassword->text().isEmpty());
    EXPECT_TRUE(form.edPassword->text().isEmpty());
    // Naming a host in the defaults is enough to move the choice from a new file to the server.
    ServerDefaults town;
    town.host = QStringLiteral("registry-server");
    town.loginPrefix = QStringLiteral("KOVENTA_");
    TfrmFirstStartF named(newPath(), town);
    EXPECT_TRUE(named.rbServer->isChecked()) << "the server the IT person named is the usual choice";
    EXPECT_EQ(named.edHost->text(), QStringLiteral("registry-server"));
    EXPECT_EQ(named.edLoginPrefix->text(), QStringLiteral("KOVENTA_"));
    EXPECT_TRUE(named.edUser->text().isEmpty()) << "every clerk types his own login";
    EXPECT_TRUE(named.edServerPassword->text().isEmpty());
}

struct PasswordCase
{
    const char *what;
    const char *password, *again, *message;
};

// FirstStart is a plain fixture without parameters, so WithParamInterface adds them here and the
// window tests can share the same base.
class FirstStartPasswords : public FirstStart, public ::testing::WithParamInterface<PasswordCase>
{
};

TEST_P(FirstStartPasswords, TheAdministratorsPasswordIsTypedTwiceAndLongEnough)
{
    TfrmFirstStartF form(newPath(), ServerDefaults{});
    form.edPassword->setText(QString::fromUtf8(GetParam().password));
    form.edPasswordAgain->setText(QString::fromUtf8(GetParam().again));
    form.btnOK->click();
    // The refusal is checked right after the click, without waiting: the passwords have to be
    // judged before any work on a database begins.
    ASSERT_EQ(ui.messages.size(), 1) << GetParam().what;
    EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(GetParam().message)) << GetParam().what;
    EXPECT_FALSE(QFile::exists(newPath())) << GetParam().what;
    // The form has its own result(), which returns the connection settings and hides the one of
    // QDialog, hence the qualified call.
    EXPECT_NE(form.QDialog::result(), QDialog::Accepted);
}

// "abc1234" has 7 characters, one too few. The first two cases repeat the password correctly, so
// only its length can be at fault; the last pair is long enough and differs only in its final
// digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartPasswords,
    ::testing::Values(PasswordCase{"none", "", "", "Паролата на администратора трябва да е поне 8 знака"},
                      PasswordCase{"too short", "abc1234", "abc1234", "Паролата на администратора трябва да е поне 8 знака"},
                      PasswordCase{"typed differently", "secret-pw-1", "secret-pw-2", "Двете пароли не съвпадат"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST_F(FirstStart, ANewDatabaseWithAGeneratedPasswordShownOnceAndTheStarterLists)
{
    TfrmFirstStartF form(newPath(), ServerDefaults{});
    // Both password fields stay empty here, so ticking this box must lift the check on what was
    // typed.
    form.cbGeneratePassword->setChecked(true);
    proceed(form);
    ASSERT_EQ(form.QDialog::result(), QDialog::Accepted) << ui.texts().join('|').toStdString();
    const QString password = form.generatedPassword();
    ASSERT_EQ(password.size(), 12);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains(password)) << "the password is shown, once";
    EXPECT_EQ(form.result().DBPath, newPath());
    EXPECT_TRUE(form.result().dbuname.isEmpty());
    EXPECT_TRUE(form.result().dbupassw.isEmpty()) << "a local file keeps no password";

    fb::Database db;
    db.open(testdb::localParams(newPath()));
    EXPECT_GT(count(db, QStringLiteral("select count(*) N from EKNM")), 5000);
    // The test never touches cbStarterLists, so rows here and in KINDATTACHDOCS show that the
    // lists are loaded unless the user declines them.
    EXPECT_GT(count(db, QStringLiteral("select count(*) N from OBJVID")), 20);
    EXPECT_GT(count(db, QStringLiteral("select count(*) N from KINDATTACHDOCS")), 10);
    EXPECT_EQ(count(db, QStringLiteral("select count(*) N from PASSW where SHORTUNAME = 'ADMIN'")), 1);
}

TEST_F(FirstStart, ANewDatabaseCanLeaveTheStarterListsAndAnExistingFileIsNeverOverwritten)
{
    TfrmFirstStartF form(newPath(), ServerDefaults{});
    form.edPassword->setText(QStringLiteral("chosen-pw-1"));
    form.edPasswordAgain->setText(QStringLiteral("chosen-pw-1"));
    form.cbStarterLists->setChecked(false);
    proceed(form);
    ASSERT_EQ(form.QDialog::result(), QDialog::Accepted) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << "a chosen password is not shown";
    {
        // The inner block ends this connection before the second window is pointed at the same
        // file.
        fb::Database db;
        db.open(testdb::localParams(newPath()));
        EXPECT_EQ(count(db, QStringLiteral("select count(*) N from OBJVID")), 0);
    }
    TfrmFirstStartF second(newPath(), ServerDefaults{});
    second.cbGeneratePassword->setChecked(true);
    second.btnOK->click();
    // The first window showed nothing, so this single message comes from the second. It appears at
    // once, before any database is made.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Файлът %1 вече съществува").arg(newPath())));
}

// The same window is used for all three attempts, so a refusal must leave it open and ready for
// another path.
TEST_F(FirstStart, AnExistingFileIsTriedBeforeItIsKept)
{
    TfrmFirstStartF form(newPath(), ServerDefaults{});
    form.rbExisting->setChecked(true);
    form.edExistingPath->setText(dir.filePath(QStringLiteral("missing.fdb")));
    form.btnOK->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Няма файл %1").arg(dir.filePath(QStringLiteral("missing.fdb"))));

    auto empty = testdb::createEmpty(QStringLiteral("other"));
    // The path is taken while the database is still open, and the connection is then closed so
    // that the window opens the file by itself.
    const QString emptyPath = empty->params().database;
    empty->close();
    form.edExistingPath->setText(emptyPath);
    form.btnOK->click();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Това не е база данни на Ковента (в нея няма таблиците на програмата)."));

    const QString good = testdb::freshSchemaDatabase(QStringLiteral("existing"));
    form.edExistingPath->setText(good);
    form.btnOK->click();
    EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
    EXPECT_EQ(form.result().DBPath, good);
    // A local file is marked by -1 here; the server test below expects 0.
    EXPECT_EQ(form.result().KindProtocol, -1);
}

// The server is tried before it is kept, with the clerk's own login: each failure is
// named, SYSDBA is refused, and what is kept holds the server, the database and the
// beginning of its logins, but no user and no password.
TEST_F(FirstStart, AServerIsTriedBeforeItIsKept)
{
    const testdb::Server server = testdb::testServer();
    if (!server.available)
        GTEST_SKIP() << "no test server";
    const QString path = server.dataDir + QStringLiteral("/first-start.fdb");
    // The process number keeps the logins of different runs apart on a shared server: process 4321
    // would use FS4321_.
    const QString prefix = QStringLiteral("FS%1_").arg(QCoreApplication::applicationPid());
    // Clears away a file left by a run that stopped before its final drop, since the database is
    // about to be created on this path.
    QFile::remove(path);
    fb::ConnectionParams owner;
    owner.database = server.address + QLatin1Char(':') + path;
    owner.password = server.password;
    schema::AdminAccount admin;
    admin.password = testdb::kAdminPassword;
    schema::installDatabase(owner, admin);
    fb::Database made;
    made.open(owner);
    // The prefix stored in the database, the one given to UserStore and the one typed in the
    // window must agree, or the login made here would not be the one the window tries.
    made.executeImmediate(QStringLiteral("update PROPS set KV_LOGINPREFIX = '%1'").arg(prefix));
    QHash<QString, QString> passwords{{QStringLiteral("ADMIN"), QStringLiteral("First-pw-1")}};
    ASSERT_TRUE(UserStore(made, prefix).bringServerLoginsInLine(passwords).isEmpty());

    // The address has the form host/port, while the window asks for the two separately.
    const QString host = server.address.section(QLatin1Char('/'), 0, 0);
    const int port = server.address.section(QLatin1Char('/'), 1).toInt();
    // Each case spoils one part of a working login, so its message can come only from that part.
    // The administrator is written in small letters to show that the refusal ignores case. Only
    // the beginning of each message is compared.
    struct Case
    {
        const char *what;
        QString user, password, path;
        int port;
        QString starts;
    } cases[] = {
        {"the server's administrator", QStringLiteral("sysdba"), server.password, path, port,
         QStringLiteral("Работните станции не влизат като администратор на сървъра (SYSDBA)")},
        {"a wrong password", QStringLiteral("ADMIN"), QStringLiteral("wrong"), path, port,
         QStringLiteral("Невалидна парола за достъп")},
        {"nothing listens on the port", QStringLiteral("ADMIN"), QStringLiteral("First-pw-1"), path, 1,
         QStringLiteral("Сървърът на базата данни не отговаря")},
        {"no database on that path", QStringLiteral("ADMIN"), QStringLiteral("First-pw-1"),
         path + QStringLiteral(".missing"), port, QStringLiteral("Няма база данни на този път")},
    };
    TfrmFirstStartF form(newPath(), ServerDefaults{});
    form.rbServer->setChecked(true);
    form.edHost->setText(host);
    form.edLoginPrefix->setText(prefix);
    for (const Case &c : cases) {
        // The window is reused, so the messages are cleared and all four fields are set again for
        // each case; nothing carries over from the one before.
        ui.messages.clear();
        form.edUser->setText(c.user);
        form.edServerPassword->setText(c.password);
        form.edServerPath->setText(c.path);
        form.sePort->setValue(c.port);
        form.btnOK->click();
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_TRUE(ui.messages[0].text.startsWith(c.starts)) << c.what << ": " << ui.messages[0].text.toStdString();
        EXPECT_NE(form.QDialog::result(), QDialog::Accepted) << c.what;
    }
    ui.messages.clear();
    // Typed in small letters although the account was made as ADMIN, so the window has to accept
    // either case.
    form.edUser->setText(QStringLiteral("admin"));
    form.edServerPassword->setText(QStringLiteral("First-pw-1"));
    form.edServerPath->setText(path);
    form.sePort->setValue(port);
    form.btnOK->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    ASSERT_EQ(form.QDialog::result(), QDialog::Accepted);
    const ConnectionSettings s = form.result();
    EXPECT_EQ(s.KindServer, 1);
    EXPECT_EQ(s.KindProtocol, 0);
    // Host and port went in separately and must come back joined as host/port.
    EXPECT_EQ(s.SrvName, server.address);
    EXPECT_EQ(s.LoginPrefix, prefix);
    EXPECT_TRUE(s.dbuname.isEmpty());
    EXPECT_TRUE(s.dbupassw.isEmpty()) << "no station keeps a password";

    // The login belongs to the server and would outlive the database, so it is removed by its full
    // name, prefix included. This needs the connection and therefore comes before the drop.
    fb::inWriteScope(made, [&](fb::Transaction &tr) { ServerAccounts(tr).remove(prefix + QStringLiteral("ADMIN")); });
    made.drop();
}

} // namespace
