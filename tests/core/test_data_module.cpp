#include "app/app_paths.h"
#include "data/connection_settings.h"
#include "data/datam.h"
#include "data/frm_dbreg.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// --- where the database is -------------------------------------------------

struct NameCase
{
    const char *what;
    qint16 protocol;
    const char *expected;
};

class ProtocolMapping : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ProtocolMapping, BuildsTheDatabaseName)
{
    ConnectionSettings s;
    s.SrvName = QStringLiteral("srv");
    s.DBPath = QStringLiteral("d:\\data\\reg.gdb");
    s.KindProtocol = GetParam().protocol;
    EXPECT_EQ(DatabaseNameFor(s), QString::fromUtf8(GetParam().expected)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProtocolMapping,
                         ::testing::Values(NameCase{"local", -1, "d:\\data\\reg.gdb"},
                                           NameCase{"TCP/IP", 0, "srv:d:\\data\\reg.gdb"},
                                           NameCase{"NetBEUI", 1, "\\\\srv\\d:\\data\\reg.gdb"},
                                           NameCase{"SPX", 2, "srv@d:\\data\\reg.gdb"},
                                           NameCase{"unknown kind", 7, "d:\\data\\reg.gdb"}));

// --- stored settings ---------------------------------------------------------

TEST(ConnectionSettingsStore, DefaultsWhenNothingIsStored)
{
    QTemporaryDir dir;
    const ConnectionSettings s = ConnectionSettingsStore(dir.path()).read();
    EXPECT_TRUE(s.DBPath.isEmpty());
    EXPECT_TRUE(s.SrvName.isEmpty());
    EXPECT_EQ(s.dbuname, QStringLiteral("SYSDBA"));
    EXPECT_EQ(s.KindServer, 0);
    EXPECT_EQ(s.KindProtocol, -1);
    EXPECT_EQ(s.dbupassw, ConnectionSettingsStore::defaultPassword());
    EXPECT_FALSE(s.dbupassw.isEmpty()) << "the installation's default password comes from koventa.ini";
}

TEST(ConnectionSettingsStore, RoundTripKeepsThePasswordOutOfTheSettingsFile)
{
    QTemporaryDir dir;
    ConnectionSettingsStore store(dir.path());
    ConnectionSettings s;
    s.DBPath = QStringLiteral("/srv/данни/reg.fdb");
    s.SrvName = QStringLiteral("server1");
    s.dbuname = QStringLiteral("CLERK");
    s.dbupassw = QStringLiteral("тайна-парола");
    s.KindServer = 1;
    s.KindProtocol = 0;
    store.write(s);
    EXPECT_EQ(store.read(), s);

    QFile ini(store.settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(s.dbupassw.toUtf8()));
    EXPECT_EQ(QFile(store.passwordFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST(ConnectionSettingsStore, AKindThatIsNotANumberReadsAsItsDefault)
{
    QTemporaryDir dir;
    ConnectionSettingsStore store(dir.path());
    {
        QSettings ini(store.settingsFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/KindServer"), QStringLiteral("x"));
        ini.setValue(QStringLiteral("Database/KindProtocol"), QStringLiteral(""));
    }
    const ConnectionSettings s = store.read();
    EXPECT_EQ(s.KindServer, 0);
    EXPECT_EQ(s.KindProtocol, -1);
}

// --- the settings dialog -----------------------------------------------------

struct DialogCase
{
    const char *what;
    bool remote;
    const char *server;
    int protocol;
    const char *path;
    const char *message; // nullptr: accepted
};

class ConnectionDialog : public ::testing::TestWithParam<DialogCase>
{
};

TEST_P(ConnectionDialog, ChecksInOrder)
{
    const DialogCase &c = GetParam();
    ScriptedInteraction ui;
    TfrmDBRegF dialog(ConnectionSettings{});
    (c.remote ? dialog.rbRemoteServer : dialog.rbLocalServer)->click();
    dialog.edtServerName->setText(QString::fromUtf8(c.server));
    dialog.cbProtocol->setCurrentIndex(c.protocol);
    dialog.edtDBFile->setText(QString::fromUtf8(c.path));
    dialog.btnOK->click();
    if (c.message) {
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_NE(dialog.QDialog::result(), QDialog::Accepted);
    } else {
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Промените стават валидни след рестартиране на програмата"));
        EXPECT_EQ(dialog.QDialog::result(), QDialog::Accepted) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionDialog,
    ::testing::Values(
        DialogCase{"remote without a server", true, "", 0, "/x.fdb", "Въведи име на сървъра за достъп да отдалечена база данни"},
        DialogCase{"a server of one blank is refused", true, " ", 0, "/x.fdb",
                   "Въведи име на сървъра за достъп да отдалечена база данни"},
        DialogCase{"a server of two blanks is accepted", true, "  ", 0, "/x.fdb", nullptr},
        DialogCase{"remote without a protocol", true, "srv", -1, "/x.fdb",
                   "Избери подходящ протокол за достъп до сървъра! Най добре е да изберете TCP/IP"},
        DialogCase{"server checked before the path", true, "", 0, "", "Въведи име на сървъра за достъп да отдалечена база данни"},
        DialogCase{"local without a path", false, "", -1, "", "Не сте въвели път до базата данни"},
        DialogCase{"a path of one blank", false, "", -1, " ", "Не сте въвели път до базата данни"},
        DialogCase{"local with a path", false, "", -1, "/data/reg.fdb", nullptr}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(ConnectionDialogResult, LocalServerClearsServerAndProtocol)
{
    ScriptedInteraction ui;
    ConnectionSettings start;
    start.KindServer = 1;
    start.KindProtocol = 0;
    start.SrvName = QStringLiteral("srv");
    TfrmDBRegF dialog(start);
    EXPECT_TRUE(dialog.rbRemoteServer->isChecked());
    EXPECT_EQ(dialog.cbProtocol->currentIndex(), 0);
    dialog.rbLocalServer->click();
    EXPECT_FALSE(dialog.edtServerName->isEnabled());
    EXPECT_EQ(dialog.cbProtocol->currentIndex(), -1);
    dialog.edtDBFile->setText(QStringLiteral("/data/reg.fdb"));
    dialog.edtDbupassw->setText(QStringLiteral("pw"));
    dialog.btnOK->click();
    const ConnectionSettings r = dialog.result();
    EXPECT_EQ(r.KindServer, 0);
    EXPECT_EQ(r.KindProtocol, -1);
    EXPECT_TRUE(r.SrvName.isEmpty());
    EXPECT_EQ(r.DBPath, QStringLiteral("/data/reg.fdb"));
    EXPECT_EQ(r.dbupassw, QStringLiteral("pw"));
    EXPECT_EQ(dialog.edtDbupassw->echoMode(), QLineEdit::Password);
}

// --- the data module on a real database --------------------------------------

class DataModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        ConnectionSettings s;
        s.DBPath = testdb::freshSchemaDatabase(QStringLiteral("datam"));
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        datam->editSettingsDialog = [this](QWidget *, ConnectionSettings &) {
            ++dialogsOpened;
            return false;
        };
        ASSERT_TRUE(datam->DataModuleCreate());
    }

    void exec(const QString &sql)
    {
        fb::inTransaction(datam->trWrite, [&] { fb::Query(datam->trWrite, sql).exec(); });
    }

    QTemporaryDir dir;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
    ScriptedInteraction ui;
    int dialogsOpened = 0;
};

TEST_F(DataModule, ConnectsAndReadsFlagsAndDefaults)
{
    EXPECT_TRUE(datam->db.isOpen());
    EXPECT_EQ(dialogsOpened, 0);
    exec(QStringLiteral("update Props set HasREqNeeded = 1, HasInternalN_in = 1"));
    exec(QStringLiteral("update Cfg set RegionCode = '28', NasmeCode = '87374', NamesInUpperCase = 1"));
    ASSERT_TRUE(datam->ConnectDatabase());
    EXPECT_EQ(datam->HasREqNeeded, 1);
    EXPECT_EQ(datam->HasInternalN_in, 1);
    EXPECT_EQ(datam->HasScannedDocs, 0);
    EXPECT_EQ(datam->DefaultRegionCode, QStringLiteral("28"));
    EXPECT_EQ(datam->DefaultNasmeCode, QStringLiteral("87374"));
    EXPECT_EQ(datam->NamesInUpperCase, 1);
}

TEST_F(DataModule, AFailedConnectionAsksForSettingsAndEnds)
{
    datam->Settings.DBPath = dir.path() + QStringLiteral("/missing.fdb");
    EXPECT_FALSE(datam->ConnectDatabase());
    EXPECT_EQ(dialogsOpened, 1);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Некоректни параметри за достъп до базата данни!\n"
                                                  "Моля проверете въведените от Вас данни за достъп до базата данни"));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Моля стартирайте програмата отново"));
    EXPECT_EQ(store->read().DBPath, datam->Settings.DBPath) << "what was entered is kept for the next start";
}

TEST_F(DataModule, CountersNeverRepeat)
{
    const int a = datam->NewRequestUniq();
    const int b = datam->NewRequestUniq();
    EXPECT_EQ(b, a + 1);
    EXPECT_FALSE(datam->trCounters.isActive()) << "each number is committed before it is used";

    exec(QStringLiteral("set generator GEN_N_IN to 56"));
    EXPECT_EQ(datam->NewIncomingNumber(), QStringLiteral("I57"));

    const int first = datam->NextDocNumber(1);
    EXPECT_EQ(datam->NextDocNumber(1), first + 1);
    EXPECT_EQ(datam->NextDocNumber(12345), 0) << "a kind the procedure does not know gives 0";
}

TEST_F(DataModule, CountersFromTwoAttachmentsNeverCollide)
{
    TDatam other(*store);
    other.editSettingsDialog = [](QWidget *, ConnectionSettings &) { return false; };
    ASSERT_TRUE(other.DataModuleCreate());
    QSet<int> uniq, docNumbers;
    for (int i = 0; i < 50; ++i) {
        TDatam &d = i % 2 ? other : *datam;
        EXPECT_FALSE(uniq.contains(d.NewRequestUniq()));
        uniq.insert(d.NewRequestUniq());
        const int n = d.NextDocNumber(2);
        EXPECT_FALSE(docNumbers.contains(n));
        docNumbers.insert(n);
    }
}

TEST_F(DataModule, MunicipalityNameIsTrimmed)
{
    exec(QStringLiteral("update Cfg set Owner = '  Ямбол  '"));
    datam->CommitDefault();
    EXPECT_EQ(datam->MunicipalityName(), QStringLiteral("Община Ямбол"));
}

TEST_F(DataModule, LookupPersonKeepsTheFirst35Characters)
{
    const QString name40 = QStringLiteral("ИВАН ПЕТРОВ ГЕОРГИЕВ-ДИМИТРОВ ХРИСТОВ ЯН");
    ASSERT_EQ(name40.size(), 40);
    exec(QStringLiteral("insert into OOWNERS (ID, OKIND, ONAME, EGN, OADDR) values (1, 0, '%1', '7501020018', "
                        "'ул. Много дълъг адрес на лицето номер 100')")
             .arg(name40));
    datam->LookupPerson(QStringLiteral("7501020018"));
    EXPECT_EQ(datam->FoundPerson.Name, name40.left(35));
    EXPECT_EQ(datam->FoundPerson.Egn, QStringLiteral("7501020018"));
    EXPECT_EQ(datam->FoundPerson.Addr.size(), 30);

    datam->LookupPerson(QStringLiteral("0000000000"));
    EXPECT_TRUE(datam->FoundPerson.Name.isEmpty()) << "a miss leaves the record cleared";
}

struct OwnersCase
{
    const char *what;
    QStringList optionsOn;
    const char *expected;
};

class OwnersText : public DataModule, public ::testing::WithParamInterface<OwnersCase>
{
};

TEST_P(OwnersText, FollowsTheOptionsLiterally)
{
    exec(QStringLiteral("insert into MOBJ (ID, NAME) values (10, 'Магазин')"));
    exec(QStringLiteral("insert into OOWNERS (ID, OKIND, ONAME, OBULSTAT, ODNOM) values (20, 1, 'ЕТ Слънце', '121212121', '1234567890')"));
    exec(QStringLiteral("insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (30, 10, 20)"));
    exec(QStringLiteral("insert into OOWNERS (ID, OKIND, ONAME, EGN) values (21, 0, 'Петър Петров', '7501020018')"));
    exec(QStringLiteral("insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (31, 10, 21)"));

    // The administration's own copy, never the file shipped with the program.
    QSettings ini(apppaths::userConfigDir() + QStringLiteral("/Owners.ini"), QSettings::IniFormat);
    ini.remove(QStringLiteral("Owner"));
    for (const QString &key : GetParam().optionsOn)
        ini.setValue(QStringLiteral("Owner/") + key, 1);
    ini.sync();

    datam->CommitDefault(); // as the forms do before they read what others wrote
    EXPECT_EQ(datam->ObjectOwnersText(10), QString::fromUtf8(GetParam().expected)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Options, OwnersText,
    ::testing::Values(
        OwnersCase{"firm name and BULSTAT", {"Firm", "Bulstat"}, "  \"ЕТ Слънце\", БУЛСТАТ: 121212121 \n\r \n\r"},
        OwnersCase{"nothing chosen leaves the row ends", {}, " \n\r \n\r"},
        OwnersCase{"person name and EGN", {"PersonName", "PersonEgn"}, " \n\r  Петър Петров  ЕГН: 7501020018 \n\r"},
        OwnersCase{"firm tax number alone", {"Dnom"}, ", Дан.N: 1234567890 \n\r \n\r"}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(OwnersIni, ShipsEveryOptionWithAValue)
{
    const QString shipped = apppaths::findDataFile(QStringLiteral("Owners.ini"));
    ASSERT_FALSE(shipped.isEmpty()) << "Owners.ini is laid out with the program";
    QSettings ini(shipped, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Owner"));
    const QList<TRegSetting> options = TDatam::defaultOwnerOptions();
    EXPECT_EQ(ini.childKeys().size(), options.size());
    for (const TRegSetting &o : options) {
        EXPECT_TRUE(ini.contains(o.Key)) << o.Key.toStdString();
        const int value = ini.value(o.Key, -1).toInt();
        EXPECT_TRUE(value == 0 || value == 1) << o.Key.toStdString();
    }
}

// Without a copy of its own the administration gets the shipped choice: each owner
// is named with the place and address, personal numbers stay out.
TEST_F(DataModule, WithoutItsOwnCopyTheShippedOwnerOptionsApply)
{
    QFile::remove(apppaths::userConfigDir() + QStringLiteral("/Owners.ini"));
    ASSERT_EQ(TDatam::ownerOptionsFile(), apppaths::findDataFile(QStringLiteral("Owners.ini")));
    exec(QStringLiteral("insert into MOBJ (ID, NAME) values (10, 'Магазин')"));
    exec(QStringLiteral("insert into OOWNERS (ID, OKIND, ONAME, EGN, OADDR) values (21, 0, 'Петър Петров', '7501020018', "
                        "'ул. Шипка 3')"));
    exec(QStringLiteral("insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (31, 10, 21)"));
    datam->CommitDefault();
    const QString text = datam->ObjectOwnersText(10);
    EXPECT_TRUE(text.contains(QStringLiteral("Петър Петров"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ул. Шипка 3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("7501020018"))) << text.toStdString();
}

TEST_F(DataModule, ObjectWithoutOwnersGivesEmptyText)
{
    EXPECT_TRUE(datam->ObjectOwnersText(999).isEmpty());
}

} // namespace
