#include "support/test_database.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct SignalCase
{
    const char *what;
    int signalNumber;
};
void PrintTo(const SignalCase &c, std::ostream *os) { *os << c.what; }

class TerminationSignal : public ::testing::TestWithParam<SignalCase>
{
protected:
    static void SetUpTestSuite() { s_db = testdb::createEmpty(QStringLiteral("termination")).release(); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    static inline fb::Database *s_db = nullptr;
};

// The program leaves its event loop, can still use its connection, detaches
// and ends, instead of staying open on an engine the library shut down.
TEST_P(TerminationSignal, EndsTheProgramInOrder)
{
    QProcess program;
    program.start(QStringLiteral(KOVENTA_TERMINATION_PROBE), {s_db->params().database, QStringLiteral("handled")});
    ASSERT_TRUE(program.waitForReadyRead(30000)) << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.readLine().trimmed(), QByteArray("ready"));

    ::kill(pid_t(program.processId()), GetParam().signalNumber);
    ASSERT_TRUE(program.waitForFinished(30000)) << "still running after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 100 + GetParam().signalNumber) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("closed"));
}

// Before the main event loop the program waits in the login dialog and its
// messages; a signal closes them all and the program ends as in the loop.
TEST_P(TerminationSignal, EndsTheProgramWaitingInModalWindows)
{
    QProcess program;
    program.start(QStringLiteral(KOVENTA_TERMINATION_PROBE), {s_db->params().database, QStringLiteral("dialog")});
    ASSERT_TRUE(program.waitForReadyRead(30000)) << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.readLine().trimmed(), QByteArray("ready"));

    ::kill(pid_t(program.processId()), GetParam().signalNumber);
    ASSERT_TRUE(program.waitForFinished(30000)) << "still waiting in the dialog after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 100 + GetParam().signalNumber) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("closed"));
}

INSTANTIATE_TEST_SUITE_P(Core, TerminationSignal,
                         ::testing::Values(SignalCase{"the desktop session ends", SIGTERM},
                                           SignalCase{"Ctrl+C in a terminal", SIGINT},
                                           SignalCase{"the terminal goes away", SIGHUP}),
                         [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

} // namespace
