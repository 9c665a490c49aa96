/*
 * Runs the first start on a new database: the administration's place is asked for in a dialog,
 * stored in Cfg, and then offered by the form for a new object. The fixture copies a database that
 * already holds the shipped classifier and opens the data module on it with access level 3. A test
 * registers its answers with onNextDialog before it calls the code that opens the dialog. The
 * outcome is then read from the returned value, the messages collected in ui, the Cfg row and the
 * fields of datam.
 */
#include "administration/admin_place.h"
#include "nomenclatures/ekatte_files.h"
#include "objects/frm_add_mobj.h"
#include "objects/mobj_fields.h"
#include "support/datam_fixture.h"
#include "support/typing.h"
#include "widgets/lookup_combo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// A database as --init-db and the run script make it: the schema with the
// shipped classifier. The classifier is loaded once per binary (its time is
// printed) and the database copied for each test.
QString classifiedDatabase()
{
    // A static local is initialised on the first call only, so the slow import runs once and later
    // calls reuse the path.
    static const QString templatePath = [] {
        const QString path = testdb::freshSchemaDatabase(QStringLiteral("classified-template"));
        fb::Database db;
        db.open(testdb::localParams(path));
        QElapsedTimer timer;
        timer.start();
        const EkatteImportReport report = LoadShippedEkatte(db);
        std::printf("The shipped classifier (%d settlements) loaded in %lld ms\n", report.settlements.added,
                    static_cast<long long>(timer.elapsed()));
        // Closed before the path is returned, so that the copies are taken from a file this
        // connection no longer holds open.
        db.close();
        return path;
    }();
    // QFile::copy does not overwrite an existing file, so each call needs a name that is not yet
    // in use.
    const QString path = testdb::newPath(QStringLiteral("classified"));
    QFile::copy(templatePath, path);
    return path;
}

class FirstStart : public DataModuleTest
{
protected:
    FirstStart() : DataModuleTest(QStringLiteral("first-start")) {}

    void SetUp() override
    {
        // Sends the writable QStandardPaths locations to test folders, away from the user's own
        // files.
        QStandardPaths::setTestModeEnabled(true);
        CurrentAccessLevel = 3;
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        // The settings must be in the store before TDatam is built on it and DataModuleCreate
        // opens the database they name. The base SetUp is not called here.
        ConnectionSettings s;
        s.DBPath = classifiedDatabase();
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        // Answers false without opening a window, so that no settings dialog can wait for a user.
        datam->editSettingsDialog = [](QWidget *, ConnectionSettings &) { return false; };
        ASSERT_TRUE(datam->DataModuleCreate());
    }

    // Static, so the dialog handlers can call it without capturing the test. A text that is not in
    // the list gives -1; ASSERT_GE then leaves this helper only, and the calling test goes on.
    static void chooseByText(widgets::LookupCombo *combo, const QString &text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }
};

// The clerk's first day: a new database asks for the administration's place once,
// and the first object is saved in that municipality at once.
TEST_F(FirstStart, ThePlaceIsAskedOnceAndTheFirstObjectIsSavedThere)
{
    onNextDialog<TfrmAdminPlaceF>([](TfrmAdminPlaceF *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Данни за общината"));
        chooseByText(f->cbRegion, QStringLiteral("Варна"));
        chooseByText(f->cbObst, QStringLiteral("Варна"));
        EXPECT_EQ(f->cbNasme->keyValue().toString(), QStringLiteral("10135")) << "the municipality's seat is offered";
        f->btnOk->click();
    });
    EXPECT_TRUE(EnsureAdministrationPlace());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    // In SQL a null operand makes the whole concatenation null, so this one comparison also proves
    // that all three columns were filled.
    EXPECT_EQ(text(QStringLiteral("Select RegionCode||'/'||NasmeCode||'/'||Owner from Cfg")),
              QStringLiteral("03/10135/Варна"));
    EXPECT_EQ(datam->DefaultNasmeCode, QStringLiteral("10135"));
    EXPECT_EQ(datam->MunicipalityName(), QStringLiteral("Община Варна"));

    EXPECT_TRUE(EnsureAdministrationPlace()) << "asked only once: no dialog the second time";

    // Both rows go in before the form is built, and their ID 1 is the key chosen in cbVid and
    // cbStreet below.
    exec(QStringLiteral("Insert into ObjVid(ID,Name) values(1,'Магазин')"));
    exec(QStringLiteral("Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(1,'ул.','Шипка','ул. Шипка')"));
    TfrmAddMobjF form(0);
    EXPECT_EQ(form.fields->cbRegion->keyValue().toString(), QStringLiteral("03"));
    EXPECT_EQ(form.fields->cbNasme->keyValue().toString(), QStringLiteral("10135"));
    EXPECT_GT(form.fields->cbNasme->count(), 1) << "the villages of the municipality too";
    form.fields->cbVid->setKeyValue(1);
    form.fields->cbStreet->setKeyValue(1);
    typeText(form.fields->edName, QStringLiteral("Зора"));
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The test never chose a settlement in the object form, so 10135 can only come from the value
    // the form offered.
    EXPECT_EQ(text(QStringLiteral("Select NasmeCode from Mobj where Id=%1").arg(form.savedId())), QStringLiteral("10135"));
}

TEST_F(FirstStart, EachChoiceIsRequiredInOrder)
{
    onNextDialog<TfrmAdminPlaceF>([](TfrmAdminPlaceF *f) {
        f->btnOk->click();
        chooseByText(f->cbRegion, QStringLiteral("Плевен"));
        f->btnOk->click();
        chooseByText(f->cbObst, QStringLiteral("Плевен"));
        // Choosing the municipality also fills in its settlement, as the test above shows. It has
        // to be emptied again for the third message to be reached.
        f->cbNasme->setKeyValue(QVariant());
        f->btnOk->click();
        EXPECT_TRUE(f->isVisible()) << "the dialog stays open";
        f->btnLater->click();
    });
    EXPECT_FALSE(EnsureAdministrationPlace());
    // The lists are compared in order: one message for each of the three refused clicks on OK,
    // with the region first and the settlement last.
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Изберете областта на администрацията"),
                                       QStringLiteral("Изберете общината на администрацията"),
                                       QStringLiteral("Изберете населеното място на администрацията")}));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Cfg where NasmeCode is not null")), 0) << "nothing stored";
}

TEST_F(FirstStart, AClerkIsToldToAskTheAdministrator)
{
    CurrentAccessLevel = 1;
    EXPECT_FALSE(EnsureAdministrationPlace()); // no dialog may open
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().icon, QMessageBox::Information);
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("Администратора")));
}

TEST_F(FirstStart, TheNameTheAdministrationGaveItselfIsKept)
{
    exec(QStringLiteral("Update Cfg set Owner='Столична'"));
    AdminPlaceStore(datam->db).save({QStringLiteral("22"), QStringLiteral("68134"), QStringLiteral("Столична")});
    EXPECT_EQ(text(QStringLiteral("Select RegionCode||'/'||NasmeCode||'/'||Owner from Cfg")),
              QStringLiteral("22/68134/Столична"));
}

} // namespace
