/*
 * Drives the object search dialogs and the register's filter through their widgets, the way a user
 * would, and compares the row ids left in the result grid with those of the rows a test has
 * inserted. Messages shown to the user collect in the fixture's ui.messages, so a test that
 * expects a second message clears the list first and then compares the whole list. The cases cover
 * searching by the object's own data, by owner and by operator, and finally the filter that
 * narrows the register. Several inputs contain SQL fragments or wildcards, which must be treated
 * as plain text.
 */
#include "objects_fixture.h"

#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "objects/frm_filter_obj.h"
#include "objects/frm_get_mobj.h"
#include "objects/frm_srch_obj.h"
#include "objects/object_search.h"
#include "objects/objects.h"
#include "widgets/lookup_combo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Search = ObjectsTest;

QList<int> resultIds(SearchDialog &form)
{
    // Ids come back in grid order, so comparing them with a QList checks the sorting as well as
    // the contents.
    QList<int> ids;
    grid::GridModel *m = form.grid->model();
    // Has to come before the loop, which is bounded by rowCount(), so that the whole result is
    // counted and not just the rows loaded so far.
    m->fetchAll();
    for (int row = 0; row < m->rowCount(); ++row)
        ids << m->rawValue(row, QStringLiteral("RID")).toInt();
    return ids;
}

// --- by the object's data ---------------------------------------------------------

struct NameCase
{
    // Becomes the suffix of the generated test name, so it must be unique and may hold only
    // letters, digits and underscores.
    const char *what;
    const char *typed;
    int expectedRows;
};

class ObjectNameSearch : public ObjectsTest, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(ObjectNameSearch, TypedTextIsMatchedLiterallyNeverAsSql)
{
    addObject(QStringLiteral("ЗОРА"));
    addObject(QStringLiteral("КАФЕ 100%"));
    addObject(QStringLiteral("O'BRIEN PUB"));
    addObject(QStringLiteral("A_B"));
    TfrmSrchObjF form;
    form.edName->setText(QString::fromUtf8(GetParam().typed));
    form.btnSearch->click();
    // Without this check a zero-row case could pass because the dialog complained instead of
    // searching.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(resultIds(form).size(), GetParam().expectedRows);
    // All four objects must still be there, which shows that the typed delete statement was not
    // executed.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Mobj")), 4);
}

// The counts follow from the four names above. As a wildcard "%" would match all four, but as a
// character it occurs only in "КАФЕ 100%"; likewise "_" is found only in "A_B" and the single
// quote only in "O'BRIEN PUB". "зора" finds nothing because the stored name is in capitals.
INSTANTIATE_TEST_SUITE_P(
    Typed, ObjectNameSearch,
    ::testing::Values(NameCase{"part_of_a_name", "ОР", 1}, NameCase{"letter_case_counts", "зора", 0},
                      NameCase{"quote", "'", 1}, NameCase{"quote_in_a_name", "O'BRIEN", 1},
                      NameCase{"or_true", "' OR '1'='1", 0}, NameCase{"statement_after", "'; delete from Mobj; --", 0},
                      NameCase{"percent_is_a_percent", "%", 1}, NameCase{"underscore_is_an_underscore", "_", 1},
                      NameCase{"backslash", "\\", 0}, NameCase{"double_quote", "\"", 0}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.what); });

TEST_F(Search, ObjectSearchByNumberStreetAndSettlement)
{
    // Street 2 alone fits Б and В, and address number 5 alone fits А and Б, so only a search that
    // combines the criteria returns just Б.
    const int a = addObject(QStringLiteral("А"), 1, 1, QStringLiteral("10135"), QStringLiteral("5"));
    const int b = addObject(QStringLiteral("Б"), 1, 2, QStringLiteral("20001"), QStringLiteral("5"));
    addObject(QStringLiteral("В"), 1, 2, QStringLiteral("20001"), QStringLiteral("7"));
    TfrmSrchObjF form;
    form.btnSearch->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Първо укажете критерия си за търсене на туристически обект")});

    // The leading zero makes the typed text differ from the stored id, so a comparison as text
    // would find nothing.
    typeText(form.edNum, QStringLiteral("0%1").arg(a));
    form.btnSearch->click();
    EXPECT_EQ(resultIds(form), QList<int>{a}) << "the number is compared as a number";

    // Starting again empties both the criteria and the grid; a number left over from А would
    // otherwise exclude Б from the next search.
    form.btnAgain->click();
    EXPECT_TRUE(form.edNum->text().isEmpty());
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
    form.cbStreet->setKeyValue(2);
    form.edAddrNum->setText(QStringLiteral("5"));
    form.cbNasme->setKeyValue(QStringLiteral("20001"));
    form.btnSearch->click();
    ASSERT_EQ(resultIds(form), QList<int>{b});
    form.btnPick->click();
    EXPECT_EQ(form.result(), b);
    // The base class is named explicitly because the form's own result() returns the id of the
    // picked row, not the dialog code.
    EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
}

TEST_F(Search, EnterInTheCriteriaSearchesAndAnEmptyResultClearsTheDetails)
{
    const int a = addObject(QStringLiteral("ЗОРА"), 1, 1, QStringLiteral("10135"), QStringLiteral("5"));
    TfrmSrchObjF form;
    form.show(); // Enter reaches only a visible default button
    typeText(form.edName, QStringLiteral("ЗОР"));
    QTest::keyClick(form.edName, Qt::Key_Return);
    EXPECT_EQ(form.edName->text(), QStringLiteral("ЗОР")) << "Enter must not clear the criteria";
    ASSERT_EQ(resultIds(form), QList<int>{a});
    EXPECT_TRUE(form.lblDetails->text().contains(QStringLiteral("N: 5"))) << form.lblDetails->text().toStdString();

    form.edName->setFocus();
    form.edName->setText(QStringLiteral("НЯМА ТАКЪВ"));
    // Key_Enter is the keypad key and Key_Return above is the main one; both have to start the
    // search.
    QTest::keyClick(form.edName, Qt::Key_Enter);
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
    EXPECT_TRUE(form.lblDetails->text().isEmpty()) << form.lblDetails->text().toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
}

// --- by the owner ----------------------------------------------------------------------

TEST_F(Search, OwnerSearchListsTheObjectsOfTheFirstMatchingOwner)
{
    const int a = addObject(QStringLiteral("А"));
    const int b = addObject(QStringLiteral("Б"));
    // Owner 10 names only the first object in its own row but is linked to both through ObjOwners,
    // so finding both objects depends on the link table.
    exec(QStringLiteral("Insert into OOwners(Id,MobjId,Okind,Oname,Egn) values(10,%1,0,'ИВАН ПЕТРОВ','%2')").arg(a).arg(kValidEgn));
    exec(QStringLiteral("Insert into ObjOwners(MobjId,OownersId) values(%1,10)").arg(a));
    exec(QStringLiteral("Insert into ObjOwners(MobjId,OownersId) values(%1,10)").arg(b));
    // This owner's name also contains ИВАН, so only the chosen kind keeps the two owners apart.
    exec(QStringLiteral("Insert into OOwners(Id,MobjId,Okind,Oname,Odnom) values(11,%1,1,'ИВАН ООД','%2')").arg(b).arg(kValidTaxNumber));
    exec(QStringLiteral("Insert into ObjOwners(MobjId,OownersId) values(%1,11)").arg(b));

    TfrmSrchObjByOF form;
    EXPECT_FALSE(form.btnSearch->isEnabled()) << "a kind comes first";
    form.cbKind->setKeyValue(0);
    EXPECT_TRUE(form.btnSearch->isEnabled());
    typeText(form.edName, QStringLiteral("иван"));
    EXPECT_EQ(form.edName->text(), QStringLiteral("ИВАН"));
    form.btnSearch->click();
    EXPECT_EQ(resultIds(form), (QList<int>{a, b}));

    // The name still matches, but the identifier belongs to nobody here, so the criteria must be
    // joined with AND to give no owner.
    form.edId->setText(kOtherValidEgn);
    form.btnSearch->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма такова лице - собственик")});

    ui.messages.clear();
    form.cbKind->setKeyValue(1);
    // If this were pasted into the statement, the condition would become true and owner 11 would
    // be found.
    form.edName->setText(QStringLiteral("' OR 1=1 --"));
    form.edId->clear();
    form.btnSearch->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма такова лице - собственик")});

    ui.messages.clear();
    form.edName->setText(QStringLiteral("ИВАН"));
    form.edId->setText(kValidTaxNumber);
    form.btnSearch->click();
    EXPECT_EQ(resultIds(form), QList<int>{b}) << "a trader is found by its tax number";
}

TEST_F(Search, ForeignOwnerWithoutNameOrNumberAsksForACriterion)
{
    TfrmSrchObjByOF form;
    form.cbKind->setKeyValue(2);
    // Choosing a kind enables the button but does not count as a criterion by itself.
    form.btnSearch->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Първо укажете критерия си за търсене собственик на  обекти")});
}

// --- by the operator ---------------------------------------------------------------------

class OperatorSearch : public ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        object = addObject(QStringLiteral("МАГАЗИН"));
        exec(QStringLiteral("Insert into Omanagers(Id,Oname,Odnom,Obulstat,KindCust) values(5,'ЕТ ЩУРЕЦ','%1','%2',1)")
                 .arg(kValidTaxNumber, kValidBulstat));
        // The document is the only row here that joins operator 5 to the object, so the object
        // search has to go through Docs.
        exec(QStringLiteral("Insert into Docs(Id,Mobj_id,DocNum,Omanagers,NY,NM) values(90,%1,'Р-17',5,2024,3)").arg(object));
    }
    int object = 0;
};

TEST_F(OperatorSearch, ObjectsOfTheOperatorCaseAsTyped)
{
    TfrmSrchObjByOMF form;
    form.btnSearch->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Първо укажете критерия си за търсене лице стопанисващо обекта")});
    ui.messages.clear();
    typeText(form.edName, QStringLiteral("щурец"));
    form.btnSearch->click();
    EXPECT_EQ(resultIds(form), QList<int>{object});
    // The name is emptied so that the outcome depends on the Bulstat text alone.
    form.edName->clear();
    form.edBulstat->setText(QStringLiteral("' OR ''='"));
    form.btnSearch->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма такова лице ")});
}

TEST_F(OperatorSearch, DocumentsOfTheOperatorIgnoringTheCaseOfCyrillic)
{
    TfrmSrchObjByMF form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Търсене на документ за лице извършващо дейността"));
    form.edName->setText(QStringLiteral("щур"));
    form.btnSearch->click();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    // This dialog lists documents, so the grid and result() hold the document id 90 and not the
    // object's id.
    EXPECT_EQ(resultIds(form), QList<int>{90});
    EXPECT_TRUE(form.lblOperator->text().contains(QStringLiteral("ЕТ ЩУРЕЦ"))) << form.lblOperator->text().toStdString();
    form.btnPick->click();
    EXPECT_EQ(form.result(), 90);

    TfrmSrchObjByMF other;
    other.edName->setText(QStringLiteral("%'"));
    other.btnSearch->click();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма такова лице извършващо дейност")});
}

// --- the register's filter ---------------------------------------------------------------------

TEST_F(Search, FilterIsAStructureTheRegisterTurnsIntoBoundConditions)
{
    ObjectFilter f;
    EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(f.description(), QString());
    // The codes go into the statement's parameters while the names serve only the description, so
    // both must be set together.
    f.nasmeCode = QStringLiteral("20001");
    f.nasmeName = QStringLiteral("Каменар");
    f.vid = 2;
    f.vidName = QStringLiteral("Ресторант");
    EXPECT_EQ(f.description(), QStringLiteral("Обекти , за населено място: Каменар , Вид обекти Ресторант"));
    const SearchStatement s = f.statement();
    // The fixed RID>0 condition lets each chosen criterion be appended with a leading AND.
    EXPECT_EQ(s.sql, QStringLiteral("Select * from ViewMobj Where RID>0 AND (RNASMECODE = :fNasme) AND (RVID = :fVid) "
                                    "Order by RNUM"));
    EXPECT_EQ(s.parameters.value(QStringLiteral("fNasme")).toString(), QStringLiteral("20001"));
}

TEST_F(Search, FilteredRegisterShowsItsDescriptionAndReportsSearchesOutsideIt)
{
    // Both objects lie in the same settlement, so only kind 2 separates them under the filter.
    const int inside = addObject(QStringLiteral("ВЪТРЕ"), 2, 1, QStringLiteral("20001"));
    const int outside = addObject(QStringLiteral("ВЪН"), 1, 1, QStringLiteral("20001"));
    TfrmGetMobjF form(0);
    // The handler is registered before the trigger because the dialog runs inside it. The first OK
    // only produces a message and leaves the dialog open, so the same handler can go on to choose
    // values.
    onNextDialog<TfrmFilterObjF>([](TfrmFilterObjF *f) {
        f->btnOk->click(); // nothing chosen yet
        f->cbNasme->setKeyValue(QStringLiteral("20001"));
        f->cbVid->setKeyValue(2);
        f->btnOk->click();
    });
    form.sbFilter->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Първо укажете критерия си за търсене на обект")});
    ASSERT_EQ(form.grid->model()->rowCount(), 1);
    EXPECT_EQ(form.grid->model()->rawValue(0, QStringLiteral("RID")).toInt(), inside);
    // The form is never shown, so isVisible() would be false in either case; isHidden() tells
    // whether the panel itself was hidden.
    EXPECT_FALSE(form.pnlFilter->isHidden());
    EXPECT_EQ(form.pnlFilter->text(), QStringLiteral("Обекти , за населено място: Каменар , Вид обекти Ресторант"));

    ui.messages.clear();
    // The search dialog is not limited by the register's filter: it finds and returns the outside
    // object, and the register then reports that the id is not among its filtered rows.
    onNextDialog<TfrmSrchObjF>([outside](TfrmSrchObjF *f) {
        f->edNum->setText(QString::number(outside));
        f->btnSearch->click();
        f->btnPick->click();
    });
    form.mnuSearchByObject->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам търсения от Вас обект")});

    // Leaving the filter dialog through its exit button removes the active filter, so the panel
    // disappears and both objects are listed again.
    onNextDialog<TfrmFilterObjF>([](TfrmFilterObjF *f) { f->btnExit->click(); });
    form.sbFilter->trigger();
    EXPECT_TRUE(form.pnlFilter->isHidden());
    EXPECT_EQ(form.grid->model()->rowCount(), 2);
}

} // namespace
