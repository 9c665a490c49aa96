/*
 * Tests the main window's menu, access levels, login, help and reconnecting against a new
 * database, and then, without a window, the search for shipped files and the guard against a
 * second copy. The fixture writes the settings, opens TDatam on them and builds TfrmMainF; tests
 * send commands through runCommand and read the resulting messages from ScriptedInteraction.
 * CurrentAccessLevel and LoggedUser are globals that outlive a test, and only the level is reset
 * afterwards. The ShippedFiles tests also share real folders, so what they create there must be
 * removed again. The SingleInstance tests start a separate probe process and judge it by its exit
 * code.
 */
#include "app/frm_main.h"
#include "app/record_count_thread.h"
#include "app/single_instance.h"
#include "auth/access.h"
#include "data/datam.h"
#include "program/app_paths.h"
#include "report/rtf_report.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/manual_window.h"
#include "ui/status_news.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>


#include <gtest/gtest.h>

namespace {

// Looked up in a list of whole texts, so a refusal must match it exactly and not merely contain
// it.
const QString kRefusal = QStringLiteral("Нямате право на достъп до тази функция");

// Neither shows the window nor calls registerAllCommands: a test that needs a visible window or a
// particular action arranges it itself. The access level is not set here either, so tests that
// depend on it set it first.
class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        ConnectionSettings s;
        s.DBPath = testdb::freshSchemaDatabase(QStringLiteral("mainwindow"));
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        ASSERT_TRUE(datam->DataModuleCreate());
        window = std::make_unique<TfrmMainF>();
    }
    void TearDown() override { CurrentAccessLevel = 99; }

    // The order matters on destruction, which runs backwards: the window goes before the data
    // module, and the directory goes last.
    QTemporaryDir dir;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
    std::unique_ptr<TfrmMainF> window;
};

// The level each command asks for (0 is "every logged-in user"), as the access rules
// give them: kept apart from the command table so that a wrong level there shows.
const QHash<QString, int> kExpectedLevels = {
    {"newRequest", 1}, {"editRequest", 1}, {"processRequests", 2}, {"exit", 0}, {"objects", 0},
    {"operators", 0}, {"docsRegister", 2}, {"dashboard", 2}, {"operatorSearch", 0}, {"incomingReports", 0}, {"requestInfo", 0},
    {"lettersPrepared", 1}, {"lettersControlled", 1}, {"lettersStopped", 1}, {"docsWithoutSums", 2},
    {"docsWithSumsDue", 2}, {"paidInPeriod", 0}, {"registerReports", 2}, {"missingNumbers", 0},
    {"lastNumbers", 0}, {"expiringTerms", 0}, {"objectKinds", 1}, {"settlements", 3}, {"streets", 3},
    {"entityKinds", 3}, {"requiredAttachments", 3}, {"sanctionKinds", 3}, {"otherKinds", 3}, {"dbAccess", 3},
    {"generalParameters", 3}, {"backup", 3}, {"restore", 3}, {"auditLog", 3}, {"reconnect", 0}, {"removeIncoming", 3}, {"docKindSettings", 3},
    {"annualClosing", 3}, {"templateFiles", 0}, {"ownerOptions", 0}, {"manual", 0}, {"about", 0},
};

TEST_F(MainWindow, EveryCommandOfTheMenuIsThereWithItsLevel)
{
    // With equal sizes and each id found below, neither table can hold a command the other lacks.
    // The second size check says the same of the window's own list.
    ASSERT_EQ(CommandTable().size(), kExpectedLevels.size());
    ASSERT_EQ(window->commands().size(), CommandTable().size());
    for (const CommandEntry &entry : CommandTable()) {
        ASSERT_TRUE(kExpectedLevels.contains(entry.id)) << entry.id.toStdString();
        EXPECT_EQ(entry.level, kExpectedLevels.value(entry.id)) << entry.id.toStdString();
        QAction *action = window->actionFor(entry.command);
        ASSERT_NE(action, nullptr) << entry.id.toStdString();
        EXPECT_EQ(action->text(), entry.caption);
        EXPECT_EQ(action->shortcut(), QKeySequence(entry.shortcut)) << entry.id.toStdString();
    }
    // The window's commands carry a level of their own, checked here apart from the one in
    // CommandTable.
    for (const MainCommand &c : window->commands())
        EXPECT_EQ(c.level, kExpectedLevels.value(c.id)) << c.id.toStdString();
    QStringList top;
    for (QAction *a : window->menuBar()->actions())
        top << a->text();
    // Compared as a whole, so the order counts, and so does the space at the end of "Системни ".
    EXPECT_EQ(top, (QStringList{"Заявления", "Регистри", "Справки", "Номенклатури", "Системни ", "Помощ"}));
    // A fixed value on purpose: the loop above only shows that the action agrees with its table
    // entry, whatever key that holds.
    EXPECT_EQ(window->actionFor(Command::Manual)->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindow, AccessLevelsGateEveryCommand)
{
    QHash<QString, int> runs;
    // Each action is replaced by a counter, so nothing opens and a command that was refused is
    // known by its count of 0. The lambdas refer to the local runs and must not be run after this
    // test; the id is copied because c changes with each turn.
    for (const MainCommand &c : window->commands()) {
        const QString id = c.id;
        window->setCommandAction(c.command, [&runs, id] { ++runs[id]; });
    }
    for (int level : {1, 2, 3}) {
        CurrentAccessLevel = level;
        for (const MainCommand &c : window->commands()) {
            ScriptedInteraction ui;
            runs.clear();
            window->runCommand(c.command);
            // processRequests asks for level 2, so it is refused at 1 and runs at 2 and 3.
            // Commands of level 0 are refused at none of the three.
            const bool refused = c.level > level;
            EXPECT_EQ(ui.texts().contains(kRefusal), refused) << c.id.toStdString() << " at level " << level;
            // The count is cleared before each run, so 1 also shows that the action did not run
            // twice.
            EXPECT_EQ(runs.value(c.id), refused ? 0 : 1) << c.id.toStdString() << " at level " << level;
            if (refused) {
                // Fatal, because the next line reads the first message and there must be one.
                ASSERT_EQ(ui.messages.size(), 1);
                EXPECT_EQ(ui.messages[0].title, QStringLiteral("ГРЕШКА"));
            }
        }
    }
}

TEST_F(MainWindow, CommandsTheUsersLevelRefusesAreGreyedAndSayWhy)
{
    // A command without an action is disabled whatever the user's level, so each gets an empty one
    // and only the level decides here.
    for (const MainCommand &c : window->commands())
        window->setCommandAction(c.command, [] {});
    struct Case
    {
        int level;
        Command command;
        bool enabled;
    } cases[] = {{1, Command::NewRequest, true},      {1, Command::ProcessRequests, false}, {1, Command::Backup, false},
                 {2, Command::ProcessRequests, true}, {2, Command::Backup, false},          {3, Command::Backup, true},
                 {1, Command::Objects, true},         {1, Command::Manual, true}};
    for (const Case &c : cases) {
        // Stands in for the login window: it sets the level and reports success, and startSession
        // then has to grey the menu accordingly.
        window->login = [&c] {
            CurrentAccessLevel = c.level;
            return true;
        };
        // The same window starts a session for every row, so commands must be freed again as well
        // as greyed: Backup is off at level 2 and on in the next row at level 3.
        ASSERT_TRUE(window->startSession());
        QAction *action = window->actionFor(c.command);
        EXPECT_EQ(action->isEnabled(), c.enabled) << action->text().toStdString() << " at level " << c.level;
        // Checked both ways: the reason must be there when the command is grey, and gone once a
        // later session allows it.
        EXPECT_EQ(action->toolTip().contains(QStringLiteral("изисква ниво на достъп")), !c.enabled)
            << action->toolTip().toStdString();
    }
}

TEST_F(MainWindow, TheStatusBarTellsWhatTheLastActionAchieved)
{
    // The news is sent without naming the window, so this also shows that the window listens.
    // endsWith leaves open what the panel puts before the message.
    news::saved(QStringLiteral("заявление вх.N I-15"));
    EXPECT_TRUE(window->newsPanel()->text().endsWith(QStringLiteral("Записано: заявление вх.N I-15")))
        << window->newsPanel()->text().toStdString();
    news::numberIssued(QStringLiteral("0042"), QStringLiteral("удостоверение"));
    EXPECT_TRUE(window->newsPanel()->text().endsWith(QStringLiteral("Издаден документ N 0042: удостоверение")));
}

TEST_F(MainWindow, HasASizeOfItsOwnAtTheTopLeftCorner)
{
    // Position and size are read after show(), when the window has taken its place. The width is
    // then held between the menu bar's need and the free width of the screen.
    window->show();
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_GE(window->width(), window->menuBar()->sizeHint().width()) << "the whole menu bar is in sight";
    EXPECT_GT(window->width(), 600) << "room for the status bar's news";
    EXPECT_LE(window->width(), window->screen()->availableGeometry().width());
}

TEST_F(MainWindow, TheManualOpensAtTheMainWindowsPage)
{
    ScriptedInteraction ui;
    window->show();
    window->activateWindow();
    // The fixture registers no commands, so this relies on the action the window gives the manual
    // itself.
    window->runCommand(Command::Manual);
    ManualWindow *help = ManualWindow::current();
    ASSERT_NE(help, nullptr) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->shownTarget(), QStringLiteral("start#main-window"));
    EXPECT_TRUE(ui.openedDocuments.isEmpty()) << "the program's own window, whatever the desktop has";
    // The help window is reached through a static function and not owned by the fixture, so it is
    // closed here and not left showing for later tests.
    help->close();
}

TEST_F(MainWindow, CommandsWithoutTheirFormStayVisibleButDisabled)
{
    // These four work on a newly built window, before any test or registration gives them an
    // action.
    EXPECT_TRUE(window->actionFor(Command::Exit)->isEnabled());
    EXPECT_TRUE(window->actionFor(Command::About)->isEnabled());
    EXPECT_TRUE(window->actionFor(Command::DbAccess)->isEnabled());
    EXPECT_TRUE(window->actionFor(Command::TemplateFiles)->isEnabled());
    // An empty action takes the command away: it is greyed, yet keeps its place in the menu.
    window->setCommandAction(Command::Backup, nullptr);
    EXPECT_FALSE(window->actionFor(Command::Backup)->isEnabled());
    EXPECT_TRUE(window->actionFor(Command::Backup)->isVisible());
}

TEST_F(MainWindow, AFailedReconnectFromTheSettingsEndsTheProgram)
{
    CurrentAccessLevel = 3;
    window->show();
    ScriptedInteraction ui;
    // Replaces the settings dialog: it changes the settings in place and returns true, as if
    // confirmed. The path lies in the test's own directory, where no such file exists, so the
    // reconnect must fail.
    datam->editSettingsDialog = [this](QWidget *, ConnectionSettings &s) {
        s.DBPath = dir.path() + QStringLiteral("/missing.fdb");
        return true;
    };
    window->runCommand(Command::DbAccess);
    // Two messages exactly, and fatal because the second is read next. The first is left unchecked
    // apart from being counted.
    ASSERT_EQ(ui.messages.size(), 2) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Моля стартирайте програмата отново"));
    EXPECT_FALSE(datam->db.isOpen());
    EXPECT_FALSE(window->isVisible()) << "the main window closes and with it the program";
}

TEST_F(MainWindow, ASuccessfulReconnectKeepsTheProgramRunning)
{
    CurrentAccessLevel = 3;
    window->show();
    ScriptedInteraction ui;
    // Confirms the settings unchanged, so the reconnect goes to the database that was already open
    // and has to succeed without a message.
    datam->editSettingsDialog = [](QWidget *, ConnectionSettings &) { return true; };
    window->runCommand(Command::DbAccess);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(datam->db.isOpen());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindow, WiringACommandTheWindowDoesNotHaveFailsLoudly)
{
    // The cast makes a value that no command has. Both calls must throw, so that a wrong command
    // shows at once and is not silently ignored.
    EXPECT_THROW(window->setCommandAction(static_cast<Command>(9999), [] {}), std::invalid_argument);
    EXPECT_THROW(window->runCommand(static_cast<Command>(9999)), std::invalid_argument);
}

TEST_F(MainWindow, LoginFillsTheStatusBarAndARefusedLoginEndsTheSession)
{
    // Sets the globals a login would set; startSession then has to copy the name into panel 0 and
    // the date into panel 1.
    window->login = [] {
        LoggedUser.ShortUName = QStringLiteral("ИВАНОВ");
        CurrentAccessLevel = 2;
        return true;
    };
    ASSERT_TRUE(window->startSession());
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("ИВАНОВ"));
    EXPECT_EQ(window->statusPanel(1)->text(),
              QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    // This login refuses without touching LoggedUser, so the empty name below can only come from
    // startSession, which clears the earlier user before asking.
    window->login = [] { return false; };
    EXPECT_FALSE(window->startSession());
    EXPECT_TRUE(LoggedUser.ShortUName.isEmpty()) << "the user is cleared before the login";
}

TEST_F(MainWindow, RecordCountThreadCountsOnItsOwnConnection)
{
    ASSERT_NE(window->recordCountThread(), nullptr);
    // The spy is attached before the request, so an answer that comes quickly is not missed.
    QSignalSpy spy(window.get(), &TfrmMainF::recordCountArrived);
    window->recordCountThread()->request(QStringLiteral("select count(*) from REQKIND"));
    // The count is made in another thread, and its signal needs a running event loop to arrive;
    // wait runs one for up to ten seconds.
    ASSERT_TRUE(spy.wait(10000));
    // A new schema database holds 11 rows in REQKIND, so a change to the rows it starts with
    // changes this number.
    EXPECT_EQ(window->lastRecordCount(), 11);
}

TEST(ShippedFiles, AreFoundBesideTheProgramWhateverTheirLetterCase)
{
    // The build lays the shipped files out as an installation does.
    EXPECT_FALSE(apppaths::findDataFile(QStringLiteral("Helpmac.txt")).isEmpty());
    EXPECT_FALSE(apppaths::findDataFile(QStringLiteral("HELPMAC.TXT")).isEmpty());
    EXPECT_FALSE(apppaths::findDataFile(QStringLiteral("koventa.ini")).isEmpty());
    // A name with folder parts finds nothing, although koventa.ini by itself is found.
    EXPECT_TRUE(apppaths::findDataFile(QStringLiteral("../koventa/koventa.ini")).isEmpty());
    EXPECT_TRUE(apppaths::findDataFile(QStringLiteral("missing.txt")).isEmpty());
}

// The administrator's order: the clerk's own copy, then the municipality's, then the shipped one.
TEST(ShippedFiles, TheUsersCopyWinsOverTheMunicipalitysAndTheMunicipalitysOverTheShipped)
{
    QTemporaryDir dirs;
    const QString user = dirs.filePath(QStringLiteral("user")), town = dirs.filePath(QStringLiteral("etc")),
                  shipped = dirs.filePath(QStringLiteral("share"));
    // Each folder is followed by its templates subfolder, so a file in either place of a stronger
    // folder wins over both places of a weaker one.
    const QStringList order = apppaths::searchOrder(user, town, {shipped});
    EXPECT_EQ(order, QStringList({user + "/", user + "/templates/", town + "/", town + "/templates/", shipped + "/",
                                  shipped + "/templates/"}));
    // Creates the folder if needed and an empty file in it. The lambda returns nothing because
    // ASSERT_TRUE needs that, and a failure leaves only the lambda, not the test.
    const auto put = [](const QString &dir, const char *name) {
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // The copies are added from the weakest folder to the strongest and none is removed, so each
    // lookup shows the new one winning over those already there.
    put(shipped + QStringLiteral("/templates"), "wla.rtf");
    EXPECT_EQ(apppaths::findFileIn(QStringLiteral("wla.rtf"), order), shipped + QStringLiteral("/templates/wla.rtf"));
    // In capitals on purpose: a stronger folder wins even when only a weaker one has the exact
    // spelling, and the path returned carries the name as it is on disk.
    put(town + QStringLiteral("/templates"), "WLA.RTF");
    EXPECT_EQ(apppaths::findFileIn(QStringLiteral("wla.rtf"), order), town + QStringLiteral("/templates/WLA.RTF"));
    put(user, "wla.rtf");
    EXPECT_EQ(apppaths::findFileIn(QStringLiteral("wla.rtf"), order), user + QStringLiteral("/wla.rtf"));
}

TEST(ShippedFiles, TheClerksFolderComesFirstInTheProgramsOwnOrder)
{
    const QStringList dirs = apppaths::dataDirs();
    // Three kinds of folder with two entries each make at least six, which also keeps the indexes
    // below in range.
    ASSERT_GE(dirs.size(), 6);
    // Entry 0 is the clerk's folder and 1 its templates, so the municipality's folder comes at 2.
    EXPECT_EQ(dirs.at(0), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/koventa/"));
    EXPECT_EQ(dirs.at(2), apppaths::municipalityDir() + QStringLiteral("/"));
}

// A machine's /etc/koventa (a developer who installed the package) is never what a test
// reads: the environment names the municipality's folder, and a file put there wins over
// the shipped one.
// A chooser of another template opens among the templates: the clerk's own folder once he
// has one, else the shipped templates; never the program's folder (/usr/bin when installed).
TEST(ShippedFiles, ATemplateChooserOpensAmongTheTemplates)
{
    const QString shipped = report::templates::choosingDirectory();
    EXPECT_TRUE(shipped.endsWith(QStringLiteral("/templates/"))) << shipped.toStdString();
    // absolutePath drops the trailing slash, so the folders are compared and not their spelling.
    EXPECT_NE(QDir(shipped).absolutePath(), QDir(apppaths::programDir()).absolutePath());
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                        + QStringLiteral("/koventa/templates/");
    // The folder's mere existence is enough to change the choice; no template is put into it.
    ASSERT_TRUE(QDir().mkpath(own));
    EXPECT_EQ(report::templates::choosingDirectory(), own);
    // This folder is also the first place searched for data files, and it outlasts the test, so it
    // is removed.
    QDir(own).removeRecursively();
}

TEST(ShippedFiles, TheMunicipalitysFolderOfATestIsItsOwn)
{
    const QString town = apppaths::municipalityDir();
    // cleanPath removes a trailing slash, which would otherwise make the same folder look
    // different.
    EXPECT_NE(QDir::cleanPath(town), QStringLiteral("/etc/koventa"));
    for (const QString &dir : apppaths::dataDirs())
        EXPECT_FALSE(dir.startsWith(QStringLiteral("/etc/"))) << dir.toStdString();
    ASSERT_TRUE(QDir().mkpath(town));
    QFile ini(town + QStringLiteral("/koventa.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Test]\nMarker=the municipality's\n");
    // Closed before the lookup, so that the buffered text is on disk when the setting is read.
    ini.close();
    EXPECT_EQ(apppaths::findDataFile(QStringLiteral("koventa.ini")), ini.fileName());
    EXPECT_EQ(apppaths::installationSetting(QStringLiteral("Test/Marker")), QStringLiteral("the municipality's"));
    // Removed so that the next lookup falls back to the shipped file and later tests do not find
    // this one.
    ini.remove();
    EXPECT_NE(apppaths::findDataFile(QStringLiteral("koventa.ini")), ini.fileName()) << "the shipped one again";
}

TEST(SingleInstance, ASecondCopyIsRefusedAndWakesTheFirst)
{
    // The process id keeps test runs going on at the same time from claiming each other's name.
    const QString name = QStringLiteral("koventa-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstanceGuard first(name);
    ASSERT_TRUE(first.claim());
    // Attached before the second process starts, as the request can arrive while the test still
    // waits for it to finish.
    QSignalSpy restore(&first, &SingleInstanceGuard::restoreRequested);

    QProcess second;
    second.start(QStringLiteral(KOVENTA_INSTANCE_PROBE), {name});
    ASSERT_TRUE(second.waitForFinished(10000));
    // The probe ends with 3 when the name is taken and, as the next test shows, with 0 when it is
    // free.
    EXPECT_EQ(second.exitCode(), 3);
    // The signal may already have come while waiting for the process. wait only notices new ones,
    // so the count is looked at first.
    EXPECT_TRUE(restore.count() > 0 || restore.wait(5000));
}

TEST(SingleInstance, AStaleSocketDoesNotBlockAStart)
{
    const QString name = QStringLiteral("koventa-test-stale-%1").arg(QCoreApplication::applicationPid());
    {
        // The block ends this guard's life before the probe starts, so the name was claimed once
        // but no longer has an owner.
        SingleInstanceGuard crashed(name);
        ASSERT_TRUE(crashed.claim());
    }
    QProcess next;
    next.start(QStringLiteral(KOVENTA_INSTANCE_PROBE), {name});
    ASSERT_TRUE(next.waitForFinished(10000));
    // The probe must get the name at its first try; the 3 of a refusal would mean that the earlier
    // claim still counts.
    EXPECT_EQ(next.exitCode(), 0);
}

} // namespace
