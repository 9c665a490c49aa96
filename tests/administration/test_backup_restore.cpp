/*
 * Exercises backup and restore of a Firebird database through the backup and restore windows, with
 * the real gbak tool unless a test swaps it. The fixture seeds a database and a main window, and
 * its helpers queue the answers and dialog actions first, then run the menu command that opens the
 * window and consumes them. Most tests then compare the messages shown, the rows and the files
 * left on disk with the state before. Others restore through a real server, where the copy stays
 * beside the working database, or check the rotation of old backups, the private file handling and
 * the clean-up after an interrupted restore. State shared between tests, such as
 * gbak::findProgram, has to be put back after each one.
 */
#include "administration/administration.h"
#include "administration/backup_files.h"
#include "administration/database_restore.h"
#include "administration/frm_backup.h"
#include "administration/gbak.h"
#include "administration/restore_leftovers.h"
#include "app/command_actions.h"
#include "app/frm_main.h"
#include "app/record_count_thread.h"
#include "program/app_paths.h"
#include "db/query.h"
#include "schema/schema_installer.h"
#include "support/datam_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A database with a few rows and counters that have moved, backed up and restored
// through the two windows, as the administrator does it from the menu.
class BackupRestore : public DataModuleTest
{
protected:
    BackupRestore() : DataModuleTest(QStringLiteral("backup")) {}

    // The base class has to finish first, because everything below works on its data module. A
    // fatal failure there only leaves the base's own function, hence the explicit check before
    // going on.
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(gbak::findProgram().isEmpty()) << "gbak (firebird3.0-utils) is installed";
        execAll({"Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(1,'ул.','Шипка','ул. Шипка')",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(2,'бул.','Левски','бул. Левски')",
                 "Insert into ObjVid(ID,Name) values(1,'Магазин')"});
        // Three numbers are drawn and the last one is kept. If a restore started the counter over,
        // the next number would be the first one again, which is not greater than the third, and
        // the round trip test would notice.
        lastUniq = datam->NewRequestUniq();
        datam->NewRequestUniq();
        lastUniq = datam->NewRequestUniq();
        // The window carries the record count thread, which has its own attachment, and it runs
        // the two commands registered next. Without that registration runCommand would have no
        // backup or restore window to open.
        mainWindow = std::make_unique<TfrmMainF>();
        registerAdministrationCommands(*mainWindow);
    }

    // The window goes first, so that its record count thread is gone before the base takes the
    // database away. gbak::findProgram is shared by the whole process, so a stub left in it would
    // reach the tests that follow.
    void TearDown() override
    {
        mainWindow.reset();
        gbak::findProgram = defaultFind;
        DataModuleTest::TearDown();
    }

    // A snapshot of the seeded tables as one string, for comparing before and after. The seed
    // gives "1:ул. Шипка|2:бул. Левски|Магазин"; the Order by keeps two snapshots of the same rows
    // equal.
    QString rows()
    {
        QStringList out;
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, QStringLiteral("Select ID||':'||StreetAllName from Streets Order by ID"));
        q.exec();
        while (q.next())
            out << q.value(0).toString();
        out << text(QStringLiteral("Select Name from ObjVid"));
        return out.join(QLatin1Char('|'));
    }

    // Only a path: the file exists once a test has written it. The audit test at the end expects
    // this same bare name, ab35.gbk, in the record.
    QString backupFile() const { return dir.path() + QStringLiteral("/ab35.gbk"); }

    // Backs up through the window; the messages it showed.
    void backUp(const QString &file, bool runs = true)
    {
        // The action is queued before the command runs, since the command opens the window and the
        // action drives and closes it. With runs false the log has to stay empty, which is how a
        // caller proves that the tool was not started.
        onNextDialog<TfrmBackUpF>([file, runs](TfrmBackUpF *f) {
            EXPECT_EQ(f->Edit1->text(), datamPath());
            f->Edit2->setText(file);
            f->btnBackupClick();
            EXPECT_EQ(f->progress->log->toPlainText().isEmpty(), !runs) << "the tool's lines are shown";
            f->btnExit->click();
        });
        mainWindow->runCommand(Command::Backup);
    }

    // Restores through the window, the file chosen with its browse button.
    void restore(const QString &file)
    {
        // The browse button takes the file name and the confirmation takes the Yes, so both must
        // be waiting before the window opens. A restore that gets past the question therefore
        // shows two messages, the question and the outcome, and the callers count on that.
        ui.fileNames.enqueue(file);
        ui.answers.enqueue(QMessageBox::Yes);
        onNextDialog<TfrmDbRestoreF>([](TfrmDbRestoreF *f) {
            f->btnBrowse->click();
            f->btnRestoreClick();
            f->btnExit->click();
        });
        mainWindow->runCommand(Command::Restore);
    }

    // Static, so that the lambda in backUp can call it without capturing the fixture.
    static QString datamPath() { return Datam->Settings.DBPath; }

    // Files beside the working database whose names start with its base name and a hyphen. For a
    // database x.fdb the pattern is x-*, which finds copies such as x-something.fdb but not x.fdb
    // itself.
    QStringList leftovers() const
    {
        const QFileInfo live(Datam->Settings.DBPath);
        return live.dir().entryList({live.completeBaseName() + QStringLiteral("-*")}, QDir::Files);
    }

    int lastUniq = 0;
    std::unique_ptr<TfrmMainF> mainWindow;
    // Taken when the fixture object is built, before a test can put a stub in its place, and given
    // back in TearDown.
    std::function<QString()> defaultFind = gbak::findProgram;
};

TEST_F(BackupRestore, ARoundTripGivesTheSameRowsAndTheCountersGoOn)
{
    const QString before = rows();
    backUp(backupFile());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Процесът завърши")});
    ASSERT_TRUE(QFileInfo(backupFile()).size() > 0);
    EXPECT_FALSE(QFile::exists(backupFile() + QStringLiteral(".part")));

    // Work after the backup, lost by the restore.
    exec(QStringLiteral("Delete from Streets where ID=1"));
    // With both changes rows() would read "2:бул. Левски|3:ул. Нова|Магазин", so a restore that
    // did nothing cannot pass the comparison with the earlier snapshot.
    exec(QStringLiteral("Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(3,'ул.','Нова','ул. Нова')"));
    // The backup ended with the same closing words the restore is expected to show. Left in the
    // list, they would satisfy the check below even if the restore said nothing.
    ui.messages.clear();

    restore(backupFile());
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Процесът завърши")) << ui.texts().join('|').toStdString();
    ASSERT_TRUE(datam->db.isOpen());
    EXPECT_EQ(rows(), before);
    EXPECT_GT(datam->NewRequestUniq(), lastUniq) << "the counters continue, no number is given twice";
    EXPECT_EQ(datam->HasREqNeeded, 1) << "the switches are read anew";
    ASSERT_NE(mainWindow->recordCountThread(), nullptr) << "the record count has its attachment again";
    // The spy has to listen before the request is sent, or the answer could be missed. The wait
    // runs the event loop for at most 30 seconds, which lets the signal from the thread arrive.
    QSignalSpy counted(mainWindow.get(), &TfrmMainF::recordCountArrived);
    // Street 1 was deleted after the backup, so a count of 1 can only come from the restored file;
    // the replaced one would give 0.
    mainWindow->recordCountThread()->request(QStringLiteral("select count(*) from Streets where ID=1"));
    ASSERT_TRUE(counted.wait(30000));
    EXPECT_EQ(counted.last().at(0).toInt(), 1) << "it counts in the restored database";
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// The window the annual closing offers first hands back the file it made, and nothing when
// the clerk closed it without a backup or the tool was missing.
TEST_F(BackupRestore, TheBackupWindowHandsBackTheFileItMade)
{
    onNextDialog<TfrmBackUpF>([this](TfrmBackUpF *f) {
        f->Edit2->setText(backupFile());
        f->btnBackupClick();
        f->btnExit->click();
    });
    EXPECT_EQ(ShowBackup(), backupFile());
    // The file of the first backup is still on disk here, so an empty result shows that the window
    // reports its own work and not what it finds in the folder.
    onNextDialog<TfrmBackUpF>([](TfrmBackUpF *f) { f->btnExit->click(); });
    EXPECT_EQ(ShowBackup(), QString());
    gbak::findProgram = [] { return QString(); };
    onNextDialog<TfrmBackUpF>([this](TfrmBackUpF *f) {
        // A name that does not exist yet, so the question about replacing a file cannot come up,
        // and the missing tool is the only thing left to report.
        f->Edit2->setText(backupFile() + QStringLiteral("2"));
        f->btnBackupClick();
        f->btnExit->click();
    });
    EXPECT_EQ(ShowBackup(), QString());
    EXPECT_TRUE(ui.texts().last().startsWith(QStringLiteral("Липсва файл gbak"))) << ui.texts().last().toStdString();
}

TEST_F(BackupRestore, ACorruptBackupIsRefusedAndTheWorkingDatabaseStaysAsItWas)
{
    backUp(backupFile());
    ui.messages.clear();
    // A row the backup does not hold. If any part of the broken backup took the place of the
    // working data, the comparison with before would show it.
    exec(QStringLiteral("Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(3,'ул.','Нова','ул. Нова')"));
    const QString before = rows();

    // Half of a real backup: the tool reads its beginning well and then fails.
    const QString broken = dir.path() + QStringLiteral("/broken.gbk");
    {
        // The inner block closes both files at its end, which writes the buffered half out before
        // the tool opens it.
        QFile whole(backupFile());
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile half(broken);
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write(whole.read(whole.size() / 2));
    }
    restore(broken);
    ASSERT_EQ(ui.messages.size(), 2) << ui.texts().join('|').toStdString();
    const QString shown = ui.messages.last().text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Процесът завърши с грешка! Опитайте отново или се обадете на автора")));
    EXPECT_TRUE(shown.contains(QStringLiteral("ERROR"))) << "the tool's reason: " << shown.toStdString();
    ASSERT_TRUE(datam->db.isOpen());
    EXPECT_EQ(rows(), before) << "the working database is untouched";
    EXPECT_NE(mainWindow->recordCountThread(), nullptr);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();

    // Not a backup at all.
    const QString garbage = dir.path() + QStringLiteral("/garbage.gbk");
    {
        // The name ends in .gbk, so the file passes the check of the extension and the question is
        // asked; the refusal comes only after that, as the second message.
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }
    ui.messages.clear();
    restore(garbage);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages.last().text.startsWith(QStringLiteral("Процесът завърши с грешка!")));
    EXPECT_EQ(rows(), before);
}

// The files could not be swapped once every attachment was closed: the working file
// goes back in its place and the program works on it again.
TEST_F(BackupRestore, ASwapThatFailsPutsTheWorkingDatabaseBackAndReconnects)
{
    backUp(backupFile());
    exec(QStringLiteral("Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(3,'ул.','Нова','ул. Нова')"));
    const QString before = rows();
    ui.messages.clear();
    // The restore is driven directly and not through its window, because its renameFile has to be
    // replaced. The question belongs to the window, so only one message is expected here.
    gbak::Runner runner;
    DatabaseRestore restore(*datam, runner);
    int renames = 0;
    restore.renameFile = [&renames](const QString &from, const QString &to) {
        // The counter goes up on each call, and the && keeps the second call from touching any
        // file. Call 1 really moves the working file aside, call 2 reports failure for the new
        // file, and call 3 really moves the working file back.
        return ++renames != 2 && QFile::rename(from, to); // the new file will not go into place
    };
    EXPECT_FALSE(restore.run(gbak::findProgram(), backupFile()));
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Процесът завърши с грешка!")));
    EXPECT_EQ(renames, 3) << "aside, (refused), back";
    ASSERT_TRUE(datam->db.isOpen()) << "connected again";
    EXPECT_EQ(rows(), before) << "the working database is the one it was";
    EXPECT_NE(mainWindow->recordCountThread(), nullptr);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(BackupRestore, AnotherStationAtWorkStopsTheRestoreBeforeAnythingIsReplaced)
{
    backUp(backupFile());
    exec(QStringLiteral("Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(3,'ул.','Нова','ул. Нова')"));
    const QString before = rows();
    ui.messages.clear();
    fb::Database station;
    // A second attachment to the same file plays the other station. It stays open during the whole
    // restore and is closed only afterwards.
    station.open(testdb::localParams(datamPath()));
    restore(backupFile());
    station.close();
    ASSERT_EQ(ui.messages.size(), 2) << ui.texts().join('|').toStdString();
    EXPECT_EQ(ui.messages.last().title, QStringLiteral("Грешка при затваряне на базата"));
    EXPECT_TRUE(ui.messages.last().text.startsWith(QStringLiteral("Не мога да затворя успешно базата данни!")));
    ASSERT_TRUE(datam->db.isOpen());
    EXPECT_EQ(rows(), before);
    EXPECT_NE(mainWindow->recordCountThread(), nullptr);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// The program asked to end (it rejects every open window) while the tool writes:
// the window waits for the tool, tells how it went and closes.
TEST_F(BackupRestore, AnEndAskedForWhileTheToolWorksWaitsForIt)
{
    onNextDialog<TfrmBackUpF>([this](TfrmBackUpF *f) {
        f->Edit2->setText(backupFile());
        bool stayedOpen = false;
        // The tool's output changes the log many times, but only the first change should ask the
        // window to close, hence the single-shot connection. If the tool wrote nothing, stayedOpen
        // would keep its false and the test would fail. Capturing it by reference works because
        // the click below returns only after the tool has ended.
        QObject::connect(
            f->progress->log, &QPlainTextEdit::textChanged, f,
            [f, &stayedOpen] {
                f->reject();
                stayedOpen = f->isVisible();
            },
            Qt::SingleShotConnection);
        // No click on the exit button follows, unlike in the other tests: the rejected window has
        // to close by itself once the tool is done.
        f->btnBackupClick();
        EXPECT_TRUE(stayedOpen) << "the window stays while the tool works";
        EXPECT_FALSE(f->isVisible()) << "closed once the tool had ended";
    });
    mainWindow->runCommand(Command::Backup);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Процесът завърши")});
    EXPECT_GT(QFileInfo(backupFile()).size(), 0);
}

TEST_F(BackupRestore, WhatIsCheckedBeforeTheQuestion)
{
    // Capitals in the extension.
    onNextDialog<TfrmDbRestoreF>([](TfrmDbRestoreF *f) {
        // The check is case-sensitive: GBK in capitals is refused even though the message spells
        // the extension that way. No answer is queued, because the refusal must come before the
        // question.
        f->edit2->setText(QStringLiteral("/tmp/AB35.GBK"));
        f->btnRestoreClick();
        f->btnExit->click();
    });
    mainWindow->runCommand(Command::Restore);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Избери база данни с разширение GBK")});

    // No to the question: nothing runs, the connection stays.
    ui.messages.clear();
    ui.answers.enqueue(QMessageBox::No);
    onNextDialog<TfrmDbRestoreF>([this](TfrmDbRestoreF *f) {
        f->edit2->setText(backupFile());
        f->btnRestoreClick();
        // An empty log shows that the tool was not started after the No.
        EXPECT_TRUE(f->progress->log->toPlainText().isEmpty());
        f->btnExit->click();
    });
    mainWindow->runCommand(Command::Restore);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Потвърдете възстановяването на базата от архивен файл ")));
    EXPECT_TRUE(datam->db.isOpen());

    // A missing tool is told before any question, in both windows.
    gbak::findProgram = [] { return QString(); };
    // No answers are queued for either window. The exact list below, one text from each window in
    // the order they were opened, shows that no question was asked.
    ui.messages.clear();
    onNextDialog<TfrmDbRestoreF>([this](TfrmDbRestoreF *f) {
        f->edit2->setText(backupFile());
        f->btnRestoreClick();
        f->btnExit->click();
    });
    mainWindow->runCommand(Command::Restore);
    onNextDialog<TfrmBackUpF>([](TfrmBackUpF *f) {
        f->btnBackupClick();
        f->btnExit->click();
    });
    mainWindow->runCommand(Command::Backup);
    EXPECT_EQ(ui.texts(),
              (QStringList{QStringLiteral("Липсва файл gbak.exe! Деархивирането е невъзможно без наличието на този файл"),
                           QStringLiteral("Липсва файл gbak.exe! Архивирането е невъзможно без наличието на този файл")}));
    EXPECT_TRUE(datam->db.isOpen());
}

TEST_F(BackupRestore, AnExistingBackupIsReplacedOnlyWhenConfirmedAndOnlyByAWholeOne)
{
    {
        QFile old(backupFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // These words are 23 bytes long, and the size checks below use that to recognise the old
        // file.
        old.write("the backup of yesterday");
    }
    ui.answers.enqueue(QMessageBox::No);
    backUp(backupFile(), false);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.contains(backupFile()));
    EXPECT_EQ(QFileInfo(backupFile()).size(), 23) << "kept";

    // A tool that fails leaves yesterday's backup as it was.
    gbak::findProgram = [] { return QStringLiteral("/bin/false"); };
    ui.messages.clear();
    ui.answers.enqueue(QMessageBox::Yes);
    onNextDialog<TfrmBackUpF>([this](TfrmBackUpF *f) {
        f->Edit2->setText(backupFile());
        f->btnBackupClick();
        f->btnExit->click();
    });
    mainWindow->runCommand(Command::Backup);
    // The question about replacing the file, then the failure. The temporary file must be gone as
    // well, or a partial backup would stay beside the good one.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages.last().text.startsWith(QStringLiteral("Процесът завърши с грешка!")));
    EXPECT_EQ(QFileInfo(backupFile()).size(), 23);
    EXPECT_FALSE(QFile::exists(backupFile() + QStringLiteral(".part")));
}

// A database on a server: the server's own service manager makes the backup and restores
// it, the backup coming to this computer's file (under a temporary name, its owner's
// alone) and going back to the server through the tool, the password reaching the tool
// through its environment only. The working database on the server is never replaced
// from here: the restored copy is left beside it and the administrator is told the
// exact steps that put it in place.
TEST(ServerBackupRestore, TheServerBacksUpAndRestoresBesideTheWorkingDatabase)
{
    const testdb::Server server = testdb::testServer();
    // Without a server the test is skipped, not failed, so the suite can also be run by hand.
    if (!server.available)
        GTEST_SKIP() << "no test server (run through ctest)";
    ConnectionSettings s;
    s.KindServer = 1;
    s.KindProtocol = 0;
    s.SrvName = server.address;
    // The process number keeps runs at the same time apart, and the removal below clears a file
    // left by an earlier process with the same number. The server's folder is reached as a local
    // path here and again when the restored copy is looked for.
    s.DBPath = server.dataDir + QStringLiteral("/admin-%1.fdb").arg(QCoreApplication::applicationPid());
    // The account that may back a server database up is named: nothing is SYSDBA by default.
    s.dbuname = QStringLiteral("SYSDBA");
    s.dbupassw = server.password;
    QFile::remove(s.DBPath);
    fb::ConnectionParams params;
    params.database = DatabaseNameFor(s);
    params.password = s.dbupassw;
    schema::AdminAccount admin;
    admin.password = testdb::kAdminPassword;
    schema::installDatabase(params, admin);

    QTemporaryDir config;
    // This test has no fixture, so it builds the same pieces itself. The settings must be stored
    // before the data module is created from the store, and the server account given before
    // DataModuleCreate connects.
    ConnectionSettingsStore store(config.path());
    store.write(s);
    ScriptedInteraction ui;
    TDatam datam(store);
    datam.useServerAccount(QStringLiteral("SYSDBA"), server.password);
    ASSERT_TRUE(datam.DataModuleCreate());
    fb::inWriteScope(datam.db, [](fb::Transaction &tr) {
        fb::Query(tr, "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(1,'ул.','Шипка','ул. Шипка')").exec();
    });

    TfrmBackUpF backup;
    // The window's own proposal is used unchanged, so the default folder and name are tested along
    // with the backup.
    const QString file = backup.Edit2->text();
    EXPECT_TRUE(file.startsWith(apppaths::outputDir() + QStringLiteral("/backups/ab"))) << file.toStdString();
    backup.btnBackupClick();
    ASSERT_EQ(ui.messages.size(), 2) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Внимание!!! Архивирането от този компютър")));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Процесът завърши"));
    EXPECT_GT(QFileInfo(file).size(), 0) << "written on this computer";
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
    // The mask takes away the bits the owner may have, and whatever remains is too much. Mode 0600
    // leaves nothing, while 0640 would leave ReadGroup and fail. Qt reports the owner's rights
    // under both Owner and User, so both are listed.
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions())
        << "the backup is its owner's alone";
    EXPECT_EQ(QFileInfo(QFileInfo(file).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions())
        << "and so is its folder";
    EXPECT_FALSE(backup.progress->log->toPlainText().isEmpty()) << "what was written is shown";

    // Emptying the table after the backup makes the two databases tell themselves apart: 0 rows in
    // the working one, 1 in the restored copy.
    fb::inWriteScope(datam.db, [](fb::Transaction &tr) { fb::Query(tr, "Delete from Streets").exec(); });
    ui.messages.clear();
    ui.answers.enqueue(QMessageBox::Yes);
    TfrmDbRestoreF restore;
    restore.edit2->setText(file);
    restore.btnRestoreClick();
    ASSERT_EQ(ui.messages.size(), 2) << ui.texts().join('|').toStdString();
    const QString told = ui.messages[1].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Архивът е възстановен в нов файл на сървъра:"))) << told.toStdString();
    // The second line of the message, counted from 0, holds nothing but the path of the new file.
    // A change to the layout of that message breaks this step and everything after it.
    const QString restored = told.section(QLatin1Char('\n'), 1, 1);
    EXPECT_TRUE(QFileInfo::exists(restored)) << restored.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("mv %1 %2").arg(restored, s.DBPath))) << "the exact steps: " << told.toStdString();
    EXPECT_FALSE(QFile::exists(restoreleftovers::noteFile())) << "the restore ended: no note of a partial file";
    ASSERT_TRUE(datam.db.isOpen());
    {
        // The block ends the read transaction before the database is dropped at the end of the
        // test; the same holds for the copy below.
        fb::ReadScope read(datam.db);
        fb::Query q(read, "Select count(*) from Streets");
        q.execFirst();
        EXPECT_EQ(q.value(0).toInt(), 0) << "the working database is as it was";
    }
    fb::Database copy;
    // The settings are copied and only the path is changed, so the copy is opened on the same
    // server and with the same password as the working database.
    ConnectionSettings r = s;
    r.DBPath = restored;
    fb::ConnectionParams restoredParams = params;
    restoredParams.database = DatabaseNameFor(r);
    copy.open(restoredParams);
    {
        fb::ReadScope read(copy);
        fb::Query q(read, "Select count(*) from Streets");
        q.execFirst();
        EXPECT_EQ(q.value(0).toInt(), 1) << "the copy holds the backup's rows";
    }
    // Both databases are removed through their connections, while the backup is an ordinary file
    // of this computer and is deleted as one.
    copy.drop();
    datam.db.drop();
    QFile::remove(file);
}

} // namespace

namespace {

// ---------------------------------------------------------------- the files of backups

struct RotationCase
{
    // Printed when a case fails. The cases themselves are named by their index, because googletest
    // allows only letters, digits and underscores in those names.
    const char *what;
    // How many of the newest backups stay, and for how many weeks before those the newest backup
    // of the week stays too. With weekly 0 everything older than the daily ones goes.
    int daily, weekly;
    QList<int> daysAgo;     // the backups there, by how many days before 4 March 2027 (a Thursday)
    QList<int> removedDays; // those the rotation removes
};

class BackupRotation : public ::testing::TestWithParam<RotationCase>
{
};

TEST_P(BackupRotation, KeepsTheNewestDaysAndTheNewestOfEachWeekBefore)
{
    const RotationCase &c = GetParam();
    const QDate today(2027, 3, 4);
    // Three names that must never be removed: the database itself, a dated backup of another
    // database, and a file with the right prefix but no date. The expected list holds only dated
    // koventa names, so removing one of these fails every case.
    QStringList names{QStringLiteral("koventa.fdb"), QStringLiteral("other-2027-03-01.gbk"), QStringLiteral("koventa-x.gbk")};
    for (int d : c.daysAgo)
        names << backupfiles::dailyName(QStringLiteral("koventa"), today.addDays(-d));
    QStringList expected;
    for (int d : c.removedDays)
        expected << backupfiles::dailyName(QStringLiteral("koventa"), today.addDays(-d));
    QStringList removed = backupfiles::expiredBackups(names, QStringLiteral("koventa"), {c.daily, c.weekly});
    // Both lists are sorted because only the set of removed files matters, not the order in which
    // they are returned.
    removed.sort();
    expected.sort();
    EXPECT_EQ(removed, expected) << c.what;
}

// In the second case the seven daily ones are days 0 to 6, back to 26 February. Of days 7 to 10
// the newest, 25 February, stays for its week although later days of that week are already kept as
// daily ones, and 8, 9 and 10 go. In the fourth, day 0 is the daily one, 7 and 14 use up the two
// weeks, and 21 and 28 go. In the last, days 5 and 9 are the two newest there are, so both stay
// despite their age.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupRotation,
    ::testing::Values(
        RotationCase{"fewer than the days kept", 7, 5, {0, 1, 2}, {}},
        // 4 March 2027 is a Thursday: days 7..10 ago are the week of 22 February, 11..17 the week before.
        RotationCase{"a week beyond the days keeps its newest", 7, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {8, 9, 10}},
        RotationCase{"no weeks kept", 3, 0, {0, 1, 2, 3, 4}, {3, 4}},
        RotationCase{"only so many weeks", 1, 2, {0, 7, 14, 21, 28}, {21, 28}},
        RotationCase{"gaps: the newest backups, not the last calendar days", 2, 0, {5, 9, 30}, {30}}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(BackupFiles, AreWrittenPrivatelyAndPutInPlaceWhole)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/backups");
    ASSERT_TRUE(backupfiles::ensurePrivateFolder(folder));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    const QString target = folder + QStringLiteral("/ab35.gbk");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Nine bytes, against fourteen in the new content below, so the size alone tells which
        // version is in place.
        old.write("yesterday");
    }
    const QString part = backupfiles::temporaryNameFor(target);
    QString reason;
    // The file is created empty with its narrow permissions before any content exists. Opening it
    // for writing afterwards empties it but keeps the permissions, so the data is at no moment
    // readable by others.
    ASSERT_TRUE(backupfiles::createPrivateFile(part, &reason)) << reason.toStdString();
    EXPECT_EQ(QFileInfo(part).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    {
        QFile f(part);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("today's backup");
    }
    EXPECT_EQ(QFileInfo(target).size(), 9) << "yesterday's stays until the new one is whole";
    // The target already exists, and QFile::rename refuses to overwrite, so putting the file in
    // place takes more than that call. The old file was made with default permissions; the last
    // check shows that the target ends up with the private ones.
    ASSERT_TRUE(backupfiles::putInPlace(part, target, &reason)) << reason.toStdString();
    EXPECT_EQ(QFileInfo(target).size(), 14);
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_EQ(QFileInfo(target).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// A restore killed while the tool wrote its new file (the tool ends with the program):
// the next start removes what the restore's note names, and nothing else.
TEST_F(BackupRestore, AKilledRestoresFileIsRemovedAtTheNextStart)
{
    const QString partial = QFileInfo(datamPath()).absolutePath() + QStringLiteral("/backup-restored-20270101120000.fdb");
    {
        QFile f(partial);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\0'));
    }
    // Writes the note that a running restore would have left, without running one. The file lies
    // in the folder of the working database, so the clean-up has to go by the note and leave its
    // neighbour alone.
    restoreleftovers::begin(partial, partial);
    ui.messages.clear();
    CleanUpInterruptedRestore();
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_FALSE(QFile::exists(restoreleftovers::noteFile()));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(datamPath())) << "the working database is not touched";
    // The first call has removed the note along with the file, so this one finds nothing to act on
    // and must stay silent.
    CleanUpInterruptedRestore();
    EXPECT_TRUE(ui.messages.isEmpty()) << "nothing noted, nothing done";
}

TEST_F(BackupRestore, ALocalBackupIsItsOwnersAlone)
{
    backUp(backupFile());
    EXPECT_EQ(QFileInfo(backupFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    fb::ReadScope tr(datam->db);
    // The record holds the bare file name and not the folder, and a count of 1 also rules out a
    // backup recorded twice.
    fb::Query q(tr, QStringLiteral("select count(*) from KV_AUDIT where ACTION = 'BACKUP' and RECORD_KEY = 'ab35.gbk'"));
    ASSERT_TRUE(q.execFirst());
    EXPECT_EQ(q.value(0).toInt(), 1) << "the backup is recorded";
}

} // namespace
