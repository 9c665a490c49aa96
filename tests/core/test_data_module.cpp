/*
 * Checks the way from stored connection settings to a working database: how the database name is
 * built, how the settings and the password are kept on disk, what the settings dialog accepts, and
 * how the data module connects, refuses and hands out numbers. The DataModule fixture writes
 * settings for a fresh database into a temporary folder and lets TDatam connect from them. Tests
 * that change the file from outside first close the module's connection and then call
 * ConnectDatabase again. Cases that need a database server are skipped when none is available.
 */
#include "data/connection_settings.h"
#include "data/datam.h"
#include "data/frm_dbreg.h"
#include "db/forced_writes.h"
#include "db/query.h"
#include "db/schema_version.h"
#include "db/script_runner.h"
#include "program/app_paths.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// --- where the database is -------------------------------------------------

struct NameCase
{
    // Printed when the case fails, to say which one it was.
    const char *what;
    qint16 protocol;
    const char *expected;
};

// Adds nothing to the gtest base; it gives the parameterised test below a suite name and its
// parameter type.
class ProtocolMapping : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ProtocolMapping, BuildsTheDatabaseName)
{
    ConnectionSettings s;
    // The server name is filled in for every case, so the local and the unknown kind also show
    // that it is ignored there.
    s.SrvName = QStringLiteral("srv");
    s.DBPath = QStringLiteral("d:\\data\\reg.gdb");
    s.KindProtocol = GetParam().protocol;
    EXPECT_EQ(DatabaseNameFor(s), QString::fromUtf8(GetParam().expected)) << GetParam().what;
}

// Kind 0 joins "srv" and the path with a colon, kind 1 puts the server between backslashes and
// kind 2 uses "@". The values -1 and 7 both yield the bare path, so an unrecognised kind is
// treated as local.
INSTANTIATE_TEST_SUITE_P(Kinds, ProtocolMapping,
                         ::testing::Values(NameCase{"local", -1, "d:\\data\\reg.gdb"},
                                           NameCase{"TCP/IP", 0, "srv:d:\\data\\reg.gdb"},
                                           NameCase{"NetBEUI", 1, "\\\\srv\\d:\\data\\reg.gdb"},
                                           NameCase{"SPX", 2, "srv@d:\\data\\reg.gdb"},
                                           NameCase{"unknown kind", 7, "d:\\data\\reg.gdb"}));

// --- stored settings ---------------------------------------------------------

TEST(ConnectionSettingsStore, DefaultsWhenNothingIsStored)
{
    QTemporaryDir dir;
    const ConnectionSettings s = ConnectionSettingsStore(dir.path()).read();
    EXPECT_TRUE(s.DBPath.isEmpty());
    EXPECT_TRUE(s.SrvName.isEmpty());
    EXPECT_TRUE(s.dbuname.isEmpty()) << "no administrator's account is filled in";
    EXPECT_EQ(s.KindServer, 0);
    // The default is -1 and not 0, because 0 already means TCP/IP.
    EXPECT_EQ(s.KindProtocol, -1);
    EXPECT_TRUE(s.dbupassw.isEmpty()) << "there is no installation-wide password";
    EXPECT_FALSE(ConnectionSettingsStore(dir.path()).hasDatabase());
}

TEST(ConnectionSettingsStore, RoundTripKeepsThePasswordOutOfTheSettingsFile)
{
    QTemporaryDir dir;
    ConnectionSettingsStore store(dir.path());
    ConnectionSettings s;
    s.DBPath = QStringLiteral("/srv/данни/reg.fdb");
    s.dbuname = QStringLiteral("CLERK");
    s.dbupassw = QStringLiteral("тайна-парола");
    store.write(s);
    // Compares the whole settings object, so the password has to come back too, although it is
    // kept in a file of its own.
    EXPECT_EQ(store.read(), s);

    QFile ini(store.settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(s.dbupassw.toUtf8()));
    // Masks out the owner's bits and expects nothing to remain for the group and others.
    EXPECT_EQ(QFile(store.passwordFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

// At a server each clerk logs in with his own login: the station keeps no password, and
// the shared user's password of an older set-up is taken off it.
TEST(ConnectionSettingsStore, AServerDatabaseKeepsNoPasswordOnTheStation)
{
    QTemporaryDir dir;
    ConnectionSettingsStore store(dir.path());
    {
        // Plants a password file as an older set-up would have left it. The block closes the file
        // before the store touches it.
        QFile old(store.passwordFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("shared-program-password");
    }
    ConnectionSettings s;
    s.DBPath = QStringLiteral("/var/lib/koventa/koventa.fdb");
    s.SrvName = QStringLiteral("server1");
    s.dbupassw = QStringLiteral("тайна-парола");
    // A remote server is what makes the store drop the password; the test before this one leaves
    // KindServer at its default and gets the password back.
    s.KindServer = 1;
    s.KindProtocol = 0;
    s.LoginPrefix = QStringLiteral("KOVENTA_");
    store.write(s);
    // Leaving the password out of the write is not enough: a file that is already there has to be
    // deleted.
    EXPECT_FALSE(QFile::exists(store.passwordFile()));
    const ConnectionSettings read = store.read();
    EXPECT_TRUE(read.dbupassw.isEmpty());
    EXPECT_EQ(read.LoginPrefix, QStringLiteral("KOVENTA_"));
    EXPECT_EQ(read.SrvName, QStringLiteral("server1"));

    // An older station's files: the password file goes at the first reading.
    {
        QFile old(store.passwordFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("shared-program-password");
    }
    // Reading has a side effect here, since read() itself removes the leftover file and does not
    // hand out its content.
    EXPECT_TRUE(store.read().dbupassw.isEmpty());
    EXPECT_FALSE(QFile::exists(store.passwordFile()));
}

// The folder and its files are the user's alone even under a permissive umask.
TEST(ConnectionSettingsStore, FolderAndFilesAreTheOwnersAloneWhateverTheUmask)
{
    QTemporaryDir parent;
    // The umask belongs to the whole process. With 0 nothing is masked, so restrictive permissions
    // can come from the store alone; the old value is restored as soon as the files are written.
    const mode_t saved = ::umask(0);
    // A folder that does not exist yet, so the store has to create it and its permissions are put
    // to the test as well.
    const QString dirPath = parent.path() + QStringLiteral("/Koventa");
    ConnectionSettingsStore store(dirPath);
    ConnectionSettings s;
    s.DBPath = QStringLiteral("/srv/reg.fdb");
    s.dbupassw = QStringLiteral("тайна");
    store.write(s);
    store.write(s); // again over files that exist
    ::umask(saved);
    // Covers reading, writing and executing for group and others; the execute bits matter for the
    // folder, where they allow entering it.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther;
    for (const QString &path : {dirPath, store.settingsFile(), store.passwordFile()})
        EXPECT_EQ(QFileInfo(path).permissions() & others, QFile::Permissions()) << path.toStdString();
}

TEST(ConnectionSettingsStore, AKindThatIsNotANumberReadsAsItsDefault)
{
    QTemporaryDir dir;
    ConnectionSettingsStore store(dir.path());
    {
        // The block ends before the store reads, because QSettings writes its pending values to
        // the file when it is destroyed.
        QSettings ini(store.settingsFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/KindServer"), QStringLiteral("x"));
        ini.setValue(QStringLiteral("Database/KindProtocol"), QStringLiteral(""));
    }
    const ConnectionSettings s = store.read();
    EXPECT_EQ(s.KindServer, 0);
    // A value that cannot be converted must not end up as 0, which would silently select TCP/IP.
    EXPECT_EQ(s.KindProtocol, -1);
}

// --- the settings dialog -----------------------------------------------------

struct DialogCase
{
    const char *what;
    bool remote;
    const char *server;
    // An index into the protocol list, with -1 for no selection.
    int protocol;
    const char *path;
    const char *message; // nullptr: accepted
};

class ConnectionDialog : public ::testing::TestWithParam<DialogCase>
{
};

// Presses OK on a filled-in dialog and expects exactly one message either way: the first failed
// check, or the notice that a restart is needed. When several fields are wrong, the message shows
// which check runs first.
TEST_P(ConnectionDialog, ChecksInOrder)
{
    const DialogCase &c = GetParam();
    // Has to exist before the dialog is used, as it records the message boxes that would otherwise
    // wait for a user.
    ScriptedInteraction ui;
    TfrmDBRegF dialog(ConnectionSettings{});
    (c.remote ? dialog.rbRemoteServer : dialog.rbLocalServer)->click();
    // Filled in after the radio button is clicked, because switching to the local server clears
    // the server fields.
    dialog.edtServerName->setText(QString::fromUtf8(c.server));
    dialog.cbProtocol->setCurrentIndex(c.protocol);
    dialog.edtDBFile->setText(QString::fromUtf8(c.path));
    dialog.btnOK->click();
    if (c.message) {
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.message)) << c.what;
        // Qualified because TfrmDBRegF has its own result(), which returns the settings and hides
        // the one of QDialog.
        EXPECT_NE(dialog.QDialog::result(), QDialog::Accepted);
    } else {
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Промените стават валидни след рестартиране на програмата"));
        EXPECT_EQ(dialog.QDialog::result(), QDialog::Accepted) << c.what;
    }
}

// The cases with empty server and path pin the order of the checks, and those with one and two
// blanks pin where a blank entry stops being refused. The tests are named by index, since gtest
// allows no spaces in a name and the descriptions contain them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionDialog,
    ::testing::Values(
        DialogCase{"remote without a server", true, "", 0, "/x.fdb", "Въведи име на сървъра за достъп да отдалечена база данни"},
        DialogCase{"a server of one blank is refused", true, " ", 0, "/x.fdb",
                   "Въведи име на сървъра за достъп да отдалечена база данни"},
        DialogCase{"a server of two blanks is accepted", true, "  ", 0, "/x.fdb", nullptr},
        DialogCase{"remote without a protocol", true, "srv", -1, "/x.fdb",
                   "Избери подходящ протокол за достъп до сървъра! Най добре е да изберете TCP/IP"},
        DialogCase{"server checked before the path", true, "", 0, "", "Въведи име на сървъра за достъп да отдалечена база данни"},
        DialogCase{"local without a path", false, "", -1, "", "Не сте въвели път до базата данни"},
        DialogCase{"a path of one blank", false, "", -1, " ", "Не сте въвели път до базата данни"},
        DialogCase{"local with a path", false, "", -1, "/data/reg.fdb", nullptr}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(ConnectionDialogResult, LocalServerClearsServerAndProtocol)
{
    ScriptedInteraction ui;
    // Starts as a remote connection, so the cleared fields at the end come from the switch and not
    // from defaults.
    ConnectionSettings start;
    start.KindServer = 1;
    start.KindProtocol = 0;
    start.SrvName = QStringLiteral("srv");
    TfrmDBRegF dialog(start);
    EXPECT_TRUE(dialog.rbRemoteServer->isChecked());
    EXPECT_EQ(dialog.cbProtocol->currentIndex(), 0);
    dialog.rbLocalServer->click();
    EXPECT_FALSE(dialog.edtServerName->isEnabled());
    EXPECT_EQ(dialog.cbProtocol->currentIndex(), -1);
    dialog.edtDBFile->setText(QStringLiteral("/data/reg.fdb"));
    dialog.edtDbupassw->setText(QStringLiteral("pw"));
    dialog.btnOK->click();
    // The result holds no trace of the old server: kind 0, protocol -1 and an empty name, while
    // the path and the password typed afterwards are kept.
    const ConnectionSettings r = dialog.result();
    EXPECT_EQ(r.KindServer, 0);
    EXPECT_EQ(r.KindProtocol, -1);
    EXPECT_TRUE(r.SrvName.isEmpty());
    EXPECT_EQ(r.DBPath, QStringLiteral("/data/reg.fdb"));
    EXPECT_EQ(r.dbupassw, QStringLiteral("pw"));
    EXPECT_EQ(dialog.edtDbupassw->echoMode(), QLineEdit::Password);
}

// --- the data module on a real database --------------------------------------

class DataModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are written before TDatam is created from the store, so DataModuleCreate
        // finds a database to connect to.
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        ConnectionSettings s;
        s.DBPath = testdb::freshSchemaDatabase(QStringLiteral("datam"));
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        // Stands in for the modal settings dialog: counts the calls and answers as if cancelled.
        // It must be set before DataModuleCreate, or a failed connection there could wait for
        // input.
        datam->editSettingsDialog = [this](QWidget *, ConnectionSettings &) {
            ++dialogsOpened;
            return false;
        };
        ASSERT_TRUE(datam->DataModuleCreate());
    }

    // Runs the statement in a write transaction of its own on the module's connection, finished
    // before the helper returns, so a following ConnectDatabase sees the change.
    void exec(const QString &sql)
    {
        fb::inWriteScope(datam->db, [&](fb::Transaction &tr) { fb::Query(tr, sql).exec(); });
    }

    // Members are destroyed in reverse order: the data module goes before the store it was built
    // from, and the folder with the settings goes last. Keep that order when adding members.
    QTemporaryDir dir;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
    ScriptedInteraction ui;
    int dialogsOpened = 0;
};

TEST_F(DataModule, ConnectsAndReadsFlagsAndDefaults)
{
    EXPECT_TRUE(datam->db.isOpen());
    EXPECT_EQ(dialogsOpened, 0);
    exec(QStringLiteral("update Props set HasREqNeeded = 1, HasInternalN_in = 1"));
    exec(QStringLiteral("update Cfg set RegionCode = '28', NasmeCode = '87374', NamesInUpperCase = 1"));
    // The flags are read while connecting, so the values just written reach the module's fields
    // only through another ConnectDatabase.
    ASSERT_TRUE(datam->ConnectDatabase());
    EXPECT_EQ(datam->HasREqNeeded, 1);
    EXPECT_EQ(datam->HasInternalN_in, 1);
    EXPECT_EQ(datam->HasScannedDocs, 0);
    EXPECT_EQ(datam->DefaultRegionCode, QStringLiteral("28"));
    EXPECT_EQ(datam->DefaultNasmeCode, QStringLiteral("87374"));
    EXPECT_EQ(datam->NamesInUpperCase, 1);
}

TEST_F(DataModule, AFailedConnectionAsksForSettingsAndEnds)
{
    // Changes the module's settings in memory; the stored file still names the good database until
    // the failed connection saves the new path.
    datam->Settings.DBPath = dir.path() + QStringLiteral("/missing.fdb");
    EXPECT_FALSE(datam->ConnectDatabase());
    EXPECT_EQ(dialogsOpened, 1);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Некоректни параметри за достъп до базата данни!\n"
                                                  "Моля проверете въведените от Вас данни за достъп до базата данни"));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Моля стартирайте програмата отново"));
    // The settings are stored although the dialog was answered with false.
    EXPECT_EQ(store->read().DBPath, datam->Settings.DBPath) << "what was entered is kept for the next start";
}

// A newer program has upgraded the database: this one refuses it rather than misread it.
// Its own version is opened; an older one (an upgrade not yet run) is refused too, with the
// administrator's command, unless the program offers the upgrade itself.
TEST_F(DataModule, RefusesADatabaseOfANewerSchema)
{
    // One version above the program's own is the smallest step that has to be refused.
    exec(QStringLiteral("update KV_SCHEMA_VERSION set VERSION = %1").arg(kSchemaVersion + 1));
    ui.messages.clear();
    EXPECT_FALSE(datam->ConnectDatabase());
    EXPECT_FALSE(datam->db.isOpen());
    EXPECT_EQ(dialogsOpened, 0) << "the settings are right; the program is too old";
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Базата данни е обновена от по-нова версия на програмата")))
        << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].text.contains(QString::number(kSchemaVersion + 1)));

    // The refusal has closed the module's connection, so the version is changed through a separate
    // one. It is closed again before the next attempt, and the messages are cleared so that each
    // attempt is judged alone.
    const auto recordVersion = [&](int version) {
        fb::Database direct;
        direct.open(datam->connectionParams());
        fb::inWriteScope(direct, [&](fb::Transaction &tr) {
            fb::Query(tr, QStringLiteral("update KV_SCHEMA_VERSION set VERSION = %1").arg(version)).exec();
        });
        direct.close();
        ui.messages.clear();
    };
    recordVersion(kSchemaVersion - 1);
    EXPECT_FALSE(datam->ConnectDatabase());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("koventa --upgrade-db"))) << ui.messages[0].text.toStdString();

    // With the matching version the same module connects again, so an earlier refusal leaves
    // nothing behind that blocks it.
    recordVersion(kSchemaVersion);
    EXPECT_TRUE(datam->ConnectDatabase());
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Each failed connection says its real cause, not always "wrong parameters".
TEST_F(DataModule, AFailedConnectionNamesItsCause)
{
    const testdb::Server server = testdb::testServer();
    if (!server.available)
        GTEST_SKIP() << "no test server (run through ctest)";
    // The process number in the name keeps test programs running at the same time from creating
    // the same file.
    const QString dbPath = server.dataDir + QStringLiteral("/causes-%1.fdb").arg(QCoreApplication::applicationPid());
    fb::Database made;
    fb::ConnectionParams params;
    params.database = server.address + QLatin1Char(':') + dbPath;
    params.password = server.password;
    made.create(params);
    // The database only has to exist; each case below makes its own attempt through the data
    // module.
    made.close();
    struct Case
    {
        const char *what;
        QString server, password, starts;
    } cases[] = {
        {"a wrong password", server.address, QStringLiteral("not-the-password"),
         QStringLiteral("Невалидно потребителско име или парола")},
        {"the server is down", QStringLiteral("127.0.0.1/1"), server.password,
         QStringLiteral("Сървърът на базата данни не отговаря")},
    };
    // Both cases use the same existing file, so the login or the server is the one thing wrong and
    // the message has to name it.
    for (const Case &c : cases) {
        ui.messages.clear();
        datam->Settings.KindServer = 1;
        datam->Settings.KindProtocol = 0;
        datam->Settings.SrvName = c.server;
        datam->Settings.DBPath = dbPath;
        // Sets the login for this attempt; the server password is not taken from the stored
        // settings, which keep none for a server database.
        datam->useServerAccount(QStringLiteral("SYSDBA"), c.password);
        EXPECT_FALSE(datam->ConnectDatabase()) << c.what;
        ASSERT_FALSE(ui.messages.isEmpty()) << c.what;
        EXPECT_TRUE(ui.messages[0].text.startsWith(c.starts)) << c.what << ": " << ui.messages[0].text.toStdString();
    }
    // Dropping a database needs an open connection to it, so it is opened once more with the good
    // login.
    made.open(params);
    made.drop();
}

// A file that a server or a tool in the engine's exclusive mode has open cannot be
// opened beside it; the clerk is told so.
TEST_F(DataModule, AFileHeldByAnotherEngineIsNamedAsTheCause)
{
    const QString path = datam->Settings.DBPath;
    // The module's own connection has to go first, or isql could not open the file.
    datam->db.close();
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FIREBIRD")); // the system's configuration: one process per file
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    isql.setProcessEnvironment(env);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    ASSERT_TRUE(isql.waitForStarted());
    // A started process does not yet hold the file. The answer to this query shows that isql has
    // opened it, so the connection below meets a file in use.
    isql.write("select 'held' from rdb$database;\n");
    ASSERT_TRUE(isql.waitForReadyRead(30000));
    EXPECT_FALSE(datam->ConnectDatabase());
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Файлът на базата данни е отворен от друга програма")))
        << ui.messages[0].text.toStdString();
    // The end of its input makes isql quit; waiting for that frees the file before the fixture
    // cleans up.
    isql.closeWriteChannel();
    isql.waitForFinished(30000);
}

// A load killed half way leaves forced writes off in the file; connecting puts them back.
TEST_F(DataModule, ForcedWritesFoundOffAreSwitchedOnAtConnection)
{
    // Taken before closing and used for both outside steps, so they reach the same file as the
    // module.
    const fb::ConnectionParams params = datam->connectionParams();
    datam->db.close();
    fb::setForcedWrites(params, false);
    {
        // Confirms the starting state; without it the test could pass on a file where forced
        // writes had never been off. The block closes this connection before the module connects.
        fb::Database check;
        check.open(params);
        ASSERT_FALSE(fb::forcedWritesOn(check));
    }
    ASSERT_TRUE(datam->ConnectDatabase());
    EXPECT_TRUE(fb::forcedWritesOn(datam->db));
    // The repair is silent when the user is allowed to make it.
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A user who may not switch them on is told to ask the administrator; the program works on.
TEST_F(DataModule, ForcedWritesOffThatTheUserMayNotChangeAreReported)
{
    const testdb::Server server = testdb::testServer();
    if (!server.available)
        GTEST_SKIP() << "no test server (run through ctest)";
    // Two logins are in play: the owner creates, alters and drops the database, while the module
    // connects as a clerk with few rights.
    fb::ConnectionParams owner;
    owner.database = server.address + QLatin1Char(':') + server.dataDir
                     + QStringLiteral("/forced-%1.fdb").arg(QCoreApplication::applicationPid());
    owner.password = server.password;
    {
        fb::Database made;
        made.create(owner);
        // The bare minimum for connecting: PROPS and CFG are the tables the module reads its flags
        // and defaults from, and the clerk is granted just the reading of them.
        fb::ScriptRunner::run(made, QStringLiteral("create table PROPS (ID integer); create table CFG (ID integer);"));
        made.executeImmediate(QStringLiteral("create or alter user KVCLERK password 'clerk-pw' using plugin Srp"));
        made.executeImmediate(QStringLiteral("grant select on PROPS to KVCLERK"));
        made.executeImmediate(QStringLiteral("grant select on CFG to KVCLERK"));
    }
    fb::setForcedWrites(owner, false);

    datam->Settings.KindServer = 1;
    datam->Settings.KindProtocol = 0;
    datam->Settings.SrvName = server.address;
    // Keeps what follows the first colon, so "srv:/tmp/x.fdb" becomes "/tmp/x.fdb". The server
    // part goes into SrvName, and the two are joined again for connecting.
    datam->Settings.DBPath = owner.database.mid(owner.database.indexOf(QLatin1Char(':')) + 1);
    datam->useServerAccount(QStringLiteral("KVCLERK"), QStringLiteral("clerk-pw"));
    ui.messages.clear();
    // Connecting succeeds in spite of the setting, and the single message is a notice.
    EXPECT_TRUE(datam->ConnectDatabase());
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Администратора"))) << ui.messages[0].text.toStdString();
    // The clerk's connection is closed first, because a database in use cannot be dropped.
    datam->db.close();

    fb::Database made;
    made.open(owner);
    // The user belongs to the server and not to the database file, so dropping the database would
    // leave the account behind.
    made.executeImmediate(QStringLiteral("drop user KVCLERK using plugin Srp"));
    made.drop();
}

TEST_F(DataModule, CountersNeverRepeat)
{
    const int a = datam->NewRequestUniq();
    const int b = datam->NewRequestUniq();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "each number is committed before it is used";

    exec(QStringLiteral("set generator GEN_N_IN to 56"));
    // The generator is raised before its value is used: from 56 it goes to 57, and the prefix
    // makes that "I57".
    EXPECT_EQ(datam->NewIncomingNumber(), QStringLiteral("I57"));

    const int first = datam->NextDocNumber(1);
    EXPECT_EQ(datam->NextDocNumber(1), first + 1);
    // An unknown kind is reported by the value 0 and not by an exception, so callers have to check
    // for it.
    EXPECT_EQ(datam->NextDocNumber(12345), 0) << "a kind the procedure does not know gives 0";
}

// Another station holds the kind's counter row (a transaction left open): taking a
// number waits a few seconds, says so and takes nothing; afterwards numbering goes on.
TEST_F(DataModule, TakingANumberHeldByAnotherStationGivesUpWithAMessage)
{
    const int before = datam->NextDocNumber(1);
    fb::Database other;
    other.open(datam->connectionParams());
    fb::WriteScope holder(other);
    // Assigns the name to itself: the row is locked by this open transaction while its number
    // stays as it was.
    fb::Query(holder, QStringLiteral("update KINDDOC set NAME = NAME where ID = 1")).exec();

    QElapsedTimer clock;
    clock.start();
    try {
        datam->NextDocNumber(1);
        // Reached when no exception was thrown, which would mean the lock did not hold the call
        // back.
        ADD_FAILURE() << "took a number while another station holds the counter";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isLockConflict());
        EXPECT_EQ(e.message(), QStringLiteral("Номерът се взема в момента от друга станция. Моля опитайте отново."));
    }
    // An upper bound well above the intended wait; it catches a call that hangs, not one that is a
    // little slow on a loaded machine.
    EXPECT_LT(clock.elapsed(), 30000) << "the clerk waited more than seconds";
    EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "nothing is left half done";
    // Releases the row without a change, so the next number can be compared directly with the one
    // taken at the start.
    holder.rollback();
    EXPECT_EQ(datam->NextDocNumber(1), before + 1) << "the refused attempt used no number";
}

// Another station takes its number slowly (a loaded machine, a slow network): its step of
// the counter is committed only after seconds. However long the wait for it lasted, the
// clerk then gets the number after the other station's, neither a refusal nor the same one.
TEST_F(DataModule, ANumberWaitedForSecondsIsTheOneAfterTheOtherStationsOnceThatIsCommitted)
{
    const int before = datam->NextDocNumber(1);
    fb::Database other;
    other.open(datam->connectionParams());
    fb::WriteScope holder(other, fb::TransactionOptions{fb::TransactionOptions::Isolation::ReadCommitted});
    // Takes before + 1 for the other station but leaves it uncommitted, so the module's call has
    // to wait for the row.
    fb::Query(holder, QStringLiteral("update KINDDOC set NUM = NUM + 1 where ID = 1")).exec();
    // The thread uses holder by reference, so it must be joined before holder goes out of scope.
    std::thread slowStation([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        holder.commit();
    });
    QElapsedTimer clock;
    clock.start();
    int mine = 0;
    // Caught here because an exception leaving the test with the thread still unjoined would end
    // the whole program.
    try {
        mine = datam->NextDocNumber(1);
    } catch (const fb::Error &e) {
        ADD_FAILURE() << "refused after " << clock.elapsed() << " ms: " << e.message().toStdString();
    }
    const qint64 waited = clock.elapsed();
    slowStation.join();
    // Half a second below the sleep of 2500 ms, because the clock starts after the thread does.
    EXPECT_GE(waited, 2000) << "the clerk waited for the other station";
    // With before at 10, the other station commits 11 and this call has to return 12; 11 would
    // mean it counted from the value it saw before waiting.
    EXPECT_EQ(mine, before + 2) << "the number after the other station's";
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);
}

// Stations asking at the same moment wait for each other only as long as one takes
// its number: none fails, none gets a number twice.
TEST_F(DataModule, StationsTakingNumbersTogetherNeitherFailNorRepeat)
{
    const fb::ConnectionParams params = datam->connectionParams();
    constexpr int kStations = 3, kEach = 60;
    // Each thread writes to its own element of taken and errors, and both vectors have their full
    // size beforehand, so no lock is needed.
    std::vector<std::vector<int>> taken(kStations);
    std::vector<std::string> errors(kStations);
    std::vector<std::thread> stations;
    for (int s = 0; s < kStations; ++s) {
        stations.emplace_back([&, s] {
            try {
                // Every station has a connection of its own, so they compete for the counter as
                // separate programs would.
                fb::Database db;
                db.open(params);
                fb::TransactionOptions o;
                o.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
                // Lets a station wait for the row instead of failing at once when another holds
                // it; each transaction takes a single number, which keeps the waits short.
                o.lockTimeoutSeconds = 5;
                for (int i = 0; i < kEach; ++i) {
                    fb::inWriteScope(db, o, [&](fb::Transaction &tr) {
                        fb::Query q(tr, QStringLiteral("Select * from GetDocNum(2)"));
                        q.execFirst();
                        taken[size_t(s)].push_back(q.toInt(QStringLiteral("nNum")));
                    });
                }
            } catch (const std::exception &e) {
                // An exception leaving a thread would end the program, so its text is kept and
                // checked after the join.
                errors[size_t(s)] = e.what();
            }
        });
    }
    for (auto &t : stations)
        t.join();
    QSet<int> all;
    for (int s = 0; s < kStations; ++s) {
        EXPECT_EQ(errors[size_t(s)], std::string()) << "station " << s;
        for (int n : taken[size_t(s)])
            all.insert(n);
    }
    // A set drops duplicates, so 3 stations with 60 numbers each have to leave 180 different
    // values.
    EXPECT_EQ(all.size(), kStations * kEach) << "a number was given twice";
}

TEST_F(DataModule, CountersFromTwoAttachmentsNeverCollide)
{
    // Built from the same store, so it opens the same database through a second attachment.
    TDatam other(*store);
    other.editSettingsDialog = [](QWidget *, ConnectionSettings &) { return false; };
    ASSERT_TRUE(other.DataModuleCreate());
    QSet<int> uniq, docNumbers;
    for (int i = 0; i < 50; ++i) {
        // Even passes use the fixture's module and odd ones the second, so consecutive numbers
        // come from alternating attachments.
        TDatam &d = i % 2 ? other : *datam;
        EXPECT_FALSE(uniq.contains(d.NewRequestUniq()));
        uniq.insert(d.NewRequestUniq());
        const int n = d.NextDocNumber(2);
        EXPECT_FALSE(docNumbers.contains(n));
        docNumbers.insert(n);
    }
}

TEST_F(DataModule, MunicipalityNameIsTrimmed)
{
    exec(QStringLiteral("update Cfg set Owner = '  Ямбол  '"));
    // The blanks around the stored name are removed before "Община " is put in front.
    EXPECT_EQ(datam->MunicipalityName(), QStringLiteral("Община Ямбол"));
}

TEST_F(DataModule, LookupPersonKeepsTheFirst35Characters)
{
    const QString name40 = QStringLiteral("ИВАН ПЕТРОВ ГЕОРГИЕВ-ДИМИТРОВ ХРИСТОВ ЯН");
    // Makes sure that the name is longer than the limit, so the comparison with left(35) below
    // really tests a cut of five characters.
    ASSERT_EQ(name40.size(), 40);
    exec(QStringLiteral("insert into OOWNERS (ID, OKIND, ONAME, EGN, OADDR) values (1, 0, '%1', '7501020018', "
                        "'ул. Много дълъг адрес на лицето номер 100')")
             .arg(name40));
    const std::optional<Tperson> found = datam->LookupPerson(QStringLiteral("7501020018"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Name, name40.left(35));
    EXPECT_EQ(found->Egn, QStringLiteral("7501020018"));
    // The stored address has 41 characters, so it is cut as well, to a shorter limit than the
    // name.
    EXPECT_EQ(found->Addr.size(), 30);

    EXPECT_FALSE(datam->LookupPerson(QStringLiteral("0000000000")).has_value()) << "a miss finds nobody";
}

} // namespace
