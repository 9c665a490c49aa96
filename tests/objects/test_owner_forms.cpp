/*
 * Tests the dialogs that add, edit, list and remove the owners of an object and the
 * representatives of a trader owner. They drive real forms against the fixture's database: a test
 * sets widgets, clicks a button, then compares the recorded messages, the dialog result and the
 * stored rows. An owner lives in OOwners, its tie to an object in ObjOwners and a trader's
 * representatives in Oreg. Answers to questions and handlers for nested dialogs have to be set up
 * before the click or trigger that opens them. Row counts cover whole tables, so they rely on
 * those tables holding nothing but the test's own rows.
 */
#include "objects_fixture.h"

#include "data/owner_options_store.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "objects/frm_add_owner.h"
#include "objects/frm_get_mobj.h"
#include "objects/frm_obj_owners.h"
#include "objects/frm_oreg.h"
#include "objects/frm_owner_forms.h"
#include "objects/objects.h"
#include "program/app_paths.h"
#include "support/news_told.h"
#include "ui/text_viewer.h"
#include "widgets/lookup_combo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Fixture for the tests that need a trader already in the database without going through the add
// form. It is also the base of OregDelete, so the parameterised deletion tests share addFirm.
class Owners : public ObjectsTest
{
protected:
    // A trader owner record written directly, as older data may hold it.
    int addFirm(int mobj, const QString &bulstat, const QString &name)
    {
        // Only OOwners is written here. A test that wants the firm listed for the object must add
        // the ObjOwners row itself. The values go in exactly as given, blanks included, so records
        // can be built that the add form would have trimmed.
        exec(QStringLiteral("Insert into OOwners(MobjId,Okind,Oname,Oregion,Onasme,Oaddr,Obulstat,Odnom,OcourtReg,Orvid,Egn) "
                            "values(%1,1,'%2','03','10135','ул. 1','%3','','03',1,'')")
                 .arg(mobj)
                 .arg(name, bulstat));
        // The newest Id is taken as the one just inserted, which holds as long as Ids grow and
        // nothing else inserts in between.
        return scalar(QStringLiteral("Select max(Id) from OOwners")).toInt();
    }
};

// --- the new-owner step ------------------------------------------------------------

struct StepCase
{
    // Becomes the last part of the test name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char *what;
    // Key set in the kind chooser: 0 for a person, 1 for a trader, 2 for a foreigner.
    int kind;
    // EGN or foreigner's number for a person; for a trader, the tax number or the EGN of a sole
    // trader.
    const char *identifier;
    const char *bulstat;
    const char *message; // empty: passes on to the owner form
};

// One run per StepCase. A run either expects a single refusal or expects the step to hand over to
// the owner form.
class NewOwnerStep : public ObjectsTest, public ::testing::WithParamInterface<StepCase>
{
};

// The expected message decides the route: with one, the step must stay open and show just that
// text; without one, it must open the form for the kind and finish silently.
TEST_P(NewOwnerStep, ChecksTheIdentifiersOfEachKind)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    TfrmAddNewOwnerF form(mobj);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Добавяне на нов собственик,съсобственик"));
    form.cbKind->setKeyValue(GetParam().kind);
    typeText(form.edIdentifier, QString::fromUtf8(GetParam().identifier));
    form.edBulstat->setText(QString::fromUtf8(GetParam().bulstat));
    bool ownerFormOpened = false;
    const QString message = QString::fromUtf8(GetParam().message);
    if (message.isEmpty()) {
        // Kind 1 continues in the trader form, while kinds 0 and 2 share the person form. The
        // handler has to be registered before the OK click, because the owner form opens during
        // that click.
        if (GetParam().kind == 1)
            onNextDialog<TfrmAddFirmaOwnerF>([&](TfrmAddFirmaOwnerF *) { ownerFormOpened = true; });
        else
            onNextDialog<TfrmAddPersonF>([&](TfrmAddPersonF *) { ownerFormOpened = true; });
    }
    form.btnOk->click();
    if (message.isEmpty()) {
        // The handler merely sets the flag and saves nothing, so acceptance below shows that the
        // step's result does not depend on an owner having been stored.
        EXPECT_TRUE(ownerFormOpened);
        EXPECT_EQ(form.result(), QDialog::Accepted) << "the step closes whatever the owner form did";
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    } else {
        // Comparing the whole list also proves that checking stops at the first failure, since a
        // second message would make the lists differ.
        EXPECT_EQ(ui.texts(), QStringList{message});
        EXPECT_NE(form.result(), QDialog::Accepted);
    }
}

// The refused identifiers differ from accepted ones mostly in the check digit. For EGN 7501010010
// the weighted sum of the first nine digits is 54, and 54 mod 11 is 10, which is written as 0, so
// a final 1 is refused. For BULSTAT 123456786 the sum is 204, and 204 mod 11 is 6, so a final 9 is
// refused. A blank BULSTAT counts as missing, a foreigner's number is accepted as "123", and a
// trader may leave the tax number empty.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NewOwnerStep,
    ::testing::Values(
        StepCase{"person_without_egn", 0, "", "", "Въведете ЕГН/Енч на физическото лице"},
        StepCase{"foreigner_without_ench", 2, "", "", "Въведете ЕГН/Енч на физическото лице"},
        StepCase{"trader_without_bulstat", 1, "1234567892", "  ", "Въведете задължително Булстат на търговеца"},
        StepCase{"person_with_bad_egn", 0, "7501010011", "", "Въведеното ЕГН на физическото лице не е вярно"},
        StepCase{"person_with_month_13", 0, "7513010010", "", "Въведеното ЕГН на физическото лице не е вярно"},
        StepCase{"trader_with_bad_tax_number", 1, "1234567891", "123456786",
                 "Въведеният Данъчен номер/(Егн на ЕТ) на търговеца не е правилен"},
        StepCase{"trader_with_bad_bulstat", 1, "1234567892", "123456789", "Въведеният БУЛСТАТ на търговеца не е правилен"},
        StepCase{"person", 0, "7501010010", "", ""},
        StepCase{"foreigner_any_ench", 2, "123", "", ""},
        StepCase{"sole_trader_by_egn", 1, "7501010010", "123456786", ""},
        StepCase{"trader_without_tax_number", 1, "", "123456786", ""}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

// The function returns a filled optional after OK and an empty one after Exit, so a caller can
// tell leaving the dialog from choosing kind 0.
TEST_F(Owners, KindChooserReturnsTheKindAndIdentifiersOrMinusOne)
{
    onNextDialog<TfrmChosenKindPersonF>([](TfrmChosenKindPersonF *f) {
        f->cbKind->setKeyValue(1);
        f->edIdentifier->setText(kValidTaxNumber);
        f->edBulstat->setText(kValidBulstat);
        f->btnOk->click();
    });
    const std::optional<KindPersonChoice> chosen = ChooseKindPerson();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->kind, 1);
    EXPECT_EQ(chosen->identifier, kValidTaxNumber);
    EXPECT_EQ(chosen->bulstat, kValidBulstat);
    // A second handler is needed because the first one served the first call.
    onNextDialog<TfrmChosenKindPersonF>([](TfrmChosenKindPersonF *f) { f->btnExit->click(); });
    EXPECT_EQ(ChooseKindPerson(), std::nullopt);
}

// --- person owners -------------------------------------------------------------------

TEST_F(Owners, PersonFormChecksInOrderThenSavesTheOwnerAndItsLink)
{
    // The form gets the EGN from the step before it, so the test never types one; the saved Egn is
    // compared with the constructor argument further down.
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    NewsTold news;
    TfrmAddPersonF form(mobj, kValidEgn, 0, QStringLiteral("ЕГН: ") + kValidEgn);
    EXPECT_EQ(form.pnlCaption->text(), QStringLiteral("ЕГН: ") + kValidEgn);
    // A new person starts with a region and settlement already chosen, so the test has to clear
    // them to reach those refusals.
    EXPECT_EQ(form.address->region(), QStringLiteral("03"));
    EXPECT_EQ(form.address->nasme(), QStringLiteral("10135"));

    // Name, region, settlement, street: the order in which the form is expected to complain. Each
    // click below meets one more condition and so moves to the next message.
    const QStringList expected{QStringLiteral("Въведете името на лицето"),
                               QStringLiteral("Изберете - Област за местоживеене на лицето"),
                               QStringLiteral("Изберете Населено място за местоживеене на лицето"),
                               QStringLiteral("Въведете адрес: Бул./Ул/..N: за местоживеене на лицето")};
    // Name and region are both empty at the first click, yet only the name is reported, which pins
    // the name check as the first.
    form.address->cbRegion->setKeyValue({});
    form.btnOk->click();
    typeText(form.edName, QStringLiteral("Мария Иванова"));
    form.btnOk->click();
    // Sets the region but leaves the settlement empty, so the next refusal must be about the
    // settlement and not the region.
    form.address->choose(QStringLiteral("03"), QString());
    form.btnOk->click();
    form.address->cbNasme->setKeyValue(QStringLiteral("20001"));
    form.btnOk->click();
    EXPECT_EQ(ui.texts(), expected);
    // Four refused clicks must not have written a row, not even a partial one.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from OOwners")), 0);

    // The quotes in the street check that such text gets through to the database without breaking
    // the save.
    typeText(form.address->edAddr, QStringLiteral("ул. \"Родопи\" 5"));
    form.address->sePostalCode->setValue(9000);
    form.btnOk->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
    // Saving makes two rows, the owner and its link, and savedId must be the owner's Id for the
    // link to be found.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from ObjOwners where MobjId=%1 and OownersId=%2").arg(mobj).arg(form.savedId())), 1);
    EXPECT_EQ(scalar(QStringLiteral("Select Egn from OOwners where Id=%1").arg(form.savedId())).toString(), kValidEgn);
    EXPECT_EQ(count(QStringLiteral("Select PostalCode from OOwners where Id=%1").arg(form.savedId())), 9000);
    EXPECT_EQ(count(QStringLiteral("Select Okind from OOwners where Id=%1").arg(form.savedId())), 0);
    // One entry for five clicks: news is told after a successful save and not for an attempt.
    EXPECT_EQ(news.texts, QStringList{QStringLiteral("Записано: собственик Мария Иванова")}) << "the refusals tell nothing";
}

// Adding does not look for an existing person with the same EGN. Two objects with the same name
// and number end up with two OOwners rows, each linked to its own object, so a later edit of one
// leaves the other as it was.
TEST_F(Owners, SameNameAndEgnTwiceLinksEachNewRecord)
{
    const int a = addObject(QStringLiteral("А"));
    const int b = addObject(QStringLiteral("Б"));
    for (int mobj : {a, b}) {
        TfrmAddPersonF form(mobj, kValidEgn, 0, QString());
        form.edName->setText(QStringLiteral("ИВАН"));
        form.address->edAddr->setText(QStringLiteral("ул. 1"));
        form.btnOk->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        // Checks the link by the Id this form saved. A lookup by name or EGN could find the other
        // record, as both are identical in the two rows.
        EXPECT_EQ(count(QStringLiteral("Select count(*) from ObjOwners where MobjId=%1 and OownersId=%2").arg(mobj).arg(form.savedId())), 1);
    }
    EXPECT_EQ(count(QStringLiteral("Select count(*) from OOwners")), 2);
}

// The owner and its link must be stored together or not at all. The link insert is made to fail,
// and the test then demands that the owner row is gone too and that the user can still retry from
// the open form.
TEST_F(Owners, AFailedLinkLeavesNoOwnerBehindAndKeepsTheFormOpen)
{
    failInsertsWhere(QStringLiteral("OBJOWNERS"), QStringLiteral("MOBJID"));
    TfrmAddPersonF form(666, kValidEgn, 0, QString());
    form.edName->setText(QStringLiteral("ИВАН"));
    form.address->edAddr->setText(QStringLiteral("ул. 1"));
    form.btnOk->click();
    ASSERT_EQ(ui.messages.size(), 1);
    // The text is compared by its beginning because the rest comes from the failure itself.
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Грешка при запис на новото лице\nError in Insert New Person\n")));
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from OOwners")), 0);
}

// Editing, unlike adding, refuses an EGN that belongs to another person. The record's own number
// must still pass, or no person could be saved without changing it.
TEST_F(Owners, EditingAPersonRefusesABadOrTakenEgn)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    int first = 0;
    // Creates two people through the add form, so that the second one's EGN is valid but taken
    // when the first is edited.
    for (const QString &egn : {kValidEgn, kOtherValidEgn}) {
        TfrmAddPersonF add(mobj, egn, 0, QString());
        add.edName->setText(QStringLiteral("ЛИЦЕ ") + egn);
        add.address->edAddr->setText(QStringLiteral("ул. 1"));
        add.btnOk->click();
        // Keeps the Id of the first person only; the zero start value stands for "not set yet".
        if (!first)
            first = add.savedId();
    }
    TfrmEdtPersonF form(first);
    EXPECT_EQ(form.edEgn->text(), kValidEgn);
    // Fails the check digit, so this click gives the message about a wrong EGN before the search
    // for duplicates matters.
    form.edEgn->setText(QStringLiteral("7501010011"));
    form.btnOk->click();
    // A correct number held by the second person, so it passes the check digit and is stopped by
    // the duplicate search.
    form.edEgn->setText(kOtherValidEgn);
    form.btnOk->click();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Егн-то не е коректно"));
    EXPECT_TRUE(ui.messages[1].text.startsWith(QStringLiteral("Лице с така коригираното от Вас ЕГН съществува")));
    EXPECT_NE(form.result(), QDialog::Accepted);

    // Back to the person's own EGN with a new name. The save succeeds only if the duplicate search
    // leaves out the record being edited.
    form.edEgn->setText(kValidEgn);
    form.edName->setText(QStringLiteral("НОВО ИМЕ"));
    form.btnOk->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("Select Oname from OOwners where Id=%1").arg(first)).toString(), QStringLiteral("НОВО ИМЕ"));
}

// --- trader owners -----------------------------------------------------------------------

TEST_F(Owners, FirmFormChecksThenSavesATraderWithTrimmedValues)
{
    // The refusals come in the order kind of trader, court, BULSTAT, name, with one field put
    // right before each new click.
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    TfrmAddFirmaOwnerF form(mobj, kValidTaxNumber, kValidBulstat, QStringLiteral("Дан.номер: ..."));
    EXPECT_EQ(form.edDnom->text(), kValidTaxNumber);
    form.btnOk->click();
    form.cbRvid->setCurrentIndex(0);
    form.btnOk->click();
    form.cbCourt->setKeyValue(QStringLiteral("03"));
    form.edBulstat->setText(QStringLiteral("123456789"));
    form.btnOk->click();
    // The valid number with a blank on both sides gets past the BULSTAT check, as the next message
    // is about the name. Trimming therefore happens before the check and not just when saving.
    form.edBulstat->setText(QStringLiteral(" ") + kValidBulstat + QStringLiteral(" "));
    form.btnOk->click();
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Изберете - вид на търговеца"),
                                       QStringLiteral("Изберете - Окръжен съд регистрирал фирмата"),
                                       QStringLiteral("Въведеният от Вас Булстат не е верен! Моля проверете"),
                                       QStringLiteral("Въведете името на лицето")}));
    // The earlier refusals are dropped because a successful save of a trader also shows a message,
    // which is then compared alone.
    ui.messages.clear();
    form.edName->setText(QStringLiteral("  ЗОРА ООД "));
    form.address->edAddr->setText(QStringLiteral("бул. 1"));
    form.btnOk->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Стопанският субект е добавен! Можете да добавите лица представляващи фирмата")});
    const int id = form.savedId();
    EXPECT_EQ(scalar(QStringLiteral("Select Obulstat from OOwners where Id=%1").arg(id)).toString(), kValidBulstat);
    EXPECT_EQ(scalar(QStringLiteral("Select Oname from OOwners where Id=%1").arg(id)).toString(), QStringLiteral("ЗОРА ООД"));
    // A trader's identifier is stored in Odnom and Egn stays empty. QString() compares equal to
    // both a null and an empty text, so either stored form passes.
    EXPECT_EQ(scalar(QStringLiteral("Select Egn from OOwners where Id=%1").arg(id)).toString(), QString());
    EXPECT_EQ(scalar(QStringLiteral("Select Odnom from OOwners where Id=%1").arg(id)).toString(), kValidTaxNumber);
    EXPECT_EQ(count(QStringLiteral("Select Okind from OOwners where Id=%1").arg(id)), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from ObjOwners where OownersId=%1").arg(id)), 1);
}


// BULSTATs in the table may carry blanks, so the duplicate search must trim the stored side as
// well as the typed one. A plain comparison would miss the second firm here, whose number starts
// with a blank.
TEST_F(Owners, EditingAFirmComparesTrimmedBulstatsAndLeavesTheFirmItselfOut)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    // Older records keep blanks around their BULSTAT.
    const int firm = addFirm(mobj, kValidBulstat + QStringLiteral("  "), QStringLiteral("ПЪРВА"));
    addFirm(mobj, QStringLiteral(" ") + kOtherValidBulstat, QStringLiteral("ВТОРА"));

    NewsTold news;
    TfrmEdtFirmaF form(firm);
    // The form shows the number trimmed although the row holds two trailing blanks.
    EXPECT_EQ(form.edBulstat->text(), kValidBulstat);
    form.edBulstat->setText(kOtherValidBulstat);
    form.btnOk->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Фирма с така коригирания от Вас Булстат съществува")));
    EXPECT_NE(form.result(), QDialog::Accepted);

    ui.messages.clear();
    // The firm's own number again. It now equals its own trimmed row, so the save passes only when
    // the search excludes the edited Id.
    form.edBulstat->setText(kValidBulstat);
    form.edName->setText(QStringLiteral("ПЪРВА ЕООД"));
    form.btnOk->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("Select Oname from OOwners where Id=%1").arg(firm)).toString(), QStringLiteral("ПЪРВА ЕООД"));
    // The single entry carries the new name, so the refused attempt before it told nothing.
    EXPECT_EQ(news.texts, QStringList{QStringLiteral("Записано: собственик ПЪРВА ЕООД")});
}

// --- the owners window -----------------------------------------------------------------------

TEST_F(Owners, RemovingAnOwnerRemovesOnlyItsLink)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    addFirm(mobj, kValidBulstat, QStringLiteral("ФИРМА"));
    // Links the firm just added, which has the highest Id. Without this row the owners window
    // would have nothing to list.
    exec(QStringLiteral("Insert into ObjOwners(MobjId,OownersId) values(%1,(Select max(Id) from OOwners))").arg(mobj));
    TfrmObjOwnersF form(mobj, QStringLiteral("Вид Обект: Магазин"));
    ASSERT_EQ(form.grid->model()->rowCount(), 1);
    // No row is selected by the test, so the details must already be filled for the current row
    // when the window opens.
    EXPECT_TRUE(form.lblDetails->text().contains(QStringLiteral("Булстат ") + kValidBulstat));
    // The first answer declines and the link must survive; the second accepts. Each answer is
    // queued before its trigger because the question is asked during it.
    ui.answers.enqueue(QMessageBox::No);
    form.sbDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from ObjOwners")), 1);
    ui.answers.enqueue(QMessageBox::Yes);
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Потвърдете премахването на лицето"),
                                       QStringLiteral("Потвърдете премахването на лицето")}));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from ObjOwners")), 0);
    // The owner record itself is still there after its link is gone.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from OOwners")), 1);
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
}

// After an owner is added, the list must be reloaded and placed on the new row, not left on the
// firm that was current before.
TEST_F(Owners, ANewOwnerIsCurrentInTheObjectsList)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    addFirm(mobj, kValidBulstat, QStringLiteral("ФИРМА"));
    exec(QStringLiteral("Insert into ObjOwners(MobjId,OownersId) values(%1,(Select max(Id) from OOwners))").arg(mobj));
    TfrmObjOwnersF form(mobj, QStringLiteral("Вид Обект: Магазин"));
    ASSERT_EQ(form.grid->model()->rowCount(), 1);
    // Both handlers are registered before the trigger, since the person form opens from inside the
    // step's OK click and the whole chain runs within sbNew.
    onNextDialog<TfrmAddNewOwnerF>([](TfrmAddNewOwnerF *d) {
        d->cbKind->setKeyValue(0);
        d->edIdentifier->setText(kValidEgn);
        d->btnOk->click();
    });
    onNextDialog<TfrmAddPersonF>([](TfrmAddPersonF *d) {
        d->edName->setText(QStringLiteral("ЯНА ЯНЕВА"));
        d->address->edAddr->setText(QStringLiteral("ул. 1"));
        d->btnOk->click();
    });
    form.sbNew->trigger();
    ASSERT_EQ(form.grid->model()->rowCount(), 2) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.grid->currentValue(QStringLiteral("RONAME")).toString(), QStringLiteral("ЯНА ЯНЕВА"));
}

// The details panel must change its heading with the current row. Both kinds are in one list, so
// text left over from the previous row would be noticed.
TEST_F(Owners, TheDetailsHeadingFollowsTheOwnersKind)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    const int firm = addFirm(mobj, kValidBulstat, QStringLiteral("ФИРМА"));
    exec(QStringLiteral("Insert into OOwners(MobjId,Okind,Oname,Oregion,Onasme,Oaddr,Egn) "
                        "values(%1,0,'ИВАН ПЕТРОВ','03','10135','ул. 1','%2')").arg(mobj).arg(kValidEgn));
    // Read straight after the insert, before other rows can raise the highest Id.
    const int person = scalar(QStringLiteral("Select max(Id) from OOwners")).toInt();
    for (int owner : {firm, person})
        exec(QStringLiteral("Insert into ObjOwners(MobjId,OownersId) values(%1,%2)").arg(mobj).arg(owner));
    TfrmObjOwnersF form(mobj, QStringLiteral("Вид Обект: Магазин"));
    ASSERT_EQ(form.grid->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // Moves the grid to the row by its RID, which refreshes the details. The expectation comes
        // from that row's own ROKIND, so the test does not depend on the order of the rows.
        ASSERT_TRUE(form.grid->locate(form.grid->model()->rawValue(row, QStringLiteral("RID"))));
        const bool trader = form.grid->model()->rawValue(row, QStringLiteral("ROKIND")).toInt() == 1;
        const QString details = form.lblDetails->text();
        EXPECT_EQ(details.contains(QStringLiteral("ДАННИ ЗА СОБСТВЕНИК ЕТ ИЛИ Ю.Л.")), trader) << details.toStdString();
        EXPECT_EQ(details.contains(QStringLiteral("ДАННИ ЗА СОБСТВЕНИК ФИЗИЧЕСКО ЛИЦЕ")), !trader) << details.toStdString();
        EXPECT_EQ(details.contains(QStringLiteral("Фирмено дело")), trader) << details.toStdString();
    }
}

// Follows an owner from the add form to the text shown from the object's register form, with the
// owner options deciding which parts appear.
TEST_F(Owners, OwnersTextOfTheRegisterShowsTheOwnersDescription)
{
    QList<TRegSetting> options = TDatam::defaultOwnerOptions();
    // Switches on the name and EGN of persons and turns the other options off. Both comparisons
    // form the condition of the conditional operator, as == and || bind tighter than it. The
    // options are saved before the text is requested.
    for (TRegSetting &o : options)
        o.Value = o.Key == QStringLiteral("PersonName") || o.Key == QStringLiteral("PersonEgn") ? 1 : 0;
    OwnerOptionsStore(datam->db).save(options);
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    TfrmAddPersonF add(mobj, kValidEgn, 0, QString());
    add.edName->setText(QStringLiteral("МАРИЯ ИВАНОВА"));
    add.address->edAddr->setText(QStringLiteral("ул. 1"));
    add.btnOk->click();

    TfrmGetMobjF form(mobj);
    QString shown;
    QString title;
    onNextDialog<TfrmTextViewer>([&](TfrmTextViewer *v) {
        // The lines and title are copied out inside the handler, so the checks below do not touch
        // the viewer after it has closed.
        shown = v->lines().join(QLatin1Char('\n'));
        title = v->windowTitle();
    });
    form.sbOwnersText->trigger();
    EXPECT_TRUE(title.contains(QStringLiteral("Информация за собственици на обект"))) << title.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("МАРИЯ ИВАНОВА"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("ЕГН: ") + kValidEgn)) << shown.toStdString();
}

// --- representatives -------------------------------------------------------------------------

TEST_F(Owners, RepresentativeFormShowsItsFieldsInTheRegistersOrder)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    // An Id of 0 opens the form for a new representative of the given firm; a non-zero one loads
    // an existing record.
    TfrmAddOregF form(0, addFirm(mobj, kValidBulstat, QStringLiteral("ФИРМА")));
    auto *fields = form.findChild<QFormLayout *>();
    ASSERT_NE(fields, nullptr);
    QStringList captions;
    for (int row = 0; row < fields->rowCount(); ++row) {
        // A row may have no item in the label column, and the item may not hold a QLabel. Such
        // rows are skipped instead of being dereferenced.
        QLayoutItem *item = fields->itemAt(row, QFormLayout::LabelRole);
        if (auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr)
            captions << label->text().trimmed();
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Егн"), QStringLiteral("Вид"), QStringLiteral("Трите имена на лицето - представител"),
                                     QStringLiteral("Вид на лицето към стопанския субект"), QStringLiteral("Област"),
                                     QStringLiteral("Населено място"), QStringLiteral("Бул./Ул. Кв. бл. Вход Ет. Ар. N:"),
                                     QStringLiteral("Номер"), QStringLiteral("Пощ.код"), QStringLiteral("Тел."),
                                     QStringLiteral("Факс"), QStringLiteral("Ел. поща")}));
}

// Walks a representative through refusal, first save, edit and choice from the list. Rind is 1
// after the first save and 2 after the edit.
TEST_F(Owners, RepresentativeChecksThenIsSavedAndEachEditCountsUp)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    const int firm = addFirm(mobj, kValidBulstat, QStringLiteral("ФИРМА"));
    TfrmAddOregF form(0, firm);
    form.btnSave->click();
    typeText(form.edEgn, QStringLiteral("7501010011"));
    form.btnSave->click();
    form.cbIsAlien->setCurrentIndex(1); // a foreigner's number is not tested
    // The same number that was just refused now passes, and the next check in line, the person's
    // relation to the trader, is reported.
    form.btnSave->click();
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Невъведено ЕГН на лицето"),
                                       QStringLiteral("Въведеното от Вас Егн: 7501010011 не е коректно! Моля проверете."),
                                       QStringLiteral("Неизбрано лице към търговеца")}));
    form.edName->setText(QStringLiteral("ПЕТЪР ПЕТРОВ"));
    form.address->edAddr->setText(QStringLiteral("ул. 2"));
    form.cbKindPerson->setKeyValue(1);
    form.btnSave->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const int id = form.savedId();
    EXPECT_EQ(count(QStringLiteral("Select Rind from Oreg where Id=%1").arg(id)), 1);
    EXPECT_EQ(count(QStringLiteral("Select IsAlien from Oreg where Id=%1").arg(id)), 1);
    EXPECT_EQ(count(QStringLiteral("Select Owners_id from Oreg where Id=%1").arg(id)), firm);

    TfrmAddOregF edit(id, firm);
    EXPECT_EQ(edit.edName->text(), QStringLiteral("ПЕТЪР ПЕТРОВ"));
    // Nothing was changed in the form, yet this save still counts as an edit and raises Rind from
    // 1 to 2.
    edit.btnSave->click();
    ASSERT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select Rind from Oreg where Id=%1").arg(id)), 2);

    TfrmOregPerOwnersF list(firm, QStringLiteral("Към Фирма:ФИРМА"));
    ASSERT_EQ(list.grid->model()->rowCount(), 1);
    // Activating a row closes the list with the representative's Id as the dialog result, which is
    // how a caller learns who was chosen.
    emit list.grid->rowActivated(0);
    EXPECT_EQ(list.result(), id);
}

// --- records another station changed ---------------------------------------------------

TEST_F(Owners, SavingAnOwnerAnotherStationDeletedSaysSoAndKeepsTheFormOpen)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    const int firm = addFirm(mobj, kValidBulstat, QStringLiteral("ФИРМА"));
    TfrmEdtFirmaF form(firm);
    // Deleted directly in the table after the form has read it, which plays the part of the other
    // station.
    exec(QStringLiteral("Delete from OOwners where Id=%1").arg(firm));
    form.btnOk->click();
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.messages.first().text,
              QStringLiteral("Грешка при запис на промените по лицето\nError in Edit Person\nЗаписът не е намерен: изтрит е от друга работна "
                             "станция. Промените не са записани."));
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from OOwners")), 0) << "nothing inserted instead";
}

// The same rule for representatives: a save for a vanished Oreg row gives a message, leaves the
// form open and does not insert the record again.
TEST_F(Owners, SavingARepresentativeAnotherStationDeletedSaysSoAndKeepsTheFormOpen)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    const int firm = addFirm(mobj, kValidBulstat, QStringLiteral("ФИРМА"));
    // A fixed Id of 40 lets the form and the delete name the row without looking it up.
    exec(QStringLiteral("Insert into Oreg(Id,Owners_id,Oname,Egn,RegionCode,NasmeCode,Addr_street,IsAlien) "
                        "values(40,%1,'ПЕТЪР','%2','03','10135','ул. 2',0)")
             .arg(firm)
             .arg(kValidEgn));
    TfrmAddOregF form(40, firm);
    exec(QStringLiteral("Delete from Oreg where Id=40"));
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Грешка при запис на промените по лицето\nError in Edit Person\nЗаписът не е намерен")));
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Oreg")), 0);
}

// --- deleting a representative ---------------------------------------------------------

struct OregUse
{
    // Used as the test name suffix, under the same naming limits as in StepCase.
    const char *what;
    // SQL run before the deletion to create a row that refers to the representative; empty when
    // nobody refers to him.
    const char *setup; // the representative is 40
    const char *message; // empty: deleted
};

// Takes addFirm from Owners and the case from WithParamInterface.
class OregDelete : public Owners, public ::testing::WithParamInterface<OregUse>
{
};

// A representative may be deleted only while no row in Docs, Docs2 or Request points to him
// through Oreg_id.
TEST_P(OregDelete, RefusesWhileADocumentOrApplicationNamesHim)
{
    const int mobj = addObject(QStringLiteral("ОБЕКТ"));
    const int firm = addFirm(mobj, kValidBulstat, QStringLiteral("ФИРМА"));
    exec(QStringLiteral("Insert into Oreg(Id,Owners_id,Oname) values(40,%1,'ПЕТЪР')").arg(firm));
    // Tests the first character, so an empty setup string runs no statement.
    if (*GetParam().setup)
        exec(QString::fromUtf8(GetParam().setup));
    TfrmOregPerOwnersF list(firm, QStringLiteral("Към Фирма:ФИРМА"));
    ASSERT_EQ(list.grid->model()->rowCount(), 1);
    // The user confirms in each case, so a refusal comes from the references found and not from
    // the answer.
    ui.answers.enqueue(QMessageBox::Yes);
    list.sbDelete->trigger();
    const QString message = QString::fromUtf8(GetParam().message);
    // The confirmation is recorded like other messages and comes first; a refusal follows it as a
    // second text.
    QStringList expected{QStringLiteral("Сигурни ли сте, че желаете да премахнете: ПЕТЪР")};
    if (!message.isEmpty())
        expected << message;
    EXPECT_EQ(ui.texts(), expected);
    // The row count must agree with the message: gone when nothing was refused, still present
    // otherwise.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Oreg")), message.isEmpty() ? 0 : 1);
}

// Docs and Docs2 are separate tables that lead to the same refusal about documents, so each needs
// its own case. Applications have their own wording.
INSTANTIATE_TEST_SUITE_P(
    Representatives, OregDelete,
    ::testing::Values(
        OregUse{"unused", "", ""},
        OregUse{"document", "Insert into Docs(Id,Oreg_id) values(70,40)",
                "Не мога да премахна лицето, защото по него намирам издадени документи! Ако желаете да премахнете "
                "задължително това лице моля обадете се на Администратора или първо посочете друго лице в документите"},
        OregUse{"document_copy", "Insert into Docs2(Id,Oreg_id) values(70,40)",
                "Не мога да премахна лицето, защото по него намирам издадени документи! Ако желаете да премахнете "
                "задължително това лице моля обадете се на Администратора или първо посочете друго лице в документите"},
        OregUse{"application", "Insert into Request(Runiq,Oreg_id,ReqStatus) values(70,40,2)",
                "Не мога да премахна лицето, защото по него намирам входящи заявления! Ако желаете да премахнете "
                "задължително това лице моля обадете се на Администратора или първо посочете друго лице в заявленията"}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

} // namespace
