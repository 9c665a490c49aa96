/*
 * Connects the data module to a database whose recorded schema version is one below the program's
 * and checks what happens when the upgrade is accepted, refused or not offered. The fixture lowers
 * the version through the open connection, notes the file's path, closes it and installs the
 * offer. Each test then calls ConnectDatabase and compares the recorded version, the backups
 * beside the file and the messages shown. The offer is a handler that outlives a single test, so
 * teardown removes it.
 */
#include "app/schema_upgrade_offer.h"
#include "data/connection_checks.h"
#include "db/schema_version.h"
#include "support/datam_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

// The program started on a database an older version of itself made: the package was
// upgraded, the database not yet.
class OlderSchema : public DataModuleTest
{
protected:
    OlderSchema() : DataModuleTest(QStringLiteral("older-schema")) {}

    void SetUp() override
    {
        DataModuleTest::SetUp();
        // Emptying the table first matters because recordedVersion takes the maximum: a row left
        // with the current version would hide the lowered one.
        exec(QStringLiteral("Delete from Kv_Schema_Version"));
        exec(QStringLiteral("Insert into Kv_Schema_Version (Version) values (%1)").arg(kSchemaVersion - 1));
        // The path must be read and the connection closed before a test starts, since
        // ConnectDatabase has to open the old file afresh.
        path = datam->db.params().database;
        datam->db.close();
        InstallSchemaUpgradeOffer();
    }

    void TearDown() override
    {
        connectionchecks::setOlderSchemaHandler({});
        DataModuleTest::TearDown();
    }

    // The version the file records, read on an attachment of its own.
    int recordedVersion()
    {
        fb::Database db;
        db.open(testdb::localParams(path));
        fb::ReadScope tr(db);
        fb::Query q(tr, QStringLiteral("Select Max(Version) V from Kv_Schema_Version"));
        return q.execFirst() ? q.toInt(QStringLiteral("V")) : -1;
    }

    // For a database reg.fdb this matches names such as reg-version-*.gbk in the same folder, so
    // backups of other databases there are not counted.
    QStringList backupsBeside() const
    {
        return QFileInfo(path).absoluteDir().entryList({QFileInfo(path).completeBaseName() + QStringLiteral("-version-*.gbk")},
                                                       QDir::Files);
    }

    QString path;
};

TEST_F(OlderSchema, AgreedItIsBackedUpBesideItselfAndUpgradedAndTheProgramGoesOn)
{
    // The answer is queued beforehand because the question is asked inside ConnectDatabase.
    ui.answers << QMessageBox::Yes;
    ASSERT_TRUE(datam->ConnectDatabase()) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.texts().first().contains(QStringLiteral("по-стара версия"))) << ui.texts().first().toStdString();
    EXPECT_EQ(recordedVersion(), kSchemaVersion);
    const QStringList backups = backupsBeside();
    ASSERT_EQ(backups.size(), 1) << backups.join(QLatin1Char(' ')).toStdString();
    // The name carries the version before the upgrade, which is the one the backup holds.
    EXPECT_TRUE(backups.first().contains(QStringLiteral("-version-%1-").arg(kSchemaVersion - 1)));
    EXPECT_TRUE(ui.texts().last().contains(QStringLiteral("обновена от версия %1 до версия %2").arg(kSchemaVersion - 1).arg(kSchemaVersion)))
        << ui.texts().last().toStdString();
    EXPECT_TRUE(ui.texts().last().contains(backups.first())) << "the clerk is told where the backup is";
    EXPECT_EQ(text(QStringLiteral("Select ShortUName from Passw where ShortUName='ADMIN'")), QStringLiteral("ADMIN"))
        << "the program reads the upgraded database";
}

TEST_F(OlderSchema, RefusedItIsLeftAsItWasAndTheProgramDoesNotWorkOnIt)
{
    ui.answers << QMessageBox::No;
    EXPECT_FALSE(datam->ConnectDatabase());
    EXPECT_FALSE(datam->db.isOpen());
    EXPECT_EQ(recordedVersion(), kSchemaVersion - 1);
    EXPECT_TRUE(backupsBeside().isEmpty());
    EXPECT_TRUE(ui.texts().last().contains(QStringLiteral("докато тя не бъде обновена"))) << ui.texts().last().toStdString();
}

TEST_F(OlderSchema, WithoutTheOfferTheClerkIsToldTheAdministratorsCommand)
{
    // Takes back the handler that SetUp installed, leaving the plain refusal.
    connectionchecks::setOlderSchemaHandler({});
    EXPECT_FALSE(datam->ConnectDatabase());
    EXPECT_EQ(recordedVersion(), kSchemaVersion - 1);
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts().first().contains(QStringLiteral("koventa --upgrade-db ") + path)) << ui.texts().first().toStdString();
}
