/*
 * Drives the forms for operators (traders and persons) and their managers, the register, the
 * search and the document's operator window, and checks the outcome on the widgets and with SQL on
 * the test database. Modal dialogs are answered by functions queued with thenDialog, which must be
 * queued before the trigger that opens the dialog, because that call returns only once the dialog
 * is closed. Messages collect in ui.messages and confirmations take their reply from ui.answers,
 * so a test that goes through several steps either clears the messages or counts them
 * cumulatively. Most failures are staged by spoiling one field of a valid form or by a database
 * trigger set with failOn.
 */
#include "db/query.h"
#include "operators_fixture.h"
#include "support/news_told.h"

#include "app/command_actions.h"
#include "app/frm_main.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "objects/frm_add_owner.h"
#include "operators/frm_add_oman.h"
#include "operators/frm_man_per_oman.h"
#include "operators/frm_reg_my_oman.h"
#include "operators/frm_reg_oman.h"
#include "operators/frm_srch_omanager.h"
#include "operators/oman_ui.h"
#include "operators/operator_search.h"
#include "operators/operators.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Operators = OperatorsTest;

// Compared as a whole in the document window's test, so the trailing blank is part of the expected
// text; the register's refusals only compare the start of the message.
const char kDocsWarning[] =
    "Не мога да премахна лицето, защото по него намирам издадени документи! Ако желаете да премахнете "
    "задължително това лице от регистъра моля обадете се на Администратора или първо премахнете документите, "
    "които сте му издали ";

// A trader form filled so that it passes every check.
void fillTrader(TfrmAddOmanF &f)
{
    // Key 2 is the legal form that the register shows as ООД. Region and settlement are not filled
    // here because a new form already opens on the municipality's own, 03 and 10135.
    f.cbRvid->setKeyValue(2);
    f.cbCourt->setKeyValue(QStringLiteral("03"));
    typeText(f.edName, QStringLiteral("Зора"));
    f.edFdelo->setText(QStringLiteral("123/2004"));
    f.edAddr->setText(QStringLiteral("бул. Владислав 12"));
    f.edBulstat->setText(kValidBulstat);
    f.edDnom->setText(kValidTaxNumber);
    f.edPkod->setText(QStringLiteral("9000"));
    f.edPhone->setText(QStringLiteral("052 600 600"));
}

// The EGN is a parameter so that callers can pass a wrong, a foreign or an empty number while the
// rest of the form stays valid.
void fillPerson(TfrmAddOman2F &f, const QString &egn)
{
    typeText(f.edName, QStringLiteral("Иван Петров Иванов"));
    f.edEgn->setText(egn);
    f.edAddr->setText(QStringLiteral("ул. Шипка 3"));
    f.edJk->setText(QStringLiteral("Чайка"));
    f.edPkod->setText(QStringLiteral("9010"));
    f.edPhone->setText(QStringLiteral("0888 123"));
    f.edEmail->setText(QStringLiteral("ivan@example.bg"));
}

// --- the trader form ---------------------------------------------------------------

TEST_F(Operators, TraderFormOpensForAKindOneOnTheMunicipalitysAddress)
{
    // Id 0 opens the form for a new operator; any stored id loads that row for editing.
    TfrmAddOmanF form(0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Лице извършващо дейността"));
    EXPECT_EQ(form.cbKind->keyValue().toInt(), 1);
    EXPECT_FALSE(form.cbKind->isEnabled());
    EXPECT_EQ(form.address->region(), QStringLiteral("03"));
    EXPECT_EQ(form.address->nasme(), QStringLiteral("10135"));
    EXPECT_EQ(form.address->lblPrefix->text(), QStringLiteral("гр."));
    // Legal form and court get no preselection, unlike the address, so the clerk has to choose
    // them himself.
    EXPECT_FALSE(form.cbRvid->keyValue().isValid());
    EXPECT_FALSE(form.cbCourt->keyValue().isValid());
    EXPECT_EQ(form.edPkod->text(), QStringLiteral("0"));
}

TEST_F(Operators, WithoutASettlementItsListLinesUpWithTheFieldsAbove)
{
    TfrmAddOman2F form(0, 0, std::nullopt);
    // Clearing the region also leaves the settlement without a value, which the assertion below
    // relies on.
    form.address->cbRegion->setKeyValue({});
    // The form has to be shown: the layout places the widgets only then, and isVisible at the end
    // is false for a child of a hidden window.
    form.show();
    ASSERT_FALSE(form.address->cbNasme->keyValue().isValid());
    // Both positions are mapped to the form because x() alone is relative to each widget's own
    // parent.
    EXPECT_EQ(form.address->cbNasme->mapTo(&form, QPoint()).x(), form.address->cbRegion->mapTo(&form, QPoint()).x());
    form.address->choose(QStringLiteral("03"), QStringLiteral("10135"));
    EXPECT_TRUE(form.address->lblPrefix->isVisible());
}

TEST_F(Operators, SavedTraderHasEveryFieldAndNoManager)
{
    TfrmAddOmanF form(0);
    fillTrader(form);
    // The blanks around the text must be gone in the stored row, which expects plain "Левски".
    form.edJk->setText(QStringLiteral("  Левски "));
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const int id = form.savedId();
    ASSERT_GT(id, 0);
    // In SQL a NULL in any part makes the whole concatenation NULL, so this one comparison also
    // proves that none of the listed columns was left NULL.
    const QString row = text(QStringLiteral("Select ONAME||'|'||ORVID||'|'||OFDELO||'|'||OBULSTAT||'|'||ODNOM||'|'||"
                                            "OCOURTREG||'|'||OREGION||'|'||ONASME||'|'||OADDR||'|'||ADDR_JK||'|'||"
                                            "ADDR_PKOD||'|'||PHONE||'|'||KINDCUST from Omanagers where Id=%1")
                                 .arg(id));
    EXPECT_EQ(row, QStringLiteral("Зора|2|123/2004|123456786|1234567892|03|03|10135|бул. Владислав 12|Левски|9000|"
                                  "052 600 600|1"));
    // A trader is saved without a manager row; only the person form writes one along with the
    // operator.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager")), 0);
}

// Every save says so in the status bar; a refused one says nothing there.
TEST_F(Operators, SavesAreToldInTheStatusBarAndRefusalsAreNot)
{
    // Collects the status bar texts over the whole test, so the final list also checks their order
    // and that each save tells exactly one.
    NewsTold news;
    {
        TfrmAddOmanF refused(0);
        fillTrader(refused);
        refused.edName->clear();
        refused.btnSave->click();
        EXPECT_TRUE(news.texts.isEmpty()) << news.texts.join(QLatin1Char('|')).toStdString();
    }
    // The refusal above left its message box text here; without clearing it the check for no
    // messages further down would fail.
    ui.messages.clear();
    TfrmAddOmanF trader(0);
    fillTrader(trader);
    trader.btnSave->click();
    TfrmAddOman2F person(0, PersonOperator, std::nullopt);
    fillPerson(person, kValidEgn);
    person.btnSave->click();
    // Reopens the trader just saved. Editing tells the same text as inserting, which is why
    // "търговец Зора" stands twice in the expected list.
    TfrmAddOmanF edited(trader.savedId());
    edited.edPhone->setText(QStringLiteral("052 700 700"));
    edited.btnSave->click();
    TfrmAddManF manager(0, trader.savedId());
    typeText(manager.edName, QStringLiteral("Петър Петров"));
    // The person saved above has the same EGN. The manager is still accepted, so the check for a
    // second person with one EGN does not extend to managers.
    manager.edEgn->setText(kValidEgn);
    manager.edAddr->setText(QStringLiteral("ул. Шипка 3"));
    manager.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(news.texts, QStringList({QStringLiteral("Записано: търговец Зора"),
                                       QStringLiteral("Записано: лице Иван Петров Иванов"),
                                       QStringLiteral("Записано: търговец Зора"),
                                       QStringLiteral("Записано: представляващ Петър Петров")}));
}

// One way to spoil a form that would otherwise be saved, with the message and icon that must
// answer it.
struct TraderCheck
{
    const char *what;
    std::function<void(TfrmAddOmanF &)> spoil;
    const char *message;
    QMessageBox::Icon icon;
};

class TraderFormChecks : public OperatorsTest, public ::testing::WithParamInterface<TraderCheck>
{
};

TEST_P(TraderFormChecks, RefusesWithTheFirstFailureAndSavesNothing)
{
    // Holds kValidBulstat, so that the duplicate case has something to collide with; it is also
    // the one row that the final count expects.
    addOperator(QStringLiteral("Друг търговец"), TraderOperator, {}, kValidBulstat);
    TfrmAddOmanF form(0);
    fillTrader(form);
    // fillTrader has just entered the BULSTAT of the trader above. Without another valid number
    // here, cases whose own check passed would still be refused as duplicates, and for the wrong
    // reason.
    form.edBulstat->setText(kOtherValidBulstat);
    GetParam().spoil(form);
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(ui.messages.first().icon, GetParam().icon);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 1);
}

// The wrong numbers have the right length and fail on their check digit. For BULSTAT 12345678 the
// weights 1 to 8 give 204, and 204 mod 11 is 6, so 123456786 is accepted and 123456789 is not.
// Likewise 1234567892 is accepted as a tax number and 1234567890 is refused. The duplicate case
// has blanks around the number, so it is only caught if the value is trimmed before it is looked
// up.
INSTANTIATE_TEST_SUITE_P(
    InOrder, TraderFormChecks,
    ::testing::Values(
        TraderCheck{"kind_of_trader",
                    [](TfrmAddOmanF &f) {
                        // Two fields are spoiled at once: the region would be refused too, so
                        // getting the message about the kind of trader proves that this check
                        // comes first.
                        f.cbRvid->setKeyValue({});
                        f.address->cbRegion->setKeyValue({});
                    },
                    "Неизбран вид на търговеца", QMessageBox::Critical},
        TraderCheck{"region", [](TfrmAddOmanF &f) { f.address->cbRegion->setKeyValue({}); }, "Неизбрана област ",
                    QMessageBox::Critical},
        TraderCheck{"settlement", [](TfrmAddOmanF &f) { f.address->cbNasme->setKeyValue({}); },
                    "Неизбрано населено място", QMessageBox::Critical},
        TraderCheck{"name", [](TfrmAddOmanF &f) { f.edName->setText(QStringLiteral("   ")); },
                    "Неизбрана фирма или трите имена на лицето ", QMessageBox::Critical},
        TraderCheck{"street", [](TfrmAddOmanF &f) { f.edAddr->clear(); },
                    "Неизбран адрес на управление на фирмата или адрес на лицето", QMessageBox::Critical},
        TraderCheck{"tax_number", [](TfrmAddOmanF &f) { f.edDnom->setText(QStringLiteral("1234567890")); },
                    "Въведеният от Вас данъчен номер(Егн на ЕТ) не е коректен", QMessageBox::Critical},
        TraderCheck{"bulstat", [](TfrmAddOmanF &f) { f.edBulstat->setText(QStringLiteral("123456789")); },
                    "Въведеният от Вас Булстат за търговеца не е коректен", QMessageBox::Critical},
        TraderCheck{"duplicate_bulstat", [](TfrmAddOmanF &f) { f.edBulstat->setText(QStringLiteral(" 123456786 ")); },
                    "Съществува в регистъра на лицата извършващи дейността лице с въвеждания от Вас Булстат! Моля "
                    "проверете",
                    QMessageBox::Warning}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

TEST_F(Operators, SoleTradersEgnServesAsTaxNumber)
{
    TfrmAddOmanF form(0);
    fillTrader(form);
    // The legal form stays at key 2, shown as ООД, so an EGN is accepted in this field whatever
    // kind of trader is chosen.
    form.edDnom->setText(kValidEgn);
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(text(QStringLiteral("Select ODNOM from Omanagers")), kValidEgn);
}

TEST_F(Operators, EditingMayGiveATraderAnothersBulstat)
{
    // The same BULSTAT would be refused for a new trader. The duplicate check does not stop an
    // edit, so two rows may end up with one number.
    addOperator(QStringLiteral("Първи"), TraderOperator, {}, kValidBulstat);
    const int id = addOperator(QStringLiteral("Втори"), TraderOperator, {}, kOtherValidBulstat);
    TfrmAddOmanF form(id);
    EXPECT_EQ(form.edName->text(), QStringLiteral("Втори"));
    EXPECT_EQ(form.cbRvid->keyValue().toInt(), 2);
    form.edBulstat->setText(kValidBulstat);
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(form.savedId(), id);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers where OBULSTAT='%1'").arg(kValidBulstat)), 2);
}

// Another station deleted the row while the form was open: nothing is saved, the clerk is told.
TEST_F(Operators, SavingAnOperatorOrManagerAnotherStationDeletedSaysSoAndKeepsTheFormOpen)
{
    // The common end of both messages; each form puts its own heading and an English line in front
    // of it.
    const QString gone = QStringLiteral("Записът не е намерен: изтрит е от друга работна станция. Промените не са записани.");
    const int id = addOperator(QStringLiteral("Зора ООД"), TraderOperator, {}, kValidBulstat);
    const int manager = addManager(id, QStringLiteral("Иван Иванов"), kValidEgn);
    {
        // The form must be opened before the row is deleted: it then holds loaded data and saves
        // by an id that no longer exists.
        TfrmAddManF form(manager, id);
        exec(QStringLiteral("Delete from manager where Id=%1").arg(manager));
        form.btnSave->click();
        ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ui.messages.first().text, QStringLiteral("Грешка при запис на промените по лицето\nError in Insert New Person\n") + gone);
        EXPECT_NE(form.result(), QDialog::Accepted);
        // An update that touches no row must not fall back to an insert, which would bring the
        // deleted manager back under a new id.
        EXPECT_EQ(count(QStringLiteral("Select count(*) from manager")), 0) << "nothing inserted instead";
    }
    ui.messages.clear();
    TfrmAddOmanF form(id);
    // Deletes the operator behind the open form's back, as above for the manager; his only manager
    // is already gone by now.
    exec(QStringLiteral("Delete from Omanagers where Id=%1").arg(id));
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui.messages.first().text, QStringLiteral("Грешка при запис на промените по лицето, извършващо дейността\nError in Edite Omanagers\n") + gone);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 0);
}

TEST_F(Operators, NewTraderIsFilledFromTheFirmLookup)
{
    const int known = addOperator(QStringLiteral("Известна ООД"), TraderOperator, kValidTaxNumber, kValidBulstat,
                                  QStringLiteral("77/2001"));
    // addOperator leaves the block at its default and writes another settlement, so these values
    // can only reach the form through the lookup and not through the defaults of a new form.
    exec(QStringLiteral("Update Omanagers set ADDR_BLOK='12', ADDR_PKOD=9002, OCOURTREG='02', ONASME='20001' "
                        "where Id=%1").arg(known));
    // Id 0 together with a looked-up record means a new operator filled in advance: the known firm
    // is a source of values, not the row being edited.
    TfrmAddOmanF form(0, datam->LookupFirma(kValidTaxNumber, kValidBulstat));
    EXPECT_EQ(form.edName->text(), QStringLiteral("Известна ООД"));
    EXPECT_EQ(form.edFdelo->text(), QStringLiteral("77/2001"));
    EXPECT_EQ(form.edBlok->text(), QStringLiteral("12"));
    EXPECT_EQ(form.edPkod->text(), QStringLiteral("9002"));
    EXPECT_EQ(form.cbRvid->keyValue().toInt(), 2);
    EXPECT_EQ(form.cbCourt->keyValue().toString(), QStringLiteral("02"));
    EXPECT_EQ(form.address->nasme(), QStringLiteral("20001"));
}

TEST_F(Operators, TraderInsertFailureIsReportedAndRolledBack)
{
    // The trigger raises an exception inside the form's own INSERT, after all the checks on the
    // fields have passed.
    failOn(QStringLiteral("OMANAGERS"), QStringLiteral("BEFORE INSERT"));
    TfrmAddOmanF form(0);
    fillTrader(form);
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    // Only the start is compared, because the database's own error text follows the last line
    // break.
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Грешка при запис на новото лице, извършващо дейността\nError in Insert Omanagers\n")));
    EXPECT_NE(form.result(), QDialog::Accepted);
    // A failed save must end its transaction as well; one left open would go on holding its locks
    // and its view of the data.
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);
}

// --- the person form ----------------------------------------------------------------

TEST_F(Operators, PersonIsWrittenWithHisOwnManagerRow)
{
    TfrmAddOman2F form(0, PersonOperator);
    EXPECT_EQ(form.cbKind->keyValue().toInt(), 0);
    fillPerson(form, kValidEgn);
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    const int id = form.savedId();
    ASSERT_GT(id, 0);
    // A person's EGN is kept in ODNOM, the column of a trader's tax number, and the legal form and
    // court columns get 0.
    EXPECT_EQ(text(QStringLiteral("Select ODNOM||'|'||KINDCUST||'|'||ORVID||'|'||OCOURTREG||'|'||ADDR_JK "
                                  "from Omanagers where Id=%1").arg(id)),
              kValidEgn + QStringLiteral("|0|0|0|Чайка"));
    // The manager row repeats the person's name, number and address. It starts with state 0, RIND
    // 1 and no alien mark, and belongs to the operator through Omanagers_id.
    EXPECT_EQ(text(QStringLiteral("Select ONAME||'|'||EGN||'|'||REGIONCODE||'|'||NASMECODE||'|'||ADDR||'|'||POSTALCODE"
                                  "||'|'||EMAIL||'|'||KINDPERSON||'|'||STAT||'|'||RIND||'|'||ISALIEN||'|'||MOBJID "
                                  "from manager where Omanagers_id=%1").arg(id)),
              QStringLiteral("Иван Петров Иванов|") + kValidEgn
                  + QStringLiteral("|03|10135|ул. Шипка 3|9010|ivan@example.bg|0|0|1|0|0"));
}

TEST_F(Operators, ForeignPersonIsSavedWithAnyEnchAsAnAlienManager)
{
    TfrmAddOman2F form(0, ForeignPersonOperator);
    // This would be refused as an EGN. For a foreign person the number is taken as typed.
    fillPerson(form, QStringLiteral("123"));
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty());
    // count() hands back the number the query selects, so here it is the stored kind itself, 2 for
    // a foreign person, and not a number of rows.
    EXPECT_EQ(count(QStringLiteral("Select KINDCUST from Omanagers where ODNOM='123'")), 2);
    EXPECT_EQ(count(QStringLiteral("Select ISALIEN from manager where EGN='123'")), 1);
}

TEST_F(Operators, PersonWithABadEgnIsRefused)
{
    TfrmAddOman2F form(0, PersonOperator);
    // The month part is 13. An EGN allows 01 to 12, or the same with 20 or 40 added for other
    // centuries, so this is no date.
    fillPerson(form, QStringLiteral("7513010010"));
    form.btnSave->click();
    ASSERT_EQ(ui.texts(), QStringList{QStringLiteral("Въведеният от Вас ЕГН не е коректен")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 0);
}

TEST_F(Operators, SecondPersonWithTheSameEgnIsRefused)
{
    // insertPerson keeps the EGN as this operator's ODNOM, and that is where the new form must
    // find it.
    addOperator(QStringLiteral("Иван"), PersonOperator, kValidEgn);
    TfrmAddOman2F form(0, PersonOperator);
    fillPerson(form, kValidEgn);
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QStringLiteral("Съществува в регистъра на лицата извършващи дейността лице с "
                                                       "въвеждания от Вас Дан.N:/Егн! Моля проверете"));
    EXPECT_EQ(ui.messages.first().icon, QMessageBox::Warning);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 1);
}

TEST_F(Operators, ForeignPersonWithoutEnchIsNotTakenForATraderWithoutTaxNumber)
{
    // Has no tax number. If an empty number were looked up like any other, the foreign person
    // below would be taken for this trader and refused.
    addOperator(QStringLiteral("Без номер ООД"), TraderOperator, {}, kValidBulstat);
    TfrmAddOman2F form(0, ForeignPersonOperator);
    fillPerson(form, {});
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 2);
}

TEST_F(Operators, FailedManagerRowLeavesNoPersonOperatorBehind)
{
    // Lets the operator row go in and stops the manager row that follows it, so the save fails
    // halfway.
    failOn(QStringLiteral("MANAGER"), QStringLiteral("BEFORE INSERT"));
    TfrmAddOman2F form(0, PersonOperator);
    fillPerson(form, kValidEgn);
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    // The heading speaks of Omanagers although the manager row failed: both inserts are one save
    // with one error message.
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Грешка при запис на новото лице, извършващо дейността\nError in Insert Omanagers\n")));
    EXPECT_NE(form.result(), QDialog::Accepted);
    // Both rows have to be in one transaction; if the operator were committed first, a person
    // without his manager row would remain here.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 0);
}

TEST_F(Operators, EditedPersonKeepsHisKindAndManager)
{
    const int id = addOperator(QStringLiteral("Мария"), ForeignPersonOperator, QStringLiteral("555"));
    // The kind passed in is meant for new persons. For a stored id the row's own kind counts,
    // otherwise opening a foreign person this way would turn him into a local one and subject
    // "555" to the EGN check.
    TfrmAddOman2F form(id, PersonOperator);
    EXPECT_EQ(form.cbKind->keyValue().toInt(), 2) << "the stored kind wins";
    EXPECT_EQ(form.edEgn->text(), QStringLiteral("555"));
    form.edName->setText(QStringLiteral("Мария Георгиева"));
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(text(QStringLiteral("Select ONAME||'|'||KINDCUST from Omanagers where Id=%1").arg(id)),
              QStringLiteral("Мария Георгиева|2"));
    // insertPerson has already written one manager row; the edit must not add a second.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager where Omanagers_id=%1").arg(id)), 1);
}

TEST_F(Operators, NamesAreWrittenInCapitalsWhenTheAdministrationAsks)
{
    // Overrides the 0 that the fixture writes to Cfg and loads. The text is typed because the
    // capitals have to appear during entry, before any save.
    datam->NamesInUpperCase = 1;
    TfrmAddOman2F form(0, PersonOperator);
    typeText(form.edName, QStringLiteral("иван"));
    EXPECT_EQ(form.edName->text(), QStringLiteral("ИВАН"));
}

// --- the register -----------------------------------------------------------------

TEST_F(Operators, TheMenuCommandOpensTheRegisterForEveryLevel)
{
    TfrmMainF window;
    registerOperatorCommands(window);
    EXPECT_TRUE(window.actionFor(Command::Operators)->isEnabled());
    // The lowest level used in these tests; opening the register is open to it, while commands
    // inside the register ask for more.
    CurrentAccessLevel = 0;
    bool opened = false;
    // Queued first, since runCommand comes back only after the register has been closed. The flag
    // tells an opened register from a command that silently did nothing.
    thenDialog<TfrmRegOManF>([&opened](TfrmRegOManF *f) {
        opened = true;
        f->sbExit->trigger();
    });
    window.runCommand(Command::Operators);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Operators, RegisterListsOperatorsByNameAndLocatesThePreselected)
{
    // Inserted out of order on purpose. The list sorts by name, giving Алфа in row 0, Бета in row
    // 1 and Гама in row 2, so row 1 proves the sorting.
    addOperator(QStringLiteral("Бета"));
    const int alpha = addOperator(QStringLiteral("Алфа"));
    addOperator(QStringLiteral("Гама"), PersonOperator, kValidEgn);
    TfrmRegOManF form(alpha);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Регистър на лица извършващи дейността"));
    ASSERT_EQ(form.grid->model()->rowCount(), 3);
    EXPECT_EQ(form.grid->model()->rawValue(1, QStringLiteral("RONAME")).toString(), QStringLiteral("Бета"));
    EXPECT_EQ(form.grid->currentKey().toInt(), alpha);
    EXPECT_EQ(form.grid->model()->rawValue(1, QStringLiteral("RNAMEINIORVID")).toString(), QStringLiteral("ООД"));
}

TEST_F(Operators, RegisterReadsALargeListInBatches)
{
    // All rows go in through one transaction and one query whose parameter is bound anew each
    // time.
    fb::inWriteScope(datam->db, [&](fb::Transaction &tr) {
        fb::Query q(tr, QStringLiteral("Insert into Omanagers(ONAME,KINDCUST) values(:n,1)"));
        // The number of rows must stay above GridModel::kBatch. If the batch grew to 2500 or more,
        // the model would be complete after its first read and the test would fail.
        for (int i = 0; i < 2500; ++i) {
            q.bind(QStringLiteral("n"), QStringLiteral("Фирма %1").arg(i));
            q.exec();
        }
    });
    TfrmRegOManF form;
    EXPECT_EQ(form.grid->model()->rowCount(), grid::GridModel::kBatch);
    EXPECT_FALSE(form.grid->model()->isComplete());
}

TEST_F(Operators, DoubleClickPicksTheOperator)
{
    addOperator(QStringLiteral("Алфа"));
    const int beta = addOperator(QStringLiteral("Бета"));
    // Row 1 is Бета because of the sorting by name. The signal is emitted directly in place of a
    // real double click.
    thenDialog<TfrmRegOManF>([](TfrmRegOManF *f) { emit f->grid->rowActivated(1); });
    EXPECT_EQ(ChooseOman(), beta);
    thenDialog<TfrmRegOManF>([](TfrmRegOManF *f) { f->sbExit->trigger(); });
    // Бета is preselected here, yet leaving by the exit command returns nullopt and not the
    // preselected id.
    EXPECT_EQ(ChooseOman(beta), std::nullopt);
}

TEST_F(Operators, NewTraderThroughTheRegisterIsFoundByHisBulstatAndBecomesCurrent)
{
    // The known firm: the chooser below gets only its BULSTAT, so the trader form can be filled by
    // that number alone.
    addOperator(QStringLiteral("Стара ООД"), TraderOperator, kValidTaxNumber, kValidBulstat, QStringLiteral("9/1999"));
    TfrmRegOManF reg;
    thenDialog<TfrmChosenKindPersonF>([](TfrmChosenKindPersonF *f) {
        f->cbKind->setKeyValue(1);
        f->edBulstat->setText(kValidBulstat);
        f->btnOk->click();
    });
    // Queued second, because the register opens the chooser first and the trader form only after
    // it is confirmed.
    thenDialog<TfrmAddOmanF>([](TfrmAddOmanF *f) {
        EXPECT_EQ(f->edFdelo->text(), QStringLiteral("9/1999")) << "filled from the firm lookup";
        // Saving it again as new is refused: the BULSTAT is taken.
        f->btnSave->click();
        // The refused save left the dialog open with its contents, so correcting the BULSTAT is
        // enough for the second attempt to go through.
        f->edBulstat->setText(kOtherValidBulstat);
        f->edName->setText(QStringLiteral("Нова ООД"));
        f->btnSave->click();
    });
    reg.sbNew->trigger();
    EXPECT_TRUE(allDialogsAnswered());
    // The one message is the refusal of the first save; the second one succeeded without a message
    // box.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Съществува в регистъра")));
    EXPECT_EQ(reg.grid->model()->rowCount(), 2);
    // The register has to reload and move to the new row; Нова ООД sorts before Стара ООД, but the
    // point is that the saved operator is current.
    EXPECT_EQ(reg.grid->currentValue(QStringLiteral("RONAME")).toString(), QStringLiteral("Нова ООД"));
}

TEST_F(Operators, NewPersonThroughTheRegisterGetsHisManagerRow)
{
    TfrmRegOManF reg;
    thenDialog<TfrmChosenKindPersonF>([](TfrmChosenKindPersonF *f) {
        f->cbKind->setKeyValue(0);
        f->edIdentifier->setText(kValidEgn);
        f->btnOk->click();
    });
    thenDialog<TfrmAddOman2F>([](TfrmAddOman2F *f) {
        // Must be checked before fillPerson, which writes the same EGN into the field and would
        // hide an empty one.
        EXPECT_EQ(f->edEgn->text(), kValidEgn) << "the chooser's EGN is not typed again";
        fillPerson(*f, kValidEgn);
        f->btnSave->click();
    });
    reg.sbNew->trigger();
    EXPECT_TRUE(allDialogsAnswered());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    // The join gives 1 only if the manager row belongs to the new operator and repeats both his
    // number and his name.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager M join Omanagers O on O.Id=M.Omanagers_id "
                                   "where M.EGN=O.ODNOM and M.ONAME=O.ONAME")),
              1);
}

// A trader the register does not know yet: the tax number and BULSTAT typed in the
// chooser are in the trader form, not typed a second time.
TEST_F(Operators, TheChoosersNumbersAreCarriedIntoTheNewTraderForm)
{
    TfrmRegOManF reg;
    thenDialog<TfrmChosenKindPersonF>([](TfrmChosenKindPersonF *f) {
        f->cbKind->setKeyValue(1);
        // No operator in the empty register has these numbers, so the firm lookup has nothing to
        // give and the form can only take them from the chooser.
        f->edIdentifier->setText(kValidTaxNumber);
        f->edBulstat->setText(kOtherValidBulstat);
        f->btnOk->click();
    });
    thenDialog<TfrmAddOmanF>([](TfrmAddOmanF *f) {
        EXPECT_EQ(f->edDnom->text(), kValidTaxNumber);
        EXPECT_EQ(f->edBulstat->text(), kOtherValidBulstat);
        EXPECT_EQ(f->edName->text(), QString()) << "nothing else is invented";
        f->btnExit->click();
    });
    reg.sbNew->trigger();
    EXPECT_TRUE(allDialogsAnswered());
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 0);
}

TEST_F(Operators, CancelledKindChoiceAddsNothing)
{
    TfrmRegOManF reg;
    // No answer is queued for a trader or person form, since none may open after the chooser is
    // left.
    thenDialog<TfrmChosenKindPersonF>([](TfrmChosenKindPersonF *f) { f->btnExit->click(); });
    reg.sbNew->trigger();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 0);
}

TEST_F(Operators, AccessLevelsGuardTheRegistersCommands)
{
    addOperator(QStringLiteral("Алфа"));
    // Level 1 is refused by both commands. The same text is expected exactly twice, so neither
    // command may go on to open a form or ask for confirmation.
    CurrentAccessLevel = 1;
    TfrmRegOManF reg;
    reg.sbEdit->trigger();
    reg.sbDelete->trigger();
    EXPECT_EQ(ui.texts(), QStringList(2, QStringLiteral("Нямате право на достъп до тази функция")));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 1);
}

// A row elsewhere in the database that names the operator and so must prevent his deletion.
struct DeleteRefusal
{
    const char *what;
    const char *reference; // %1 is the operator
    const char *messageStart;
};

class RegisterDeleteRefusals : public OperatorsTest, public ::testing::WithParamInterface<DeleteRefusal>
{
};

TEST_P(RegisterDeleteRefusals, KeepTheOperatorAndHisManagers)
{
    const int id = addOperator(QStringLiteral("Алфа"));
    addManager(id, QStringLiteral("Управител"), kValidEgn);
    // The id goes into the %1 of the statement, so the row points at the operator that the
    // register will have as current.
    exec(QString::fromUtf8(GetParam().reference).arg(id));
    TfrmRegOManF reg;
    reg.sbDelete->trigger();
    // The only message is the warning itself: references are looked for before the question is
    // asked, so no reply has to be queued.
    ASSERT_EQ(ui.messages.size(), 1) << "no confirmation is asked";
    EXPECT_TRUE(ui.messages.first().text.startsWith(QString::fromUtf8(GetParam().messageStart)));
    EXPECT_EQ(ui.messages.first().icon, QMessageBox::Warning);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager")), 1);
}

// Issued documents and their copies share one warning, applications and letters another. Each
// reference is tried alone, so a check that forgot one table would fail its own case.
INSTANTIATE_TEST_SUITE_P(
    NamedOperators, RegisterDeleteRefusals,
    ::testing::Values(
        DeleteRefusal{"issued_document", "Insert into Docs(Id,Omanagers) values(10,%1)", kDocsWarning},
        DeleteRefusal{"document_copy", "Insert into Docs2(Id,Omanagers) values(10,%1)", kDocsWarning},
        DeleteRefusal{"application", "Insert into Request(Runiq,Omanagers,ReqStatus) values(10,%1,2)",
                      "Не мога да премахна лицето, защото по него намирам входящи заявления!"},
        DeleteRefusal{"letter", "Insert into SentMails(Id,Omanagers) values(10,%1)",
                      "Не мога да премахна лицето, защото по него намирам входящи заявления!"}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

TEST_F(Operators, DeletingAFreeOperatorRemovesHisManagersToo)
{
    // A second operator with a manager of his own, to show that the deletion takes only the
    // managers of the chosen one.
    const int keep = addOperator(QStringLiteral("Бета"));
    addManager(keep, QStringLiteral("Остава"), kOtherValidEgn);
    const int id = addOperator(QStringLiteral("Алфа"));
    addManager(id, QStringLiteral("Отива"), kValidEgn);
    TfrmRegOManF reg;
    // Nothing is preselected, so the first row is current, and Алфа sorts before Бета. The
    // deletion below acts on whatever row is current.
    ASSERT_EQ(reg.grid->currentKey().toInt(), id);
    ui.answers << QMessageBox::No;
    reg.sbDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 2) << "No keeps him";
    ui.answers << QMessageBox::Yes;
    reg.sbDelete->trigger();
    // Two messages for two attempts, both of them the question; a successful deletion adds none of
    // its own.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.last().text, QStringLiteral("Сигурни ли сте, че желаете да премахнете: Алфа"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers where Id=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager where Omanagers_id=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager where Omanagers_id=%1").arg(keep)), 1);
    EXPECT_EQ(reg.grid->model()->rowCount(), 1);
}

TEST_F(Operators, FailedDeleteIsReportedAndLeavesEverything)
{
    const int id = addOperator(QStringLiteral("Алфа"));
    addManager(id, QStringLiteral("Управител"), kValidEgn);
    // The managers are deleted along with the operator; this trigger stops the operator's own
    // DELETE, so the test sees whether the managers' part is undone.
    failOn(QStringLiteral("OMANAGERS"), QStringLiteral("BEFORE DELETE"));
    TfrmRegOManF reg;
    ui.answers << QMessageBox::Yes;
    reg.sbDelete->trigger();
    // The first message is the question answered with Yes, the second the error.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.last().icon, QMessageBox::Critical);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager")), 1) << "the managers' delete is rolled back";
}

TEST_F(Operators, RegisterSearchLocatesTheFoundOperator)
{
    addOperator(QStringLiteral("Алфа"));
    const int beta = addOperator(QStringLiteral("Бета"), TraderOperator, kValidTaxNumber);
    TfrmRegOManF reg;
    thenDialog<TfrmSrchOmanagerF>([](TfrmSrchOmanagerF *f) {
        // Only Бета has this tax number. Алфа is current when the register opens, so the final
        // check can only pass if the search moved the row.
        f->edDnom->setText(kValidTaxNumber);
        f->btnSearch->click();
        f->btnConfirm->click();
    });
    reg.sbSearch->trigger();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(reg.grid->currentKey().toInt(), beta);
}

// --- the search ---------------------------------------------------------------------

struct SearchCase
{
    const char *what;
    // The braces in the cases below fill this in the order firm file, tax number, BULSTAT, name;
    // an empty pair means that the criterion is not given.
    OmanSearchCriteria criteria;
    QStringList found; // names, in any order
};

class OperatorSearchCases : public OperatorsTest, public ::testing::WithParamInterface<SearchCase>
{
protected:
    // The base SetUp must come first because it creates the database that the operators are
    // written to. These five rows are the whole register for every case, which is why the test
    // ends with a count of 5.
    void SetUp() override
    {
        OperatorsTest::SetUp();
        addOperator(QStringLiteral("ЗОРА ООД"), TraderOperator, kValidTaxNumber, kValidBulstat, QStringLiteral("12/2004"));
        // A trader whose tax number is an EGN, so the search by tax number is tried with both
        // sorts of number in the table.
        addOperator(QStringLiteral("Зорница ЕТ"), TraderOperator, kValidEgn, kOtherValidBulstat, QStringLiteral("13/2004"));
        // Quotes in the name and in the firm file, to show that such values can be stored and
        // found again unchanged.
        addOperator(QStringLiteral("O'Brien Ltd"), TraderOperator, {}, {}, QStringLiteral("1'2"));
        addOperator(QStringLiteral("Петър Петров"), PersonOperator, kOtherValidEgn);
        addOperator(QStringLiteral("100% Био"), TraderOperator);
    }
};

TEST_P(OperatorSearchCases, FindsExactlyTheMatchingOperators)
{
    TfrmSrchOmanagerF form;
    const OmanSearchCriteria &c = GetParam().criteria;
    form.edFdelo->setText(c.fdelo);
    // Unlike setText, QLineEdit::insert respects the field's validator and so behaves like typing
    // or pasting.
    form.edDnom->insert(c.dnom);
    form.edBulstat->setText(c.bulstat);
    typeText(form.edName, c.name);
    form.btnSearch->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    QStringList names;
    for (int row = 0; row < form.grid->model()->rowCount(); ++row)
        names << form.grid->model()->rawValue(row, QStringLiteral("ONAME")).toString();
    // Both lists are sorted, so a case may give its names in any order and the test says nothing
    // about the order in the grid.
    names.sort();
    QStringList expected = GetParam().found;
    expected.sort();
    EXPECT_EQ(names, expected);
    // One case types a DELETE statement into the firm file field; all five rows must still be
    // there after it.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 5) << "nothing was changed";
}

// The quoted cases must be treated as plain values: "' or 1=1 --" pasted into the statement would
// match all five operators, but as a name it matches none. In all_given_must_match the firm file
// 12/2004 belongs to ЗОРА ООД while the name asks for Зорница, and since the criteria are joined
// by "and" nothing is found. "зор" finds both names regardless of case.
INSTANTIATE_TEST_SUITE_P(
    Criteria, OperatorSearchCases,
    ::testing::Values(
        SearchCase{"part_of_name_any_case", {{}, {}, {}, QStringLiteral("зор")},
                   {QStringLiteral("ЗОРА ООД"), QStringLiteral("Зорница ЕТ")}},
        SearchCase{"name_trimmed", {{}, {}, {}, QStringLiteral("  петров  ")}, {QStringLiteral("Петър Петров")}},
        SearchCase{"quote_in_name", {{}, {}, {}, QStringLiteral("o'brien")}, {QStringLiteral("O'Brien Ltd")}},
        SearchCase{"quote_in_firm_file", {QStringLiteral("1'2"), {}, {}, {}}, {QStringLiteral("O'Brien Ltd")}},
        SearchCase{"injection_in_name", {{}, {}, {}, QStringLiteral("' or 1=1 --")}, {}},
        SearchCase{"injection_in_bulstat", {{}, {}, QStringLiteral("1' or '1'='1"), {}}, {}},
        SearchCase{"statement_in_firm_file", {QStringLiteral("X'; DELETE FROM OMANAGERS; --"), {}, {}, {}}, {}},
        SearchCase{"tax_number", {{}, kValidEgn, {}, {}}, {QStringLiteral("Зорница ЕТ")}},
        SearchCase{"bulstat_trimmed", {{}, {}, QStringLiteral(" 123456786 "), {}}, {QStringLiteral("ЗОРА ООД")}},
        SearchCase{"all_given_must_match", {QStringLiteral("12/2004"), {}, {}, QStringLiteral("Зорница")}, {}},
        SearchCase{"percent_is_a_wildcard_as_before", {{}, {}, {}, QStringLiteral("100%")},
                   {QStringLiteral("100% Био")}},
        SearchCase{"longest_name", {{}, {}, {}, QString(100, QLatin1Char('x'))}, {}}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

TEST_F(Operators, SearchWithOnlyBlanksAsksForSomethingToSearch)
{
    addOperator(QStringLiteral("Алфа"));
    TfrmSrchOmanagerF form;
    // Blanks count as nothing entered. A search run with them would otherwise list the whole
    // register.
    form.edName->setText(QStringLiteral("   "));
    form.edBulstat->setText(QStringLiteral(" "));
    form.btnSearch->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не сте въвели нищо за търсене")});
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
    form.btnConfirm->click();
    // The result is neither QDialog::Rejected (0) nor Accepted (1): with no row to hand over, the
    // button does not close the form.
    EXPECT_EQ(form.result(), -1) << "nothing to confirm";
}

TEST_F(Operators, AgainClearsTheCriteriaAndTheResults)
{
    addOperator(QStringLiteral("Алфа"));
    TfrmSrchOmanagerF form;
    form.edName->setText(QStringLiteral("алф"));
    form.btnSearch->click();
    ASSERT_EQ(form.grid->model()->rowCount(), 1);
    // Both the fields and the rows are reset, so an old result cannot be confirmed after the
    // criteria are gone.
    form.btnAgain->click();
    EXPECT_TRUE(form.edName->text().isEmpty());
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
}

TEST_F(Operators, SearchDiscardsEverythingButDigitsInTheTaxNumber)
{
    TfrmSrchOmanagerF form;
    // The letter, the quote and the blank drop out one by one and the digits after them are still
    // taken: 12a'3 4 becomes 1234.
    typeText(form.edDnom, QStringLiteral("12a'3 4"));
    EXPECT_EQ(form.edDnom->text(), QStringLiteral("1234"));
}

TEST(OmanSearchStatement, BindsEveryValueAndLeavesTheTextFixed)
{
    // Needs no database, since the statement and its parameters are built apart from running them.
    const OmanSearchStatement s =
        BuildOmanSearch({QStringLiteral("a'"), QStringLiteral("1"), QStringLiteral(" b "), QStringLiteral(" ив ")});
    EXPECT_FALSE(s.sql.contains(QStringLiteral("a'")));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("ИВ")));
    EXPECT_EQ(s.parameters.value(QStringLiteral("pFdelo")).toString(), QStringLiteral("a'"));
    EXPECT_EQ(s.parameters.value(QStringLiteral("pBulstat")).toString(), QStringLiteral("b"));
    // The name is trimmed, put in capitals and wrapped in wildcards, so " ив " becomes %ИВ%; the
    // BULSTAT is only trimmed and matched as it stands.
    EXPECT_EQ(s.parameters.value(QStringLiteral("pName")).toString(), QStringLiteral("%ИВ%"));
    // Only criteria that are given add a parameter. Whoever runs the statement must therefore bind
    // what is in the map and not a fixed list of four.
    EXPECT_EQ(BuildOmanSearch({{}, {}, {}, QStringLiteral("x")}).parameters.size(), 1);
}

// '%' and '_' typed into the name are letters, not wildcards, as in the application search.
TEST_F(Operators, SearchTakesWildcardsInTheNameAsLetters)
{
    // Pairs that differ in one place only. As wildcards, 100% would also find "1000 Чисто ООД",
    // a_b would also find "AXB ЕООД", and % alone would find all four.
    addOperator(QStringLiteral("100% Чисто ООД"));
    addOperator(QStringLiteral("1000 Чисто ООД"));
    addOperator(QStringLiteral("A_B ЕООД"));
    addOperator(QStringLiteral("AXB ЕООД"));
    const struct
    {
        const char *typed;
        // Has to be listed in the order of ONAME, because the lists are compared without sorting
        // them first.
        QStringList found;
    } cases[] = {{"100%", {QStringLiteral("100% Чисто ООД")}},
                 {"a_b", {QStringLiteral("A_B ЕООД")}},
                 {"%", {QStringLiteral("100% Чисто ООД")}},
                 {"чисто", {QStringLiteral("100% Чисто ООД"), QStringLiteral("1000 Чисто ООД")}}};
    for (const auto &c : cases) {
        const OmanSearchStatement s = BuildOmanSearch({{}, {}, {}, QString::fromUtf8(c.typed)});
        fb::ReadScope tr(datam->db);
        // The built statement carries no order of its own, so the clause can simply be added at
        // the end.
        fb::Query q(tr, s.sql + QStringLiteral(" order by ONAME"));
        for (auto it = s.parameters.constBegin(); it != s.parameters.constEnd(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        QStringList found;
        while (q.next())
            found << q.str(QStringLiteral("ONAME"));
        EXPECT_EQ(found, c.found) << c.typed;
    }
}

// --- managers -------------------------------------------------------------------

TEST_F(Operators, ManagerIsAddedFromThePersonLookupAndListedWithHisData)
{
    // Saving a person also writes his manager row, and the lookup by EGN later takes its data from
    // there.
    const int person = addOperator(QStringLiteral("Петър Петров"), PersonOperator, kValidEgn);
    // A phone that only this row has, so seeing it in the new form proves where the values came
    // from.
    exec(QStringLiteral("Update manager set PHONE='052 111' where Omanagers_id=%1").arg(person));
    const int firm = addOperator(QStringLiteral("Зора ООД"));
    TfrmManPerOmanF list(firm, QStringLiteral("Към Фирма:Зора ООД"), 0);
    EXPECT_EQ(list.pnlCaption->text(), QStringLiteral("Към Фирма:Зора ООД"));
    thenDialog<TfrmAddManF>([](TfrmAddManF *f) {
        f->edEgn->setText(kValidEgn);
        // setText does not emit editingFinished, and the lookup of the person waits for that
        // signal.
        emit f->edEgn->editingFinished();
        EXPECT_EQ(f->edName->text(), QStringLiteral("Петър Петров"));
        EXPECT_EQ(f->edPhone->text(), QStringLiteral("052 111"));
        f->cbKindPerson->setKeyValue(1);
        f->btnSave->click();
    });
    list.sbNew->trigger();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(list.grid->model()->rowCount(), 1);
    EXPECT_EQ(list.grid->currentValue(QStringLiteral("RKINDPERSONNAME")).toString(), QStringLiteral("Управител"));
    EXPECT_EQ(list.detailText(QStringLiteral("RONASMENAME")), QStringLiteral("гр.Варна"));
    EXPECT_EQ(list.detailText(QStringLiteral("RPHONE")), QStringLiteral("052 111"));
    // The new row belongs to the firm and starts with the same defaults as a person's own manager
    // row; the person's row stays as it was, under the other Omanagers_id.
    EXPECT_EQ(text(QStringLiteral("Select MOBJID||'|'||STAT||'|'||RIND||'|'||ISALIEN from manager "
                                  "where Omanagers_id=%1").arg(firm)),
              QStringLiteral("0|0|1|0"));
}

// One way to spoil a valid manager form, with the message and icon expected for it.
struct ManagerCheck
{
    const char *what;
    std::function<void(TfrmAddManF &)> spoil;
    const char *message;
    QMessageBox::Icon icon;
};

class ManagerFormChecks : public OperatorsTest, public ::testing::WithParamInterface<ManagerCheck>
{
};

TEST_P(ManagerFormChecks, RefuseInOrder)
{
    const int firm = addOperator(QStringLiteral("Зора ООД"));
    TfrmAddManF form(0, firm);
    // Number, name and street make the form valid; region and settlement are already chosen, as
    // the cases that clear them show.
    form.edEgn->setText(kValidEgn);
    form.edName->setText(QStringLiteral("Иван Иванов"));
    form.edAddr->setText(QStringLiteral("ул. Шипка 1"));
    GetParam().spoil(form);
    form.btnSave->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(ui.messages.first().icon, GetParam().icon);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager")), 0);
}

// For 7501010011 the EGN weights 2, 4, 8, 5, 10, 9, 7, 3, 6 give 54, and the remainder 10 after
// division by 11 counts as check digit 0, so the final 1 is wrong. That message repeats the number
// and is a warning, while the others are critical.
INSTANTIATE_TEST_SUITE_P(
    InOrder, ManagerFormChecks,
    ::testing::Values(
        ManagerCheck{"no_egn",
                     [](TfrmAddManF &f) {
                         // The name is cleared as well. It would be refused too, so this message
                         // shows that the number is checked before the name.
                         f.edEgn->clear();
                         f.edName->clear();
                     },
                     "Невъведено ЕГН или ЕНЧ на лицето", QMessageBox::Critical},
        ManagerCheck{"bad_egn", [](TfrmAddManF &f) { f.edEgn->setText(QStringLiteral("7501010011")); },
                     "Въведеното от Вас Егн: 7501010011 не е коректно! Моля проверете.", QMessageBox::Warning},
        ManagerCheck{"region", [](TfrmAddManF &f) { f.address->cbRegion->setKeyValue({}); },
                     "Неизбрана област за постоянен адрес", QMessageBox::Critical},
        ManagerCheck{"settlement", [](TfrmAddManF &f) { f.address->cbNasme->setKeyValue({}); },
                     "Неизбрано  населено място", QMessageBox::Critical},
        ManagerCheck{"name", [](TfrmAddManF &f) { f.edName->clear(); }, "Неизбрано лице към търговеца",
                     QMessageBox::Critical},
        ManagerCheck{"address", [](TfrmAddManF &f) { f.edAddr->clear(); }, "Неизбран адрес на  лицето",
                     QMessageBox::Critical}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

TEST_F(Operators, ForeignManagersNumberIsNotTested)
{
    const int firm = addOperator(QStringLiteral("Зора ООД"));
    TfrmAddManF form(0, firm);
    // Index 1 marks a foreigner and is stored as ISALIEN 1. With it the number is taken as it is;
    // 42 could never pass as an EGN.
    form.cbIsAlien->setCurrentIndex(1);
    form.edEgn->setText(QStringLiteral("42"));
    form.edName->setText(QStringLiteral("John Smith"));
    form.edAddr->setText(QStringLiteral("ул. Шипка 1"));
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("Select ISALIEN from manager where EGN='42'")), 1);
}

TEST_F(Operators, EditedManagerKeepsHisStateAndHisWholeName)
{
    // Sixty Cyrillic letters. A length limit on the field or a cut while loading would shorten the
    // name, and the save would then write the short one back.
    const int person = addOperator(QString(60, QChar(0x0416)), PersonOperator, kValidEgn);
    // count() returns the selected Id here; insertPerson wrote exactly one manager row for this
    // operator.
    const int id = count(QStringLiteral("Select Id from manager where Omanagers_id=%1").arg(person));
    // Values that differ from those given to a new manager (0, 1 and 0), so a save that wrote the
    // defaults again would show up.
    exec(QStringLiteral("Update manager set Stat=3, Rind=7, MobjId=44 where Id=%1").arg(id));
    TfrmAddManF form(id, person);
    EXPECT_EQ(form.edName->text().size(), 60);
    form.edPhone->setText(QStringLiteral("02 555"));
    form.btnSave->click();
    EXPECT_TRUE(ui.messages.isEmpty());
    // char_length counts characters, not bytes, so the 60 letters give 60 although each takes two
    // bytes in UTF-8.
    EXPECT_EQ(text(QStringLiteral("Select char_length(ONAME)||'|'||STAT||'|'||RIND||'|'||MOBJID||'|'||PHONE "
                                  "from manager where Id=%1").arg(id)),
              QStringLiteral("60|3|7|44|02 555"));
}

TEST_F(Operators, ManagerIsDeletedAfterConfirmationAndPickedByDoubleClick)
{
    const int firm = addOperator(QStringLiteral("Зора ООД"));
    const int first = addManager(firm, QStringLiteral("Първи"), kValidEgn);
    const int second = addManager(firm, QStringLiteral("Втори"), kOtherValidEgn);
    {
        // Preselects the manager to be deleted, because the command works on the current row.
        TfrmManPerOmanF list(firm, QString(), first);
        ui.answers << QMessageBox::Yes;
        list.sbDelete->trigger();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.first().text,
                  QStringLiteral("Сигурни ли сте, че желаете да премахнете: Първи Всички документи в които лицето е "
                                 "участвало следва да актуализирате с ново лице"));
        EXPECT_EQ(count(QStringLiteral("Select count(*) from manager")), 1);
    }
    // Only the second manager is left, so he is in row 0.
    thenDialog<TfrmManPerOmanF>([](TfrmManPerOmanF *f) { emit f->grid->rowActivated(0); });
    EXPECT_EQ(ChooseManPerOman(firm, QString(), 0), second);
    thenDialog<TfrmManPerOmanF>([](TfrmManPerOmanF *f) { f->sbExit->trigger(); });
    // The preselected id 77 belongs to no manager, and leaving the list must return nullopt and
    // not hand that id back.
    EXPECT_EQ(ChooseManPerOman(firm, QString(), 77), std::nullopt) << "a cancel chooses nothing";
}

// --- the operator of a document ----------------------------------------------------

TEST_F(Operators, DocumentWindowShowsTheOperatorAndExchangesHimClearingTheManager)
{
    const int first = addOperator(QStringLiteral("Алфа"), TraderOperator, kValidTaxNumber, kValidBulstat);
    const int second = addOperator(QStringLiteral("Бета"));
    // The document names a manager, 5, so that the exchange below has something to clear.
    exec(QStringLiteral("Insert into Docs(Id,Omanagers,Manager) values(30,%1,5)").arg(first));
    TfrmRegMyOManF form(30, first);
    ASSERT_EQ(form.grid->model()->rowCount(), 1);
    EXPECT_EQ(form.detailText(QStringLiteral("ROBULSTAT")), kValidBulstat);
    EXPECT_EQ(form.detailText(QStringLiteral("RONASMENAME")), QStringLiteral("гр.Варна"));

    thenDialog<TfrmRegOManF>([](TfrmRegOManF *f) { f->sbExit->trigger(); });
    form.sbChange->trigger();
    EXPECT_EQ(form.omanId(), first) << "a cancelled choice keeps the operator";

    // Moves to the operator by id and then activates that row, so the answer does not depend on
    // where the name sorts.
    thenDialog<TfrmRegOManF>([second](TfrmRegOManF *f) {
        f->grid->locate(second);
        emit f->grid->rowActivated(f->grid->currentRow());
    });
    // The question about the exchange comes after the choice in the register, so the choice has
    // been made and still nothing may be written.
    ui.answers << QMessageBox::No;
    form.sbChange->trigger();
    EXPECT_EQ(count(QStringLiteral("Select Omanagers from Docs where Id=30")), first) << "No changes nothing";

    // A queued answer serves one dialog only, so the same choice has to be queued again for the
    // second attempt.
    thenDialog<TfrmRegOManF>([second](TfrmRegOManF *f) {
        f->grid->locate(second);
        emit f->grid->rowActivated(f->grid->currentRow());
    });
    ui.answers << QMessageBox::Yes;
    form.sbChange->trigger();
    EXPECT_TRUE(allDialogsAnswered());
    // The manager goes back to 0 along with the exchange: he represented the previous operator and
    // would be wrong beside the new one.
    EXPECT_EQ(text(QStringLiteral("Select Omanagers||'|'||Manager from Docs where Id=30")),
              QString::number(second) + QStringLiteral("|0"));
    EXPECT_EQ(form.omanId(), second);
    EXPECT_EQ(form.grid->currentValue(QStringLiteral("RONAME")).toString(), QStringLiteral("Бета"));
}

TEST_F(Operators, DocumentWindowCannotDeleteTheDocumentsOperator)
{
    const int id = addOperator(QStringLiteral("Алфа"));
    // The document names the operator, so the deletion is refused with the single warning and no
    // question comes first.
    exec(QStringLiteral("Insert into Docs(Id,Omanagers) values(31,%1)").arg(id));
    TfrmRegMyOManF form(31, id);
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(kDocsWarning)});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 1);
}

TEST_F(Operators, DocumentWindowDeletesAnOperatorNoLongerNamedAndNeedsLevelThree)
{
    const int id = addOperator(QStringLiteral("Алфа"));
    addManager(id, QStringLiteral("Управител"), kValidEgn);
    // No Docs row 32 exists, so nothing names the operator any more and only the access level
    // stands in the way.
    TfrmRegMyOManF form(32, id);
    // One below the required level; together with the 3 further down this pins the limit from both
    // sides.
    CurrentAccessLevel = 2;
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Нямате право на достъп до тази функция")});
    CurrentAccessLevel = 3;
    ui.answers << QMessageBox::Yes;
    form.sbDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Omanagers")), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager")), 0);
    // The window's own list has to be emptied too, so it does not go on showing an operator who is
    // gone.
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
}

// --- deleting a manager ------------------------------------------------------------------

struct ManagerUse
{
    const char *what;
    const char *setup; // %1: the manager
    // Also decides how many messages are expected and whether the manager's row survives.
    const char *message; // empty: deleted
};

class ManagerDelete : public OperatorsTest, public ::testing::WithParamInterface<ManagerUse>
{
};

TEST_P(ManagerDelete, RefusesWhileADocumentApplicationOrLetterNamesHim)
{
    const int firm = addOperator(QStringLiteral("Зора ООД"));
    const int manager = addManager(firm, QStringLiteral("Иван Иванов"), kValidEgn);
    // Tests the first character: an empty setup string means that nothing refers to the manager,
    // and an empty statement could not be run.
    if (*GetParam().setup)
        exec(QString::fromUtf8(GetParam().setup).arg(manager));
    TfrmManPerOmanF list(firm, QStringLiteral("Към Фирма:Зора ООД"), 0);
    ASSERT_EQ(list.grid->model()->rowCount(), 1);
    // Yes is needed in every case. Here the question comes before the references are checked,
    // unlike in the register of operators, which refuses without asking.
    ui.answers.enqueue(QMessageBox::Yes);
    list.sbDelete->trigger();
    const QString message = QString::fromUtf8(GetParam().message);
    // One message is the question alone, after which the manager is deleted; two are the question
    // and then the refusal. It has to be an ASSERT because the second message is read by index
    // below.
    ASSERT_EQ(ui.messages.size(), message.isEmpty() ? 1 : 2) << ui.texts().join(QLatin1Char('|')).toStdString();
    if (!message.isEmpty()) {
        EXPECT_EQ(ui.messages[1].text, message);
    }
    EXPECT_EQ(count(QStringLiteral("Select count(*) from manager")), message.isEmpty() ? 0 : 1);
}

// Differs from kDocsWarning at its end: a manager can be replaced by another person in the
// documents, so the clerk is told to do that first.
const char kManagerOnDocs[] =
    "Не мога да премахна лицето, защото по него намирам издадени документи! Ако желаете да премахнете "
    "задължително това лице моля обадете се на Администратора или първо посочете друго лице в документите";
const char kManagerOnApplications[] =
    "Не мога да премахна лицето, защото по него намирам входящи заявления или уведомителни писма! Ако желаете да "
    "премахнете задължително това лице моля обадете се на Администратора или първо посочете друго лице в тях";

// The letter case needs two rows but the setup runs as one statement, hence the execute block. Its
// application 70 names no manager, so only letter 71 can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Managers, ManagerDelete,
    ::testing::Values(ManagerUse{"unused", "", ""},
                      ManagerUse{"document", "Insert into Docs(Id,Manager) values(70,%1)", kManagerOnDocs},
                      ManagerUse{"document_copy", "Insert into Docs2(Id,Manager) values(70,%1)", kManagerOnDocs},
                      ManagerUse{"application", "Insert into Request(Runiq,Manager,ReqStatus) values(70,%1,2)",
                                 kManagerOnApplications},
                      ManagerUse{"letter",
                                 "execute block as begin Insert into Request(Runiq,ReqStatus) values(70,2); "
                                 "Insert into SentMails(Id,Runiq,Manager) values(71,70,%1); end",
                                 kManagerOnApplications}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

} // namespace
