#include "db/query.h"
#include "support/printed_text.h"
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
    // Applied after TMPDIR, so a caller's value wins over the one set here if the names are equal.
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KOVENTA_PROGRAM), arguments);
    // Ends the child's standard input at once: if it reads from there it gets end of file instead
    // of waiting for typing.
    p.closeWriteChannel();
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(p.waitForFinished(300000)) << arguments.join(QLatin1Char(' ')).toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(CommandLine, HelpPrintsTheUsageAndEnds)
{
    const ProgramRun run = koventa({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *option : {"--database PATH", "--init-db PATH", "--upgrade-db PATH", "--local-start", "--help",
                               "--print-document PATH ID FILE"})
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
    // This option takes two values; the database is given and the file after it is not, which
    // brings the same refusal as no value at all.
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

namespace {

// A demonstration database made by the data generator, as the run script makes one.
QString demoDatabase(QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("demo.fdb"));
    QProcess datagen;
    datagen.start(QStringLiteral(KOVENTA_DATAGEN_PROGRAM),
                  {QStringLiteral("--database"), path, QStringLiteral("--size"), QStringLiteral("demo")});
    EXPECT_TRUE(datagen.waitForFinished(300000));
    EXPECT_EQ(datagen.exitCode(), 0) << datagen.readAllStandardError().constData();
    return path;
}

} // namespace

// An administrator's script prints the day's documents: every kind of the demonstration
// data set, each with the template its card would choose, as RTF and as PDF, and each
// one a document a mayor could sign.
TEST(CommandLine, PrintDocumentPrintsEveryKindOfTheDemonstrationDataSet)
{
    QTemporaryDir dir;
    const QString db = demoDatabase(dir);
    QStringList ids;
    {
        fb::Database open;
        open.open(testdb::localParams(db));
        fb::ReadScope tr(open);
        fb::Query q(tr, QStringLiteral("select min(Id) from Docs group by KindDoc order by KindDoc"));
        q.exec();
        while (q.next())
            ids << q.value(0).toString();
    }
    ASSERT_EQ(ids.size(), 6) << "the demonstration data set issues documents of the six kinds";
    QStringList printed;
    for (const QString &id : std::as_const(ids)) {
        const QString file = dir.filePath(QStringLiteral("doc-%1.rtf").arg(id));
        const ProgramRun run = koventa({QStringLiteral("--print-document"), db, id, file});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        printed << file;
    }
    const ProgramRun pdf = koventa({QStringLiteral("--print-document"), db, ids.first(), dir.filePath(QStringLiteral("doc.pdf"))});
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        EXPECT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
        QFile f(dir.filePath(QStringLiteral("doc.pdf")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(4) == "%PDF");
        // The verification code stands in a frame beside the signature, which only the
        // page shows (a text export leaves frames out).
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (!pdftotext.isEmpty()) {
            QProcess text;
            text.start(pdftotext, {f.fileName(), QStringLiteral("-")});
            ASSERT_TRUE(text.waitForFinished(60000));
            EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Код за проверка: ")));
        }
    }

    const QMap<QString, QString> texts = printedtext::convertAll(printed, dir.path());
    if (texts.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QStringList headings{QStringLiteral("Издава се на:"), QStringLiteral("За обект:"),
                               QStringLiteral("Разрешено работно време:")};
    for (const QString &file : std::as_const(printed)) {
        const QString text = texts.value(file);
        ASSERT_FALSE(text.isEmpty()) << file.toStdString();
        EXPECT_EQ(printedtext::faults(text, headings), QStringList()) << file.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ОБЩИНА ВАРНА"), Qt::CaseInsensitive)) << text.toStdString();
    }
}

struct PrintRefusal
{
    const char *shows;
    QStringList arguments; // after --print-document and the database
    bool withoutOffice;
    int exitCode;
    const char *says;
};

// What a script is told when a document cannot be printed, in Bulgarian, with a non-zero
// exit code and no file left behind.
TEST(CommandLine, PrintDocumentRefusesWithTheReason)
{
    QTemporaryDir dir;
    const QString db = demoDatabase(dir);
    QTemporaryDir noOffice;
    const PrintRefusal cases[] = {
        {"an unknown id", {QStringLiteral("999999"), dir.filePath(QStringLiteral("a.rtf"))}, false, 1,
         "Няма издаден документ с Id 999999"},
        {"no id at all", {QStringLiteral("първи"), dir.filePath(QStringLiteral("a.rtf"))}, false, 2, "не е номер"},
        {"a file that cannot be written", {QStringLiteral("1"), QStringLiteral("/etc/passwd/a.rtf")}, false, 1,
         "Не мога да запиша /etc/passwd/a.rtf"},
        {"a file of another kind", {QStringLiteral("1"), dir.filePath(QStringLiteral("a.doc"))}, false, 1,
         "трябва да е .pdf или .rtf"},
        {"a PDF without LibreOffice", {QStringLiteral("1"), dir.filePath(QStringLiteral("a.pdf"))}, true, 1,
         "няма LibreOffice"},
    };
    for (const PrintRefusal &c : cases) {
        QList<std::pair<QString, QString>> environment;
        if (c.withoutOffice)
            environment << std::pair{QStringLiteral("PATH"), noOffice.path()};
        const ProgramRun run = koventa(QStringList{QStringLiteral("--print-document"), db} + c.arguments, environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.shows;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << c.shows << ": " << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.arguments.last())) << c.shows;
    }
    const ProgramRun missing = koventa({QStringLiteral("--print-document"), db, QStringLiteral("1")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("--print-document needs a value"))) << missing.err.toStdString();
}
