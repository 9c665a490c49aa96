// The objects of an issued document: the chooser, the main object (replaced only once the
// document names the new one, deleted only as the register allows) and the additional
// objects (linked once, removed by their link, never by the object's number).

#include "objects/frm_add_mobj.h"
#include "objects/frm_doc_obj.h"
#include "objects/frm_get_mobj.h"
#include "objects/mobj_fields.h"
#include "objects/objects.h"
#include "objects_fixture.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "ui/text_viewer.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kNoRight = QStringLiteral("Нямате право на достъп до тази функция");
const QString kMainObjectRefusal = QStringLiteral(
    "Не мога да премахна обекта, защото по него намирам издадени документи! Ако желаете да премахнете задължително "
    "този обект моля обадете се на Администратора на продукта");

class DocObjects : public ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        if (HasFatalFailure())
            return;
        a = addObject(QStringLiteral("МАГАЗИН"));
        b = addObject(QStringLiteral("РЕСТОРАНТ"), 2, 2, QStringLiteral("20001"), QStringLiteral("12"));
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,ny,Mobj_id) values(1,0,'7',2026,%1)").arg(a));
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,ny) values(2,0,'8',2026)"));
    }

    int mainObject(int docId) { return count(QStringLiteral("select Mobj_id from Docs where Id=%1").arg(docId)); }
    int links(int docId, int mobjId)
    {
        return count(QStringLiteral("select count(*) from DocObj where DocId=%1 and MobjId=%2").arg(docId).arg(mobjId));
    }
    QStringList rowNames(grid::GridView *grid)
    {
        QStringList out;
        grid->model()->fetchAll();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out << grid->model()->rawValue(row, QStringLiteral("RNAME")).toString();
        return out;
    }

    int a = 0;
    int b = 0;
};

void pickRow(TfrmGetMobjF *register_, int id)
{
    ASSERT_TRUE(register_->grid->locate(id));
    emit register_->grid->rowActivated(register_->grid->currentRow());
}

} // namespace

// The chooser opens either window and stays open for the next choice.
TEST_F(DocObjects, TheChooserOpensBothWindowsInTurn)
{
    TfrmTakeObjF chooser(1, a);
    EXPECT_EQ(chooser.lstChoice->currentRow(), 0);
    onNextDialog<TfrmDocObjF>([this](TfrmDocObjF *f) {
        EXPECT_EQ(rowNames(f->grid), QStringList{QStringLiteral("МАГАЗИН")});
        EXPECT_EQ(f->lblStreet->text(), QStringLiteral("ул. Родопи"));
        EXPECT_EQ(f->lblNum->text(), QStringLiteral("5"));
        f->sbExit->trigger();
    });
    chooser.btnOk->click();
    chooser.lstChoice->setCurrentRow(1);
    onNextDialog<TfrmDocMoreObjF>([](TfrmDocMoreObjF *f) { f->sbExit->trigger(); });
    chooser.btnOk->click();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(chooser.result(), 0) << "still open";
}

// After "Размяна" the chooser's next "Данни за основен обект" shows the new main object, and
// its commands act on it, not on the object replaced.
TEST_F(DocObjects, TheChooserFollowsAReplacedMainObject)
{
    TfrmTakeObjF chooser(1, a);
    onNextDialog<TfrmDocObjF>([](TfrmDocObjF *f) {
        f->sbChange->trigger();
        f->sbExit->trigger();
    });
    onNextDialog<TfrmGetMobjF>([this](TfrmGetMobjF *f) { pickRow(f, b); });
    chooser.btnOk->click();
    ASSERT_EQ(mainObject(1), b);
    onNextDialog<TfrmDocObjF>([this](TfrmDocObjF *f) {
        EXPECT_EQ(f->mobjId(), b);
        EXPECT_EQ(rowNames(f->grid), QStringList{QStringLiteral("РЕСТОРАНТ")});
        f->sbExit->trigger();
    });
    chooser.btnOk->click();
    EXPECT_TRUE(dialogs.allAnswered());
}

// "Размяна" names the chosen object in the document, and the window shows it only once
// the document does; a cancelled choice and a failed update leave the old object.
TEST_F(DocObjects, ReplacingTheMainObjectShowsTheNewOneOnlyWhenStored)
{
    TfrmDocObjF form(1, a);
    onNextDialog<TfrmGetMobjF>([](TfrmGetMobjF *f) { f->sbExit->trigger(); });
    form.sbChange->trigger();
    EXPECT_EQ(mainObject(1), a);
    EXPECT_EQ(rowNames(form.grid), QStringList{QStringLiteral("МАГАЗИН")});

    onNextDialog<TfrmGetMobjF>([this](TfrmGetMobjF *f) { pickRow(f, b); });
    form.sbChange->trigger();
    EXPECT_EQ(mainObject(1), b);
    EXPECT_EQ(form.mobjId(), b);
    EXPECT_EQ(rowNames(form.grid), QStringList{QStringLiteral("РЕСТОРАНТ")});
    EXPECT_EQ(mainObject(2), 0) << "another document is not touched";

    // The document went away meanwhile: nothing is saved over, the window keeps its object.
    exec(QStringLiteral("Delete from Docs where Id=2"));
    TfrmDocObjF gone(2, b);
    onNextDialog<TfrmGetMobjF>([this](TfrmGetMobjF *f) { pickRow(f, a); });
    gone.sbChange->trigger();
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("Error in Update Docs"))) << ui.texts()[0].toStdString();
    EXPECT_EQ(gone.mobjId(), b);
    EXPECT_EQ(rowNames(gone.grid), QStringList{QStringLiteral("РЕСТОРАНТ")});

    CurrentAccessLevel = 1;
    form.sbChange->trigger();
    EXPECT_EQ(ui.texts().last(), kNoRight);
}

// "Трие" keeps the register's refusals: an object a document names, or that is another
// document's additional object, stays; one nothing names goes after the question.
TEST_F(DocObjects, DeletingTheMainObjectKeepsTheRegistersRefusals)
{
    TfrmDocObjF form(1, a);
    CurrentAccessLevel = 2;
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts(), QStringList{kNoRight}) << "level 3 deletes";
    CurrentAccessLevel = 3;
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts().value(1), kMainObjectRefusal);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Mobj where Id=%1").arg(a)), 1);

    // Another station gave the document another object; A is still an additional object elsewhere.
    exec(QStringLiteral("Update Docs set Mobj_id=%1 where Id=1").arg(b));
    exec(QStringLiteral("Insert into DocObj(DocId,MobjId,MobjIdx) values(2,%1,1)").arg(a));
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts().value(2),
              QStringLiteral("Не мога да премахна обекта, защото участва като допълнителен обект по издаден документ!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Mobj where Id=%1").arg(a)), 1);

    exec(QStringLiteral("Delete from DocObj where MobjId=%1").arg(a));
    ui.answers << QMessageBox::No;
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts().value(3), QStringLiteral("Сигурни ли сте, че желаете да премахнете: МАГАЗИН"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Mobj where Id=%1").arg(a)), 1);
    ui.answers << QMessageBox::Yes;
    form.sbDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Mobj where Id=%1").arg(a)), 0);
    EXPECT_EQ(form.grid->model()->rowCount(), 0);
}

// Notes another station saved while this clerk edited them are not written over: the clerk
// reloads them, sees his own text in the box under the stored one, and saves again.
TEST_F(DocObjects, NotesSavedMeanwhileByAnotherStationAreReloadedNotOverwritten)
{
    exec(QStringLiteral("update Mobj set Notes='стара' where Id=%1").arg(a));
    TfrmDocObjF form(1, a);
    onNextDialog<TfrmTextViewer>([&](TfrmTextViewer *v) {
        exec(QStringLiteral("update Mobj set Notes='от другата станция' where Id=%1").arg(a));
        v->setLines({QStringLiteral("моята")});
        v->accept();
    });
    onNextDialog<TfrmTextViewer>([](TfrmTextViewer *v) {
        EXPECT_EQ(v->lines(), QStringList{QStringLiteral("от другата станция")}) << "the notes as stored now";
        auto *typed = v->findChild<QGroupBox *>(QStringLiteral("typedBeforeReload"));
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->findChild<QPlainTextEdit *>()->toPlainText(), QStringLiteral("моята"));
        v->setLines({QStringLiteral("от другата станция"), QStringLiteral("моята")});
        v->accept();
    });
    ui.answers.enqueue(0); // "Презареди записа"
    form.sbNotes->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Записът е променен от друга работна станция")));
    EXPECT_EQ(text(QStringLiteral("select Notes from Mobj where Id=%1").arg(a)),
              QStringLiteral("от другата станция\nмоята"));
}

// The notes of the main object are read, edited and written back.
TEST_F(DocObjects, TheMainObjectsNotesAreSaved)
{
    exec(QStringLiteral("update Mobj set Notes='стара' where Id=%1").arg(a));
    TfrmDocObjF form(1, a);
    onNextDialog<TfrmTextViewer>([](TfrmTextViewer *v) {
        EXPECT_EQ(v->lines(), QStringList{QStringLiteral("стара")});
        v->setLines({QStringLiteral("нова"), QStringLiteral("втори ред")});
        v->accept();
    });
    form.sbNotes->trigger();
    EXPECT_EQ(text(QStringLiteral("select Notes from Mobj where Id=%1").arg(a)), QStringLiteral("нова\nвтори ред"));
    EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "nothing held after the save";
}

// Removing an additional object removes that document's link, chosen by the link's own
// key: here the link keys and the object numbers cross, so a delete by the object's
// number would take another document's link.
TEST_F(DocObjects, RemovingAnAdditionalObjectRemovesOnlyItsLink)
{
    const int x = addObject(QStringLiteral("ПАВИЛИОН"));
    const int y = addObject(QStringLiteral("СКЛАД"));
    exec(QStringLiteral("Insert into DocObj(Id,DocId,MobjId,MobjIdx) values(%1,1,%2,1)").arg(y).arg(x));
    exec(QStringLiteral("Insert into DocObj(Id,DocId,MobjId,MobjIdx) values(%1,2,%2,1)").arg(x).arg(y));
    exec(QStringLiteral("Insert into DocObj(Id,DocId,MobjId,MobjIdx) values(100,1,%1,2)").arg(y));
    exec(QStringLiteral("Insert into DocObj(Id,DocId,MobjId,MobjIdx) values(101,2,%1,2)").arg(x));

    TfrmDocMoreObjF form(1);
    EXPECT_EQ(rowNames(form.grid), (QStringList{QStringLiteral("ПАВИЛИОН"), QStringLiteral("СКЛАД")}));
    ASSERT_TRUE(form.grid->locate(y)) << "the row of the link keyed " << y;
    EXPECT_EQ(form.grid->currentValue(QStringLiteral("RNAME")).toString(), QStringLiteral("ПАВИЛИОН"));
    CurrentAccessLevel = 2;
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts(), QStringList{kNoRight});
    CurrentAccessLevel = 3;
    ui.answers << QMessageBox::Yes;
    form.sbDelete->trigger();
    EXPECT_EQ(ui.texts().value(1), QStringLiteral("Сигурни ли сте, че желаете да премахнете: ПАВИЛИОН"));
    EXPECT_EQ(links(1, x), 0);
    EXPECT_EQ(links(1, y), 1);
    EXPECT_EQ(links(2, x), 1) << "another document's link stays";
    EXPECT_EQ(links(2, y), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Mobj where Id in (%1,%2)").arg(x).arg(y)), 2)
        << "the objects stay in the register";
    EXPECT_EQ(rowNames(form.grid), QStringList{QStringLiteral("СКЛАД")});
}

// An object of the register added to a document twice is linked once; a new one is
// linked with the next sequence number and made current.
TEST_F(DocObjects, AnAdditionalObjectIsLinkedOnce)
{
    const int z = addObject(QStringLiteral("КИОСК"));
    exec(QStringLiteral("Insert into DocObj(DocId,MobjId,MobjIdx) values(1,%1,3)").arg(b));
    for (int i = 0; i < 2; ++i) {
        TfrmAddMobjMoreF form(z, 1);
        EXPECT_EQ(form.edIdx->text(), QStringLiteral("4")) << "the next number, before the link and after it";
        form.btnSave->click();
        ASSERT_EQ(form.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(links(1, z), 1);
    EXPECT_EQ(count(QStringLiteral("select MobjIdx from DocObj where DocId=1 and MobjId=%1").arg(z)), 4);
    EXPECT_EQ(scalar(QStringLiteral("select FromDate from DocObj where DocId=1 and MobjId=%1").arg(z)).toDate(),
              QDate::currentDate());

    TfrmDocMoreObjF list(1);
    ASSERT_EQ(list.grid->model()->rowCount(), 2);
    list.grid->locate(count(QStringLiteral("select Id from DocObj where DocId=1 and MobjId=%1").arg(z)));
    onNextDialog<TfrmAddMobjMoreF>([](TfrmAddMobjMoreF *f) {
        f->edFromDate->setDate(QDate(2026, 2, 1));
        f->btnSave->click();
    });
    list.sbEdit->trigger();
    EXPECT_EQ(links(1, z), 1);
    EXPECT_EQ(list.grid->currentValue(QStringLiteral("RID")).toInt(), z) << "back on the edited object";
    EXPECT_EQ(list.grid->currentValue(QStringLiteral("VFROMDATE")).toDate(), QDate(2026, 2, 1));

    onNextDialog<TfrmAddMobjMoreF>([](TfrmAddMobjMoreF *f) {
        f->fields->cbVid->setKeyValue(1);
        f->fields->cbRegion->setKeyValue(QStringLiteral("03"));
        f->fields->cbNasme->setKeyValue(QStringLiteral("10135"));
        f->fields->cbStreet->setKeyValue(1);
        f->fields->edName->setText(QStringLiteral("ЛЯТНА ГРАДИНА"));
        f->btnSave->click();
    });
    list.sbNew->trigger();
    EXPECT_EQ(list.grid->model()->rowCount(), 3);
    EXPECT_EQ(list.grid->currentValue(QStringLiteral("RNAME")).toString(), QStringLiteral("ЛЯТНА ГРАДИНА"));
    EXPECT_EQ(count(QStringLiteral("select max(MobjIdx) from DocObj where DocId=1")), 5);
    EXPECT_TRUE(dialogs.allAnswered());
}
