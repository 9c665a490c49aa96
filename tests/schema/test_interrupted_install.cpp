// A database whose creation is killed half way: a local one is not there at all,
// a server one is refused by the upgrade and made again by the next installation.

#include "auth/password_hash.h"
#include "db/query.h"
#include "schema/schema_installer.h"
#include "support/test_database.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Runs the installer in a process of its own and kills it after `statements`.
void killInstallationAfter(const QString &database, int statements, const QString &password = {})
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVENTA_DB_PASSWORD"), password);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(KOVENTA_INSTALL_PROBE), {database, QString::number(statements)});
    ASSERT_TRUE(probe.waitForReadyRead(60000)) << probe.readAllStandardError().toStdString();
    ASSERT_EQ(probe.readLine().trimmed(), QByteArray("stopped"));
    ::kill(pid_t(probe.processId()), SIGKILL);
    ASSERT_TRUE(probe.waitForFinished(30000));
}

bool adminLogsIn(fb::Database &db)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, QStringLiteral("select PASSW from PASSW where SHORTUNAME = 'ADMIN'"));
    return q.execFirst() && passwordhash::verify(QStringLiteral("test-admin-1"), q.str(QStringLiteral("PASSW")));
}

schema::AdminAccount admin()
{
    schema::AdminAccount account;
    account.password = testdb::kAdminPassword;
    return account;
}

struct Cut
{
    const char *what;
    int statements;
};
void PrintTo(const Cut &c, std::ostream *os) { *os << c.what; }

class InterruptedInstall : public ::testing::TestWithParam<Cut>
{
};

// Killed anywhere, the target does not exist; the next run makes it whole.
TEST_P(InterruptedInstall, LeavesNoLocalDatabase)
{
    const QString target = testdb::newPath(QStringLiteral("interrupted"));
    killInstallationAfter(target, GetParam().statements);
    EXPECT_FALSE(QFileInfo::exists(target));

    fb::ConnectionParams params = testdb::localParams(target);
    schema::installDatabase(params, admin());
    EXPECT_FALSE(QFileInfo::exists(schema::incompletePathFor(target))) << "the killed run's leftover stays";
    fb::Database db;
    db.open(params);
    EXPECT_EQ(schema::completion(db), schema::Completion::Complete);
    EXPECT_EQ(schema::installedVersion(db), schema::latestVersion());
    EXPECT_TRUE(adminLogsIn(db));
}

// On a server the file cannot be renamed: the half-made database is there, but the
// upgrade refuses it and the next installation makes it again.
TEST_P(InterruptedInstall, ServerDatabaseIsRefusedThenMadeAgain)
{
    const testdb::Server server = testdb::testServer();
    if (!server.available)
        GTEST_SKIP() << "no test server (run through ctest)";
    fb::ConnectionParams params;
    params.database = server.address + QLatin1Char(':') + server.dataDir + QStringLiteral("/interrupted-%1.fdb").arg(GetParam().statements);
    params.password = server.password;
    killInstallationAfter(params.database, GetParam().statements, server.password);
    {
        fb::Database half;
        half.open(params);
        EXPECT_EQ(schema::completion(half), schema::Completion::Incomplete);
        try {
            schema::upgrade(half);
            ADD_FAILURE() << "the upgrade took a database whose creation was cut off";
        } catch (const fb::Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("прекъснато"))) << e.message().toStdString();
        }
    }
    schema::installDatabase(params, admin());
    fb::Database db;
    db.open(params);
    EXPECT_EQ(schema::completion(db), schema::Completion::Complete);
    EXPECT_TRUE(adminLogsIn(db));
    EXPECT_THROW(schema::installDatabase(params, admin()), fb::Error) << "a finished database was made again";
    db.drop();
}

INSTANTIATE_TEST_SUITE_P(Schema, InterruptedInstall,
                         ::testing::Values(Cut{"among the tables", 40}, Cut{"in the installation data", 260}),
                         [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

} // namespace
