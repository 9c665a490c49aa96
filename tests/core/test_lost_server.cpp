// The server under a running program: stopped (as a cut network looks to a station),
// killed and started again, restarted. A statement the server leaves unanswered returns
// within its bound while the windows keep their events; the clerk is told once, in
// Bulgarian; the connection is made again at the next action whatever the clerk answered;
// and a register or an editor opened while the connection is down stays closed.

#include "app/command_actions.h"
#include "app/frm_main.h"
#include "app/record_count_thread.h"
#include "app/splash.h"
#include "auth/access.h"
#include "data/connection_checks.h"
#include "data/datam.h"
#include "db/query.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "objects/frm_get_mobj.h"
#include "objects/objects.h"
#include "schema/schema_installer.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/form_pieces.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

// The bounds of the waits, small for the tests (koventa.ini, [Server]).
constexpr int kAnswerSeconds = 5;
constexpr int kConnectSeconds = 3;

// A private server of its own, so that stopping or restarting it disturbs no other test.
class OwnServer
{
public:
    OwnServer() { m_ok = run(QStringLiteral("start")); }
    ~OwnServer()
    {
        continueProcess();
        run(QStringLiteral("stop"));
    }
    bool ok() const { return m_ok; }
    // Killed as a crash would, and started again on the same port with the same databases.
    bool restart() { return run(QStringLiteral("restart")); }
    // Killed and left so: nothing listens on its port until start().
    bool kill() { return run(QStringLiteral("stop")); }
    bool start() { return run(QStringLiteral("restart")); }
    // The process stopped (SIGSTOP): the port still takes connections and nothing answers.
    void stopProcess() { signal(SIGSTOP); }
    void continueProcess() { signal(SIGCONT); }
    QString read(const char *name) const
    {
        QFile f(m_dir.path() + QLatin1Char('/') + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }

private:
    bool run(const QString &action)
    {
        QProcess script;
        script.start(QStringLiteral(KOVENTA_SOURCE_DIR "/tests/support/fbserver.sh"), {action, m_dir.path()});
        return script.waitForFinished(60000) && script.exitCode() == 0;
    }
    void signal(int sig)
    {
        const int pid = read("pid").toInt();
        if (pid > 0)
            ::kill(pid, sig);
    }
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// One server and one database for the suite; every test leaves the server running.
class ServerOutage : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_server = new OwnServer;
        if (!s_server->ok())
            return;
        s_settings.KindServer = 1;
        s_settings.KindProtocol = 0;
        s_settings.SrvName = s_server->read("address");
        s_settings.DBPath = s_server->dataDir() + QStringLiteral("/outage.fdb");
        s_settings.dbupassw = s_server->read("password");
        fb::ConnectionParams params;
        params.database = DatabaseNameFor(s_settings);
        params.password = s_settings.dbupassw;
        schema::AdminAccount admin;
        admin.password = testdb::kAdminPassword;
        schema::installDatabase(params, admin);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        if (!s_server->ok())
            GTEST_SKIP() << "no Firebird server could be started here";
        CurrentAccessLevel = 99;
        const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                + QStringLiteral("/koventa");
        QDir().mkpath(dataDir);
        m_bounds.setFileName(dataDir + QStringLiteral("/koventa.ini"));
        ASSERT_TRUE(m_bounds.open(QIODevice::WriteOnly));
        m_bounds.write(QStringLiteral("[Server]\nAnswerTimeout=%1\nConnectTimeout=%2\n")
                           .arg(kAnswerSeconds)
                           .arg(kConnectSeconds)
                           .toUtf8());
        m_bounds.close();
        store = std::make_unique<ConnectionSettingsStore>(config.path());
        store->write(s_settings);
        datam = std::make_unique<TDatam>(*store);
        datam->useServerAccount(QStringLiteral("SYSDBA"), s_settings.dbupassw);
        ASSERT_TRUE(datam->DataModuleCreate());
    }

    void TearDown() override
    {
        if (s_server && s_server->ok()) {
            s_server->continueProcess();
            if (s_server->read("pid").isEmpty()) {
                EXPECT_TRUE(s_server->start());
            }
        }
        datam.reset();
        m_bounds.remove();
    }

    // The action that ran has ended: the event loop waits for the clerk's next one.
    static void clerkWaits()
    {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Every message the clerk saw is Bulgarian: no text of the engine's alone.
    void expectOnlyBulgarian() const
    {
        for (const auto &m : ui.messages) {
            EXPECT_FALSE(m.text.contains(QLatin1String("Error"))) << m.text.toStdString();
            EXPECT_FALSE(m.text.contains(QLatin1String("connection"))) << m.text.toStdString();
            EXPECT_FALSE(m.text.startsWith(QStringLiteral("Няма връзка с базата данни"))) << m.text.toStdString();
        }
    }

    static OwnServer *s_server;
    static ConnectionSettings s_settings;
    QTemporaryDir config;
    QFile m_bounds;
    ScriptedInteraction ui;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
};

OwnServer *ServerOutage::s_server = nullptr;
ConnectionSettings ServerOutage::s_settings;

TEST_F(ServerOutage, AStatementLeftUnansweredReturnsWithinItsBoundWhileTheWindowsKeepTheirEvents)
{
    ASSERT_EQ(datam->connectionParams().answerTimeoutSeconds, kAnswerSeconds) << "the installation's setting is read";
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(100);
    ui.answers.enqueue(QMessageBox::No);

    s_server->stopProcess();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(guarded([&] { datam->NewRequestUniq(); }));
    const qint64 took = clock.elapsed();

    EXPECT_GE(took, kAnswerSeconds * 1000 - 500);
    EXPECT_LT(took, (kAnswerSeconds + kConnectSeconds + 3) * 1000)
        << "the statement is abandoned at its bound, and one attempt to connect again waits its own";
    EXPECT_GT(ticks, (kAnswerSeconds + kConnectSeconds) * 5)
        << "the windows' events went on while the server was waited for";
    EXPECT_TRUE(ui.serverWaits.contains(fb::ServerWait::Kind::Answer));
    EXPECT_TRUE(ui.serverWaits.contains(fb::ServerWait::Kind::Connect));
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    const QString text = ui.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Сървърът на базата данни не отговори за %1 секунди").arg(kAnswerSeconds)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Сървърът на базата данни не отговаря.")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Да опитам ли отново?")));
    EXPECT_TRUE(datam->db.isLost());

    s_server->continueProcess();
    clerkWaits();
    int number = 0;
    EXPECT_TRUE(guarded([&] { number = datam->NewRequestUniq(); })) << "the next action attaches again by itself";
    EXPECT_GT(number, 0);
    EXPECT_FALSE(datam->db.isLost());
    EXPECT_EQ(ui.messages.size(), 1) << "nothing more to tell";
    expectOnlyBulgarian();
}

TEST_F(ServerOutage, TheClerkStopsWaitingBeforeTheBound)
{
    ui.onServerWait = [](fb::ServerWait &wait) {
        if (wait.canCancel())
            wait.cancel();
    };
    s_server->stopProcess();
    QElapsedTimer clock;
    clock.start();
    try {
        datam->NewRequestUniq();
        ADD_FAILURE() << "a number came from a server that does not answer";
    } catch (const fb::Error &e) {
        EXPECT_LT(clock.elapsed(), kAnswerSeconds * 1000) << "\"Прекъсни\" ends the wait before its bound";
        EXPECT_TRUE(e.isConnectionLost()) << "a server that answers not even the cancel is let go";
        EXPECT_EQ(e.message(),
                  QStringLiteral("Чакането на сървъра на базата данни беше прекъснато: действието не е завършено."));
    }
    s_server->continueProcess();
    clerkWaits();
    EXPECT_GT(datam->NewRequestUniq(), 0);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ServerOutage, AfterNoTheNextActionTriesAgainAndFindsTheServerBack)
{
    ASSERT_TRUE(s_server->kill());
    ui.answers.enqueue(QMessageBox::No);
    EXPECT_FALSE(guarded([&] { datam->NewRequestUniq(); }));
    EXPECT_FALSE(guarded([&] { datam->NewRequestUniq(); })) << "the same action goes on failing";
    ASSERT_EQ(ui.messages.size(), 1) << "told once: " << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Връзката със сървъра на базата данни е прекъсната.")));
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Сървърът на базата данни не отговаря.")));
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("Да опитам ли отново?")));

    // Still away at the next action: asked again, never a permanent "no connection".
    clerkWaits();
    ui.answers.enqueue(QMessageBox::No);
    EXPECT_FALSE(guarded([&] { datam->NewRequestUniq(); }));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages[1].text.contains(QStringLiteral("Сървърът на базата данни не отговаря.")));
    EXPECT_TRUE(ui.messages[1].text.endsWith(QStringLiteral("Да опитам ли отново?")));

    // "Да" while it is still away: tried once more, and asked once more.
    clerkWaits();
    ui.answers.enqueue(QMessageBox::Yes);
    ui.answers.enqueue(QMessageBox::No);
    EXPECT_FALSE(guarded([&] { datam->NewRequestUniq(); }));
    ASSERT_EQ(ui.messages.size(), 4);

    ASSERT_TRUE(s_server->start());
    clerkWaits();
    int number = 0;
    EXPECT_TRUE(guarded([&] { number = datam->NewRequestUniq(); })) << "back without the clerk doing anything";
    EXPECT_GT(number, 0);
    EXPECT_EQ(ui.messages.size(), 4);
    expectOnlyBulgarian();
}

TEST_F(ServerOutage, TheMenuConnectsAgainBeforeItsCommandAndOffersToConnectAgain)
{
    TfrmMainF window;
    registerAllCommands(window);
    // The status bar's counter has its attachment before the server goes.
    ASSERT_NE(window.recordCountThread(), nullptr);
    QSignalSpy counted(window.recordCountThread(), &TGetRecordCount_Thread::countReady);
    window.recordCountThread()->request(QStringLiteral("select count(*) from PASSW"));
    ASSERT_TRUE(counted.wait(30000));
    ASSERT_TRUE(s_server->kill());
    ui.answers.enqueue(QMessageBox::No);
    EXPECT_FALSE(guarded([&] { datam->NewRequestUniq(); }));
    ASSERT_EQ(ui.messages.size(), 1);

    // Still away: the register is not opened, the clerk is asked instead.
    clerkWaits();
    ui.answers.enqueue(QMessageBox::No);
    window.runCommand(Command::Objects);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages[1].text.startsWith(QStringLiteral("Сървърът на базата данни не отговаря.")));
    // What needs no database opens without asking.
    clerkWaits();
    {
        ScriptedDialogs dialogs;
        dialogs.expect<TfrmAbout>([](TfrmAbout *) {});
        window.runCommand(Command::About);
    }
    EXPECT_EQ(ui.messages.size(), 2);

    // Back: the command connects first, silently, and the register opens.
    ASSERT_TRUE(s_server->start());
    clerkWaits();
    {
        ScriptedDialogs dialogs;
        dialogs.expect<TfrmGetMobjF>([](TfrmGetMobjF *form) { EXPECT_EQ(form->grid->model()->rowCount(), 0); });
        window.runCommand(Command::Objects);
    }
    EXPECT_EQ(ui.messages.size(), 2);

    // "Свържи отново": a new attachment, and the clerk is told.
    auto attachment = [this] {
        fb::ReadScope read(datam->db);
        fb::Query q(read, "select current_connection from rdb$database");
        return q.execFirst() ? q.value(0).toLongLong() : 0;
    };
    const qint64 before = attachment();
    window.runCommand(Command::Reconnect);
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages[2].text, QStringLiteral("Връзката с базата данни е възстановена."));
    EXPECT_NE(attachment(), before);
    expectOnlyBulgarian();
}

TEST_F(ServerOutage, ARegisterAndAnEditorOpenedWhileTheConnectionIsDownStayClosed)
{
    ASSERT_TRUE(s_server->kill());
    ui.defaultAnswer = QMessageBox::No;
    // A window that opened would fail the test: no script of windows expects one.
    EXPECT_FALSE(ChooseMobj(0).has_value());
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("Да опитам ли отново?")));

    // "Редакция" of a register opened before the server went: no blank "Добавяне на нов обект".
    clerkWaits();
    EXPECT_EQ(EditMobj(1), 0);
    ASSERT_EQ(ui.messages.size(), 2) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[1].text.startsWith(QStringLiteral("Няма връзка със сървъра на базата данни.")));
    EXPECT_TRUE(ui.messages[1].text.endsWith(QStringLiteral("Да опитам ли отново?")));
    expectOnlyBulgarian();
}

TEST_F(ServerOutage, OneMessageAfterTheServerRestartsAndWorkGoesOn)
{
    fb::ConnectionParams params = datam->connectionParams();
    const int before = datam->NewRequestUniq();
    // The status bar's counter reads on a connection of its own.
    TGetRecordCount_Thread counter(params);
    QSignalSpy counted(&counter, &TGetRecordCount_Thread::countReady);
    QSignalSpy counterFailed(&counter, &TGetRecordCount_Thread::failed);
    counter.request(QStringLiteral("select count(*) from PASSW"));
    ASSERT_TRUE(counted.wait(30000));

    ASSERT_TRUE(s_server->restart());
    EXPECT_FALSE(guarded([&] { datam->NewRequestUniq(); }));
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Връзката със сървъра на базата данни е прекъсната.\n"
                                                  "Връзката с базата данни е възстановена. Моля повторете действието."));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.messages.size(), 1) << "nothing follows behind it";

    EXPECT_GT(datam->NewRequestUniq(), before) << "work goes on without restarting the program";
    {
        fb::ReadScope read(datam->db);
        fb::Query users(read, "select count(*) N from PASSW");
        ASSERT_TRUE(users.execFirst()) << "the next action reads on the new connection";
        EXPECT_EQ(users.toInt(QStringLiteral("N")), 1);
    }
    counter.request(QStringLiteral("select count(*) from PASSW"));
    ASSERT_TRUE(counted.wait(30000)) << "the counter connects again too";
    EXPECT_EQ(counted.last().at(0).toInt(), 1);
    EXPECT_TRUE(counterFailed.isEmpty());
    EXPECT_EQ(ui.messages.size(), 1) << "the clerk is told once";
    expectOnlyBulgarian();
}

TEST_F(ServerOutage, TheConnectGivesUpWithinItsOwnTimeout)
{
    fb::ConnectionParams params = datam->connectionParams();
    ASSERT_EQ(params.connectTimeoutSeconds, kConnectSeconds);
    s_server->stopProcess();
    fb::Database db;
    QElapsedTimer clock;
    clock.start();
    try {
        db.open(params);
        ADD_FAILURE() << "attached to a server that does not answer";
    } catch (const fb::Error &e) {
        EXPECT_LT(clock.elapsed(), (kConnectSeconds + 2) * 1000);
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_EQ(e.message(), QStringLiteral("Сървърът на базата данни не отговори за %1 секунди.").arg(kConnectSeconds));
        EXPECT_TRUE(connectionchecks::attachFailureText(e).startsWith(QStringLiteral("Сървърът на базата данни не отговаря.")));
    }
    EXPECT_TRUE(ui.serverWaits.contains(fb::ServerWait::Kind::Connect)) << "the windows kept painting meanwhile";
    s_server->continueProcess();
}

// A list whose server stops in the middle of its rows: the rows already here are read, then
// the wait for the next ones ends at the bound.
TEST_F(ServerOutage, AListWhoseServerStopsMidwayEndsWithinTheBound)
{
    fb::ReadScope read(datam->db);
    fb::Query q(read, "select a.rdb$field_name from rdb$fields a, rdb$fields b");
    q.exec();
    int rows = 0;
    while (rows < 10 && q.next())
        ++rows;
    ASSERT_EQ(rows, 10);
    s_server->stopProcess();
    QElapsedTimer clock;
    clock.start();
    try {
        while (q.next())
            ++rows;
        ADD_FAILURE() << "every row came from a stopped server";
    } catch (const fb::Error &e) {
        EXPECT_LT(clock.elapsed(), (kAnswerSeconds + 2) * 1000);
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Сървърът на базата данни не отговори"))) << e.message().toStdString();
    }
    EXPECT_GT(rows, 10) << "the rows the client had were read first";
    EXPECT_TRUE(datam->db.isLost());
}

// Read on the windows' thread a server's rows come over a batch at a time; they are the
// rows another thread reads directly, NULLs, texts of every length and blobs alike.
TEST_F(ServerOutage, RowsComeOverToTheWindowsThreadAsTheServerGivesThem)
{
    const QString sql = QStringLiteral("select rdb$field_name, rdb$field_length, rdb$field_scale, rdb$validation_source, "
                                       "rdb$default_value from rdb$fields order by rdb$field_name");
    auto readAll = [&sql](fb::Database &db) {
        QList<QVariantList> rows;
        fb::ReadScope read(db);
        fb::Query q(read, sql);
        q.exec();
        while (q.next())
            rows << q.row();
        return rows;
    };
    const QList<QVariantList> here = readAll(datam->db);
    QList<QVariantList> there;
    std::thread other([&] {
        fb::Database db;
        db.open(datam->connectionParams());
        there = readAll(db);
    });
    other.join();
    EXPECT_GT(here.size(), 256) << "several batches";
    EXPECT_EQ(here, there);
}

} // namespace
