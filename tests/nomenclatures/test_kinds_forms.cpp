/*
 * Drives the forms for kinds of economic entities, kinds of objects, required documents and the
 * remaining lookup tables, then opens them from the main menu. The tests click real buttons and
 * compare three places: the form's model, the database table behind it and the messages shown.
 * Answers for modal boxes are queued in the fixture's ui object, or a handler is set with
 * onNextDialog, before the click that needs them, because the click does not return until the
 * dialog is closed. Selecting a row comes first wherever a button acts on the current one.
 */
#include "nomenclature_fixture.h"

#include "app/command_actions.h"
#include "app/frm_main.h"
#include "auth/access.h"
#include "nomenclatures/nomenclatures.h"

#include "nomenclatures/frm_attach.h"
#include "nomenclatures/frm_more_typs.h"
#include "nomenclatures/frm_t_rvid.h"
#include "nomenclatures/frm_vid_obj.h"
#include "nomenclatures/nomenclature_ui.h"
#include "support/news_told.h"
#include "support/typing.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

using Kinds = NomenclatureTest;

// Reads the text shown in the given column of the current row. With no current row the index is
// invalid and the result is an empty string, so a comparison with a real name fails cleanly.
QString currentName(QTableView *grid, int column)
{
    return grid->model()->index(grid->currentIndex().row(), column).data().toString();
}

// --- kinds of economic entities ----------------------------------------------

TEST_F(Kinds, ANewEntityKindTakesItsKeyFromTheGenerator)
{
    NewsTold news;
    // Key 0 asks for a new kind, as the window title confirms. T_rvid also has a real row with Id
    // 0, the natural person, which the list form never passes on for editing.
    TfrmAddT_rvidF d(0);
    // The dialog is not executed here, so Load is called by hand before its fields and buttons are
    // used.
    ASSERT_TRUE(d.Load());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Нов"));
    EXPECT_FALSE(d.btnOK->isEnabled()) << "no name, no OK";
    d.edName->setText(QStringLiteral("Кооперативно дружество"));
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << "an empty short form is accepted";
    EXPECT_EQ(scalar(QStringLiteral("select max(Id) from T_rvid")).toInt(), 11)
        << "above the installed kinds 0 to 10";
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_rvid where Id=11 and Name='Кооперативно дружество'")), 1);

    // The same dialog opened with an existing key edits that row. Only the short form is changed,
    // yet the announcement still uses the full name, so both saves give the same text.
    TfrmAddT_rvidF e(11);
    ASSERT_TRUE(e.Load());
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Редакция"));
    e.edShortForm->setText(QStringLiteral("КоД"));
    e.btnOK->click();
    EXPECT_EQ(scalar(QStringLiteral("select F_ini from T_rvid where Id=11")).toString(), QStringLiteral("КоД"));
    EXPECT_EQ(news.texts, QStringList(2, QStringLiteral("Записано: вид търговец Кооперативно дружество")));
}

// Key 0 is protected in the form itself: the delete button does not even ask for confirmation,
// hence no messages at all.
TEST_F(Kinds, TheNaturalPersonKindIsNeitherEditedNorDeleted)
{
    TfrmT_RvidF form;
    SelectRow(form.table, form.model->rowOfKey(0));
    form.btnDelete->click();
    form.btnEdit->click(); // would block on a dialog if it opened one
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_rvid where Id=0")), 1);
}

// Kind 2 is referenced by the owner inserted here, kind 9 by nobody. Deleting the first asks, then
// warns and keeps the row; deleting the second removes it from the table and from the model.
TEST_F(Kinds, AnEntityKindInUseIsNotDeleted)
{
    exec(QStringLiteral("insert into OOwners(Id, OName, ORvid) values(1, 'Фирма ООД', 2)"));
    TfrmT_RvidF form;
    SelectRow(form.table, form.model->rowOfKey(2));
    // The answer must be queued before the click, because the confirmation is asked while the
    // click is being handled.
    ui.answers << QMessageBox::Yes;
    form.btnDelete->click();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Потвърдете изтриването на Дружество с ограничена отговорност"));
    EXPECT_EQ(ui.messages[1].icon, QMessageBox::Warning);
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_rvid where Id=2")), 1);

    SelectRow(form.table, form.model->rowOfKey(9));
    ui.answers << QMessageBox::Yes;
    form.btnDelete->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_rvid where Id=9")), 0);
    // rowOfKey gives -1 for a key that is not in the model, which shows that the list was
    // refreshed after the delete.
    EXPECT_EQ(form.model->rowOfKey(9), -1);
}

// --- kinds of objects --------------------------------------------------------

TEST_F(Kinds, ObjectKindsAreAddedEditedAndRefusedWhenEmpty)
{
    NewsTold news;
    TfrmVidObjF form;
    const int before = form.model->rowCount();
    // A null string stands for Cancel, while the string of three blanks further down stands for OK
    // with that text. The form must treat the two differently: the first stores nothing, the
    // second stores a row.
    ui.textAnswers << QString(); // the input box cancelled
    form.btnNew->click();
    EXPECT_EQ(form.model->rowCount(), before) << "a cancelled box adds nothing";
    ui.textAnswers << QStringLiteral("Заведение");
    form.btnNew->click();
    ui.textAnswers << QStringLiteral("   ");
    form.mnuNew->trigger();
    ASSERT_EQ(ui.textRequests.size(), 3);
    EXPECT_EQ(ui.textRequests[0].title, QStringLiteral("Нов"));
    EXPECT_EQ(ui.textRequests[0].prompt, QStringLiteral("Вид обект"));
    // Three boxes were opened, but the cancelled one added nothing, so the list grows by two.
    EXPECT_EQ(form.model->rowCount(), before + 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ObjVid where Name='   '")), 1) << "blanks are stored as typed";

    // The new row's key was generated, so it is looked up by name before the row can be selected.
    SelectRow(form.table, form.model->rowOfKey(scalar(QStringLiteral("select Id from ObjVid where Name='Заведение'"))));
    ui.textAnswers << QStringLiteral("Заведение за хранене");
    form.btnEdit->click();
    EXPECT_EQ(ui.textRequests.last().text, QStringLiteral("Заведение")) << "the box offers the current name";
    EXPECT_EQ(currentName(form.table, 0), QStringLiteral("Заведение за хранене"));
    EXPECT_TRUE(ui.messages.isEmpty());
    // Two inserts and one edit were saved, which makes three announcements out of four boxes.
    ASSERT_EQ(news.texts.size(), 3) << "the cancelled box tells nothing";
    EXPECT_EQ(news.texts.first(), QStringLiteral("Записано: вид обект Заведение"));
    EXPECT_EQ(news.texts.last(), QStringLiteral("Записано: вид обект Заведение за хранене"));
}

// The "..." chooser answers with the row on a double click and on Enter alike.
TEST_F(Kinds, TheKindChooserChoosesOnDoubleClickAndEnter)
{
    exec(QStringLiteral("insert into ObjVid(Id, Name) values(100, 'Павилион')"));
    for (const bool byEnter : {false, true}) {
        // A new form for each way of choosing, since the result and the chosen key left by the
        // first pass would make the second pass succeed without any choice.
        TfrmVidObjF form;
        const int row = form.model->rowOfKey(100);
        // Ends the test if the inserted kind is not listed, as row -1 could not be selected or
        // clicked.
        ASSERT_GE(row, 0);
        SelectRow(form.table, row);
        if (byEnter)
            QTest::keyClick(form.table, Qt::Key_Return);
        else
            doubleClickRow(form.table, row);
        EXPECT_EQ(form.result(), QDialog::Accepted) << (byEnter ? "Enter" : "double click");
        EXPECT_EQ(form.chosenId, 100);
        EXPECT_EQ(form.chosenName, QStringLiteral("Павилион"));
    }
}

// A name longer than the column is refused by the field's caption, and nothing is stored.
TEST_F(Kinds, ATooLongObjectKindIsRefusedByItsCaption)
{
    TfrmVidObjF form;
    const int before = form.model->rowCount();
    // One character more than the limit of 60. A Cyrillic letter is used, so a limit counted in
    // UTF-8 bytes would already refuse 31 of them, but the message must speak of 60 characters.
    ui.textAnswers << QString(61, QChar(u'Я'));
    form.btnNew->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("„Вид обект“ допуска най-много 60 знака")))
        << ui.messages.first().text.toStdString();
    // Both the list and the table must keep their size, so a row that was stored but not shown
    // would be noticed too.
    EXPECT_EQ(form.model->rowCount(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ObjVid")), before);
}

TEST_F(Kinds, AnObjectKindInUseIsNotDeleted)
{
    exec(QStringLiteral("insert into ObjVid(Id, Name) values(100, 'Павилион')"));
    exec(QStringLiteral("insert into ObjVid(Id, Name) values(101, 'Сергия')"));
    // The object refers to kind 100 through Vid, which makes that kind undeletable; kind 101 stays
    // free.
    exec(QStringLiteral("insert into Mobj(Id, Name, Vid) values(1, 'Павилион 1', 100)"));
    TfrmVidObjF form;
    SelectRow(form.table, form.model->rowOfKey(100));
    ui.answers << QMessageBox::Yes;
    form.btnDelete->click();
    // The first message is the confirmation and the second the refusal, so usage is checked only
    // after the user has agreed.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Потвърдете премахването на: Павилион"));
    EXPECT_EQ(ui.messages[1].text,
              QStringLiteral("Имате Обект от регистъра от този вид! Не се разрешава изтриване на тази номенклатура! "
                             "Първо премахнете обекта и тогава тази номенклатура"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ObjVid where Id=100")), 1);

    SelectRow(form.table, form.model->rowOfKey(101));
    // Answering No leaves the row in place and still selected, so the second trigger acts on the
    // same row without selecting it again.
    ui.answers << QMessageBox::No;
    form.mnuDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ObjVid where Id=101")), 1);
    ui.answers << QMessageBox::Yes;
    form.mnuDelete->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ObjVid where Id=101")), 0);
}

TEST_F(Kinds, ObjectKindSearchTakesCaseIntoAccountAndDoubleClickChooses)
{
    exec(QStringLiteral("insert into ObjVid(Id, Name) values(100, 'Павилион')"));
    TfrmVidObjF form;
    // Two search texts are queued and each click takes one. The lower-case text finds nothing and
    // gives a message; the capitalised one matches the start of the name.
    ui.textAnswers << QStringLiteral("павил") << QStringLiteral("Павил");
    form.btnSearch->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Не намирам търсения от Вас вид Обект: павил"));
    form.btnSearch->click();
    EXPECT_EQ(ui.messages.size(), 1);
    // A successful search shows no message; its only visible effect is that the found row becomes
    // current, which the double click below then uses.
    EXPECT_EQ(currentName(form.table, 0), QStringLiteral("Павилион"));

    doubleClickRow(form.table, form.table->currentIndex().row());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.chosenId, 100);
    EXPECT_EQ(form.chosenName, QStringLiteral("Павилион"));
}

// --- required documents ------------------------------------------------------

TEST_F(Kinds, RequiredDocumentsPerKindOfApplication)
{
    NewsTold news;
    TfrmAttachF form;
    // No dialog handler is set at this point, so the button must do nothing while no kind of
    // application is chosen.
    form.btnNew->click(); // no kind chosen: nothing opens
    EXPECT_EQ(form.model->rowCount(), 0);

    // The kind is found by its stored number, not by its place in the list, so the test does not
    // depend on how the list is sorted. The row count is taken after this, because choosing a kind
    // fills the grid.
    form.dblReqKind->setCurrentIndex(form.dblReqKind->findData(3));
    const int before = form.model->rowCount();
    // The handler runs inside the modal dialog. The kind is already set to 3 and locked there, so
    // a new document always belongs to the kind chosen in the form.
    onNextDialog<TfrmAddAttachF>([](TfrmAddAttachF *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Нов документ за прилагане"));
        EXPECT_FALSE(d->dblReqKind->isEnabled());
        EXPECT_EQ(d->dblReqKind->currentData().toInt(), 3);
        d->edName->setText(QStringLiteral("Скица на обекта"));
        d->btnOK->click();
    });
    form.btnNew->click();
    EXPECT_EQ(form.model->rowCount(), before + 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KindAttachDocs where ReqKind=3 and ObjVid_id=0 and "
                                   "Name='Скица на обекта'")),
              1);

    const int id = scalar(QStringLiteral("select Id from KindAttachDocs where Name='Скица на обекта'")).toInt();
    SelectRow(form.table, form.model->rowOfKey(id));
    onNextDialog<TfrmAddAttachF>([](TfrmAddAttachF *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Редакция на документ за прилагане"));
        EXPECT_EQ(d->edName->text(), QStringLiteral("Скица на обекта"));
        d->edName->setText(QStringLiteral("Скица"));
        d->btnOK->click();
    });
    // After the save the edited row must still be the current one: the name is read from it, and
    // the delete below works on it with no new selection.
    form.btnEdit->click();
    EXPECT_EQ(currentName(form.table, 1), QStringLiteral("Скица"));
    EXPECT_EQ(news.texts, QStringList({QStringLiteral("Записано: изискван документ Скица на обекта"),
                                       QStringLiteral("Записано: изискван документ Скица")}));

    ui.answers << QMessageBox::Yes;
    form.btnDelete->click();
    EXPECT_EQ(ui.messages.last().text, QStringLiteral("Потвърдете изтриването на Скица"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KindAttachDocs where Id=%1").arg(id)), 0);
    EXPECT_EQ(form.model->rowCount(), before);
}

// The name field is left empty and OK is pressed. The dialog must not be accepted, and the query
// for an empty name shows that nothing was written.
TEST_F(Kinds, ARequiredDocumentWithoutANameIsNotStored)
{
    TfrmAddAttachF d(0, 1);
    d.btnOK->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KindAttachDocs where Name=''")), 0);
}

// --- other nomenclatures -----------------------------------------------------

TEST_F(Kinds, OtherNomenclaturesShowTheChosenTable)
{
    TfrmMoreTypsF form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Други номенклатури използвани в продукта"));
    EXPECT_EQ(form.cbKind->count(), 6);
    EXPECT_EQ(form.cbKind->currentIndex(), 0);
    EXPECT_EQ(form.LV->topLevelItemCount(), 0);

    // The text is put straight after "from" in the query, so it can carry a condition: KindDoc is
    // counted without its rows with negative keys, which the form hides.
    const struct
    {
        int item;
        const char *table;
    } cases[] = {{1, "ReqKind"}, {2, "KindDoc where Id>-1"}, {3, "KindMayorActs"}, {4, "KindSanctionBy"}, {5, "ReqStatus"}};
    for (const auto &c : cases) {
        form.cbKind->setCurrentIndex(c.item);
        EXPECT_EQ(form.LV->topLevelItemCount(),
                  count(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(c.table))))
            << c.table;
        EXPECT_EQ(form.LV->headerItem()->text(0), QStringLiteral("Параметър"));
        EXPECT_EQ(form.LV->currentItem(), form.LV->topLevelItem(0)) << "the top row is selected";
    }
    // Going back to an earlier item must fill the tree again with that table's own names, and item
    // 0 must empty it.
    form.cbKind->setCurrentIndex(1);
    EXPECT_EQ(form.LV->topLevelItem(0)->text(0), scalar(QStringLiteral("select first 1 Name from ReqKind")).toString());
    form.cbKind->setCurrentIndex(0);
    EXPECT_EQ(form.LV->topLevelItemCount(), 0);
}

} // namespace

// --- the main menu -----------------------------------------------------------

namespace {

TEST_F(Kinds, TheMenuOpensTheNomenclatureForms)
{
    TfrmMainF window;
    const Command commands[] = {Command::Settlements, Command::Streets,           Command::ObjectKinds,
                                Command::EntityKinds, Command::RequiredAttachments, Command::OtherKinds};
    // Connects the commands to the window, so it has to come before their actions are checked or
    // run.
    registerNomenclatureCommands(window);
    for (Command c : commands)
        EXPECT_TRUE(window.actionFor(c)->isEnabled()) << int(c);

    // The handler closes the form at once; otherwise runCommand would wait in the modal dialog.
    onNextDialog<TfrmMoreTypsF>([](TfrmMoreTypsF *d) { d->close(); });
    window.runCommand(Command::OtherKinds);

    // At level 2 the command must end in a message instead of a form. The level is a global
    // variable, so it is set back to 99 right after the call and does not carry over to other
    // tests.
    CurrentAccessLevel = 2;
    window.runCommand(Command::EntityKinds); // refused before any form opens
    CurrentAccessLevel = 99;
    // The one message is the refusal; opening the permitted form before it showed none.
    EXPECT_EQ(ui.messages.size(), 1);
}

} // namespace
