/*
 * Checks the text that ObjectOwnersText builds for an object's owners, and the options that decide
 * what goes into it. Rows are inserted directly: an OBJOWNERS row links a MOBJ object to an
 * OOWNERS owner. The saved or shipped options reach the text through datam: ReadOwnerOptions loads
 * them into datam->OwnerOptions, which is then handed to ObjectOwnersText, so a saved choice
 * counts only after that call. One plain test, without a database, compares the shipped Owners.ini
 * with TDatam::defaultOwnerOptions.
 */
#include "objects/owners_text.h"
#include "objects_fixture.h"

#include "data/owner_options_store.h"
#include "program/app_paths.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

class OwnersTextOfObject : public ObjectsTest
{
};

struct OwnersCase
{
    const char *what;
    QStringList optionsOn;
    // Each owner's row ends in " \n\r", in that character order, even when nothing is printed for
    // him, so the two owners of the test give two row ends in every case.
    const char *expected;
};

class OwnersText : public ObjectsTest, public ::testing::WithParamInterface<OwnersCase>
{
};

TEST_P(OwnersText, FollowsTheOptionsLiterally)
{
    exec(QStringLiteral("insert into MOBJ (ID, NAME) values (10, 'Магазин')"));
    // OKIND 1 is the firm, OKIND 0 below the person. This name already starts with ЕТ; with
    // VidFirm on the text must read ЕТ „Слънце“, the legal form once and outside the quotes.
    exec(QStringLiteral("insert into OOWNERS (ID, OKIND, ORVID, ONAME, OBULSTAT, ODNOM) values (20, 1, 1, 'ЕТ Слънце', '121212121', '1234567890')"));
    exec(QStringLiteral("insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (30, 10, 20)"));
    exec(QStringLiteral("insert into OOWNERS (ID, OKIND, ONAME, EGN) values (21, 0, 'Петър Петров', '7501020018')"));
    exec(QStringLiteral("insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (31, 10, 21)"));

    // The installation's choice, never the file shipped with the program.
    QList<TRegSetting> options = TDatam::defaultOwnerOptions();
    // Every key is written as 0 or 1, so no default can slip into a case that did not ask for it.
    for (TRegSetting &o : options)
        o.Value = GetParam().optionsOn.contains(o.Key) ? 1 : 0;
    OwnerOptionsStore(datam->db).save(options);

    datam->ReadOwnerOptions();
    EXPECT_EQ(ObjectOwnersText(datam->db, datam->OwnerOptions, 10), QString::fromUtf8(GetParam().expected)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Options, OwnersText,
    ::testing::Values(
        OwnersCase{"firm name and BULSTAT", {"Firm", "Bulstat"}, "  „ЕТ Слънце“, БУЛСТАТ: 121212121 \n\r \n\r"},
        OwnersCase{"a firm whose name carries its legal form names it once",
                   {"Firm", "VidFirm"}, "  ЕТ „Слънце“ \n\r \n\r"},
        OwnersCase{"nothing chosen leaves the row ends", {}, " \n\r \n\r"},
        OwnersCase{"person name and EGN", {"PersonName", "PersonEgn"}, " \n\r  Петър Петров  ЕГН: 7501020018 \n\r"},
        OwnersCase{"firm tax number alone", {"Dnom"}, ", Дан.N: 1234567890 \n\r \n\r"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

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
        // The fallback -1 makes an absent key fail the range check instead of passing as "off".
        const int value = ini.value(o.Key, -1).toInt();
        EXPECT_TRUE(value == 0 || value == 1) << o.Key.toStdString();
    }
}

// Until the installation saves a choice of its own it gets the shipped one: each owner is
// named with the place and address, personal numbers stay out. A clerk's own Owners.ini of
// an earlier version is read no more.
TEST_F(OwnersTextOfObject, WithoutTheInstallationsChoiceTheShippedOwnerOptionsApply)
{
    QDir().mkpath(apppaths::userConfigDir());
    QSettings own(apppaths::userConfigDir() + QStringLiteral("/Owners.ini"), QSettings::IniFormat);
    // Switches personal numbers on, so the EGN would turn up in the text if this file were still
    // read.
    own.setValue(QStringLiteral("Owner/PersonEgn"), 1);
    own.sync();
    ASSERT_EQ(TDatam::ownerOptionsFile(), apppaths::findDataFile(QStringLiteral("Owners.ini")));
    exec(QStringLiteral("insert into MOBJ (ID, NAME) values (10, 'Магазин')"));
    exec(QStringLiteral("insert into OOWNERS (ID, OKIND, ONAME, EGN, OADDR) values (21, 0, 'Петър Петров', '7501020018', "
                        "'ул. Шипка 3')"));
    exec(QStringLiteral("insert into OBJOWNERS (ID, MOBJID, OOWNERSID) values (31, 10, 21)"));
    datam->ReadOwnerOptions();
    const QString text = ObjectOwnersText(datam->db, datam->OwnerOptions, 10);
    EXPECT_TRUE(text.contains(QStringLiteral("Петър Петров"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ул. Шипка 3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("7501020018"))) << text.toStdString();
    QFile::remove(apppaths::userConfigDir() + QStringLiteral("/Owners.ini"));
}

TEST_F(OwnersTextOfObject, ObjectWithoutOwnersGivesEmptyText)
{
    EXPECT_TRUE(ObjectOwnersText(datam->db, datam->OwnerOptions, 999).isEmpty());
}

} // namespace
