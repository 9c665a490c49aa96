// A server restarted under a running program: the clerk is told, the program
// connects again by itself and the next action works.

#include "app/record_count_thread.h"
#include "data/datam.h"
#include "db/query.h"
#include "schema/schema_installer.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A private server of its own, so that restarting it disturbs no other test.
class OwnServer
{
public:
    OwnServer() { m_ok = run(QStringLiteral("start")); }
    ~OwnServer() { run(QStringLiteral("stop")); }
    bool ok() const { return m_ok; }
    bool restart() { return run(QStringLiteral("restart")); }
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
    QTemporaryDir m_dir;
    bool m_ok = false;
};

TEST(LostServer, TheClerkIsToldAndWorkGoesOnAfterTheServerRestarts)
{
    OwnServer server;
    if (!server.ok())
        GTEST_SKIP() << "no Firebird server could be started here";
    ConnectionSettings s;
    s.KindServer = 1;
    s.KindProtocol = 0;
    s.SrvName = server.read("address");
    s.DBPath = server.dataDir() + QStringLiteral("/lost.fdb");
    s.dbupassw = server.read("password");
    fb::ConnectionParams params;
    params.database = DatabaseNameFor(s);
    params.password = s.dbupassw;
    schema::AdminAccount admin;
    admin.password = testdb::kAdminPassword;
    schema::installDatabase(params, admin);

    QTemporaryDir config;
    ConnectionSettingsStore store(config.path());
    store.write(s);
    ScriptedInteraction ui;
    TDatam datam(store);
    ASSERT_TRUE(datam.DataModuleCreate());
    const int before = datam.NewRequestUniq();
    // The status bar's counter reads on a connection of its own.
    TGetRecordCount_Thread counter(params);
    QSignalSpy counted(&counter, &TGetRecordCount_Thread::countReady);
    QSignalSpy counterFailed(&counter, &TGetRecordCount_Thread::failed);
    counter.request(QStringLiteral("select count(*) from PASSW"));
    ASSERT_TRUE(counted.wait(30000));

    ASSERT_TRUE(server.restart());
    try {
        datam.NewRequestUniq();
        ADD_FAILURE() << "a number came from a server that was restarted";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
    }
    QCoreApplication::processEvents(); // the recovery runs from the event loop

    ASSERT_EQ(ui.messages.size(), 2) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Връзката със сървъра на базата данни е прекъсната")));
    EXPECT_TRUE(ui.messages[1].text.startsWith(QStringLiteral("Връзката с базата данни е възстановена")));
    EXPECT_GT(datam.NewRequestUniq(), before) << "work goes on without restarting the program";
    {
        fb::ReadScope read(datam.db);
        fb::Query users(read, "select count(*) N from PASSW");
        ASSERT_TRUE(users.execFirst()) << "the next action reads on the new connection";
        EXPECT_EQ(users.toInt(QStringLiteral("N")), 1);
    }
    counter.request(QStringLiteral("select count(*) from PASSW"));
    ASSERT_TRUE(counted.wait(30000)) << "the counter connects again too";
    EXPECT_EQ(counted.last().at(0).toInt(), 1);
    EXPECT_TRUE(counterFailed.isEmpty());
    EXPECT_EQ(ui.messages.size(), 2) << "the clerk is told once";
    datam.db.close();
}

} // namespace
