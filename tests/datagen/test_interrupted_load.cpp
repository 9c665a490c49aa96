// A load that is killed, interrupted or pointed at a database in use leaves the
// database as it was: forced writes on, registers empty, counters above the keys.

#include "data_generator.h"

#include "db/query.h"
#include "db/forced_writes.h"
#include "support/test_database.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A query without a row gives -1, which no count can be, so it cannot pass for an empty register.
qlonglong scalar(fb::Database &db, const QString &sql)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, sql);
    return q.execFirst() ? q.value(0).toLongLong() : -1;
}

// Starts the generator on `database` and sends `signalNumber` once its first
// part is written; returns the generator's exit.
QProcess::ExitStatus interruptLoad(const QString &database, int signalNumber, int *exitCode)
{
    QProcess generator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVENTA_ADMIN_PASSWORD"), testdb::kAdminPassword);
    generator.setProcessEnvironment(env);
    // Commits after 50 rows, against 2000 in the loads run in-process here, so the load is in many
    // small pieces when the signal arrives.
    generator.start(QStringLiteral(KOVENTA_DATAGEN),
                    {QStringLiteral("--database"), database, QStringLiteral("--size"), QStringLiteral("demo"),
                     QStringLiteral("--ekatte"), QStringLiteral("none"), QStringLiteral("--rows-per-commit"),
                     QStringLiteral("50")});
    bool started = false;
    // The wait ends after two minutes without output or when the generator exits, and started then
    // stays false. canReadLine() leaves a half-received line in the buffer until its end arrives,
    // so the progress text is not missed when it comes in two pieces.
    while (!started && generator.waitForReadyRead(120000)) {
        while (generator.canReadLine()) {
            if (generator.readLine().startsWith("operators and managers"))
                started = true;
        }
    }
    EXPECT_TRUE(started) << generator.readAllStandardError().toStdString();
    ::kill(pid_t(generator.processId()), signalNumber);
    EXPECT_TRUE(generator.waitForFinished(60000)) << "still loading after the signal";
    *exitCode = generator.exitCode();
    // CrashExit if the signal ended the process, NormalExit if the generator caught it and left by
    // itself.
    return generator.exitStatus();
}

void expectUntouched(const QString &path)
{
    fb::Database db;
    db.open(testdb::localParams(path));
    EXPECT_TRUE(fb::forcedWritesOn(db));
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from OMANAGERS")), 0);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from MOBJ")), 0);
}

struct Interruption
{
    const char *what;
    int signalNumber;
};
// GoogleTest finds this through the namespace of Interruption, so the two have to stay together;
// failures then show the name and not the bytes of the struct.
void PrintTo(const Interruption &c, std::ostream *os) { *os << c.what; }

class InterruptedLoad : public ::testing::TestWithParam<Interruption>
{
};

TEST_P(InterruptedLoad, LeavesAnExistingDatabaseAsItWas)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("interrupted-load"));
    int exitCode = 0;
    const QProcess::ExitStatus status = interruptLoad(path, GetParam().signalNumber, &exitCode);
    // SIGKILL cannot be caught, so after it the generator has no chance to clean up and a leftover
    // loading file is accepted. After the other signals it has to remove that file and exit with
    // an error.
    if (GetParam().signalNumber != SIGKILL) {
        EXPECT_EQ(status, QProcess::NormalExit) << "the signal was not handled";
        EXPECT_NE(exitCode, 0);
        EXPECT_FALSE(QFileInfo::exists(DataGenerator::loadingPathFor(path))) << "the half load stays on disk";
    }
    expectUntouched(path);
}


// Test names may hold only letters, digits and underscores, so the cases are named by index;
// "Ctrl+C" would be refused.
INSTANTIATE_TEST_SUITE_P(Datagen, InterruptedLoad,
                         ::testing::Values(Interruption{"killed", SIGKILL}, Interruption{"terminated", SIGTERM},
                                           Interruption{"Ctrl+C", SIGINT}),
                         [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(DatagenLoad, KilledWhileMakingANewDatabaseLeavesNone)
{
    const QString path = testdb::newPath(QStringLiteral("interrupted-new"));
    int exitCode = 0;
    // A killed generator removes nothing, so this holds only if no file appears under the final
    // name before the load is complete.
    interruptLoad(path, SIGKILL, &exitCode);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A load after a killed one finishes with forced writes on and each key counter
// above the keys it stored, so the program's next insert gets a free key.
TEST(DatagenLoad, AfterAKilledLoadTheNextOneCompletesWithForcedWritesAndCounters)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("reloaded"));
    int exitCode = 0;
    interruptLoad(path, SIGKILL, &exitCode);
    GeneratorOptions o;
    o.database = path;
    o.until = QDate(2024, 6, 14);
    o.rowsPerCommit = 2000;
    DataGenerator(o).run();
    EXPECT_FALSE(QFileInfo::exists(DataGenerator::loadingPathFor(path)));
    fb::Database db;
    db.open(testdb::localParams(path));
    EXPECT_TRUE(fb::forcedWritesOn(db));
    for (const auto &[generator, table] : {std::pair{"GEN_MOBJ_ID", "MOBJ"}, std::pair{"GEN_DOCS_ID", "DOCS"},
                                           std::pair{"GEN_OMANAGERS_ID", "OMANAGERS"}}) {
        // gen_id with a step of 0 reads the counter without moving it. Equal is enough: with 500
        // as both counter and highest key, the next insert gets 501.
        EXPECT_GE(scalar(db, QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(QLatin1String(generator))),
                  scalar(db, QStringLiteral("select max(ID) from %1").arg(QLatin1String(table))))
            << generator;
    }
}

TEST(DatagenLoad, RefusesADatabaseOpenElsewhere)
{
    const QString path = testdb::freshSchemaDatabase(QStringLiteral("in-use"));
    QProcess other;
    other.start(QStringLiteral(KOVENTA_ATTACH_HOLDER), {path, QStringLiteral("holding")});
    // The first output is the sign to go on; starting the load earlier could find the database
    // still free.
    ASSERT_TRUE(other.waitForReadyRead(30000)) << other.readAllStandardError().toStdString();
    GeneratorOptions o;
    o.database = path;
    o.until = QDate(2024, 6, 14);
    // Caught by hand because the message matters too: another failure must not pass for this
    // refusal.
    try {
        DataGenerator(o).run();
        ADD_FAILURE() << "loaded a database another program has open";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("another program"))) << e.what();
    }
    // Ends the other connection before the database is opened again for the check.
    other.kill();
    other.waitForFinished();
    expectUntouched(path);
}

} // namespace
