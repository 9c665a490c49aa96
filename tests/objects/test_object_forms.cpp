/*
 * Drives the object windows and the store behind them against the fixture's database, then reads
 * the tables back with SQL to see what was really kept. A test queues its replies in ui.answers,
 * and a handler for a nested window with onNextDialog, before it triggers the command, because the
 * message or window comes up inside that call; what was shown is then read from ui.messages.
 * Another station is played by plain SQL run while a form is open. Refused saves are mostly
 * checked from three sides: the message, a result other than Accepted, and the rows in the table.
 * The tests go from the object form through a document's additional objects to the register, its
 * deletes and notes, and end with the export and the printed report.
 */
#include "db/query.h"
#include "objects_fixture.h"

#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "objects/frm_add_mobj.h"
#include "objects/frm_get_mobj.h"
#include "objects/frm_info_obj_ex.h"
#include "objects/mobj_fields.h"
#include "nomenclatures/nomenclatures.h"
#include "objects/objects.h"
#include "ui/empty_list.h"
#include "ui/wrapping_tool_bar.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using Objects = ObjectsTest;

// --- the object form ------------------------------------------------------------

TEST_F(Objects, NewObjectFormStartsOnTheMunicipalitysRegionAndSettlement)
{
    // Zero opens the form for a new object; the editing tests pass the number of a stored one
    // instead.
    TfrmAddMobjF form(0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Добавяне на нов обект"));
    EXPECT_EQ(form.fields->cbRegion->keyValue().toString(), QStringLiteral("03"));
    EXPECT_EQ(form.fields->cbNasme->keyValue().toString(), QStringLiteral("10135"));
    // The fixture also stores settlement 30001 under municipality code VAR01. Both 10135 and 20001
    // can be chosen in this form, so a count of 2 means that 30001 was left out.
    EXPECT_EQ(form.fields->cbNasme->count(), 2) << "only the own municipality's settlements";
    // Kind and street get no default. An invalid QVariant is how the combo says that nothing is
    // chosen, which is the state the save refuses later on.
    EXPECT_FALSE(form.fields->cbVid->keyValue().isValid());
    EXPECT_FALSE(form.fields->cbStreet->keyValue().isValid());
    EXPECT_EQ(form.fields->cbToilet->currentText(), QStringLiteral("НЕ"));
    EXPECT_EQ(form.cbCategory->currentText(), QStringLiteral("Не е категоризиран"));
}

// A new database has no kinds or streets yet: the form names the empty list and offers it.
TEST_F(Objects, AnEmptyListTheObjectNeedsIsNamedAndOffered)
{
    // The two cases share one database and must run in this order, because the first deletes the
    // kinds and the second puts one back. Otherwise the second save would stop at the kinds again
    // and never reach the empty streets.
    struct Case
    {
        // Both statements run before the form is built. In the first case "refilled" has nothing
        // to put back, so it holds a harmless delete from the still empty Mobj.
        const char *what, *emptied, *refilled, *list;
        const ListPlace &place;
    } cases[] = {{"no kinds of object", "delete from ObjVid", "delete from Mobj", "Видове обекти", ObjectKindsPlace()},
                 {"no streets", "delete from Streets", "Insert into ObjVid(ID,Name) values(1,'Магазин')",
                  "Улици към населено място\" (Номенклатури → Адресни данни", StreetsPlace()}};
    for (const Case &c : cases) {
        exec(QString::fromUtf8(c.emptied));
        exec(QString::fromUtf8(c.refilled));
        // The form is built after the lists are changed, so its combos are filled from the emptied
        // table.
        TfrmAddMobjF form(0);
        // The recorder lives for the whole test, so the first case's message would otherwise make
        // the count 2 in the second.
        ui.messages.clear();
        form.fields->edName->setText(QStringLiteral("Обект"));
        // No declines the offer to open the list. The reply has to be queued before the click,
        // since the question is asked during it.
        ui.answers << QMessageBox::No;
        form.btnSave->click();
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        // The pattern opens the quote but does not close it, so a case may run past the list's
        // title: the streets entry brings its own closing quote and the start of the menu path.
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Списъкът \"%1").arg(QString::fromUtf8(c.list))))
            << c.what << ": " << ui.messages[0].text.toStdString();
        // The whole text is compared with what EmptyListText builds. The literal prefix above is
        // still needed, because a wrong title inside the place itself would appear on both sides
        // here and pass.
        EXPECT_EQ(ui.messages[0].text, EmptyListText(c.place, QStringLiteral("обектът не може да бъде записан без избор от него")));
        EXPECT_NE(form.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(count(QStringLiteral("select count(*) from Mobj")), 0) << c.what;
    }
}

// One way to leave a complete form incomplete: "clear" takes a choice away again, and "message" is
// the exact text the save must then show.
struct MissingChoice
{
    // Becomes part of the test's name once its spaces are replaced, so it may hold only ASCII
    // letters, digits and spaces, and must differ between the cases.
    const char *what;
    std::function<void(MobjFields *)> clear;
    const char *message;
};

// Joins the parameter to the common fixture, so each value runs as a separate test with its own
// SetUp.
class ObjectFormChecks : public ObjectsTest, public ::testing::WithParamInterface<MissingChoice>
{
};

// The form is first made complete, so that the cleared choice is the only reason for a refusal.
// Region and settlement are not set here because a new form already starts with them.
TEST_P(ObjectFormChecks, RefusesAndKeepsTheFormOpen)
{
    TfrmAddMobjF form(0);
    form.fields->cbVid->setKeyValue(1);
    form.fields->cbStreet->setKeyValue(2);
    typeText(form.fields->edName, QStringLiteral("Зора"));
    GetParam().clear(form.fields);
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QString::fromUtf8(GetParam().message));
    // A choice that was not made is reported as Critical, while text that cannot be read as a
    // number gives a Warning, as ObjectAreas expects.
    EXPECT_EQ(ui.messages.first().icon, QMessageBox::Critical);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 0);
}

// Four cases clear a single choice. "kind before region" clears two and still expects only the
// message about the kind, which fixes the order of those checks and shows that the save stops at
// the first one that fails.
INSTANTIATE_TEST_SUITE_P(
    InOrder, ObjectFormChecks,
    ::testing::Values(
        MissingChoice{"kind", [](MobjFields *f) { f->cbVid->setKeyValue({}); }, "Неизбран вид на обекта"},
        MissingChoice{"kind before region",
                      [](MobjFields *f) {
                          f->cbVid->setKeyValue({});
                          f->cbRegion->setKeyValue({});
                      },
                      "Неизбран вид на обекта"},
        MissingChoice{"region", [](MobjFields *f) { f->cbRegion->setKeyValue({}); }, "Неизбрана област за обекта"},
        MissingChoice{"settlement", [](MobjFields *f) { f->cbNasme->setKeyValue({}); }, "Неизбрано населено място"},
        MissingChoice{"street", [](MobjFields *f) { f->cbStreet->setKeyValue({}); }, "Неизбрана ул./бул за обекта"}),
    [](const auto &caseInfo) {
        // Test names may hold only letters, digits and underscores, so "kind before region"
        // becomes kind_before_region.
        QString n = QString::fromLatin1(caseInfo.param.what);
        n.replace(QLatin1Char(' '), QLatin1Char('_'));
        return n.toStdString();
    });

// Covers the full round of a new object: fields into the form, insert, the key handed back by
// savedId(), and a load by that key.
TEST_F(Objects, SavesANewObjectWithItsExtraDataAndReadsItsKeyFromTheInsert)
{
    // With a row already in the table, a savedId() left at zero or pointing to the older object
    // fails the comparison with "before" further down.
    const int before = addObject(QStringLiteral("ДРУГ"));
    TfrmAddMobjF form(0);
    form.fields->cbVid->setKeyValue(2);
    // The apostrophes matter: they would end the string early in a statement that had the name
    // pasted into it.
    typeText(form.fields->edName, QStringLiteral("Ресторант 'Морско конче'"));
    form.fields->cbNasme->setKeyValue(QStringLiteral("20001"));
    form.fields->cbStreet->setKeyValue(2);
    typeText(form.fields->edAddrNum, QStringLiteral("12А"));
    form.fields->seRooms->setValue(3);
    form.fields->seAreaCommon->setValue(120.55);
    // The positions in these two lists are what gets stored: index 1 comes back as hasToilet 1,
    // and index 4 of the categories as category 4. Reordering the entries of either combo would
    // change the meaning of stored rows.
    form.fields->cbToilet->setCurrentIndex(1);
    form.cbCategory->setCurrentIndex(4);
    typeText(form.fields->edDirectorName, QStringLiteral("Иван Петров"));
    // Set directly on the form, without opening the extra data dialog. The save has to carry it
    // into the same row as the visible fields.
    form.extra = MobjExtra{QStringLiteral("С-17"), QStringLiteral("01.02.2024"), QString(), QString()};
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_GT(form.savedId(), before);

    // Read back through the store into a fresh record, so nothing the form still holds can stand
    // in for a column that was not written.
    MobjRecord m;
    ASSERT_TRUE(ObjectStore(datam->db).load(form.savedId(), m));
    EXPECT_EQ(m.name, QStringLiteral("Ресторант 'Морско конче'"));
    EXPECT_EQ(m.vid.toInt(), 2);
    EXPECT_EQ(m.regionCode, QStringLiteral("03"));
    EXPECT_EQ(m.nasmeCode, QStringLiteral("20001"));
    EXPECT_EQ(m.streetCode.toInt(), 2);
    EXPECT_EQ(m.addrNum, QStringLiteral("12А"));
    EXPECT_EQ(m.numRooms, 3);
    EXPECT_DOUBLE_EQ(m.areaCommon, 120.55);
    EXPECT_EQ(m.hasToilet, 1);
    EXPECT_EQ(m.category, 4);
    EXPECT_EQ(m.directorName, QStringLiteral("Иван Петров"));
    EXPECT_EQ(m.extra.sNum, QStringLiteral("С-17"));
    EXPECT_EQ(m.extra.sDate, QStringLiteral("01.02.2024"));
    // Phone was not filled in. toString() gives an empty string for a null as well, so the check
    // accepts either of the two in the column.
    EXPECT_EQ(scalar(QStringLiteral("Select Phone from Mobj where Id=%1").arg(form.savedId())).toString(), QString());
}

// One text typed into an area field and its outcome. "stored" is looked at only when "message" is
// empty; otherwise "message" is the beginning of the expected warning.
struct TypedArea
{
    const char *what;
    const char *typed;
    double stored;        // when saved
    const char *message;  // empty: saved
};

class ObjectAreas : public ObjectsTest, public ::testing::WithParamInterface<TypedArea>
{
};

// A typed area is read as the clerk wrote it, with a decimal comma or point, or
// refused with a message that names the field; it is never read as another number.
TEST_P(ObjectAreas, AreReadAsTypedOrRefused)
{
    TfrmAddMobjF form(0);
    form.fields->cbVid->setKeyValue(1);
    form.fields->cbStreet->setKeyValue(1);
    // Whatever the field shows at the start has to go first, or the typed characters would join
    // it. For the empty case this leaves the field blank, which is stored as 0.
    form.fields->seAreaCommon->clear();
    typeText(form.fields->seAreaCommon, QString::fromUtf8(GetParam().typed));
    form.btnSave->click();
    // The message decides which half of the test runs: an empty one expects a saved row, any other
    // expects a refusal with nothing stored.
    const QString message = QString::fromUtf8(GetParam().message);
    if (message.isEmpty()) {
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("Select Area_Common from Mobj where Id=%1").arg(form.savedId())).toDouble(),
                         GetParam().stored);
    } else {
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.first().icon, QMessageBox::Warning);
        EXPECT_TRUE(ui.messages.first().text.startsWith(message)) << ui.messages.first().text.toStdString();
        EXPECT_NE(form.result(), QDialog::Accepted);
        // focusWidget() names the child that last took the focus inside the form even when the
        // window is not active, so the check needs no shown window.
        EXPECT_EQ(form.focusWidget(), form.fields->seAreaCommon);
        EXPECT_EQ(form.fields->seAreaCommon->text(), QString::fromUtf8(GetParam().typed)) << "what was typed stays";
        EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 0);
    }
}

// The refused values are those that could easily be taken for another number. "1.234,5" is turned
// away instead of being read as 1234.5 or 1.234, and "120,555" is not rounded to two places. "-5"
// is a readable number, so it passes the parsing, is printed back as -5,00 and fails only on the
// range.
INSTANTIATE_TEST_SUITE_P(
    Objects, ObjectAreas,
    ::testing::Values(TypedArea{"decimal_comma", "120,5", 120.5, ""}, TypedArea{"decimal_point", "120.5", 120.5, ""},
                      TypedArea{"whole", "75", 75, ""}, TypedArea{"empty_is_nothing", "", 0, ""},
                      TypedArea{"letters", "12а", 0, "Обща площ [кв.м]: „12а“ не е число."},
                      TypedArea{"grouped_thousands", "1.234,5", 0, "Обща площ [кв.м]: „1.234,5“ не е число."},
                      TypedArea{"too_many_decimals", "120,555", 0, "Обща площ [кв.м]: „120,555“ има повече от 2 знака"},
                      TypedArea{"negative", "-5", 0, "Обща площ [кв.м]: -5,00 е извън допустимите стойности"}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

TEST_F(Objects, RoomsAreAWholeNumber)
{
    TfrmAddMobjF form(0);
    form.fields->cbVid->setKeyValue(1);
    form.fields->cbStreet->setKeyValue(1);
    // The field's text carries its unit, yet the values set below are bare digits, so the reading
    // must cope with a text that lacks the suffix.
    EXPECT_EQ(form.fields->seRooms->text(), QStringLiteral("0 бр."));
    // Must not be cut down to 2. Kind and street are already chosen, which leaves the rooms as the
    // only thing to refuse.
    form.fields->seRooms->setText(QStringLiteral("2,5"));
    form.btnSave->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Бр.помещения в обекта: „2,5“ не е цяло число. Въведете само "
                                                     "цифри, например 12.")});
    // The same form is used again: after a refusal the clerk corrects the one field and saves
    // without starting over.
    form.fields->seRooms->setText(QStringLiteral("4"));
    form.btnSave->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select Num_rooms from Mobj where Id=%1").arg(form.savedId())), 4);
}

TEST_F(Objects, ExtraDataTakesOnlyRealDates)
{
    TfrmObjExtF form(MobjExtra{QStringLiteral("С-1"), QStringLiteral("01.02.2024"), QString(), QString()});
    // Eight digits without dots are read as day, month and year. This gives 31 February 2024,
    // which has the right shape but is no date.
    form.edSprObjDate->setText(QStringLiteral("31022024"));
    form.btnOk->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.startsWith(
        QStringLiteral("Дата на справката за обекта: „31022024“ не е вярна дата")))
        << ui.messages.first().text.toStdString();
    EXPECT_NE(form.result(), QDialog::Accepted) << "nothing taken";

    // 2024 is a leap year, so 29 February exists. The accepted digits come back in the dotted
    // form, 29.02.2024.
    form.edSprObjDate->setText(QStringLiteral("29022024"));
    form.btnOk->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.extra().sprObjDate, QStringLiteral("29.02.2024"));
    // The date that was not touched in the dialog comes out as it went in.
    EXPECT_EQ(form.extra().sDate, QStringLiteral("01.02.2024"));
}

TEST_F(Objects, NamesAreWrittenInCapitalsWhenTheMunicipalityAsksForIt)
{
    // The setting is changed before each form is built, so the result does not depend on whether a
    // form reads it when it opens or while the clerk types.
    datam->NamesInUpperCase = 1;
    TfrmAddMobjF form(0);
    typeText(form.fields->edName, QStringLiteral("зора"));
    EXPECT_EQ(form.fields->edName->text(), QStringLiteral("ЗОРА"));
    datam->NamesInUpperCase = 0;
    TfrmAddMobjF lower(0);
    typeText(lower.fields->edName, QStringLiteral("зора"));
    EXPECT_EQ(lower.fields->edName->text(), QStringLiteral("зора"));
}

TEST_F(Objects, EditingLoadsTheObjectAndItsExtraDataAndUpdatesIt)
{
    // Settlement 20001 is deliberately not the one a new form starts on. If the stored settlement
    // were not loaded, the combo would show 10135 and the check would notice.
    const int id = addObject(QStringLiteral("ЗОРА"), 1, 1, QStringLiteral("20001"));
    // addObject does not fill these two columns, so they are set by SQL before the form reads the
    // object.
    exec(QStringLiteral("Update Mobj set sNum='П-1', Category=3 where Id=%1").arg(id));
    TfrmAddMobjF form(id);
    EXPECT_EQ(form.fields->edName->text(), QStringLiteral("ЗОРА"));
    EXPECT_EQ(form.fields->cbNasme->keyValue().toString(), QStringLiteral("20001"));
    EXPECT_EQ(form.fields->cbStreet->keyValue().toInt(), 1);
    EXPECT_EQ(form.cbCategory->currentIndex(), 3);
    EXPECT_EQ(form.extra.sNum, QStringLiteral("П-1"));
    form.fields->edName->setText(QStringLiteral("ЗОРА 2"));
    form.fields->cbStreet->setKeyValue(2);
    form.btnSave->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("Select Name from Mobj where Id=%1").arg(id)).toString(), QStringLiteral("ЗОРА 2"));
    EXPECT_EQ(count(QStringLiteral("Select Addr_StreatCode from Mobj where Id=%1").arg(id)), 2);
    // The extra data was never opened in this form. It still has to survive, since an update that
    // wrote an empty record for it would wipe the stored number.
    EXPECT_EQ(scalar(QStringLiteral("Select sNum from Mobj where Id=%1").arg(id)).toString(), QStringLiteral("П-1"));
    // One row means that the save changed the object and did not add a second one.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 1);
}

// Another station saves the object while this clerk edits it: the save is refused, and
// the clerk chooses. Reload: the form shows the stored object, what the clerk typed is
// listed under the fields, and a second save (of the object now read) goes through.
// Keep: the form closes and the other station's object stays.
TEST_F(Objects, ASaveOverAnotherStationsChangeOffersToReloadOrToKeepIt)
{
    // The reply is the position of a custom button, not a QMessageBox constant: 0 is "Презареди
    // записа" and 1 is "Остави записаното", in the order checked below.
    const struct
    {
        const char *what;
        int answer; // the index of the button pressed
    } cases[] = {{"reload", 0}, {"keep the other's", 1}};
    for (const auto &c : cases) {
        const int id = addObject(QStringLiteral("ЗОРА"));
        TfrmAddMobjF form(id);
        // The clerk changes the name and the morning hours, and the other station then changes
        // only the name. One field therefore conflicts and the other does not, which is what the
        // reloaded form has to show.
        form.fields->edName->setText(QStringLiteral("ЗОРА 103"));
        form.fields->edWorkAm->setText(QStringLiteral("9-12"));
        // Must run after the form has read the object and before the save. Earlier, the form would
        // simply load the new name and there would be no conflict.
        exec(QStringLiteral("Update Mobj set Name='ЗОРА 103А' where Id=%1").arg(id));
        ui.answers.enqueue(c.answer);
        form.btnSave->click();
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Записът е променен от друга работна станция")))
            << ui.messages.first().text.toStdString();
        EXPECT_EQ(ui.messages.first().customButtons,
                  (QStringList{QStringLiteral("Презареди записа"), QStringLiteral("Остави записаното")}));
        EXPECT_EQ(scalar(QStringLiteral("Select Name from Mobj where Id=%1").arg(id)).toString(),
                  QStringLiteral("ЗОРА 103А"))
            << c.what << ": nothing of this clerk's is saved over the other's";
        // The box with the clerk's earlier text is looked up by its object name. It exists only
        // after a reload, so a null pointer is the right result when the other station's object is
        // kept.
        auto *typed = form.findChild<QGroupBox *>(QStringLiteral("typedBeforeReload"));
        if (c.answer == 1) {
            EXPECT_EQ(form.result(), QDialog::Rejected) << "kept: the form closes";
            EXPECT_EQ(typed, nullptr);
        } else {
            EXPECT_EQ(form.fields->edName->text(), QStringLiteral("ЗОРА 103А")) << "reloaded";
            ASSERT_NE(typed, nullptr);
            const QString listed = typed->findChild<QPlainTextEdit *>()->toPlainText();
            EXPECT_TRUE(listed.contains(QStringLiteral("ЗОРА 103"))) << listed.toStdString();
            EXPECT_TRUE(listed.contains(QStringLiteral("Преди обяд: 9-12"))) << listed.toStdString();
            // The region is the same in the typed and the stored object, so it must not turn up in
            // the list.
            EXPECT_FALSE(listed.contains(QStringLiteral("Област"))) << "only what differs is listed";
            // The reload put the stored hours back into the field, so the clerk enters his again.
            // The name is left as reloaded, and the saved row joins both stations' work: "ЗОРА
            // 103А|9-12".
            form.fields->edWorkAm->setText(QStringLiteral("9-12"));
            // No reply is queued for this save, because it must not ask again: the form has to
            // compare with the version it read on reload, not with the one from its opening.
            form.btnSave->click();
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(scalar(QStringLiteral("Select Name||'|'||WorkTime_am from Mobj where Id=%1").arg(id)).toString(),
                      QStringLiteral("ЗОРА 103А|9-12"))
                << "the second save, over the version now read, goes through";
        }
        // Clears the way for the second round, which again expects exactly one message and adds an
        // object of its own.
        ui.messages.clear();
        exec(QStringLiteral("Delete from Mobj"));
    }
}

// A deleted object is a different case from a changed one. There is nothing to reload or keep, so
// the clerk gets a plain error and the form stays open with his text.
TEST_F(Objects, SavingAnObjectAnotherStationDeletedSaysSoAndKeepsTheFormOpen)
{
    const int id = addObject(QStringLiteral("ЗОРА"));
    TfrmAddMobjF form(id);
    exec(QStringLiteral("Delete from Mobj where Id=%1").arg(id));
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.messages.first().text,
              QStringLiteral("Грешка при запис на промените по обекта\nError in Insert Mobj\nЗаписът не е намерен: изтрит е от друга работна "
                             "станция. Промените не са записани."));
    EXPECT_NE(form.result(), QDialog::Accepted);
    // An update that finds no row must not turn into an insert, which would bring back an object
    // the other station had removed.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 0) << "nothing inserted instead";
}

TEST_F(Objects, ATooLongValueIsNamedByTheFieldsCaption)
{
    TfrmAddMobjF form(0);
    form.fields->cbVid->setKeyValue(1);
    form.fields->cbStreet->setKeyValue(1);
    form.fields->edName->setText(QStringLiteral("ЗОРА"));
    // One character over the limit of 4000. The letter takes two bytes in UTF-8, so the 4001 in
    // the message shows that characters are counted, not bytes.
    form.fields->meActivity->setPlainText(QString(4001, QChar(u'я')));
    form.btnSave->click();
    // The message has to use the caption the clerk sees on the form, not the name of the column.
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.messages.first().text,
              QStringLiteral("Грешка при запис на новия обект\nError in Insert Mobj\nПолето „Предмет на дейност [разширено]“ допуска най-много "
                             "4000 знака, а въведените са 4001"));
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The text is not cut to fit either, so the clerk can shorten it himself.
    EXPECT_EQ(form.fields->meActivity->toPlainText().size(), 4001) << "what was typed stays";
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 0);
}

TEST_F(Objects, ExtraDataDialogEditsTheRecordOnlyOnOk)
{
    // Both dialogs start from the same constant record. An edit lives in the dialog until the
    // caller takes it with extra(), and the caller may do so only after Accepted.
    const MobjExtra stored{QStringLiteral("1"), QString(), QString(), QString()};
    {
        TfrmObjExtF form(stored);
        EXPECT_EQ(form.edSNum->text(), QStringLiteral("1"));
        form.edSNum->setText(QStringLiteral("2"));
        form.btnExit->click();
        // The changed number is still in the dialog's field at this point; the Rejected result is
        // what tells the caller to leave it there.
        EXPECT_EQ(form.result(), QDialog::Rejected) << "the record keeps its data";
    }
    TfrmObjExtF form(stored);
    form.edSNum->setText(QStringLiteral("С-9"));
    form.edSprObjDate->setText(QStringLiteral("05.03.2024"));
    form.btnOk->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.extra().sNum, QStringLiteral("С-9"));
    EXPECT_EQ(form.extra().sprObjDate, QStringLiteral("05.03.2024"));
}

// --- additional objects of a document -----------------------------------------------

TEST_F(Objects, AdditionalObjectGetsTheNextSequenceNumberAndTodayWithItsLink)
{
    exec(QStringLiteral("Insert into Docs(Id) values(50)"));
    const int other = addObject(QStringLiteral("СКЛАД"));
    // The document has a single additional object, but its number is 4. The next one must be 5,
    // the highest plus one; counting the links would give 2.
    exec(QStringLiteral("Insert into DocObj(DocId,MobjId,MobjIdx) values(50,%1,4)").arg(other));
    // The first argument is the object, zero for a new one, and the second is the document it will
    // be linked to.
    TfrmAddMobjMoreF form(0, 50);
    EXPECT_EQ(form.edIdx->text(), QStringLiteral("5"));
    EXPECT_EQ(form.edFromDate->date(), QDate::currentDate());
    // Unlike the form for a main object, this one does not start from the municipality's defaults,
    // so the test has to choose all four lists before it can save.
    EXPECT_FALSE(form.fields->cbRegion->keyValue().isValid()) << "region and settlement start empty";
    form.fields->cbVid->setKeyValue(1);
    form.fields->cbRegion->setKeyValue(QStringLiteral("03"));
    form.fields->cbNasme->setKeyValue(QStringLiteral("10135"));
    form.fields->cbStreet->setKeyValue(1);
    typeText(form.fields->edName, QStringLiteral("павилион"));
    // Names come out in capitals here under the fixture's own settings, with which TfrmAddMobjF
    // keeps small letters as typed.
    EXPECT_EQ(form.fields->edName->text(), QStringLiteral("ПАВИЛИОН"));
    form.btnSave->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
    // savedId() gives the number of the object, not of the link, so the link is found by document
    // and object together.
    EXPECT_EQ(count(QStringLiteral("Select MobjIdx from DocObj where DocId=50 and MobjId=%1").arg(form.savedId())), 5);
}

TEST_F(Objects, TheSequenceNumberIsTakenWhenTheObjectIsSaved)
{
    exec(QStringLiteral("Insert into Docs(Id) values(50)"));
    TfrmAddMobjMoreF form(0, 50);
    // The number shown is only a forecast made when the form opened. The test then lets another
    // clerk use it up.
    EXPECT_EQ(form.edIdx->text(), QStringLiteral("1"));
    // Another clerk adds an object to the same document while the form is open.
    const int other = addObject(QStringLiteral("СКЛАД"));
    // Takes number 1 while the form still shows it. The save has to look again and use 2, or the
    // document would have two objects with the same number.
    exec(QStringLiteral("Insert into DocObj(DocId,MobjId,MobjIdx) values(50,%1,1)").arg(other));
    form.fields->cbVid->setKeyValue(1);
    form.fields->cbRegion->setKeyValue(QStringLiteral("03"));
    form.fields->cbNasme->setKeyValue(QStringLiteral("10135"));
    form.fields->cbStreet->setKeyValue(1);
    form.fields->edName->setText(QStringLiteral("ПАВИЛИОН"));
    form.btnSave->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("Select MobjIdx from DocObj where DocId=50 and MobjId=%1").arg(form.savedId())), 2);
}

TEST_F(Objects, AFailedLinkLeavesNoObjectBehindAndKeepsTheFormOpen)
{
    // Rejects links to document 666 and leaves the insert into Mobj alone. The trigger fires
    // before the row is stored, so the document itself need not exist in Docs.
    failInsertsWhere(QStringLiteral("DOCOBJ"), QStringLiteral("DOCID"));
    TfrmAddMobjMoreF form(0, 666);
    form.fields->cbVid->setKeyValue(1);
    form.fields->cbRegion->setKeyValue(QStringLiteral("03"));
    form.fields->cbNasme->setKeyValue(QStringLiteral("10135"));
    form.fields->cbStreet->setKeyValue(1);
    form.fields->edName->setText(QStringLiteral("ОБЕКТ"));
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Грешка при запис на новия обект\nError in Insert Mobj\n")));
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The link needs the new object's key, so the object is inserted first and has already
    // succeeded when the link fails. An empty Mobj shows that both belong to one transaction and
    // are rolled back together.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from DocObj")), 0);
}

TEST_F(Objects, EditingAnAdditionalObjectChangesItsDateNotItsNumber)
{
    exec(QStringLiteral("Insert into Docs(Id) values(51)"));
    const int id = addObject(QStringLiteral("КИОСК"));
    // The dotted date is read as day, month, year, so this is 10 January, as the form's date field
    // confirms below.
    exec(QStringLiteral("Insert into DocObj(DocId,MobjId,MobjIdx,FromDate) values(51,%1,2,'10.01.2024')").arg(id));
    TfrmAddMobjMoreF form(id, 51);
    // For an object already linked, the form shows the link's own number. Working out the next one
    // here would give 3 and renumber the object on save.
    EXPECT_EQ(form.edIdx->text(), QStringLiteral("2"));
    EXPECT_EQ(form.edFromDate->date(), QDate(2024, 1, 10));
    form.edFromDate->setDate(QDate(2024, 2, 1));
    form.btnSave->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("Select FromDate from DocObj where DocId=51")).toDateTime().date(), QDate(2024, 2, 1));
    EXPECT_EQ(count(QStringLiteral("Select MobjIdx from DocObj where DocId=51")), 2);
}

// Before, an impossible date was stored as no date at all, without a word.
TEST_F(Objects, AnAdditionalObjectNeedsARealDateFromWhichItBelongs)
{
    exec(QStringLiteral("Insert into Docs(Id) values(52)"));
    const int id = addObject(QStringLiteral("КИОСК"));
    exec(QStringLiteral("Insert into DocObj(DocId,MobjId,MobjIdx,FromDate) values(52,%1,1,'10.01.2024')").arg(id));
    TfrmAddMobjMoreF form(id, 52);
    // 31 February again, this time in a form over a link that already has a proper date.
    form.edFromDate->setText(QStringLiteral("31022024"));
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.startsWith(
        QStringLiteral("Обекта се включва към документа от: „31022024“ не е вярна дата")))
        << ui.messages.first().text.toStdString();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The old date has to remain: neither an empty value nor a nearby valid day may replace it.
    EXPECT_EQ(scalar(QStringLiteral("Select FromDate from DocObj where DocId=52")).toDateTime().date(), QDate(2024, 1, 10));
}

// --- the register ------------------------------------------------------------------

TEST_F(Objects, RegisterListsObjectsByNumberAndLocatesThePreselectedOne)
{
    const int a = addObject(QStringLiteral("А"));
    const int b = addObject(QStringLiteral("Б"), 2);
    // Only the second object has a category, so the status line tells which of the two rows is
    // current.
    exec(QStringLiteral("Update Mobj set Category=4 where Id=%1").arg(b));
    TfrmGetMobjF form(b);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Регистър обекти"));
    ASSERT_EQ(form.grid->model()->rowCount(), 2);
    EXPECT_EQ(form.grid->model()->rawValue(0, QStringLiteral("RID")).toInt(), a);
    EXPECT_EQ(form.grid->currentKey().toInt(), b);
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral("Категория 4 звезди"));
    form.grid->locate(a);
    // The status line follows the current row. An object without a category clears it, so the text
    // of the row just left does not linger.
    EXPECT_EQ(form.lblStatus->text(), QString());
}

// The register shows its first rows without reading the whole table; the rest
// come as the clerk scrolls (the default order walks the primary key).
TEST_F(Objects, RegisterReadsALargeTableInBatches)
{
    // One block on the server adds all 3000 rows, which spares the test 3000 separate calls of the
    // store.
    datam->db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
        "INSERT INTO MOBJ (VID, NAME, REGIONCODE, NASMECODE, ADDR_STREATCODE, ADDR_NUM) "
        "VALUES (1, 'ОБЕКТ ' || :I, '03', '10135', 1, :I); I = I + 1; END END"));
    // The register is ordered by number, so the highest key is the last row and lies beyond what
    // the window reads at first.
    const int last = scalar(QStringLiteral("Select max(Id) from Mobj")).toInt();
    TfrmGetMobjF form(0);
    grid::GridModel *model = form.grid->model();
    // Only "fewer than all" is required, so the size of a batch can change without breaking the
    // test.
    EXPECT_LT(model->rowCount(), 3000);
    EXPECT_FALSE(model->isComplete());
    EXPECT_TRUE(form.grid->locate(last)) << "locating reads on until the row comes";
    EXPECT_EQ(model->rowCount(), 3000);
}

TEST_F(Objects, PickingByDoubleClickReturnsTheRowsId)
{
    addObject(QStringLiteral("А"));
    const int b = addObject(QStringLiteral("Б"));
    TfrmGetMobjF form(0);
    const int row = form.grid->model()->rowOfKey(b);
    // Emitting the grid's signal stands for the double click, so the test needs no shown window or
    // mouse position.
    emit form.grid->rowActivated(row);
    // The form's own result() hides the one of QDialog and gives the number of the picked object.
    // The dialog's accepted or rejected code has to be asked for with the qualified name, as in
    // the next check.
    EXPECT_EQ(form.result(), b);
    EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
}

// A form holds no transaction: what it read is read, what it saved is committed,
// and nothing stays open for another station to wait on while it is shown.
TEST_F(Objects, OpenFormsHoldNoTransaction)
{
    const int id = addObject(QStringLiteral("ОТВОРЕН"));
    {
        // The three windows are declared in one block and stay open together, so each count also
        // covers those opened before it.
        TfrmGetMobjF list(id);
        EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "the register, its short list read";
        TfrmAddMobjF edit(id);
        EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "the object form";
        edit.fields->edName->setText(QStringLiteral("ЗАПИСАН"));
        edit.btnSave->click();
        EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "after the save";
        TfrmInfoObjExF info(id);
        EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "the information window";
    }
    // The counts alone would also be zero after a rollback; the stored name shows that the save
    // was committed.
    EXPECT_EQ(scalar(QStringLiteral("Select Name from Mobj where Id=%1").arg(id)).toString(), QStringLiteral("ЗАПИСАН"));
}

// Every command of the register's toolbar is shown whole, at every window width
// the clerk may have: the buttons run on into a second row instead of hiding.
TEST_F(Objects, TheRegistersToolbarShowsEveryCommandWhole)
{
    // Each width gets a fresh window, so the layout of a wider one cannot carry over.
    for (const int width : {1280, 1024, 700}) {
        TfrmGetMobjF form(0);
        form.resize(width, 600);
        // Without being shown the buttons would not count as visible, and the layout would not
        // have settled their places.
        form.show();
        auto *bar = form.findChild<WrappingToolBar *>();
        ASSERT_NE(bar, nullptr);
        // Direct children only, since the geometry() compared below is relative to the parent. For
        // a button nested deeper it could not be set against the bar's own rectangle.
        const QList<QToolButton *> buttons = bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(buttons.size(), 12) << "eleven commands and the search with its menu";
        for (const QToolButton *b : buttons) {
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString() << " at " << width;
            // At least the preferred width means that the caption is not cut. The next check
            // requires the button to lie inside the bar, so the bar must also have grown in height
            // for a second row.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << " at " << width;
            EXPECT_TRUE(bar->rect().contains(b->geometry())) << b->text().toStdString() << " at " << width;
        }
        EXPECT_TRUE(bar->buttonFor(form.sbNew) != nullptr);
    }
}

// The darkest grey in a picture of a button: its caption's ink.
int darkestGray(const QImage &image)
{
    // Starts at white, the highest grey there is, so any darker pixel lowers it. An empty picture
    // gives 255.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TEST_F(Objects, ADisabledToolbarCommandLooksDisabled)
{
    TfrmGetMobjF form(0);
    form.show();
    auto *bar = form.findChild<WrappingToolBar *>();
    ASSERT_NE(bar, nullptr);
    QToolButton *button = bar->buttonFor(form.sbNew);
    ASSERT_NE(button, nullptr);
    // Forced on, so that the first picture is the enabled look whatever state the form gave the
    // command.
    form.sbNew->setEnabled(true);
    const int enabledInk = darkestGray(button->grab().toImage());
    form.sbNew->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    const int disabledInk = darkestGray(button->grab().toImage());
    // Greys run from 0 for black to 255 for white. With a caption drawn at 0, the disabled one
    // must be 41 or lighter, so a difference too faint to notice does not pass.
    EXPECT_GT(disabledInk, enabledInk + 40) << "a disabled command is drawn in a clearly lighter grey";
}

TEST_F(Objects, TheObjectFormsFieldsLineUp)
{
    TfrmAddMobjF form(0);
    // Shown first, because the positions compared below are only final once the layout has run.
    form.show();
    MobjFields *f = form.fields;
    // Fields may sit in containers of their own, so their plain x() values cannot be compared.
    // Each left edge is therefore translated into the coordinates of the common parent.
    const int left = f->edName->mapTo(f, QPoint()).x();
    QList<QWidget *> fields;
    fields << f->cbVid << f->cbRegion << f->edAddrNum << f->seRooms << f->seAreaCommon << f->cbToilet
           << f->edActivityShort << f->meActivity;
    for (QWidget *w : fields)
        EXPECT_EQ(w->mapTo(f, QPoint()).x(), left) << w->metaObject()->className();
}

TEST_F(Objects, ANewObjectIsCurrentInTheRegisterAndACancelledOneMovesNothing)
{
    const int first = addObject(QStringLiteral("А"));
    const int second = addObject(QStringLiteral("Б"));
    // Starts on the first object, so the move to the new one can only come from the save.
    TfrmGetMobjF form(first);
    onNextDialog<TfrmAddMobjF>([](TfrmAddMobjF *f) {
        f->fields->cbVid->setKeyValue(1);
        f->fields->cbStreet->setKeyValue(2);
        typeText(f->fields->edName, QStringLiteral("НОВ"));
        f->btnSave->click();
    });
    form.sbNew->trigger();
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    // Keys grow with each insert, so the highest is the object the dialog just saved.
    const int added = count(QStringLiteral("Select max(Id) from Mobj"));
    EXPECT_EQ(form.grid->currentKey().toInt(), added);
    EXPECT_EQ(form.grid->currentValue(QStringLiteral("RNAME")).toString().trimmed(), QStringLiteral("НОВ"));

    // Moves away from the new object before the cancelled attempt. Had it stayed current, a wrong
    // jump to the latest row would go unnoticed.
    form.grid->locate(second);
    onNextDialog<TfrmAddMobjF>([](TfrmAddMobjF *f) { f->reject(); });
    form.sbNew->trigger();
    EXPECT_EQ(form.grid->currentKey().toInt(), second) << "nothing saved: the row that was current stays";
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 3);
}

TEST_F(Objects, PickerReturnsNothingWhenClosed)
{
    addObject(QStringLiteral("А"));
    onNextDialog<TfrmGetMobjF>([](TfrmGetMobjF *f) { f->sbExit->trigger(); });
    // An object was there to be picked, so the empty optional reports the closed window and not an
    // empty register.
    EXPECT_EQ(ChooseMobj(0), std::nullopt);
}

// Something that keeps an object in the register, set up by one statement, and the message the
// clerk gets for it.
struct Refusal
{
    const char *what;
    const char *setup; // %1: the object
    const char *message;
};

class DeleteRefusals : public ObjectsTest, public ::testing::WithParamInterface<Refusal>
{
};

// No reply is queued, because the question must not be asked at all: the single message is the
// refusal itself.
TEST_P(DeleteRefusals, RefusesBeforeAnyConfirmation)
{
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    exec(QString::fromUtf8(GetParam().setup).arg(id));
    TfrmGetMobjF form(id);
    form.sbDelete->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 1);
}

// One case for each use that blocks a delete. The second needs both a document and a link, so a
// block wraps the two inserts into one statement. The application has status 0; the test after
// this one uses status 2, which does not hold the object.
INSTANTIATE_TEST_SUITE_P(
    ObjectInUse, DeleteRefusals,
    ::testing::Values(
        Refusal{"main_object", "Insert into Docs(Id,Mobj_id) values(70,%1)",
                "Не мога да премахна обекта, защото по него намирам издадени документи! Ако желаете да премахнете "
                "задължително този обект моля обадете се на Администратора на продукта"},
        Refusal{"additional_object",
                "execute block as begin Insert into Docs(Id) values(70); "
                "Insert into DocObj(DocId,MobjId,MobjIdx) values(70,%1,1); end",
                "Не мога да премахна обекта, защото участва като допълнителен обект по издаден документ!"},
        Refusal{"waiting_application", "Insert into Request(Runiq,Mobj_id,ReqStatus) values(70,%1,0)",
                "Не мога да премахна обекта, защото участва в заявление, което чака обработка!"}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

TEST_F(Objects, ARefusedOrProcessedApplicationDoesNotKeepTheObject)
{
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    exec(QStringLiteral("Insert into Request(Runiq,Mobj_id,ReqStatus) values(71,%1,2)").arg(id));
    TfrmGetMobjF form(id);
    ui.answers.enqueue(QMessageBox::Yes);
    form.sbDelete->trigger();
    // The question is the only message, so the application with status 2 raised no refusal before
    // it.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Сигурни ли сте, че желаете да премахнете: ОБЕКТ")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 0);
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
}

// Four owners are linked to the deleted object and only number 10 may go. Owner 11 is also linked
// to the other object, owner 12 is named by application 71, and owner 13 has representative 21,
// whom application 72 names. Each of the last three is kept by a different kind of reference.
TEST_F(Objects, DeletingAnObjectTakesItsOwnerLinksAndTheOwnerRecordsNothingElseNames)
{
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    const int other = addObject(QStringLiteral("ДРУГ"));
    // Both applications belong to the other object and have status 2, so neither blocks the
    // delete. The numbers go in by replace() and not by arg(), since arg() fills the lowest marker
    // present: in a statement with only %2 it would put the deleted object's number.
    for (const char *sql :
         {"Insert into OOwners(Id,MobjId,Okind,Oname) values(10,%1,1,'САМО НЕГОВ')",
          "Insert into OOwners(Id,MobjId,Okind,Oname) values(11,%1,0,'И НА ДРУГ ОБЕКТ')",
          "Insert into OOwners(Id,MobjId,Okind,Oname) values(12,%1,1,'В ЗАЯВЛЕНИЕ')",
          "Insert into OOwners(Id,MobjId,Okind,Oname) values(13,%1,1,'ПРЕДСТАВИТЕЛ В ЗАЯВЛЕНИЕ')",
          "Insert into ObjOwners(MobjId,OownersId) values(%1,10)", "Insert into ObjOwners(MobjId,OownersId) values(%1,11)",
          "Insert into ObjOwners(MobjId,OownersId) values(%2,11)", "Insert into ObjOwners(MobjId,OownersId) values(%1,12)",
          "Insert into ObjOwners(MobjId,OownersId) values(%1,13)", "Insert into Oreg(Id,Owners_id,Oname) values(20,10,'ПЕТЪР')",
          "Insert into Oreg(Id,Owners_id,Oname) values(21,13,'ИВАН')",
          "Insert into Request(Runiq,Mobj_id,ReqStatus,Oowners_id) values(71,%2,2,12)",
          "Insert into Request(Runiq,Mobj_id,ReqStatus,Oreg_id) values(72,%2,2,21)"})
        exec(QString::fromUtf8(sql)
                 .replace(QStringLiteral("%1"), QString::number(id))
                 .replace(QStringLiteral("%2"), QString::number(other)));
    TfrmGetMobjF form(id);
    ui.answers.enqueue(QMessageBox::Yes);
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Сигурни ли сте, че желаете да премахнете: ОБЕКТ")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj where Id=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from ObjOwners where MobjId=%1").arg(id)), 0) << "no link left behind";
    // Owner 11 loses its link to the deleted object but keeps this one.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from ObjOwners where MobjId=%1").arg(other)), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from OOwners where Id=10")), 0) << "made for it, named nowhere else";
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Oreg where Id=20")), 0) << "with its representative";
    EXPECT_EQ(count(QStringLiteral("Select count(*) from OOwners where Id in (11,12,13)")), 3)
        << "another object, an application, an application's representative keep them";
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Oreg where Id=21")), 1);
}

TEST_F(Objects, TheDeleteTestsAgainWhatKeepsTheObject)
{
    // A document named the object after the register asked: the delete's own transaction refuses.
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    exec(QStringLiteral("Insert into Docs(Id,Mobj_id) values(70,%1)").arg(id));
    // Called on the store directly, which passes over the register's own check and its question.
    // The reason comes back as a value, so the caller can word the refusal.
    EXPECT_EQ(ObjectStore(datam->db).remove(id), MobjInUse::MainObjectOfDocument);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 1);
}

TEST_F(Objects, DeleteAnsweredNoKeepsTheObject)
{
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    TfrmGetMobjF form(id);
    // The question is the last step before the delete; after No the row has to be untouched.
    ui.answers.enqueue(QMessageBox::No);
    form.sbDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 1);
}

TEST_F(Objects, DeleteNeedsTheSecondAccessLevel)
{
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    TfrmGetMobjF form(id);
    // Lowered after the window was opened, so the right is tested when the command runs and not
    // only when the register is built.
    CurrentAccessLevel = 1;
    form.sbDelete->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QStringLiteral("Нямате право на достъп до тази функция"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 1);
}

TEST_F(Objects, EmptyRegisterCommandsThatNeedARowDoNothing)
{
    TfrmGetMobjF form(0);
    // The commands listed all work on the current row. With none, each must return before it shows
    // a message or opens a document.
    for (QAction *a : {form.sbEdit, form.sbDelete, form.sbInfo, form.sbOwners, form.sbReport, form.sbNotes,
                       form.sbOwnersText, form.mnuSearchByObject, form.mnuSearchByOwner, form.mnuSearchByOperator})
        a->trigger();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.openedDocuments.isEmpty());
}

// Saved notes are committed at once: another station's edit of the same object
// does not wait for the register to be closed.
TEST_F(Objects, NotesAreCommittedAtOnce)
{
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    TfrmGetMobjF form(id);
    ObjectStore objects(datam->db);
    MobjNotes notes;
    // The record is read first and only its text is replaced, so the save goes out with the rest
    // of the record as the store gave it.
    ASSERT_TRUE(objects.notes(id, notes));
    notes.notes = QStringLiteral("ред 1\nред 2");
    objects.saveNotes(notes);
    // With the no-wait option a lock left behind by saveNotes raises an error at once. A waiting
    // transaction would leave the test hanging instead of failing.
    fb::WriteScope other(datam->db, fb::TransactionOptions::readCommittedNoWait());
    fb::Query update(other, QStringLiteral("Update Mobj set Name='НОВО' where Id=%1").arg(id));
    EXPECT_NO_THROW(update.exec());
    other.commit();
    // The other station changed only the name, so the notes must still be there after its commit.
    EXPECT_EQ(scalar(QStringLiteral("Select Notes from Mobj where Id=%1").arg(id)).toString(), QStringLiteral("ред 1\nред 2"));
}

TEST_F(Objects, NotesOfAnObjectDeletedWhileTheyWereEditedAreNotTakenForSaved)
{
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    exec(QStringLiteral("Delete from Mobj where Id=%1").arg(id));
    // For the database an update that matches no row is no error, so the store has to notice it
    // and throw. Otherwise the caller would believe the notes were kept.
    EXPECT_THROW(ObjectStore(datam->db).saveNotes({id, QStringLiteral("ред"), 0}), fb::Error);
}

TEST_F(Objects, NotesOfAnObjectDeletedMeanwhileAreReportedMissing)
{
    const int id = addObject(QStringLiteral("ОБЕКТ"));
    // Opened before the delete, so the grid still has the row and the command gets as far as
    // looking for the notes.
    TfrmGetMobjF form(id);
    exec(QStringLiteral("Delete from Mobj where Id=%1").arg(id));
    form.sbNotes->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам въведени бележки за обекта")});
}

TEST_F(Objects, InformationWindowListsTheObjectAndItsDocuments)
{
    const int id = addObject(QStringLiteral("ЗОРА"));
    // The permit number ends with a blank on purpose. The window joins number and date as
    // "С-1/01.01.2024", so the blank has to be trimmed before the slash.
    exec(QStringLiteral("Update Mobj set Category=2, HasToilet=1, sNum='С-1 ', sDate='01.01.2024' where Id=%1").arg(id));
    exec(QStringLiteral("Insert into Omanagers(Id,Oname) values(5,'ЕТ ЩУРЕЦ')"));
    // The document is marked as having a term but gets no end date, which must appear as
    // "Невъведена дата" and not as an empty line.
    exec(QStringLiteral("Insert into Docs(Id,Mobj_id,DocNum,HasSrok,Omanagers) values(80,%1,'Р-17',1,5)").arg(id));
    TfrmInfoObjExF form(id);
    const QList<QStringList> lines = form.lines();
    // Returns the value of the first line with this label. A label that is absent gives a text of
    // its own, so the failure is not mistaken for an empty value.
    auto value = [&lines](const QString &parameter) {
        for (const QStringList &l : lines)
            if (l.value(0) == parameter)
                return l.value(1);
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(value(QStringLiteral("Наименование на обекта")), QStringLiteral("ЗОРА"));
    EXPECT_EQ(value(QStringLiteral("Притежава санитарен възел")), QStringLiteral("ДА"));
    EXPECT_EQ(value(QStringLiteral("Санитарно разрешително N:/дата")), QStringLiteral("С-1/01.01.2024"));
    EXPECT_EQ(value(QStringLiteral("Категория")), QStringLiteral("Притежава категория 2 звезди"));
    EXPECT_EQ(value(QStringLiteral("Номер на документа")), QStringLiteral("Р-17"));
    EXPECT_EQ(value(QStringLiteral("Срочност на документа")), QStringLiteral("Документът е срочен"));
    EXPECT_EQ(value(QStringLiteral("Документът е в сила до")), QStringLiteral("Невъведена дата"));
    EXPECT_EQ(value(QStringLiteral("Лице извършващо дейността")), QStringLiteral("ЕТ ЩУРЕЦ"));
    EXPECT_EQ(form.lvInfo->model()->rowCount(), lines.size());

    // No object has this number. The window still opens and says so in its first and last lines
    // instead of staying blank.
    TfrmInfoObjExF missing(9999);
    EXPECT_EQ(missing.lines().first(), (QStringList{QStringLiteral("Обект за извършване на дейността"),
                                                    QStringLiteral("Невъведен")}));
    EXPECT_EQ(missing.lines().last(), (QStringList{QStringLiteral("Документ"), QStringLiteral("<Невъведен>")}));
}

// The register numbers its columns under their titles; an export names them. Жк./Блок is
// the object's block and entrance as typed, empty when none (never its floor area).
TEST_F(Objects, RegisterExportHeadsTheColumnsWithTheirTitles)
{
    addObject(QStringLiteral("ЗОРА"));
    const int block = addObject(QStringLiteral("ЯНТАР"));
    // Block and floor area are both filled, so a column that took the wrong one would show 85 in
    // place of the address.
    exec(QStringLiteral("Update Mobj set Addr_Common='бл. 12 вх. А', Area_Common=85 where Id=%1").arg(block));
    TfrmGetMobjF form(0);
    // The export writes the selected rows, so both objects have to be selected first.
    form.grid->selectAllRows();
    QTemporaryDir out;
    // Queued as the reply to the question for a file name, so the export lands in the temporary
    // folder.
    ui.fileNames << out.filePath(QStringLiteral("obekti.csv"));
    form.SaveSelections->trigger();
    QFile file(out.filePath(QStringLiteral("obekti.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first three bytes are the UTF-8 byte order mark and are cut off before decoding. The
    // file is opened without text mode, so the line ends are still the pair split on here.
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("N:обект;Вид на обекта;Наименование на обекта;Ул./Бул./;Номер;Жк./Блок...;"
                                             "Населено място"));
    EXPECT_TRUE(lines.value(1).contains(QStringLiteral("ЗОРА")));
    // Takes the sixth column of the row with this name. A separate text for a row not found is
    // needed because an empty block is a valid result, expected for the first object.
    const auto blockOf = [&](const QString &name) {
        for (const QString &line : lines)
            if (line.contains(name))
                return line.split(QLatin1Char(';')).value(5);
        return QStringLiteral("<no row>");
    };
    EXPECT_EQ(blockOf(QStringLiteral("ЗОРА")), QString());
    EXPECT_EQ(blockOf(QStringLiteral("ЯНТАР")), QStringLiteral("бл. 12 вх. А"));
}

// --- the register's report --------------------------------------------------------------

// The pages of a generated document as a reader prints them: LibreOffice makes a
// PDF and pdftotext gives its text page by page (page headers included). Empty
// when either tool is missing.
QStringList printedPages(const QString &document)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (soffice.isEmpty() || pdftotext.isEmpty())
        return {};
    QTemporaryDir out;
    QProcess convert;
    // A profile in the temporary folder keeps this run apart from a LibreOffice the user may have
    // open, which could otherwise take over the request, and from the user's own settings.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + out.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                            QStringLiteral("--outdir"), out.path(), document});
    // Three minutes, as the first start with an empty profile can be slow.
    EXPECT_TRUE(convert.waitForFinished(180000)) << "LibreOffice did not finish";
    // The converter keeps the name and changes only the last suffix, so "a.b.rtf" becomes
    // "a.b.pdf". completeBaseName() drops just that suffix, where baseName() would stop at the
    // first dot.
    const QString pdf = out.filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".pdf"));
    EXPECT_TRUE(QFileInfo::exists(pdf)) << convert.readAllStandardError().constData();
    QProcess text;
    // The final dash sends the text to standard output, so there is no second file to read.
    text.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    // pdftotext ends each page with a form feed, so three pages split into four parts. The blank
    // last part is removed below, or the page count would be one too high.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

TEST_F(Objects, RegisterReportIsADocumentLibreOfficeReads)
{
    addObject(QStringLiteral("МАГАЗИН „ЗОРА“"), 1, 1);
    // Braces and the backslash are control characters in RTF, and "\b" switches to bold. Left
    // unescaped, the name would lose characters in print or spoil the text around it.
    addObject(QStringLiteral("КАФЕ {\\b} 'А'"), 2, 2, QStringLiteral("20001"), QStringLiteral("7"));
    TfrmGetMobjF form(0);
    form.sbReport->trigger();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(ui.openedDocuments.size(), 1);
    EXPECT_TRUE(QFileInfo(ui.openedDocuments.first()).fileName().startsWith(QStringLiteral("Регистър на обектите ")));
    EXPECT_TRUE(ui.openedDocuments.first().endsWith(QStringLiteral(".rtf")));

    // What stands above is checked on any machine; only the printed text depends on the two
    // outside tools.
    const QStringList pages = printedPages(ui.openedDocuments.first());
    if (pages.isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    const QString text = pages.join(QLatin1Char('\n'));
    for (const QString &value :
         {QStringLiteral("Община Варна"), QStringLiteral("РЕГИСТЪР ОБЕКТИ"), QStringLiteral("МАГАЗИН „ЗОРА“"),
          QStringLiteral("ул. Родопи"), QStringLiteral("КАФЕ {\\b} 'А'"), QStringLiteral("Ресторант"),
          QStringLiteral("гр.Варна"), QStringLiteral("с.Каменар")})
        EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[[")));
}

// A register of several pages: each page carries the register's title and the
// column titles, and every object is printed once.
TEST_F(Objects, RegisterReportRepeatsItsHeadingOnEveryPage)
{
    // Enough rows to spill over the first page, which the assertion on the page count confirms.
    constexpr int kObjects = 70;
    // Three digits, so that no name is the beginning of another: without the padding, a search for
    // ЗОРА-1 would also find ЗОРА-10. Kind and street alternate, and each third object lies in the
    // other settlement: number 3 gets kind 2, street 2 and settlement 20001.
    for (int i = 0; i < kObjects; ++i)
        addObject(QStringLiteral("МАГАЗИН ЗОРА-%1").arg(i, 3, 10, QLatin1Char('0')), 1 + i % 2, 1 + i % 2,
                  i % 3 ? QStringLiteral("10135") : QStringLiteral("20001"), QString::number(i));
    TfrmGetMobjF form(0);
    form.sbReport->trigger();
    ASSERT_EQ(ui.openedDocuments.size(), 1);
    const QStringList pages = printedPages(ui.openedDocuments.first());
    if (pages.isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    // With a single page the loop below would pass without showing that anything repeats.
    ASSERT_GE(pages.size(), 2) << "enough objects for more than one page";
    for (int p = 0; p < pages.size(); ++p) {
        // The page line is built anew for each page, so the second of three must read "Стр. 2 от
        // 3".
        for (const QString &heading : {QStringLiteral("Община Варна"), QStringLiteral("РЕГИСТЪР ОБЕКТИ"),
                                       QStringLiteral("Наименование на обекта"), QStringLiteral("Населено място"),
                                       QStringLiteral("Стр. %1 от %2").arg(p + 1).arg(pages.size())})
            EXPECT_TRUE(pages.at(p).contains(heading)) << "page " << p + 1 << ": " << heading.toStdString();
    }
    const QString text = pages.join(QLatin1Char('\n'));
    // Exactly one hit for each object catches a row lost at a page break as well as one printed on
    // both sides of it.
    for (int i = 0; i < kObjects; ++i)
        EXPECT_EQ(text.count(QStringLiteral("ЗОРА-%1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
}

} // namespace

