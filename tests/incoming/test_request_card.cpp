/*
 * Checks the card of an incoming request: what its sections show, how its choosers and number
 * editor write to the database, and how it is printed. A test adds a row, builds TfrmReqKind_0f on
 * its key, and then reads the list with shownLines after selecting a section, or acts on that
 * section with LvMainDblClick. Dialogs opened by a double-click or a toolbar action are answered
 * by handlers queued beforehand. The printing rules are also tested without a window, through
 * RequestVariables and RequestTemplate. The last tests cover the commands and their access level.
 */
#include "incoming_fixture.h"
#include "rtf_document.h"

#include "app/command_actions.h"
#include "app/commands.h"
#include "app/frm_main.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "incoming/request_print.h"
#include "objects/frm_get_mobj.h"
#include "operators/frm_man_per_oman.h"
#include "operators/frm_reg_oman.h"
#include "program/app_paths.h"
#include "requests/frm_ed_req.h"
#include "ui/text_viewer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

using Card = IncomingTest;

// Being at namespace scope, it can be used in handlers that capture nothing.
const QDate kDate(2024, 3, 12);

// Returns the second cell of the first line whose first cell is the parameter. A missing line
// gives a marker text, so a comparison with an empty string passes only when the line is there and
// its value is empty.
QString valueOf(const QList<QStringList> &lines, const QString &parameter)
{
    for (const QStringList &l : lines) {
        if (l.value(0) == parameter)
            return l.value(1);
    }
    return QStringLiteral("<no line %1>").arg(parameter);
}

// --- the sections ------------------------------------------------------------------

TEST_F(Card, ShowsEachSectionOfACompleteRequest)
{
    addRequest(500, QStringLiteral("А-1"), kDate, 0);
    // Operator, applicant and object are filled in so that the documents are the first section
    // with something missing.
    exec(QStringLiteral("Update Request set Omanagers=%1, Manager=%2, Mobj_id=%3 where Runiq=500")
             .arg(operatorId)
             .arg(managerId)
             .arg(objectId));
    // The fees carry the edge cases of their display: blanks around the number 12, a null name,
    // and sums that need padding to two decimals. The documents belong to kind 0, the kind of this
    // request.
    execAll({"Insert into KindAttachDocs(Id,ObjVid_id,Name,ReqKind) values(1,0,'Скица на обекта',0)",
             "Insert into KindAttachDocs(Id,ObjVid_id,Name,ReqKind) values(2,0,'Договор за наем',0)",
             "Insert into AttachedTaxes(Id,Runiq,Name,DocNum,DocDate,SumaPaid) values(1,500,'Такса категория',' 12 ',"
             "'01.03.2024',12.5)",
             "Insert into AttachedTaxes(Id,Runiq,Name,DocNum,DocDate,SumaPaid) values(2,500,null,'13','02.03.2024',0.1)"});
    TfrmReqKind_0f card(500);
    ASSERT_TRUE(card.isLoaded());
    EXPECT_EQ(card.lblR_IN->text(), QStringLiteral("А-1/12.03.2024"));
    EXPECT_EQ(card.lblReqKind->text(), QStringLiteral("Заявление за категоризация на туристически обект"));
    EXPECT_EQ(card.LvMain->topLevelItemCount(), 6);

    // Its documents to attach were never marked: the card opens there, the section marked.
    EXPECT_EQ(card.LvMain->indexOfTopLevelItem(card.LvMain->currentItem()), int(TfrmReqKind_0f::DocumentsRow));
    EXPECT_EQ(card.LvMain->topLevelItem(TfrmReqKind_0f::DocumentsRow)->toolTip(0),
              QStringLiteral("Липсва: документи за прилагане, отбелязани като представени"));
    // A section with its data in place has no hint about something missing.
    EXPECT_EQ(card.LvMain->topLevelItem(TfrmReqKind_0f::OperatorRow)->toolTip(0), QString());
    // The list holds one section at a time, so shownLines has to be called again after each
    // selection.
    card.selectSection(TfrmReqKind_0f::OperatorRow);
    QList<QStringList> lines = card.shownLines();
    EXPECT_EQ(valueOf(lines, QStringLiteral("Лице извършващо дейността")), QStringLiteral("ЗОРА"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Булстат")), kValidBulstat);
    EXPECT_EQ(valueOf(lines, QStringLiteral("Населено място")), QStringLiteral("гр.Варна"));
    // The labels for fax and mail stay even without values, which leaves two blanks after Факс and
    // one at the end.
    EXPECT_EQ(valueOf(lines, QStringLiteral("Телефон, факс, ел. поща")), QStringLiteral("Тел. 052600600 Факс  Ел. поща "));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Блок,Вх,Ет,Ап..")), QString()) << "no block";

    card.selectSection(TfrmReqKind_0f::ApplicantRow);
    lines = card.shownLines();
    EXPECT_EQ(valueOf(lines, QStringLiteral("Лице")), QStringLiteral("Иван Петров"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Егн")), kValidEgn);
    EXPECT_EQ(valueOf(lines, QStringLiteral("Ул./Бул./N:")), QStringLiteral("ул. Чайка 3"));

    card.selectSection(TfrmReqKind_0f::ObjectRow);
    lines = card.shownLines();
    EXPECT_EQ(valueOf(lines, QStringLiteral("Наименование на обекта")), QStringLiteral("МАГАЗИН ЗОРА"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Вид на обект")), QStringLiteral("Магазин"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Притежава санитарен възел")), QStringLiteral("ДА"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Раб.време - преди обяд")), QStringLiteral("08-12"));
    // The phone line names it once, and no dangling label without a phone.
    EXPECT_EQ(valueOf(lines, QStringLiteral("Телефон")), QString());
    // The phone is written behind the card's back. Going to another section and back must read the
    // object again and not show the earlier values.
    exec(QStringLiteral("Update Mobj set Phone='052 611 611' where Id=%1").arg(objectId));
    card.selectSection(TfrmReqKind_0f::DataRow);
    card.selectSection(TfrmReqKind_0f::ObjectRow);
    EXPECT_EQ(valueOf(card.shownLines(), QStringLiteral("Телефон")), QStringLiteral("052 611 611"));

    card.selectSection(TfrmReqKind_0f::DocumentsRow);
    lines = card.shownLines();
    // Each document takes three lines, its name, its number and date, and a separator, so two
    // documents give six.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(card.LV->horizontalHeaderItem(0)->text(), QStringLiteral("Документ"));
    // НЕ marks a document that has not been presented. It turns to ДА once DocExist is 1.
    EXPECT_EQ(lines.at(0), (QStringList{QStringLiteral("Документ за прилагане"), QStringLiteral("НЕ Скица на обекта")}));
    EXPECT_EQ(lines.at(1), (QStringList{QStringLiteral("Номер и дата на документа"), QStringLiteral("Не са въведени")}));
    EXPECT_EQ(lines.at(2).value(0), QStringLiteral("------------------------------"));
    // The list was loaded in a write committed at once: another station sees it.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from AttachedDocs where Runiq=500")), 2);

    card.selectSection(TfrmReqKind_0f::DataRow);
    EXPECT_EQ(card.shownLines(), (QList<QStringList>{{QStringLiteral("Входящ номер"), QStringLiteral("А-1")},
                                                      {QStringLiteral("Входяща дата"), QStringLiteral("12.03.2024")}}));
    // The documents section renames the first column, and the other sections have to set it back.
    EXPECT_EQ(card.LV->horizontalHeaderItem(0)->text(), QStringLiteral("Параметър"));

    card.selectSection(TfrmReqKind_0f::FeesRow);
    lines = card.shownLines();
    // Fees also take three lines each, so the second one starts at index 3. Its null name is shown
    // as Не въведен, and 0.1 is written as 0,10 with a decimal comma.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0).value(1), QStringLiteral("Такса категория"));
    EXPECT_EQ(lines.at(1).value(1), QStringLiteral("Сума: 12,50 лв.  Док.N:12/01.03.2024"));
    EXPECT_EQ(lines.at(3).value(1), QStringLiteral("Не въведен"));
    EXPECT_EQ(lines.at(4).value(1), QStringLiteral("Сума: 0,10 лв.  Док.N:13/02.03.2024"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
}

// The documents section copies the list defined for the kind into AttachedDocs when it is first
// shown. Later visits must not copy it again, or a document the clerk removed would come back.
TEST_F(Card, AttachedDocumentsAreLoadedOnceAndARemovedOneStaysRemoved)
{
    addRequest(501, QStringLiteral("А-2"), kDate, 0);
    execAll({"Insert into KindAttachDocs(Id,ObjVid_id,Name,ReqKind) values(1,0,'Скица',0)",
             "Insert into KindAttachDocs(Id,ObjVid_id,Name,ReqKind) values(2,0,'Договор',0)"});
    TfrmReqKind_0f card(501);
    card.selectSection(TfrmReqKind_0f::DocumentsRow);
    // The second selection must leave two rows, where a repeated copy would give four.
    card.selectSection(TfrmReqKind_0f::DocumentsRow);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from AttachedDocs where Runiq=501")), 2);
    exec(QStringLiteral("Delete from AttachedDocs where Runiq=501 and Name='Договор'"));
    // One row is left after the delete, so the update without a name touches just Скица.
    exec(QStringLiteral("Update AttachedDocs set DocExist=1, DocNum='5', DocDate='01.02.2024' where Runiq=501"));
    card.selectSection(TfrmReqKind_0f::DocumentsRow);
    const QList<QStringList> lines = card.shownLines();
    // One document at three lines each. Six lines would mean that Договор had been added again.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).value(1), QStringLiteral("ДА Скица"));
    EXPECT_EQ(lines.at(1).value(1), QStringLiteral("N:5/01.02.2024"));
}

TEST_F(Card, ANewRequestShowsItsEmptySectionsAndAnEmptyKeyLeavesTheListAsItWas)
{
    addRequest(502, QStringLiteral("А-3"), kDate, 2);
    TfrmReqKind_0f card(502);
    EXPECT_TRUE(card.shownLines().isEmpty()) << "no operator yet: nothing shown";
    card.selectSection(TfrmReqKind_0f::FeesRow);
    const QList<QStringList> fees{{QStringLiteral("Платени такси по вх.документ"), QStringLiteral("Невъведен")}};
    EXPECT_EQ(card.shownLines(), fees);
    // The request has no object, so selecting this section leaves the fee lines standing. The list
    // is not cleared.
    card.selectSection(TfrmReqKind_0f::ObjectRow);
    EXPECT_EQ(card.shownLines(), fees);
    // Unlike the object section, this one replaces the list even when it has nothing to show, with
    // a line that says so.
    card.selectSection(TfrmReqKind_0f::DocumentsRow);
    EXPECT_EQ(card.shownLines(),
              (QList<QStringList>{{QStringLiteral("Наименование"), QStringLiteral("<Невъведени за вх.документ>")}}));
}

TEST_F(Card, AMissingRequestIsTheLoadError)
{
    TfrmReqKind_0f card(12345);
    EXPECT_FALSE(card.isLoaded());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Грешка при зареждане на данни за вх.документ")});
    // Key 0 belongs to no request, so the load error comes a second time. No handler is queued
    // because no card may open.
    ShowRequestCard(0); // no window opens
    EXPECT_EQ(ui.messages.size(), 2);
}

// --- the editors -------------------------------------------------------------------

TEST_F(Card, TheChoosersWriteOperatorApplicantAndObject)
{
    addRequest(503, QStringLiteral("А-4"), kDate, 0);
    TfrmReqKind_0f card(503);

    // No operator yet: the applicant cannot be chosen.
    card.selectSection(TfrmReqKind_0f::ApplicantRow);
    // The applicant is chosen among the representatives of the operator, so without an operator
    // the double-click ends in a message and no chooser opens.
    card.LvMainDblClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Първо изберете стопанския субект [фирма] извършваща дейността! "
                                                     "След това изберете лицето което я представлява, като заявител")});

    // A cancelled operator chooser changes nothing; a choice is written.
    card.selectSection(TfrmReqKind_0f::OperatorRow);
    onNextDialog<TfrmRegOManF>([](TfrmRegOManF *f) { f->sbExit->trigger(); });
    card.LvMainDblClick();
    EXPECT_TRUE(scalar(QStringLiteral("Select Omanagers from Request where Runiq=503")).isNull());
    // Emitting rowActivated for the first row stands for the clerk's choice in the chooser.
    onNextDialog<TfrmRegOManF>([](TfrmRegOManF *f) { emit f->grid->rowActivated(0); });
    card.LvMainDblClick();
    EXPECT_EQ(count(QStringLiteral("Select Omanagers from Request where Runiq=503")), operatorId);
    // The section is not selected again here: the card has to refresh its list by itself after a
    // choice.
    EXPECT_EQ(valueOf(card.shownLines(), QStringLiteral("Лице извършващо дейността")), QStringLiteral("ЗОРА"));

    // Cancelling the representative chooser of a request without applicant stores 0.
    card.selectSection(TfrmReqKind_0f::ApplicantRow);
    onNextDialog<TfrmManPerOmanF>([](TfrmManPerOmanF *f) { f->sbExit->trigger(); });
    card.LvMainDblClick();
    // The operator and object choosers leave null when cancelled, but this one writes 0, and the
    // card must show that 0 as no applicant.
    EXPECT_EQ(text(QStringLiteral("Select Manager from Request where Runiq=503")), QStringLiteral("0"));
    EXPECT_EQ(card.shownLines(), (QList<QStringList>{{QStringLiteral("Лице"), QStringLiteral("<Невъведено>")}}));
    onNextDialog<TfrmManPerOmanF>([](TfrmManPerOmanF *f) { emit f->grid->rowActivated(0); });
    card.LvMainDblClick();
    EXPECT_EQ(count(QStringLiteral("Select Manager from Request where Runiq=503")), managerId);

    card.selectSection(TfrmReqKind_0f::ObjectRow);
    onNextDialog<TfrmGetMobjF>([](TfrmGetMobjF *f) { f->sbExit->trigger(); });
    card.LvMainDblClick();
    EXPECT_TRUE(scalar(QStringLiteral("Select Mobj_id from Request where Runiq=503")).isNull());
    onNextDialog<TfrmGetMobjF>([](TfrmGetMobjF *f) { emit f->grid->rowActivated(0); });
    card.LvMainDblClick();
    EXPECT_EQ(count(QStringLiteral("Select Mobj_id from Request where Runiq=503")), objectId);
    EXPECT_EQ(valueOf(card.shownLines(), QStringLiteral("Наименование на обекта")), QStringLiteral("МАГАЗИН ЗОРА"));
    // The one message is the refusal at the start. None of the cancelled or completed choices adds
    // another.
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(dialogs.allAnswered());
}

// Another station removed the request while its card was open: the choice is not
// saved over nothing, the clerk is told, and the card closes with the load error.
TEST_F(Card, AChoiceForARequestRemovedMeanwhileIsReportedAndTheCardCloses)
{
    addRequest(507, QStringLiteral("А-7"), kDate, 0);
    TfrmReqKind_0f card(507);
    // Without an operator the card opens on that section, so the double-click leads straight to
    // this chooser. The row is deleted while the chooser is open, and the choice made after that
    // finds nothing to update.
    onNextDialog<TfrmRegOManF>([this](TfrmRegOManF *f) {
        exec(QStringLiteral("Delete from Request where Runiq=507"));
        emit f->grid->rowActivated(0);
    });
    card.LvMainDblClick();
    ASSERT_EQ(ui.messages.size(), 2);
    // The text after the line break is left out of the comparison, since only the heading is fixed
    // here.
    EXPECT_TRUE(ui.messages.at(0).text.startsWith(QStringLiteral("Грешка при въвеждане на Стопански субект\n")));
    EXPECT_EQ(ui.messages.at(1).text, QStringLiteral("Грешка при зареждане на данни за вх.документ"));
    EXPECT_FALSE(card.isLoaded());
    // Saving must not bring the removed request back as a new row.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 0);
}

TEST_F(Card, EditorsNeedTheFirstAccessLevel)
{
    addRequest(504, QStringLiteral("А-5"), kDate, 0);
    TfrmReqKind_0f card(504);
    // The level is lowered after the card has been built, so the refusal has to come from the
    // double-click itself.
    CurrentAccessLevel = 0;
    card.LvMainDblClick(); // refused before any chooser opens
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(scalar(QStringLiteral("Select Omanagers from Request where Runiq=504")).isNull());
}

TEST_F(Card, TheNumberEditorTakesFifteenCharactersAndWritesAtOnce)
{
    addRequest(505, QStringLiteral("А-6"), kDate, 0);
    // Holds the number and date that the second edit tries to take.
    addRequest(506, QStringLiteral("Б-1"), kDate, 0);
    TfrmReqKind_0f card(505);
    card.selectSection(TfrmReqKind_0f::DataRow);
    onNextDialog<TfrmEdReqF>([](TfrmEdReqF *f) {
        EXPECT_EQ(f->edtR_in->text(), QStringLiteral("А-6"));
        EXPECT_EQ(f->edtR_in->maxLength(), 15);
        // Lower case is kept here, unlike in the dialog for a new request, which stores вх-12а as
        // ВХ-12А. The number may also contain a slash, so the heading then reads
        // А-6/нов/13.03.2024.
        f->edtR_in->setText(QStringLiteral("А-6/нов"));
        f->edtR_date->setDate(QDate(2024, 3, 13));
        f->btnOk->click();
    });
    card.LvMainDblClick();
    EXPECT_EQ(text(QStringLiteral("Select R_in from Request where Runiq=505")), QStringLiteral("А-6/нов"));
    EXPECT_EQ(card.lblR_IN->text(), QStringLiteral("А-6/нов/13.03.2024"));
    EXPECT_EQ(valueOf(card.shownLines(), QStringLiteral("Входящ номер")), QStringLiteral("А-6/нов"));

    // Another request's number and date: the duplicate warning, nothing written.
    onNextDialog<TfrmEdReqF>([](TfrmEdReqF *f) {
        f->edtR_in->setText(QStringLiteral("Б-1"));
        // The date has to be set back as well: the earlier edit moved this request to 13.03.2024,
        // and Б-1 on that day would not be a duplicate.
        f->edtR_date->setDate(kDate);
        f->btnOk->click();
    });
    card.LvMainDblClick();
    EXPECT_EQ(ui.texts(), QStringList{DuplicateRequestText(QStringLiteral("Б-1"), kDate)});
    EXPECT_EQ(text(QStringLiteral("Select R_in from Request where Runiq=505")), QStringLiteral("А-6/нов"));

    onNextDialog<TfrmEdReqF>([](TfrmEdReqF *f) {
        f->edtR_in->setText(QStringLiteral("X"));
        // Leaving by the exit button drops the typed X, so the number from the first edit stays.
        f->btnExit->click();
    });
    card.LvMainDblClick();
    EXPECT_EQ(text(QStringLiteral("Select R_in from Request where Runiq=505")), QStringLiteral("А-6/нов"));
}

// --- printing ------------------------------------------------------------------------

TEST_F(Card, PrintsTheApplicationWithItsVariablesIntoTheDocumentsFolder)
{
    addRequest(510, QStringLiteral("А-10"), kDate, 0);
    // The applicant, operator and object supply the values of most variables checked below.
    exec(QStringLiteral("Update Request set Omanagers=%1, Manager=%2, Mobj_id=%3 where Runiq=510")
             .arg(operatorId)
             .arg(managerId)
             .arg(objectId));
    // Twelve documents present: the form lists ten, c49 to c51 stay the form's own.
    for (int i = 1; i <= 12; ++i)
        exec(QStringLiteral("Insert into AttachedDocs(Id,Runiq,Name,DocExist,DocNum,DocDate) "
                            "values(%1,510,' Документ %1 ',1,'%1','%2.01.2024')")
                 .arg(i)
                 .arg(i, 2, 10, QLatin1Char('0')));
    // A document that is not present must be left out of the form, whatever its place in the list.
    exec(QStringLiteral("Insert into AttachedDocs(Id,Runiq,Name,DocExist) values(20,510,'Липсващ',0)"));

    // The directory is deleted when this object goes out of scope, so it has to outlive the
    // printing.
    QTemporaryDir templates;
    QFile file(templates.filePath(QStringLiteral("zt.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(variableTemplate());
    // Closing writes the buffered bytes out, and the card reads the template from disk afterwards.
    file.close();

    TfrmReqKind_0f card(510);
    // Must come before the print action, so that the template written above is the one used.
    card.setTemplateDirectories({templates.path()});
    card.tbPrintRequest->trigger();
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    const QString path = ui.openedDocuments.first();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Заявление N А-10 от 12.03.2024.rtf"));
    // The output goes to the documents folder and not next to the program, which the following
    // check states separately.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(apppaths::outputDir()).absolutePath());
    EXPECT_NE(QFileInfo(path).absolutePath(), QDir(apppaths::programDir()).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString printed = visibleText(out.readAll());

    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Document k fills c(16+3k) to c(18+3k) with its name, number and date: the first takes c19 to
    // c21, the tenth c46 to c48. An eleventh would land on c49 to c51, which hold the date with
    // the place, the place and a person of the form itself.
    const std::pair<int, QString> expected[] = {
        {1, QStringLiteral("А-10/12.03.2024")},
        {2, QStringLiteral("Иван Петров")},
        {7, QString()},
        {9, kValidEgn},
        {10, QStringLiteral("„ЗОРА“ ООД")},
        {11, QStringLiteral("гр.Варна, ул. Шипка № 7")},
        {12, QStringLiteral("МАГАЗИН „ЗОРА“")}, // the kind the name begins with, once
        {14, QStringLiteral("ул. Родопи")},
        {16, QString()},
        {18, QStringLiteral("08-12 13-19")},
        {19, QStringLiteral("Документ 1")},
        {20, QStringLiteral("N:1")},
        {21, QStringLiteral("01.01.2024")},
        {46, QStringLiteral("Документ 10")},
        {48, QStringLiteral("10.01.2024")},
        {49, today + QStringLiteral(" Варна")},
        {50, QStringLiteral("Варна")},
        {51, QStringLiteral("Мария Колева, ЕГН %1, адрес: гр.Варна, ул. Роза 1").arg(kOtherValidEgn)},
        {55, QStringLiteral("120,5")},
        {58, QStringLiteral("ДА")},
    };
    for (const auto &[n, value] : expected)
        EXPECT_TRUE(printed.contains(QStringLiteral("c%1=<%2>").arg(n).arg(value)))
            << "c" << n << " = " << value.toStdString() << "\n" << printed.toStdString();
    // A variable that was not replaced would keep its opening brackets in the text.
    EXPECT_FALSE(printed.contains(QStringLiteral("[["))) << "every variable set";
    EXPECT_FALSE(printed.contains(QStringLiteral("Документ 11")));
    EXPECT_FALSE(printed.contains(QStringLiteral("Липсващ")));
}

TEST_F(Card, PrintingWithoutApplicantOperatorOrObjectLeavesTheirVariablesEmpty)
{
    // The data is built by hand, so no request has to be stored and the missing parts are simply
    // left at their defaults.
    RequestPrintData d;
    d.request.runiq = 1;
    d.request.number = QStringLiteral("5");
    d.request.date = kDate;
    d.request.kind = 3;
    d.municipality = QString();
    // A fixed day makes c49 predictable, where the printing test has to use the current date.
    d.today = QDate(2024, 4, 1);
    const report::Variables v = RequestVariables(d);
    // Both checks are needed: value gives an empty string for an absent key too, but an absent
    // variable would stay unreplaced in the printed form.
    for (int n = 2; n <= 48; ++n) {
        EXPECT_TRUE(v.contains(QStringLiteral("c%1").arg(n))) << n;
        EXPECT_EQ(v.value(QStringLiteral("c%1").arg(n)), QString()) << n;
    }
    EXPECT_EQ(v.value(QStringLiteral("c1")), QStringLiteral("5/12.03.2024"));
    // Without a municipality the place reads Невъведена, so c49 and c50 are not empty like the
    // rest.
    EXPECT_EQ(v.value(QStringLiteral("c49")), QStringLiteral("01.04.2024 Невъведена"));
    EXPECT_EQ(v.value(QStringLiteral("c50")), QStringLiteral("Невъведена"));
    EXPECT_EQ(v.value(QStringLiteral("c51")), QString());
}

struct TemplateCase
{
    // Without a value it stands for a request whose kind is null. The failure text prints that as
    // -99, which is not among the cases.
    std::optional<int> kind;
    const char *name;
};

TEST_F(Card, EachKindHasItsTemplateAndOthersNone)
{
    // Kinds 0 to 10 each have a file. The neighbours 11 and -1 and the missing kind give an empty
    // name, which the card reports as having no template.
    const TemplateCase cases[] = {{0, "zt.rtf"}, {1, "za.rtf"}, {2, "wt.rtf"}, {3, "zto.rtf"}, {4, "z4.rtf"},
                                  {5, "z5.rtf"}, {6, "z6.rtf"}, {7, "z7.rtf"}, {8, "z8.rtf"}, {9, "z9.rtf"},
                                  {10, "zua.rtf"}, {11, ""}, {-1, ""}, {std::nullopt, ""}};
    for (const TemplateCase &c : cases)
        EXPECT_EQ(RequestTemplate(c.kind), QString::fromUtf8(c.name)) << c.kind.value_or(-99);
}

TEST_F(Card, PrintRefusalsProduceNoDocument)
{
    addRequest(511, QStringLiteral("А-11"), kDate, 0);
    // A null kind is the way to reach the first refusal, because no template name can be found for
    // it.
    exec(QStringLiteral("Update Request set ReqKind=null where Runiq=511"));
    {
        TfrmReqKind_0f card(511);
        card.tbPrintRequest->trigger();
    }
    addRequest(512, QStringLiteral("А-12"), kDate, 0);
    // The directory exists but holds no file, which leads to the second refusal. Its message names
    // the file for kind 0 and the directory searched.
    QTemporaryDir empty;
    TfrmReqKind_0f card(512);
    card.setTemplateDirectories({empty.path()});
    card.tbPrintRequest->trigger();
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Няма шаблон за печат на този входящ документ"),
                                       QStringLiteral("Не намирам файл zt.rtf за генериране на документа\nТърсих в: ") + empty.path()}));
    // Neither refusal may hand a document over to be opened.
    EXPECT_TRUE(ui.openedDocuments.isEmpty());

    // "Печат II" of an empty list.
    card.tbPrint2->trigger();
    // The request has no operator, so the list is empty when the card opens and there is nothing
    // to show as text.
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Няма какво да Ви покажа за печат!"));
}

TEST_F(Card, TheKindsViewerListsEveryKindWithItsTemplate)
{
    TfrmReqKindF form;
    // An assertion is used because the next check reads row 10, which exists only if all eleven
    // rows are there.
    ASSERT_EQ(form.grid->model()->rowCount(), 11);
    EXPECT_EQ(form.grid->model()->rawValue(10, QStringLiteral("TEMPLATE_RTF")).toString(), QStringLiteral("zua.rtf"));
}

} // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so Card and kDate from above can
// be used here. A missing choice is ignored silently, while a choice with another status than
// waiting is refused with a message.
TEST_F(Card, EditingOpensOnlyAWaitingRequest)
{
    addRequest(520, QStringLiteral("В-1"), kDate, 0);
    EditChosenRequest(std::nullopt);
    EXPECT_TRUE(ui.messages.isEmpty());
    // The second value is the status. The row itself is not touched between this call and the last
    // one, so the decision rests on the status passed in.
    EditChosenRequest(ChosenRequest{520, 1, 0});
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Избраният от Вас вх.документ е със статус непозволяващ "
                                                     "извършване на промени по него")});
    bool opened = false;
    onNextDialog<TfrmReqKind_0f>([&opened](TfrmReqKind_0f *card) {
        // The state is read inside the handler, while the card is certain to be open, and kept in
        // a local variable for the check.
        opened = card->isLoaded();
        card->tbExit->trigger();
    });
    EditChosenRequest(ChosenRequest{520, 0, 0});
    EXPECT_TRUE(opened);
}

// The level is checked before anything else the commands do: no handler is queued, and each
// command answers with one message.
TEST_F(Card, TheCommandsNeedTheFirstLevel)
{
    TfrmMainF window;
    registerIncomingCommands(window);
    CurrentAccessLevel = 0;
    window.runCommand(Command::NewRequest);
    window.runCommand(Command::EditRequest);
    EXPECT_EQ(ui.messages.size(), 2) << "two refusals, no window";
    EXPECT_EQ(ui.texts().first(), QStringLiteral("Нямате право на достъп до тази функция"));
}

TEST_F(Card, PrintIIShowsTheListAsText)
{
    addRequest(521, QStringLiteral("В-2"), kDate, 0);
    TfrmReqKind_0f card(521);
    // The data section gives the list two lines. Without an operator the card would start with an
    // empty list, and the action would answer with a message instead of the viewer.
    card.selectSection(TfrmReqKind_0f::DataRow);
    QString shown;
    onNextDialog<TfrmTextViewer>([&shown](TfrmTextViewer *v) {
        // The text is copied before reject closes the viewer, because the check comes after the
        // action has returned.
        shown = v->findChild<QTextEdit *>()->toPlainText();
        v->reject();
    });
    card.tbPrint2->trigger();
    EXPECT_TRUE(shown.contains(QStringLiteral("Входящ номер"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("В-2")));
    // The list is also written to a file, which stays in the documents folder after the viewer is
    // closed.
    EXPECT_TRUE(QFileInfo::exists(QDir(apppaths::outputDir()).filePath(QStringLiteral("Report.txt"))));

    // "Макети" shows the kinds and their templates.
    int kinds = 0;
    onNextDialog<TfrmReqKindF>([&kinds](TfrmReqKindF *f) {
        kinds = f->grid->model()->rowCount();
        f->btnExit->click();
    });
    card.tbTemplates->trigger();
    // The viewer opened from the card must list the same eleven kinds, 0 to 10, as the one built
    // directly.
    EXPECT_EQ(kinds, 11);
}

} // namespace
