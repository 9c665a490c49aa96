// What becomes of a printed document: opened in the word processor (the desktop's, or
// LibreOffice when the desktop has none), made a PDF, or sent to a printer, and in every
// way that fails the clerk told where the file is, with its folder a button away.

#include "report/document_delivery.h"
#include "report/office.h"
#include "report/office_lock.h"
#include "report/rtf_report.h"
#include "rtf_test_util.h"
#include "support/scripted_interaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using report::Delivery;

namespace {

// The ASSERT inside returns from this helper alone, which must therefore stay void; the calling
// test goes on. Permissions left at their empty default keep the mode the system gives a new file.
void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // Set after the write, because some callers ask for a mode without owner write, such as
    // ReadOwner with ExeOwner for a fake soffice.
    if (permissions)
        f.setPermissions(permissions);
}

// A file that cannot be opened reads as empty, so a check on its contents fails in the test
// instead of stopping it.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The search path of a test, set back when it ends: a folder of the test's own programs
// first, and the machine's folders after it or not at all.
class SearchPath
{
public:
    // The old PATH is saved in the initializer list, before the body replaces it. The object must
    // be a named local: a temporary would put the old path back at the end of its own statement.
    SearchPath(const QString &ownFolder, bool withTheMachines) : m_saved(qgetenv("PATH"))
    {
        QByteArray path = QFile::encodeName(ownFolder);
        // The test's folder stands first, so a fake lp there is found before the machine's, while
        // a real LibreOffice further along can still be found.
        if (withTheMachines)
            path += ':' + m_saved;
        qputenv("PATH", path);
    }
    ~SearchPath() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

// A stand-in for the print system's lp that records its arguments, one a line.
void writeFakeLp(const QString &folder, int exitCode)
{
    // With exit code 0 the script is the printf line and "exit 0"; any other code adds an echo to
    // stderr between them. "$@" in quotes keeps an argument with blanks on one line. The
    // parentheses around the conditional are needed, since + binds tighter than ?:.
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(folder)
                              + "/lp.args\"\n" + (exitCode ? "echo 'lp: The printer or class does not exist.' >&2\n" : "")
                              + "exit " + QByteArray::number(exitCode) + "\n";
    // Without the execute bit the search along PATH would pass this file over.
    writeFile(QDir(folder).filePath(QStringLiteral("lp")), script,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Each test gets its own fixture, so files and recorded calls do not carry over from one test to
// the next. The document and what is made from it lie in one folder, the fake programs in another
// that a SearchPath can name. The interaction is a member, so it exists before deliver() runs and
// records what would otherwise reach the desktop.
class Delivering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folders.
        ASSERT_TRUE(dir.isValid());
        document = dir.filePath(QStringLiteral("Разрешение N 42 от 10.03.2026.rtf"));
        writeFile(document, rtftest::document("\\pard \\u1056?\\u1072?\\u1079?\\u1088?\\u1077?\\u1096?\\u1077?\\u1085?"
                                             "\\u1080?\\u1077? N 42\\par"));
        ASSERT_TRUE(tools.isValid());
    }

    // Asked before a test changes PATH, so the answer is about the machine and not about the
    // test's own folder.
    static bool officeInstalled() { return !office::program().isEmpty(); }

    QTemporaryDir dir;
    QTemporaryDir tools;
    QString document;
    ScriptedInteraction ui;
};

TEST_F(Delivering, TheDesktopsProgramOpensTheDocument)
{
    // The returned path is that of the delivered file; the failing cases below get an empty
    // string. The nullptr is the parent window, here none.
    EXPECT_EQ(report::deliver(document, Delivery::Open, nullptr), document);
    EXPECT_EQ(ui.openedDocuments, QStringList{document});
    // LibreOffice is a fallback: when the desktop takes the document, no second program may be
    // started.
    EXPECT_TRUE(ui.startedPrograms.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A desktop with no program for RTF: LibreOffice opens it as the clerk's document.
TEST_F(Delivering, WithoutTheDesktopsProgramLibreOfficeOpensIt)
{
    // An empty script is enough, because the start is recorded by the interaction and checked
    // there.
    writeFile(tools.filePath(QStringLiteral("soffice")), "#!/bin/sh\n", QFile::ReadOwner | QFile::ExeOwner);
    // This file beside soffice is what tells a LibreOffice with windows from its nogui build.
    // Without it soffice is not started, as the last case of the next test shows.
    writeFile(tools.filePath(QStringLiteral("libvclplug_gen.so")), "");
    // The machine's folders are left out, so that a LibreOffice installed there cannot be found in
    // place of the fake one.
    const SearchPath path(tools.path(), false);
    ui.documentsOpen = false;
    EXPECT_EQ(report::deliver(document, Delivery::Open, nullptr), document);
    ASSERT_EQ(ui.startedPrograms.size(), 1);
    // The record holds the program first and its arguments after it, with the document as an
    // argument of its own, so the blanks in its name do no harm.
    EXPECT_EQ(ui.startedPrograms.first(),
              (QStringList{tools.filePath(QStringLiteral("soffice")), QStringLiteral("--writer"), document}));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// One way for opening to fail: what is installed, how the start turns out, which button is
// pressed, and whether the folder is then opened.
struct NowhereCase
{
    const char *shows;
    bool officeOnPath;
    bool officeWithWindows;
    bool programStarts;
    int answer;          // the button pressed: 0 "Отвори папката", 1 "Добре"
    bool folderOpened;
};

// Nothing opens the document: the clerk is told in Bulgarian where it is, and the
// first button opens its folder.
TEST_F(Delivering, NothingOpensItTheClerkIsToldWhereItIs)
{
    // The last two rows fail at different points. In the third soffice is tried once and does not
    // start. In the fourth a start would succeed, yet none may be tried, because the windows
    // plugin is absent.
    const NowhereCase cases[] = {
        {"no LibreOffice, the folder asked for", false, false, false, 0, true},
        {"no LibreOffice, only acknowledged", false, false, false, 1, false},
        {"LibreOffice that does not start", true, true, false, 1, false},
        {"LibreOffice without windows (its nogui build)", true, false, true, 1, false},
    };
    for (const NowhereCase &c : cases) {
        // A new folder for each case, so that the soffice or plugin file of one row is not found
        // by the next.
        QTemporaryDir own;
        if (c.officeOnPath)
            writeFile(own.filePath(QStringLiteral("soffice")), "#!/bin/sh\n", QFile::ReadOwner | QFile::ExeOwner);
        if (c.officeWithWindows)
            writeFile(own.filePath(QStringLiteral("libvclplug_gen.so")), "");
        const SearchPath path(own.path(), false);
        // Made anew for each row, so the counts below start at zero; the test expects the calls to
        // reach this one and not the fixture's.
        ScriptedInteraction local;
        local.documentsOpen = false;
        local.programsStart = c.programStarts;
        // Queued before the call, because deliver() asks its question and acts on the answer
        // before it returns.
        local.answers << c.answer;
        EXPECT_TRUE(report::deliver(document, Delivery::Open, nullptr).isEmpty()) << c.shows;
        // In these rows the plugin file is present only where soffice is too, so that one flag
        // gives the expected number of starts: 1 in the third row, 0 in the others.
        EXPECT_EQ(local.startedPrograms.size(), c.officeWithWindows ? 1 : 0) << c.shows;
        ASSERT_EQ(local.messages.size(), 1) << c.shows;
        const Interaction::Message &m = local.messages.first();
        EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(document))) << c.shows;
        EXPECT_TRUE(m.text.contains(QStringLiteral("няма програма"))) << c.shows;
        EXPECT_EQ(m.customButtons, (QStringList{QStringLiteral("&Отвори папката"), QStringLiteral("&Добре")}));
        // The first entry is the failed attempt at the document itself, which is recorded too.
        // What follows it is the folder: one entry for answer 0, none for answer 1.
        const QStringList opened = local.openedDocuments.mid(1);
        EXPECT_EQ(opened, c.folderOpened ? QStringList{dir.path()} : QStringList()) << c.shows;
    }
}

// Without LibreOffice neither a PDF nor a printer: the clerk is told so, with the file.
TEST_F(Delivering, PdfAndPrinterNeedLibreOffice)
{
    // The tools folder is empty here and nothing follows it on the path, so no LibreOffice is
    // found even on a machine that has one.
    const SearchPath path(tools.path(), false);
    for (const Delivery d : {Delivery::Pdf, Delivery::Printer}) {
        ScriptedInteraction local;
        // Answer 1 is the second button, which closes the message without opening the folder.
        local.answers << 1;
        EXPECT_TRUE(report::deliver(document, d, nullptr).isEmpty());
        ASSERT_EQ(local.messages.size(), 1);
        EXPECT_TRUE(local.messages.first().text.contains(QStringLiteral("няма LibreOffice")))
            << local.messages.first().text.toStdString();
        EXPECT_TRUE(local.messages.first().text.contains(QDir::toNativeSeparators(document)));
        EXPECT_TRUE(local.printDialogs.isEmpty()) << "no printer is asked for what cannot be printed";
    }
}

// Runs a real conversion, then repeats it on a desktop that cannot show the result. A PDF that was
// made counts as delivered even if nothing opens it, unlike Delivery::Open, which then returns an
// empty path.
TEST_F(Delivering, APdfIsMadeBesideTheDocumentAndOpened)
{
    if (!officeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString pdf = report::deliver(document, Delivery::Pdf, nullptr);
    // Only the last suffix is replaced: the name has dots in its date, and "10.03.2026" must
    // survive whole.
    ASSERT_EQ(pdf, dir.filePath(QStringLiteral("Разрешение N 42 от 10.03.2026.pdf"))) << ui.texts().join('\n').toStdString();
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(ui.openedDocuments, QStringList{pdf});
    // The text check is an extra: where pdftotext is not installed, the test passes on the %PDF
    // signature alone.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QProcess text;
        // The "-" sends the text to standard output, so no further file appears beside the
        // document.
        text.start(pdftotext, {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Разрешение N 42")));
    }

    // No program shows PDF files: where it is.
    ScriptedInteraction local;
    local.documentsOpen = false;
    local.answers << 1;
    // The second conversion gives the same path as the first, with no "(2)" added, and the message
    // names the PDF instead of the document.
    EXPECT_EQ(report::deliver(document, Delivery::Pdf, nullptr), pdf);
    ASSERT_EQ(local.messages.size(), 1);
    EXPECT_TRUE(local.messages.first().text.contains(QDir::toNativeSeparators(pdf)));
}

// While LibreOffice converts, the window goes on: its events are handled, and a progress
// window with "Отказ" shows once the conversion takes a while.
TEST_F(Delivering, TheWindowGoesOnWhileLibreOfficeConverts)
{
    if (!officeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed";
    // A visible parent is passed to deliver() here, unlike in the other tests, which pass none.
    QWidget window;
    window.show();
    int ticks = 0;
    bool progressShown = false;
    QTimer timer;
    // The lambda holds references to ticks and progressShown. Both are declared before the timer,
    // so the timer is destroyed first and cannot fire into variables that are gone.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // deliver() hands out no pointer to its progress window, so each tick searches the
        // application's top-level widgets for a visible one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
                progressShown = true;
    });
    // A timer fires only while events are handled, so a conversion that blocked the thread would
    // leave ticks at 0.
    timer.start(20);
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(report::deliver(document, Delivery::Pdf, &window).isEmpty());
    EXPECT_GT(ticks, 0) << "the event loop ran during the conversion";
    // A quick conversion may end before the progress window is due, so it is demanded only of one
    // that took more than a second.
    if (took.elapsed() > 1000) {
        EXPECT_TRUE(progressShown) << "a conversion of " << took.elapsed() << " ms shows its progress";
    }
}

// The printer and its settings from the print dialog reach the print system with the PDF.
TEST_F(Delivering, APrinterGetsThePdfWithTheDialogsSettings)
{
    if (!officeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed";
    writeFakeLp(tools.path(), 0);
    // The machine's folders stay on the path, since the real LibreOffice has to make the PDF
    // before the fake lp receives it.
    const SearchPath path(tools.path(), true);
    // The values come back below as lp arguments: the name after -d, 2 copies after -n, the pages
    // 1-1 after -P, and true as two-sided printing.
    ui.printerChoices << Interaction::PrinterChoice{QStringLiteral("Canon_LBP"), 2, QStringLiteral("1-1"), true};
    const QString printed = report::deliver(document, Delivery::Printer, nullptr);
    const QString pdf = dir.filePath(QStringLiteral("Разрешение N 42 от 10.03.2026.pdf"));
    EXPECT_EQ(printed, pdf) << ui.texts().join('\n').toStdString();
    EXPECT_EQ(ui.printDialogs, QStringList{QStringLiteral("Печат на принтер")});
    // The script ends each argument with a newline, so splitting leaves an empty last part, which
    // is dropped.
    const QStringList lp = QString::fromUtf8(readFile(tools.filePath(QStringLiteral("lp.args")))).split('\n', Qt::SkipEmptyParts);
    // The title after -t is the file name without its suffix. The "--" ends the options, so what
    // follows is read as a file whatever it begins with.
    EXPECT_EQ(lp, (QStringList{"-d", "Canon_LBP", "-n", "2", "-t", "Разрешение N 42 от 10.03.2026", "-P", "1-1", "-o",
                               "sides=two-sided-long-edge", "--", pdf}));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.openedDocuments.isEmpty()) << "printed, not opened";
}

TEST_F(Delivering, ACancelledPrintDialogPrintsNothingAndARefusingPrinterIsTold)
{
    if (!officeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed";
    writeFakeLp(tools.path(), 1);
    const SearchPath path(tools.path(), true);
    // An empty choice is the dialog being cancelled. That is the clerk's decision and no failure,
    // so it returns an empty path but shows no message.
    ui.printerChoices << std::nullopt;
    EXPECT_TRUE(report::deliver(document, Delivery::Printer, nullptr).isEmpty());
    // The fake lp writes this file whenever it runs, even when it then fails, so its absence shows
    // that lp was not started.
    EXPECT_FALSE(QFile::exists(tools.filePath(QStringLiteral("lp.args"))));
    EXPECT_TRUE(ui.messages.isEmpty());

    Interaction::PrinterChoice missing;
    missing.printer = QStringLiteral("Няма_такъв");
    ui.printerChoices << missing;
    ui.answers << 1;
    EXPECT_TRUE(report::deliver(document, Delivery::Printer, nullptr).isEmpty());
    // The same interaction served the cancelled print, so a count of one also shows that the
    // cancellation added nothing.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("не беше изпратен на принтера Няма_такъв")));
    // What lp wrote to stderr is passed on in the message, so the clerk sees the print system's
    // own reason.
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("The printer or class does not exist")));
}

// Each print has its own name, and a document a word processor holds open (LibreOffice's
// lock file beside it) is never written over.
TEST(PrintedFileNames, KindNumberAndDateOrTheReportsTimeAndNothingOpenOverwritten)
{
    // The slash in "12/2026" would name a folder, so it becomes a dash.
    EXPECT_EQ(report::documentFileName(QStringLiteral("Разрешение"), QStringLiteral("12/2026"), QStringLiteral("10.03.2026")),
              QStringLiteral("Разрешение N 12-2026 от 10.03.2026"));
    EXPECT_EQ(report::documentFileName(QStringLiteral("Протокол от 10.03.2026"), {}, {}), QStringLiteral("Протокол от 10.03.2026"));
    // The leading dots are dropped and the backslash, colon and star each become a dash, so the
    // name cannot lead out of its folder.
    EXPECT_EQ(report::documentFileName(QStringLiteral("..\\x:y*"), {}, {}), QStringLiteral("-x-y-"));
    EXPECT_EQ(report::reportFileName(QStringLiteral("Изтичащи срокове"), QDateTime(QDate(2026, 3, 10), QTime(14, 5, 33))),
              QStringLiteral("Изтичащи срокове 2026-03-10 14-05-33"));

    ScriptedInteraction ui;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("t.rtf")), rtftest::document("[[c1]]"));
    // Each call is a complete run with the same title, so both prints want the same file name and
    // only the state of the folder can make them differ.
    auto print = [&](const QString &value) {
        report::RtfReport run(QStringLiteral("t.rtf"), QStringLiteral("Разрешение N 1 от 10.03.2026"),
                              report::TemplatePurpose::CreateDocument);
        run.setTemplateDirectories({dir.path()});
        run.setOutputDirectory(dir.path());
        run.setVariable(QStringLiteral("c1"), value);
        EXPECT_TRUE(run.execute());
        return run.outputPath();
    };
    const QString first = print(QStringLiteral("първо"));
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Разрешение N 1 от 10.03.2026.rtf"));
    // Open in LibreOffice: the next print goes beside it.
    writeFile(dir.filePath(QStringLiteral(".~lock.Разрешение N 1 от 10.03.2026.rtf#")), "clerk");
    const QString second = print(QStringLiteral("второ"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Разрешение N 1 от 10.03.2026 (2).rtf"));
    EXPECT_TRUE(readFile(first).contains("\\u1087")) << "the open one is left as it was";
    EXPECT_EQ(ui.openedDocuments, (QStringList{first, second}));
}


// A lock file that LibreOffice left behind when it crashed holds nothing; one whose owner
// may still be at work, or that cannot be told, holds its document.
TEST(OfficeLocks, OnlyALockWhoseOwnerMayBeAtWorkHoldsItsDocument)
{
    QTemporaryDir dir;
    const QString here = QSysInfo::machineHostName();
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    const QString defaultProfile = QStringLiteral("file:///home/clerk/.config/libreoffice/4");
    // Each running program is given as its command line, with the program first. The lists are
    // passed in, so the result does not depend on what runs on the test machine.
    const QStringList withProfile{QStringLiteral("/usr/lib/libreoffice/program/soffice.bin"),
                                  QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--writer")};
    const QStringList otherProfile{QStringLiteral("/usr/lib/libreoffice/program/soffice.bin"),
                                   QStringLiteral("-env:UserInstallation=file:///tmp/other")};
    const QStringList noProfile{QStringLiteral("/usr/lib/libreoffice/program/soffice.bin"), QStringLiteral("--writer")};
    // This one carries the lock's profile but is no LibreOffice, so it must not keep the lock
    // held.
    const QStringList notOffice{QStringLiteral("/usr/bin/vi"), QStringLiteral("-env:UserInstallation=") + profile};
    // The line is the lock file's content: after an empty first field come the user, the host, the
    // time and the profile, closed by a semicolon. A lock is let go only when it names this host
    // and a profile that no listed LibreOffice uses; every doubt counts as held.
    const struct
    {
        const char *shows;
        QString line;
        QList<QStringList> running;
        bool held;
    } cases[] = {
        {"its LibreOffice is gone", QStringLiteral(",clerk,%1,03.01.2027 10:00,%2;").arg(here, profile), {otherProfile, notOffice}, false},
        {"its LibreOffice still runs", QStringLiteral(",clerk,%1,03.01.2027 10:00,%2;").arg(here, profile), {withProfile}, true},
        {"the profile written with a slash at its end", QStringLiteral(",clerk,%1,03.01.2027 10:00,%2/;").arg(here, profile),
         {withProfile}, true},
        {"the host with its domain", QStringLiteral(",clerk,%1.example.org,03.01.2027 10:00,%2;").arg(here, profile), {}, false},
        {"another computer's, on a shared folder", QStringLiteral(",clerk,other-pc,03.01.2027 10:00,%1;").arg(profile), {}, true},
        {"a default profile while a LibreOffice without its own runs",
         QStringLiteral(",clerk,%1,03.01.2027 10:00,%2;").arg(here, defaultProfile), {noProfile}, true},
        {"a default profile when none runs", QStringLiteral(",clerk,%1,03.01.2027 10:00,%2;").arg(here, defaultProfile),
         {otherProfile}, false},
        {"a lock that cannot be read as one", QStringLiteral("clerk"), {}, true},
        {"a lock without its profile", QStringLiteral(",clerk,%1,03.01.2027 10:00;").arg(here), {}, true},
    };
    const QString lock = officelock::lockPathFor(dir.path(), QStringLiteral("a.rtf"));
    // Checked before the loop first writes the file; from then on each case replaces the content
    // of the same lock.
    EXPECT_FALSE(officelock::isHeld(lock, {withProfile})) << "no lock file, nothing held";
    for (const auto &c : cases) {
        writeFile(lock, c.line.toUtf8());
        EXPECT_EQ(officelock::isHeld(lock, c.running), c.held) << c.shows;
    }
}

// A document reprinted after LibreOffice crashed with it open keeps its name, and the
// lock left behind goes.
TEST(PrintedFileNames, AStaleLockOfACrashedLibreOfficeForcesNoNewName)
{
    QTemporaryDir dir;
    const QString lock = officelock::lockPathFor(dir.path(), QStringLiteral("Разрешение N 1.rtf"));
    // freePath() is given no list of programs, so the profile lies in this test's own new folder,
    // where no running LibreOffice can have it.
    const QString gone = QUrl::fromLocalFile(dir.filePath(QStringLiteral("crashed-profile"))).toString();
    writeFile(lock, QStringLiteral(",clerk,%1,03.01.2027 10:00,%2;").arg(QSysInfo::machineHostName(), gone).toUtf8());
    // The document itself is never written in this test, so the lock alone decides between the
    // plain name and "(2)".
    EXPECT_EQ(QFileInfo(report::freePath(dir.path(), QStringLiteral("Разрешение N 1"), QStringLiteral(".rtf"))).fileName(),
              QStringLiteral("Разрешение N 1.rtf"));
    EXPECT_FALSE(QFileInfo::exists(lock));
    // Another computer's lock is kept, and the print goes beside the document.
    writeFile(lock, QStringLiteral(",clerk,other-pc,03.01.2027 10:00,%1;").arg(gone).toUtf8());
    EXPECT_EQ(QFileInfo(report::freePath(dir.path(), QStringLiteral("Разрешение N 1"), QStringLiteral(".rtf"))).fileName(),
              QStringLiteral("Разрешение N 1 (2).rtf"));
    EXPECT_TRUE(QFileInfo::exists(lock));
}

} // namespace
