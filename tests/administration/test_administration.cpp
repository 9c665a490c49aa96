/*
 * Drives the administration forms and the builders of gbak's arguments, and checks both what is
 * stored and what the running program then uses. The BackupName tests need no database and compare
 * plain values; the others share a fixture, build a form directly, click or type into its widgets,
 * and read the outcome back by SQL, from datam or from a newly made form. Failed saves are forced
 * with triggers, so that the refusal comes from the database itself. Where rank matters,
 * CurrentAccessLevel is set before the form or command that depends on it.
 */
#include "administration/admin_store.h"
#include "administration/administration.h"
#include "administration/frm_backup.h"
#include "administration/frm_owner.h"
#include "administration/frm_props.h"
#include "administration/frm_reg.h"
#include "administration/gbak.h"
#include "administration/owner_options.h"
#include "app/command_actions.h"
#include "app/frm_main.h"
#include "auth/access.h"
#include "data/owner_options_store.h"
#include "program/app_paths.h"
#include "support/datam_fixture.h"
#include "support/typing.h"
#include "widgets/lookup_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTreeWidget>

namespace {

class Administration : public DataModuleTest
{
protected:
    Administration() : DataModuleTest(QStringLiteral("administration")) {}

    void SetUp() override
    {
        // In test mode QStandardPaths gives writable locations apart from the user's real ones. It
        // is switched on before the base class sets up, so that a path asked for there already
        // follows it.
        QStandardPaths::setTestModeEnabled(true);
        DataModuleTest::SetUp();
    }

    // A trigger that refuses every change of a table: a save that fails in the database.
    void refuseUpdatesOf(const char *table)
    {
        // The exception has to exist before the trigger that names it. Both names are fixed, so
        // one database can take this helper once, for one table.
        exec(QStringLiteral("Create exception E_REFUSED 'refused by the test'"));
        exec(QStringLiteral("Create trigger T_REFUSE for %1 before update as begin exception E_REFUSED; end")
                 .arg(QLatin1String(table)));
    }

    // Flattens the overview's right-hand list to one string for each top-level row, the cells
    // joined with '|', as in "Община|Варна". It copies what the widget holds at the moment of the
    // call, so it has to be called again after the selection or the data changes.
    QStringList rightPane(TfrmOwnerF &f)
    {
        QStringList rows;
        for (int i = 0; i < f.LV->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < f.LV->columnCount(); ++c)
                cells << f.LV->topLevelItem(i)->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

// ---------------------------------------------------------------- the backup file offered

TEST(BackupName, TheMonthThenTheDayWithoutLeadingZerosInTheDatabasesFolder)
{
    // Month and day are joined without padding: 5 March gives 3 and 5, so ab35.gbk, and 31 January
    // gives ab131.gbk. The folder keeps its own separator, a backslash path staying one, and a
    // bare file name gets no folder at all.
    const struct
    {
        QDate day;
        const char *db;
        const char *expected;
    } cases[] = {
        {QDate(2026, 3, 5), "/srv/data/reg.fdb", "/srv/data/ab35.gbk"},
        {QDate(2026, 12, 12), "/srv/data/reg.fdb", "/srv/data/ab1212.gbk"},
        {QDate(2026, 1, 31), "/srv/data/reg.fdb", "/srv/data/ab131.gbk"},
        {QDate(2026, 10, 1), "/srv/data/reg.fdb", "/srv/data/ab101.gbk"},
        {QDate(2026, 11, 11), "d:\\data\\reg.gdb", "d:\\data\\ab1111.gbk"},
        {QDate(2026, 3, 5), "reg.fdb", "ab35.gbk"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gbak::proposedBackupName(QString::fromUtf8(c.db), c.day), QString::fromUtf8(c.expected))
            << c.day.toString(Qt::ISODate).toStdString();
}

TEST(BackupName, ALocalDatabaseIsTheToolsOwnAServerOneGoesThroughItsServiceManager)
{
    ConnectionSettings local;
    local.DBPath = QStringLiteral("/data/reg.fdb");
    local.dbupassw = QStringLiteral("secret-word");
    const gbak::Invocation localBackup = gbak::backupInvocation(local, QStringLiteral("/data/ab35.gbk"));
    // Both files are named as arguments here, so nothing has to be redirected and the output
    // stream's file name stays empty.
    EXPECT_EQ(localBackup.arguments, (QStringList{"-b", "-v", "/data/reg.fdb", "/data/ab35.gbk"}));
    EXPECT_TRUE(localBackup.streams.output.isEmpty());

    // A server's backup comes to this computer's file through the tool's output, and a
    // restore goes to the server from it through the tool's input.
    ConnectionSettings remote = local;
    // These settings turn the same path into one at a server: SrvName goes before service_mgr,
    // while DBPath is still passed bare, as the server itself sees it.
    remote.KindServer = 1;
    remote.KindProtocol = 0;
    remote.SrvName = QStringLiteral("srv");
    const gbak::Invocation backup = gbak::backupInvocation(remote, QStringLiteral("/home/admin/ab35.gbk"), QStringLiteral("RDB$ADMIN"));
    // The role comes from the third argument; the typed path further down is given none, and its
    // list has no -role pair.
    EXPECT_EQ(backup.arguments, (QStringList{"-b", "-se", "srv:service_mgr", "-role", "RDB$ADMIN", "/data/reg.fdb", "stdout"}));
    EXPECT_EQ(backup.streams.output, QStringLiteral("/home/admin/ab35.gbk"));
    const gbak::Invocation restore =
        gbak::restoreInvocation(remote, QStringLiteral("/home/admin/ab35.gbk"), QStringLiteral("/data/new.fdb"));
    // The order turns round for a restore: stdin stands where the backup file would, and the new
    // database comes last.
    EXPECT_EQ(restore.arguments, (QStringList{"-c", "-k", "-se", "srv:service_mgr", "stdin", "/data/new.fdb"}));
    EXPECT_EQ(restore.streams.input, QStringLiteral("/home/admin/ab35.gbk"));
    ConnectionSettings typed = local;
    typed.DBPath = QStringLiteral("127.0.0.1/3051:/data/reg.fdb");
    EXPECT_EQ(gbak::backupInvocation(typed, QStringLiteral("/data/ab35.gbk")).arguments,
              (QStringList{"-b", "-se", "127.0.0.1/3051:service_mgr", "/data/reg.fdb", "stdout"}))
        << "a server typed into the path is a server too";
    // The way back: the server part of the typed path is put before another file's path, so that
    // the result names a database at the same server.
    EXPECT_EQ(gbak::databaseNameOf(typed, QStringLiteral("/data/new.fdb")), QStringLiteral("127.0.0.1/3051:/data/new.fdb"));
    ConnectionSettings drive = local;
    // This path has a colon after its first part too, so a colon alone must not be taken for the
    // sign of a server.
    drive.DBPath = QStringLiteral("d:\\data\\reg.gdb");
    EXPECT_TRUE(gbak::targetOf(drive).local()) << "a drive letter is no server";
    EXPECT_TRUE(gbak::targetOf(local).local());
    // Both lists were built from remote, a copy of local made after the password was set, so the
    // password was there to leak and its absence means something.
    for (const QStringList &args : {backup.arguments, restore.arguments})
        EXPECT_FALSE(args.join(' ').contains(QStringLiteral("secret-word"))) << "never on a command line";
}

// ---------------------------------------------------------------- base parameters

// The form shows the switches as stored (another station may have changed them since this
// one read its own at the login), saves them and puts them in force at once.
TEST_F(Administration, SwitchesAreSavedAndTakeEffectAtOnce)
{
    // The row is changed behind the program's back, after the fixture has set up, so the boxes
    // below can be right only if the form reads the table itself.
    exec(QStringLiteral("Update Props set HasScannedDocs=0, HasReqNeeded=1"));
    TfrmPropsF form;
    EXPECT_TRUE(form.chkReqNeeded->isChecked());
    EXPECT_TRUE(form.chkInternalN_in->isChecked());
    form.chkScannedDocs->click();
    form.chkReqNeeded->click();
    form.chkWeb->click();
    form.btnOk->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The digits follow the columns: HasScannedDocs clicked from 0 to 1, HasReqNeeded from 1 to 0,
    // HasRemoteLocationUsed untouched at 0, HasWeb clicked to 1, HasInternalN_in untouched at 1.
    // That makes 10011, and shows that a save leaves the other switches as they were.
    EXPECT_EQ(text(QStringLiteral("Select HasScannedDocs||HasReqNeeded||HasRemoteLocationUsed||HasWeb||HasInternalN_in "
                                  "from Props")),
              QStringLiteral("10011"));
    EXPECT_EQ(datam->HasScannedDocs, 1);
    EXPECT_EQ(datam->HasREqNeeded, 0);
    EXPECT_EQ(datam->HasWeb, 1);
    EXPECT_EQ(datam->HasInternalN_in, 1);
}

// Beside the public register's switch: how the register names a natural person.
TEST_F(Administration, ThePublicRegistersNamingOfPersonsIsSavedBesideItsSwitch)
{
    {
        // The block ends the first form's life before the second is made, so the second cannot
        // borrow its state.
        TfrmPropsF form;
        EXPECT_FALSE(form.chkWebInitials->isChecked()) << "by default a person is \"физическо лице\"";
        form.chkWebInitials->click();
        form.btnOk->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(count(QStringLiteral("Select Kv_WebInitials from Props")), 1);
    // Goes the other way as well, from 1 back to 0, since a save that could only switch the option
    // on would pass the first half.
    TfrmPropsF again;
    EXPECT_TRUE(again.chkWebInitials->isChecked());
    again.chkWebInitials->click();
    again.btnOk->click();
    EXPECT_EQ(count(QStringLiteral("Select Kv_WebInitials from Props")), 0);
}

TEST_F(Administration, AFailedSaveOfTheSwitchesChangesNoFlag)
{
    // The trigger fires before the update, so the save gets as far as the database and fails
    // there, not in a check of the form.
    refuseUpdatesOf("Props");
    TfrmPropsF form;
    // The form has to be shown first: isVisible() is false for a form never shown, and the check
    // that it stays open would then fail for the wrong reason.
    form.show();
    form.chkScannedDocs->click();
    form.chkWeb->click();
    form.btnOk->click();
    // An ASSERT, since first() below needs a list that is not empty.
    ASSERT_EQ(ui.messages.size(), 1);
    // The message carries two parts: the program's name for the failed step and the database's own
    // text for the reason.
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("Error in Update Props")));
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("refused by the test")));
    EXPECT_TRUE(form.isVisible()) << "the form stays open";
    // The flags in memory must follow a successful save only; set earlier, they would now differ
    // from the table.
    EXPECT_EQ(datam->HasScannedDocs, 0);
    EXPECT_EQ(datam->HasWeb, 0);
    // Each switch is 0 or 1, so a sum of 0 means that neither was stored.
    EXPECT_EQ(count(QStringLiteral("Select HasScannedDocs+HasWeb from Props")), 0);
}

TEST_F(Administration, ExitOfTheSwitchesKeepsEverything)
{
    TfrmPropsF form;
    form.chkScannedDocs->click();
    // The box is already changed at this point; leaving by this button has to drop that change
    // both in memory and in the table.
    form.btnExit->click();
    EXPECT_EQ(datam->HasScannedDocs, 0);
    EXPECT_EQ(count(QStringLiteral("Select HasScannedDocs from Props")), 0);
}

// ---------------------------------------------------------------- the administration's data

TEST_F(Administration, TheAdministrationsDataAndTheUpperCaseRuleAreSavedTogether)
{
    addVarnaMunicipality();
    TfrmRegf form;
    // These first checks cover loading: the region and the settlement are compared by their key,
    // not by the text shown.
    EXPECT_EQ(form.edOwner->text(), QStringLiteral("Варна"));
    EXPECT_EQ(form.cbRegion->keyValue().toString(), QStringLiteral("03"));
    EXPECT_EQ(form.cbNasme->keyValue().toString(), QStringLiteral("10135"));
    EXPECT_EQ(form.edNasmePrefix->text(), QStringLiteral("гр."));
    EXPECT_EQ(form.cbNasme->count(), 2) << "five-character codes of the region only";
    // Emptied first, as the loaded address could otherwise stay in the field beside the typed one,
    // and the row below expects the typed one alone.
    form.edAddr->clear();
    typeText(form.edAddr, QStringLiteral("пл. Независимост 1"));
    typeText(form.edManager, QStringLiteral("Иван Петров"));
    typeText(form.edBulstat, kValidBulstat);
    form.cbNamesInUpperCase->setCurrentIndex(1);
    form.btnOk->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The fields are joined into one text, so a single comparison covers the row. In SQL a null
    // part makes the whole text null, so a field left unsaved cannot pass unnoticed.
    EXPECT_EQ(text(QStringLiteral("Select Owner||'/'||Addr||'/'||Manager||'/'||Bulstat||'/'||NamesInUpperCase "
                                  "from Cfg")),
              QStringLiteral("Варна/пл. Независимост 1/Иван Петров/") + kValidBulstat + QStringLiteral("/1"));
    EXPECT_EQ(datam->NamesInUpperCase, 1) << "the name fields follow at once";
}

TEST_F(Administration, AFailedSaveOfTheAdministrationsDataKeepsAllOfIt)
{
    // The name and the upper-case rule are both columns of Cfg, so one refused update has to hold
    // back both.
    refuseUpdatesOf("Cfg");
    TfrmRegf form;
    form.show();
    typeText(form.edOwner, QStringLiteral("Плевен"));
    form.cbNamesInUpperCase->setCurrentIndex(1);
    form.btnOk->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("Error in Update Cfg")));
    EXPECT_TRUE(form.isVisible());
    // Owner is still null here, and joining null would give null; coalesce turns it into '-', and
    // the untouched rule adds 0, hence "-0".
    EXPECT_EQ(text(QStringLiteral("Select coalesce(Owner,'-')||NamesInUpperCase from Cfg")), QStringLiteral("-0"))
        << "neither the name nor the rule";
}

TEST_F(Administration, TheWorkingYearMustBeAYear)
{
    // A known good year is stored first, so that the last check can tell a kept year from one
    // overwritten by a refused value.
    exec(QStringLiteral("Update Cfg set NYear=2026"));
    // Two digits, zero, and a year too far ahead: 3026 has four digits and is refused all the
    // same, so the rule is a range and not a length.
    for (const char *typed : {"26", "0", "3026"}) {
        TfrmRegf form;
        form.show();
        // The field opens with the stored 2026, which must not mix with the typed digits.
        form.edNyear->clear();
        typeText(form.edNyear, QString::fromUtf8(typed));
        form.btnOk->click();
        ASSERT_EQ(ui.messages.size(), 1) << typed;
        EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Въведете работната година"))) << typed;
        EXPECT_TRUE(form.isVisible()) << typed;
        // Emptied for the next round, where exactly one message is expected again.
        ui.messages.clear();
    }
    EXPECT_EQ(count(QStringLiteral("Select NYear from Cfg")), 2026);
}

// A blank year is saved as none, the rest of the data with it, and shown blank again; the
// annual closing then starts from 2005.
TEST_F(Administration, ABlankWorkingYearIsSavedAsNone)
{
    // Starts from a stored year, so that finding null afterwards proves it was removed and not
    // merely never set.
    exec(QStringLiteral("Update Cfg set NYear=2026"));
    {
        TfrmRegf form;
        EXPECT_EQ(form.edNyear->text(), QStringLiteral("2026"));
        form.edNyear->clear();
        typeText(form.edOwner, QStringLiteral("Плевен"));
        form.btnOk->click();
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Both conditions must hold in the same row: the blank year is stored as null and the owner
    // typed beside it is stored with it.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Cfg where NYear is null and Owner='Плевен'")), 1);
    TfrmRegf again;
    // A null year comes back as an empty field, not as 0, which the form would refuse at the next
    // save.
    EXPECT_EQ(again.edNyear->text(), QString());
    typeText(again.edNyear, QStringLiteral("2027"));
    again.btnOk->click();
    EXPECT_EQ(count(QStringLiteral("Select NYear from Cfg")), 2027);
}

TEST_F(Administration, ExitOfTheAdministrationsDataDiscardsTheEdits)
{
    TfrmRegf form;
    typeText(form.edOwner, QStringLiteral("Плевен"));
    form.btnExit->click();
    // Nothing has given Cfg an owner in this test, so a row with one could only come from the
    // discarded edit.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Cfg where Owner is not null")), 0);
    TfrmRegf again;
    EXPECT_EQ(again.edOwner->text(), QString());
}

// ---------------------------------------------------------------- the overview

TEST_F(Administration, TheOverviewShowsEachEntryAndEditsFromADoubleClick)
{
    exec(QStringLiteral("Update Cfg set Owner='Варна', Addr='пл. Независимост 1'"));
    // A user with no access level, to see what the pane puts in place of the missing one; the
    // password 'x' is there to be looked for in the rows.
    exec(QStringLiteral("Insert into Passw(Code,Name,Passw,AccessLevel,ShortUName) values(50,'Без ниво','x',null,'NOLEVEL')"));
    TfrmOwnerF form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Регистрация и конфигуриране "));
    // Read before anything is selected: the overview opens with the municipality's data already in
    // the pane.
    const QStringList municipality = rightPane(form);
    // The rows are taken by index below, so the test stops here if their number is wrong.
    ASSERT_EQ(municipality.size(), 10);
    EXPECT_EQ(municipality[0], QStringLiteral("Община|Варна"));
    // Only Owner and Addr were filled, so the other fields show a placeholder. Its wording differs
    // between rows, "<Невъведено>" here and "<Невъведен>" for the mayor, and both are compared
    // exactly.
    EXPECT_EQ(municipality[1], QStringLiteral("Област|<Невъведено>"));
    EXPECT_EQ(municipality[4], QStringLiteral("Бул./Ул. N:|пл. Независимост 1"));
    EXPECT_EQ(municipality[6], QStringLiteral("Кмет|<Невъведен>"));

    // Changing the current item is enough to refill the pane; no click is needed.
    form.LvMain->setCurrentItem(form.LvMain->topLevelItem(1));
    const QStringList users = rightPane(form);
    EXPECT_TRUE(users.contains(QStringLiteral("NOLEVEL|<Неизбрана>|Без ниво"))) << users.join('\n').toStdString();
    for (const QString &row : users)
        EXPECT_FALSE(row.contains(QStringLiteral("|x|"))) << "no password";

    form.LvMain->setCurrentItem(form.LvMain->topLevelItem(2));
    EXPECT_EQ(rightPane(form).first(), QStringLiteral("НЕ|Използване на скенер за цифровизиране на документи към регистъра"));
    form.LvMain->setCurrentItem(form.LvMain->topLevelItem(3));
    EXPECT_EQ(rightPane(form).size(), 5) << "Изход leaves the pane";

    form.LvMain->setCurrentItem(form.LvMain->topLevelItem(2));
    // The handler is called directly, without a mouse event, so the item is made both current and
    // selected beforehand, the state a real double click would leave.
    form.LvMain->topLevelItem(2)->setSelected(true);
    // The answer has to be registered before the double click, because a form run as a modal
    // dialog gives control back only once it is closed.
    onNextDialog<TfrmPropsF>([](TfrmPropsF *f) {
        f->chkScannedDocs->click();
        f->btnOk->click();
    });
    form.LvMainDblClick();
    // The stored switch went from 0 to 1, so the first row turns from НЕ to ДА without a new
    // selection.
    EXPECT_EQ(rightPane(form).first(), QStringLiteral("ДА|Използване на скенер за цифровизиране на документи към регистъра"))
        << "the pane shows the saved switches";

    form.show();
    form.LvMain->setCurrentItem(form.LvMain->topLevelItem(3));
    form.LvMain->topLevelItem(3)->setSelected(true);
    form.LvMainDblClick();
    EXPECT_FALSE(form.isVisible()) << "Изход closes the overview";
}

// ---------------------------------------------------------------- owner-data options

// The choice is the installation's: saved in the database, read by every station (here a
// second attachment), and by the next document; the shipped file is never written and no
// clerk's own file is made.
TEST_F(Administration, OwnerOptionsAllTwentyOneKeysAreSavedForTheWholeInstallation)
{
    // A file left by an earlier run is removed, so that its absence at the end shows that this
    // save made none.
    const QString own = UserOwnerOptionsFile();
    QFile::remove(own);
    const QString shipped = apppaths::findDataFile(QStringLiteral("Owners.ini"));
    ASSERT_FALSE(shipped.isEmpty());
    QFile shippedFile(shipped);
    ASSERT_TRUE(shippedFile.open(QIODevice::ReadOnly));
    // The whole file is kept in memory, to be compared byte for byte after the save.
    const QByteArray shippedText = shippedFile.readAll();
    shippedFile.close();

    TfrmOwnerIniF form;
    ASSERT_EQ(form.tree->topLevelItemCount(), 21);
    EXPECT_EQ(form.tree->topLevelItem(0)->text(0), QStringLiteral("Фирма"));
    EXPECT_EQ(form.tree->topLevelItem(20)->text(0), QStringLiteral("адресни данни"));
    EXPECT_EQ(form.tree->topLevelItem(0)->checkState(0), Qt::Checked) << "the installed choice to start from";
    // Every option the other way round, so that each key is seen written.
    QList<int> expected;
    for (int i = 0; i < 21; ++i) {
        QTreeWidgetItem *item = form.tree->topLevelItem(i);
        // Each box is turned from whatever it was: the first one starts checked, so it is expected
        // as 0. A key that the save skipped would keep its old value and fail the comparison.
        const bool on = item->checkState(0) != Qt::Checked;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        expected << (on ? 1 : 0);
    }
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_OwnerOptions")), 21);
    // A separate attachment sees only committed data, so this also shows that the save was
    // finished and not just visible to the connection that made it.
    fb::Database otherStation;
    otherStation.open(datam->connectionParams());
    const std::optional<QList<TRegSetting>> seen = OwnerOptionsStore(otherStation).load();
    otherStation.close();
    // Stops the test before the loop would read from an empty optional.
    ASSERT_TRUE(seen.has_value());
    // The default list gives the order of the keys; the tree, the loaded list and datam's options
    // are all compared by the same index, so a changed order in one of them shows up as a wrong
    // key or value.
    const QList<TRegSetting> options = TDatam::defaultOwnerOptions();
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ((*seen)[i].Key, options[i].Key);
        EXPECT_EQ((*seen)[i].Value, expected[i]) << options[i].Key.toStdString();
    }
    QFile again(shipped);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), shippedText) << "the installed file is never written";
    EXPECT_FALSE(QFile::exists(own)) << "nothing of the clerk's own";
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(datam->OwnerOptions[i].Value, expected[i]) << "the next document follows the choice";

    // A third reader of the choice: a new form has to show the turned boxes and no longer the
    // installed ones.
    TfrmOwnerIniF reopened;
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(reopened.tree->topLevelItem(i)->checkState(0) == Qt::Checked, expected[i] == 1);
}

TEST_F(Administration, OwnerOptionsThatCannotBeSavedKeepTheFormOpenAndSaveNone)
{
    // The trigger refuses a single key, AlienAddr, and lets others in. Keys written before it
    // would stay behind if the save were not one transaction, which is what the count of 0 at the
    // end rules out.
    exec(QStringLiteral("Create exception E_REFUSED 'refused by the test'"));
    exec(QStringLiteral("Create trigger T_REFUSE for KV_OwnerOptions before insert as begin "
                        "if (new.OptionKey = 'AlienAddr') then exception E_REFUSED; end"));
    TfrmOwnerIniF form;
    form.show();
    form.tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    // The text starts by saying that the choice was not saved, then names the failed step.
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Изборът не е записан.\nError in Update Owner Options\n")))
        << ui.messages.first().text.toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_OwnerOptions")), 0) << "all keys or none";
}

TEST_F(Administration, ExitOfTheOwnerOptionsWritesNothing)
{
    // Removed first, as in the saving test, so that the file's absence afterwards speaks for this
    // form alone.
    const QString own = UserOwnerOptionsFile();
    QFile::remove(own);
    TfrmOwnerIniF form;
    form.tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    form.btnExit->click();
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_OwnerOptions")), 0);
}

// The choice is the installation's: a clerk below the administrators sees it and cannot save it.
TEST_F(Administration, OnlyAnAdministratorSavesTheOwnerOptions)
{
    // The level is set before each form is made, and the button is checked as the new form has it.
    // 2 and 3 lie on either side of the limit.
    CurrentAccessLevel = 2;
    TfrmOwnerIniF clerks;
    EXPECT_FALSE(clerks.btnSave->isEnabled());
    CurrentAccessLevel = 3;
    TfrmOwnerIniF administrators;
    EXPECT_TRUE(administrators.btnSave->isEnabled());
}

// An administrator's Owners.ini of an earlier version becomes the installation's choice
// once, while it has none; a clerk's is not taken, and a choice made already stays.
TEST_F(Administration, AnAdministratorsOwnOwnerOptionsAreTakenOverOnce)
{
    const QString own = UserOwnerOptionsFile();
    // QSettings and the rename need the folder, which need not exist yet under the test locations.
    QDir().mkpath(apppaths::userConfigDir());
    // Writes a whole own file: each known key gets a value, 1 for those listed and 0 for the rest.
    // The old file goes first, so that nothing of it is merged in.
    const auto writeOwn = [&](const QStringList &on) {
        QFile::remove(own);
        // A local object on purpose: QSettings writes its values out when it is destroyed, so the
        // file is complete once the lambda returns.
        QSettings ini(own, QSettings::IniFormat);
        for (const TRegSetting &o : TDatam::defaultOwnerOptions())
            ini.setValue(QStringLiteral("Owner/") + o.Key, on.contains(o.Key) ? 1 : 0);
    };
    writeOwn({QStringLiteral("PersonName"), QStringLiteral("PersonEgn")});
    CurrentAccessLevel = 1;
    EXPECT_FALSE(ImportOwnOwnerOptions()) << "a clerk's own file is not the installation's";
    // The refusal leaves the installation without a choice, which the import below needs, as it
    // works only while there is none.
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_OwnerOptions")), 0);

    CurrentAccessLevel = 3;
    EXPECT_TRUE(ImportOwnOwnerOptions());
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_OwnerOptions")), 21);
    // Two keys were listed as on, so 2 of the 21 rows hold 1; the zeros are stored as rows too and
    // not left out.
    EXPECT_EQ(count(QStringLiteral("select count(*) from KV_OwnerOptions where OptionValue=1")), 2);
    EXPECT_EQ(count(QStringLiteral("select OptionValue from KV_OwnerOptions where OptionKey='PersonEgn'")), 1);
    EXPECT_FALSE(QFile::exists(own));
    // The file is renamed, not deleted, so the clerk's settings remain on disk while the next
    // start no longer finds them under the old name.
    EXPECT_TRUE(QFile::exists(own + QStringLiteral(".imported")));
    datam->ReadOwnerOptions();
    // The key is checked before the value, so that a shifted list is not mistaken for a wrong
    // import.
    EXPECT_EQ(datam->OwnerOptions[14].Key, QStringLiteral("PersonEgn"));
    EXPECT_EQ(datam->OwnerOptions[14].Value, 1);

    // Once: a later own file never replaces the installation's choice.
    writeOwn({QStringLiteral("Firm")});
    EXPECT_FALSE(ImportOwnOwnerOptions());
    // The new file has Firm on, while the first import stored it as 0; still finding 0 shows that
    // the second file was not read into the table.
    EXPECT_EQ(count(QStringLiteral("select OptionValue from KV_OwnerOptions where OptionKey='Firm'")), 0);
    EXPECT_TRUE(QFile::exists(own)) << "left where it is";
    // Both names are cleared away, so that no later test finds an own file or a renamed one it did
    // not make.
    QFile::remove(own);
    QFile::remove(own + QStringLiteral(".imported"));
}

// ---------------------------------------------------------------- the menu

TEST_F(Administration, TheMenuOpensTheOverviewForAnAdministratorAndTheOptionsForAnyone)
{
    TfrmMainF mainWindow;
    // The window's commands are connected here; the actions are checked and run only after it.
    registerAdministrationCommands(mainWindow);
    for (Command c : {Command::GeneralParameters, Command::OwnerOptions, Command::Backup, Command::Restore})
        EXPECT_TRUE(mainWindow.actionFor(c)->isEnabled());
    // The level drops after the commands were registered, so the refusal has to come when the
    // command is run.
    CurrentAccessLevel = 1;
    mainWindow.runCommand(Command::GeneralParameters); // refused: no window may open
    ASSERT_EQ(ui.messages.size(), 1);
    // Registered only after the refused command, so the answer is kept for the options form, which
    // opens even at level 1.
    onNextDialog<TfrmOwnerIniF>([](TfrmOwnerIniF *f) { f->btnExit->click(); });
    mainWindow.runCommand(Command::OwnerOptions);
    CurrentAccessLevel = 3;
    onNextDialog<TfrmOwnerF>([](TfrmOwnerF *f) { f->reject(); });
    mainWindow.runCommand(Command::GeneralParameters);
    // Fails if one of the commands opened no window, as its prepared answer would then be left
    // over.
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
