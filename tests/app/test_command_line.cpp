#include "db/query.h"
#include "support/test_database.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The program itself, run as the terminal runs it (its home is this binary's own).
ProgramRun koventa(const QStringList &arguments, const QList<std::pair<QString, QString>> &environment = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A folder of its own for the single-instance socket: a Koventa the user has open
    // elsewhere must not answer for the program under test.
    QTemporaryDir socketDir;
    env.insert(QStringLiteral("TMPDIR"), socketDir.path());
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KOVENTA_PROGRAM), arguments);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(300000)) << arguments.join(QLatin1Char(' ')).toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(CommandLine, HelpPrintsTheUsageAndEnds)
{
    const ProgramRun run = koventa({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *option : {"--database PATH", "--init-db PATH", "--upgrade-db PATH", "--local-start", "--help"})
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(option))) << option << "\n" << run.out.toStdString();
}

// Every program the package installs answers --help on its standard output and ends well,
// as its manual page (made by help2man from that text) needs; nothing goes to the errors.
TEST(CommandLine, EveryProgramPrintsItsHelpOnTheStandardOutput)
{
    QStringList programs{QStringLiteral(KOVENTA_PROGRAM), QStringLiteral(KOVENTA_TERVONA_PROGRAM),
                         QStringLiteral(KOVENTA_DATAGEN_PROGRAM)};
#ifdef KOVENTA_WEB_PROGRAM
    programs << QStringLiteral(KOVENTA_WEB_PROGRAM);
#endif
    for (const QString &program : std::as_const(programs)) {
        QProcess p;
        p.start(program, {QStringLiteral("--help")});
        ASSERT_TRUE(p.waitForFinished(60000)) << program.toStdString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
        EXPECT_TRUE(out.startsWith(QStringLiteral("Usage"))) << program.toStdString() << ": " << out.toStdString();
        EXPECT_TRUE(p.readAllStandardError().trimmed().isEmpty()) << program.toStdString();
    }
}

TEST(CommandLine, UnknownOptionsAndMissingValuesAreRefused)
{
    const ProgramRun unknown = koventa({QStringLiteral("--databse"), QStringLiteral("x.fdb")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("--databse is not an option of Koventa"))) << unknown.err.toStdString();
    const ProgramRun missing = koventa({QStringLiteral("--init-db")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("--init-db needs a value"))) << missing.err.toStdString();
    const ProgramRun noBackupFile = koventa({QStringLiteral("--backup-db"), QStringLiteral("x.fdb")});
    EXPECT_EQ(noBackupFile.exitCode, 2);
    EXPECT_TRUE(noBackupFile.err.contains(QStringLiteral("--backup-db needs a value"))) << noBackupFile.err.toStdString();
}

TEST(CommandLine, ADatabaseThatIsNotThereIsNotOpened)
{
    const ProgramRun run = koventa({QStringLiteral("--database"), testdb::newPath(QStringLiteral("nowhere"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("there is no database"))) << run.err.toStdString();
}

// A database made from the command line is usable at once: it has the country's
// regions, municipalities and settlements.
TEST(CommandLine, InitDbMakesADatabaseWithTheClassifier)
{
    const QString path = testdb::newPath(QStringLiteral("init"));
    const ProgramRun run = koventa({QStringLiteral("--init-db"), path}, {{QStringLiteral("KOVENTA_ADMIN_PASSWORD"), QStringLiteral("пароля-1")}});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("5266 settlements"))) << run.out.toStdString();
    fb::Database db;
    db.open(testdb::localParams(path));
    fb::WriteScope tr(db);
    fb::Query q(tr, QStringLiteral("select (select count(*) from Regions), (select count(*) from Obst), "
                                   "(select count(*) from Eknm where NasmeCode like '_____') from RDB$DATABASE"));
    ASSERT_TRUE(q.execFirst());
    EXPECT_EQ(q.value(0).toInt(), 28);
    EXPECT_EQ(q.value(1).toInt(), 264);
    EXPECT_EQ(q.value(2).toInt(), 5266);
    q.close();
    tr.commit();
    db.close();

    const ProgramRun again = koventa({QStringLiteral("--init-db"), path, QStringLiteral("--admin-password"), QStringLiteral("x")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("exists already"))) << again.err.toStdString();
}

} // namespace
