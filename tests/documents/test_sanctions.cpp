// The sanctions of an issued document: permanent and temporary acts, the checks of the
// act dialog, a failed save that keeps it open, and the list's edit, delete and print,
// which touch no other document's acts.

#include "documents/documents.h"
#include "documents/frm_sanctions.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "nomenclatures/frm_kind_sanction.h"
#include "nomenclatures/nomenclature_ui.h"
#include "setup/starter_lists.h"
#include "nomenclatures/nomenclatures.h"
#include "ui/empty_list.h"
#include "support/datam_fixture.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "support/typing.h"

namespace {

// Tests start from the same two documents: document 1, which has no acts, and document 2, which
// holds act 50. Those that work on document 1 can read act 50 back afterwards, so a save or delete
// that reaches beyond its own act shows up as a change in a row nobody edited.
class Sanctions : public DataModuleTest
{
protected:
    Sanctions() : DataModuleTest(QStringLiteral("sanctions")) {}

    void SetUp() override
    {
        DataModuleTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here; otherwise the lines below would use datam although its setup had failed.
        if (HasFatalFailure())
            return;
        // The kinds of sanction a new database takes with the starter lists.
        starter::Lists kinds;
        // Only the kinds of sanction are copied, so the other lists in kinds stay as constructed.
        // Act 50 below names kind 1, so the kinds are loaded before it.
        kinds.sanctionKinds = starter::readShipped().sanctionKinds;
        starter::load(datam->db, kinds);
        // Act 50 is given no dates, so both date columns stay null and row(50) reads
        // 2|0|1|1|55|0|-|-.
        execAll({"Insert into Docs(Id,KindDoc,DocNum,ny) values(1,0,'7',2026)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny) values(2,0,'8',2026)",
                 "Insert into Sanction(Id,Doc_id,MobjId,KindMayorActs,SanctionedBy,Doc_num,IsLimited) "
                 "values(50,2,0,1,1,'55',0)"});
    }

    // Fills the act dialog.
    static void fill(TfrmAddSanF *f, const QString &number, int kind, int by)
    {
        // The limit box and its two dates are left alone: the tests that care about them set them
        // after this call.
        f->edNumber->setText(number);
        f->edDate->setDate(QDate(2026, 5, 4));
        f->cbKind->setKeyValue(kind);
        f->cbImposedBy->setKeyValue(by);
        f->edComment->setText(QStringLiteral("нарушение на работното време"));
    }

    QString row(int id)
    {
        // In Firebird || gives null as soon as one operand is null, so the two dates, which may be
        // null, go through coalesce. The marker also keeps null apart from an empty text: act 50
        // ends in |-|-, while a permanent act saved with empty date boxes ends in ||.
        return text(QStringLiteral("select Doc_id||'|'||MobjId||'|'||KindMayorActs||'|'||SanctionedBy||'|'||Doc_num||'|'||"
                                   "IsLimited||'|'||coalesce(SanctionFromDate,'-')||'|'||coalesce(SanctionToDate,'-') "
                                   "from Sanction where Id=%1")
                        .arg(id));
    }
};

} // namespace

// Each kind of act: permanent, temporary with its end date, and a permanent one whose
// end date box was typed in before it went back to permanent (the box's text is kept).
TEST_F(Sanctions, ActsOfEachKindAreStored)
{
    struct Case
    {
        // Serves as the index chosen in cbLimited, 0 for permanent and 1 for temporary, and
        // matches the IsLimited value expected in the stored row.
        int limited;
        const char *from;
        const char *to;
        bool switchBack;
        const char *stored;
    };
    // The dates are expected back as the text that was typed, and the empty boxes of the first
    // case as empty texts, not nulls. In the third case both dates stay in the row although
    // IsLimited is 0, so a filled end date alone does not mean a temporary act.
    const Case cases[] = {
        {0, "", "", false, "1|0|2|3|А-1|0||"},
        {1, "01.06.2026", "30.06.2026", false, "1|0|2|3|А-1|1|01.06.2026|30.06.2026"},
        {0, "01.06.2026", "30.06.2026", true, "1|0|2|3|А-1|0|01.06.2026|30.06.2026"},
    };
    for (const Case &c : cases) {
        // Id 0 opens the dialog for a new act and 1 is the document it goes under; with the id of
        // a stored act, as in form(60, 1), the same constructor loads that act.
        TfrmAddSanF form(0, 1);
        EXPECT_EQ(form.cbLimited->currentText(), QStringLiteral("Постоянна"));
        EXPECT_FALSE(form.edToDate->isEnabled()) << "no end date for a permanent act";
        fill(&form, QStringLiteral("А-1"), 2, 3);
        // Each case passes through temporary first, the state in which the end date box is
        // enabled. The case's own index is set only after the texts are in, which is how the third
        // case gets back to permanent with both dates filled.
        form.cbLimited->setCurrentIndex(1);
        EXPECT_TRUE(form.edToDate->isEnabled());
        form.edFromDate->setText(QString::fromUtf8(c.from));
        form.edToDate->setText(QString::fromUtf8(c.to));
        form.cbLimited->setCurrentIndex(c.limited);
        EXPECT_EQ(form.edToDate->isEnabled(), c.limited == 1);
        form.btnOk->click();
        // Fatal, because savedId() is meaningful below only after an accepted save. The collected
        // messages in the failure text tell what the dialog answered instead.
        ASSERT_EQ(form.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(row(form.savedId()), QString::fromUtf8(c.stored)) << c.limited << c.switchBack;
        // row() leaves Doc_date out, so the date set by fill is read on its own and compared as a
        // date.
        EXPECT_EQ(scalar(QStringLiteral("select Doc_date from Sanction where Id=%1").arg(form.savedId())).toDate(),
                  QDate(2026, 5, 4));
    }
    EXPECT_EQ(row(50), QStringLiteral("2|0|1|1|55|0|-|-")) << "another document's act is not touched";
}

// The dialog loads an act, shows its end date only when temporary, and saves the edit.
TEST_F(Sanctions, AnEditedActKeepsItsFields)
{
    // Kind 4, authority 2 and the temporary limit all differ from act 50, so a dialog that loaded
    // the wrong act would fail the checks below.
    exec(QStringLiteral("Insert into Sanction(Id,Doc_id,MobjId,KindMayorActs,SanctionedBy,Doc_num,Doc_date,Doc_comment,"
                        "IsLimited,SanctionFromDate,SanctionToDate) values(60,1,0,4,2,'12','03.03.2026','описание',1,"
                        "'01.03.2026','31.03.2026')"));
    TfrmAddSanF form(60, 1);
    EXPECT_EQ(form.edNumber->text(), QStringLiteral("12"));
    EXPECT_EQ(form.edDate->date(), QDate(2026, 3, 3));
    EXPECT_EQ(form.cbKind->keyValue().toInt(), 4);
    EXPECT_EQ(form.cbImposedBy->keyValue().toInt(), 2);
    EXPECT_EQ(form.cbLimited->currentIndex(), 1);
    EXPECT_TRUE(form.edToDate->isEnabled());
    EXPECT_EQ(form.edToDate->text(), QStringLiteral("31.03.2026"));
    // Only the number is changed, so the other values row(60) shows have passed from the table
    // into the dialog and back.
    form.edNumber->setText(QStringLiteral("12А"));
    form.btnOk->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(row(60), QStringLiteral("1|0|4|2|12А|1|01.03.2026|31.03.2026"));
    // Acts 50 and 60 make 2; a third row would mean that the edit had been inserted as a new act.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Sanction")), 2);
}

// The checks in their order; an act without a description is taken.
TEST_F(Sanctions, TheDialogChecksKindAuthorityAndNumber)
{
    TfrmAddSanF form(0, 1);
    // One dialog takes all the clicks. A refused click leaves the earlier choices in place, so
    // filling one more box moves the next click on to the next check.
    form.btnOk->click();
    form.cbKind->setKeyValue(1);
    form.btnOk->click();
    form.cbImposedBy->setKeyValue(1);
    form.btnOk->click();
    // Three clicks give exactly three messages, so a click stops at its first failed check and
    // does not go on to the others.
    EXPECT_EQ(ui.texts(),
              (QStringList{QStringLiteral("Изберете вид на мярката"), QStringLiteral("Изберете кой е наложил мярката"),
                           QStringLiteral("Въведете номер на акта! Задължително е попълването на всички полета от "
                                          "формата,като само описанието на акта е препоръчително")}));
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.edNumber->setText(QStringLiteral("3"));
    form.btnOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The coalesce would turn a null into -, so the empty result shows that a missing description
    // is stored as an empty text.
    EXPECT_EQ(text(QStringLiteral("select coalesce(Doc_comment,'-') from Sanction where Id=%1").arg(form.savedId())),
              QString());
}

// A failed save is rolled back, shown with its operational text, and keeps the dialog open.
TEST_F(Sanctions, AFailedSaveKeepsTheDialogOpen)
{
    // The exception is created first because the body of the trigger names it.
    datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_SANCTION 'test failure'"));
    // The trigger raises only for number 666, so other writes pass. It covers insert and update
    // because the two dialogs below take one path each.
    datam->db.executeImmediate(QStringLiteral("CREATE TRIGGER TEST_FAIL_SANCTION FOR SANCTION ACTIVE BEFORE INSERT OR "
                                              "UPDATE POSITION 9 AS BEGIN IF (NEW.DOC_NUM = '666') THEN EXCEPTION "
                                              "E_TEST_SANCTION; END"));
    TfrmAddSanF added(0, 1);
    fill(&added, QStringLiteral("666"), 1, 1);
    added.btnOk->click();
    EXPECT_NE(added.result(), QDialog::Accepted);
    TfrmAddSanF edited(50, 2);
    edited.edNumber->setText(QStringLiteral("666"));
    edited.btnOk->click();
    EXPECT_NE(edited.result(), QDialog::Accepted);
    // Fatal, because the next two lines index into the list: entry 0 belongs to the failed insert,
    // entry 1 to the failed update.
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("Error in Insert New act"))) << ui.texts()[0].toStdString();
    EXPECT_TRUE(ui.texts()[1].contains(QStringLiteral("Error in Updating act"))) << ui.texts()[1].toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Sanction")), 1);
    EXPECT_EQ(row(50), QStringLiteral("2|0|1|1|55|0|-|-"));
}

// The list shows the document's own acts; new, edit and delete go through it; printing
// needs rows.
TEST_F(Sanctions, TheListAddsEditsDeletesAndPrints)
{
    TfrmSanctionF list(1);
    int previews = 0;
    // A counter stands in for the preview. It is read only after the second print, so its value of
    // 1 also shows that printing the empty list opened none.
    list.showPrintPreview = [&] { ++previews; };
    EXPECT_EQ(list.grid->model()->rowCount(), 0);
    list.sbPrint->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Няма записи за печат")});

    // The script is registered before the trigger, because the list runs the dialog inside it and
    // the row count is read straight after.
    onNextDialog<TfrmAddSanF>([](TfrmAddSanF *f) {
        fill(f, QStringLiteral("9"), 3, 4);
        f->cbLimited->setCurrentIndex(1);
        f->edToDate->setText(QStringLiteral("01.01.2027"));
        f->btnOk->click();
    });
    list.sbNew->trigger();
    ASSERT_EQ(list.grid->model()->rowCount(), 1);
    EXPECT_EQ(list.grid->model()->displayText(list.grid->currentRow(), 4), QStringLiteral("Да"));
    EXPECT_EQ(list.grid->currentValue(QStringLiteral("RKINDMAYORACTSNAME")).toString(),
              QStringLiteral("Акт за установяване на административно нарушение"));
    // The id is kept now, since no current row is left to ask once the act is deleted.
    const int id = list.grid->currentValue(QStringLiteral("RID")).toInt();

    onNextDialog<TfrmAddSanF>([](TfrmAddSanF *f) {
        f->cbLimited->setCurrentIndex(0);
        f->btnOk->click();
    });
    list.sbEdit->trigger();
    EXPECT_EQ(list.grid->model()->displayText(list.grid->currentRow(), 4), QStringLiteral("Не"));

    list.sbPrint->trigger();
    EXPECT_EQ(previews, 1);

    // Answers are queued before the action that asks for them. No has to leave the row and Yes has
    // to remove it.
    ui.answers << QMessageBox::No;
    list.sbDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Sanction where Id=%1").arg(id)), 1);
    ui.answers << QMessageBox::Yes;
    list.sbDelete->trigger();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Потвърдете премахването на акта"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Sanction where Id=%1").arg(id)), 0);
    EXPECT_EQ(list.grid->model()->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Sanction where Id=50")), 1) << "another document's act stays";
    EXPECT_TRUE(dialogs.allAnswered());
}

// A municipality that left the starter lists has no kinds of sanction: the dialog names the
// list, opens it on Yes, and the kind added there is offered at once; a clerk below the
// list's level is told who fills it.
TEST_F(Sanctions, WithoutKindsTheDialogNamesTheListAndOpensIt)
{
    // The acts go first, since act 50 names kind 1. The count of 0 at the end of the test also
    // relies on this.
    exec(QStringLiteral("delete from Sanction"));
    exec(QStringLiteral("delete from KindSanction"));
    const QString offer = EmptyListText(SanctionKindsPlace(),
                                        QStringLiteral("мярката не може да бъде записана без избор от него"));
    TfrmAddSanF form(0, 1);
    ASSERT_EQ(form.cbKind->count(), 0);
    ui.answers << QMessageBox::Yes;
    // The name prompt opens inside the click, so its answer is queued first. The list is then
    // closed with reject(), and the new kind must reach the combo box even so.
    onNextDialog<TfrmKindSanctionF>([&](TfrmKindSanctionF *kinds) {
        ui.textAnswers << QStringLiteral("Предписание");
        kinds->btnNew->click();
        kinds->reject();
    });
    form.btnOk->click();
    ASSERT_EQ(ui.texts(), QStringList{offer});
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(form.cbKind->count(), 1) << "the new kind is offered without reopening the dialog";
    EXPECT_EQ(form.cbKind->itemText(0), QStringLiteral("Предписание"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KindSanction where Name='Предписание' and Id>0")), 1);

    // The kind just added is removed again, so the second dialog also finds an empty list, this
    // time at access level 1.
    exec(QStringLiteral("delete from KindSanction"));
    CurrentAccessLevel = 1;
    TfrmAddSanF clerk(0, 1);
    // Cleared so that the one message counted below is the clerk's and not the offer made earlier.
    ui.messages.clear();
    clerk.btnOk->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(ui.messages[0].text.endsWith(QStringLiteral("Попълва го администраторът на програмата.")))
        << ui.messages[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Sanction")), 0);
}

// The kinds of sanction are the municipality's: added, renamed, and kept while acts use them.
TEST_F(Sanctions, TheKindsAreAddedRenamedAndKeptWhileInUse)
{
    TfrmKindSanctionF kinds;
    const int before = kinds.model->rowCount();
    EXPECT_EQ(before, 5) << "the starter list";
    ui.textAnswers << QStringLiteral("Предписание");
    kinds.btnNew->click();
    ASSERT_EQ(kinds.model->rowCount(), before + 1);
    const int id = scalar(QStringLiteral("select Id from KindSanction where Name='Предписание'")).toInt();
    // The new id has to lie above 5, the size of the starter list.
    EXPECT_GT(id, 5) << "the key from the generator";
    EXPECT_EQ(CurrentRow(kinds.table), kinds.model->rowOfKey(id)) << "the new kind current";

    ui.textAnswers << QStringLiteral("Задължително предписание");
    doubleClickRow(kinds.table, kinds.model->rowOfKey(id)); // double click edits
    EXPECT_EQ(text(QStringLiteral("select Name from KindSanction where Id=%1").arg(id)),
              QStringLiteral("Задължително предписание"));

    SelectRow(kinds.table, kinds.model->rowOfKey(1)); // named by the act of document 2
    ui.answers << QMessageBox::Yes;
    kinds.btnDelete->click();
    // The last message is looked at, after the Yes queued for the confirmation: the refusal is a
    // warning and kind 1 stays in the table.
    EXPECT_EQ(ui.messages.last().icon, QMessageBox::Warning);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KindSanction where Id=1")), 1);
    SelectRow(kinds.table, kinds.model->rowOfKey(id));
    ui.answers << QMessageBox::Yes;
    kinds.btnDelete->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from KindSanction where Id=%1").arg(id)), 0);
    // rowOfKey gives -1 for a key the model does not hold, so the deleted row has left the list on
    // screen as well as the table.
    EXPECT_EQ(kinds.model->rowOfKey(id), -1);
}
