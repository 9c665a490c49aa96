/*
 * Starts real programs through RunAndWait and checks the three outcomes a caller can meet: an exit
 * code, -1 after a crash, or a ProcessStartError when nothing could be started. A last test moves
 * the process's current directory and puts it back. The programs come from a Unix system, so the
 * tests need /bin/sh, /bin/true and /bin/false.
 */
#include "util/process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct RunCase
{
    const char *what;
    QString program;
    QStringList arguments;
    int exitCode;
};

TEST(RunAndWait, ReturnsTheExitCode)
{
    // With sh -c, the first argument after the script becomes $0 and the next $1, hence the extra
    // "sh" before the text under test. In the crash row the shell kills itself by signal, so there
    // is no exit code to return and -1 stands for it.
    const RunCase cases[] = {
        {"success", "/bin/true", {}, 0},
        {"failure", "/bin/false", {}, 1},
        {"a code of its own", "/bin/sh", {"-c", "exit 3"}, 3},
        {"found on the search path", "sh", {"-c", "exit 7"}, 7},
        // An argument with a blank and a quote reaches the program as one argument, untouched.
        {"arguments are not split", "/bin/sh", {"-c", "test \"$1\" = \"a b'c\"", "sh", "a b'c"}, 0},
        {"crash", "/bin/sh", {"-c", "kill -KILL $$"}, -1},
    };
    for (const RunCase &c : cases)
        EXPECT_EQ(RunAndWait(c.program, c.arguments), c.exitCode) << c.what;
}

TEST(RunAndWait, ProgramThatCannotStartRaisesTheSystemCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notExecutable = dir.filePath(QStringLiteral("tool"));
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    // Without an execute bit the file exists but cannot be run, which gives EACCES where a missing
    // file gives ENOENT.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    const std::pair<QString, int> cases[] = {
        {dir.filePath(QStringLiteral("missing")), ENOENT},
        {QStringLiteral("koventa-no-such-program"), ENOENT},
        {notExecutable, EACCES},
    };
    for (const auto &[program, code] : cases) {
        try {
            RunAndWait(program, {});
            // Reached only if no exception came; without it a call that returned normally would
            // pass unnoticed.
            ADD_FAILURE() << "started " << program.toStdString();
        } catch (const ProcessStartError &error) {
            EXPECT_EQ(error.systemCode(), code) << program.toStdString();
            EXPECT_EQ(std::string(error.what()), "Failed to execute program.  Error Code " + std::to_string(code));
        }
    }
}

TEST(RestoreProgramDir, MakesTheProgramDirCurrent)
{
    // The current directory belongs to the whole process, so it is put back at the end, before the
    // temporary directories are deleted.
    const QString before = QDir::currentPath();
    QTemporaryDir programDir;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    RestoreProgramDir(programDir.path());
    // Canonical paths are compared because the temporary directory may be reached through a
    // symbolic link.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(programDir.path()).canonicalPath());
    RestoreProgramDir(programDir.path() + QStringLiteral("/"));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(programDir.path()).canonicalPath());
    QDir::setCurrent(before);
}

} // namespace
