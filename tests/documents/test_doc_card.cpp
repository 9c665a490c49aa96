// The card of an issued document on a real database: its sections and their
// editors, the template chosen by the kind of document, the printed documents
// read back, the annex of additional objects, the notes and finishing the
// application, and a save that fails half way.

#include "documents/doc_card_store.h"
#include "documents/doc_file_print.h"
#include "documents/doc_print.h"
#include "documents/frm_doc_out.h"
#include "documents/frm_docs.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "letters/frm_mail_me.h"
#include "objects/owners_text.h"
#include "operators/frm_man_per_oman.h"
#include "operators/frm_reg_my_oman.h"
#include "operators/operator_store.h"
#include "program/app_paths.h"
#include "report/rtf_report.h"
#include "requests/printed_values.h"
#include "requests/frm_attached_taxes.h"
#include "requests/frm_ed_req.h"
#include "requests/frm_make_attach.h"
#include "support/datam_fixture.h"
#include "support/rtf_text.h"
#include "ui/text_viewer.h"
#include "util/numbers_dates.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so the callers check
// for the content they expect.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The visible text of a generated RTF document: its letters decoded, control words
// and braces dropped.
QString visibleText(const QByteArray &rtf)
{
    // The letters are decoded first, while their escapes are still whole. The expression then
    // takes a backslash, the word, its number and one blank, since in RTF that blank belongs to
    // the control word: "\b1 Text" leaves "Text".
    QString out = rtfLetters(rtf);
    static const QRegularExpression controlWord(QStringLiteral("\\\\[a-z]+-?\\d* ?"));
    return out.remove(controlWord).remove(QLatin1Char('}')).remove(QLatin1Char('{'));
}

// A template that prints every variable of the document as "cN=<value>".
QByteArray variableTemplate()
{
    // The angle brackets mark where a value begins and ends, so an empty value and blanks at the
    // edges can be seen in the output. A value is found again by its number, whatever its place.
    QByteArray body;
    for (int n = 1; n <= 50; ++n)
        body += "c" + QByteArray::number(n) + "=<[[c" + QByteArray::number(n) + "]]>\\par\n";
    // The header names code page 1251, which holds the Cyrillic letters of the printed values.
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n" + body + "}";
}

// The printed variables of a document made from variableTemplate().
std::map<int, QString> printedVariables(const QString &path)
{
    // The value runs to the first ">", so a printed value must not contain one. A variable that
    // printed nothing is in the map with an empty string; one that was not printed at all is
    // absent from it.
    static const QRegularExpression var(QStringLiteral("c(\\d+)=<([^>]*)>"));
    std::map<int, QString> out;
    for (const auto &m : var.globalMatch(visibleText(readFile(path))))
        out[m.captured(1).toInt()] = m.captured(2);
    return out;
}

// Used in two ways: SetUp writes a variable template under each of these names, and the tests of
// the shipped templates look up the real files by them.
const char *const kShippedTemplates[] = {"wlt.rtf", "wla.rtf", "wrn.rtf", "wreg.rtf",
                                         "wula.rtf", "wulat.rtf", "wua.rtf"};

// Document 1 (kind 1, with an end date) issued on application 100, with its
// operator, representative, main object, two fees and two additional objects.
class DocCard : public DataModuleTest
{
protected:
    DocCard() : DataModuleTest(QStringLiteral("doccard")) {}

    void SetUp() override
    {
        // Set before the base class prepares anything, so that standard paths asked for from here
        // on are Qt's test locations and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        DataModuleTest::SetUp();
        // A failed ASSERT in the base SetUp returns just from that function. Without this check
        // the lines below would go on with a data module that may not be there.
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        // Kind 6 is added as a kind of document for which no template is chosen; the printing
        // tests use it for the refusal.
        execAll({"Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(1,'ул.','Родопи','ул. Родопи')",
                 "Insert into ObjVid(ID,Name) values(1,'Магазин')",
                 "Insert into KindDoc(Id,Name,Num) values(6,'Друг документ',0)"});
        // The operator and the managers go in through the store, so their ids are whatever it
        // returns. They are kept in members and put into the SQL below.
        OperatorRecord o;
        o.name = QStringLiteral("ЗОРА");
        o.rvid = 2;
        o.dnom = kValidTaxNumber;
        o.bulstat = kValidBulstat;
        o.fdelo = QStringLiteral("123/2020");
        o.region = QStringLiteral("03");
        o.nasme = QStringLiteral("10135");
        o.addr = QStringLiteral("ул. Шипка");
        o.jk = QStringLiteral("Чайка");
        o.num = QStringLiteral("7");
        operatorId = OperatorStore(datam->db).insertFirm(o);
        ManagerRecord m;
        m.operatorId = operatorId;
        m.name = QStringLiteral("Иван Петров");
        m.egn = kValidEgn;
        m.region = QStringLiteral("03");
        m.nasme = QStringLiteral("10135");
        m.addr = QStringLiteral("ул. Чайка 3");
        managerId = OperatorStore(datam->db).insertManager(m);
        // The same record is used again with another name and number, so both managers belong to
        // one operator and the chooser has two rows to pick from.
        m.name = QStringLiteral("Петър Иванов");
        m.egn = kOtherValidEgn;
        otherManagerId = OperatorStore(datam->db).insertManager(m);

        // Object 10 has all its details filled in, for the printed variables. Objects 11 and 12
        // are named so that their order by name, АПТЕКА before БАР, is the reverse of their order
        // by id.
        execAll({"Insert into Mobj(Id,Vid,Name,RegionCode,NasmeCode,Addr_StreatCode,Addr_Num,WorkTime_am,WorkTime_pm,"
                 "Num_rooms,Area_common,Area_sales,Area_store,HasToilet,Activity_short,Director_name,Director_egn,"
                 "SNum,SDate,SPrObjNum,SPrObjDate) values(10,1,'МАГАЗИН ЗОРА','03','10135',1,'5','08-12','13-19',3,"
                 "120.5,80,20,1,'Продажба на храни','Мария Колева','7503150026','С-12','01.02.2026','СП-4',"
                 "'02.02.2026')",
                 "Insert into Mobj(Id,Vid,Name,RegionCode,NasmeCode,Addr_Num) values(11,1,'БАР ЯНТАР','03','10135','9')",
                 "Insert into Mobj(Id,Vid,Name,RegionCode,NasmeCode,Addr_Num) values(12,1,'АПТЕКА ЛИПА','03','10135','2')"});
        // The application and the document point at each other. It goes in first without a
        // document, the document then names it, and the update further down closes the circle.
        exec(QStringLiteral("Insert into Request(Runiq,R_in,R_date,ReqKind,Omanagers,Manager,Mobj_id,ReqStatus,DocId) "
                            "values(100,'I100','03.03.2026',1,%1,%2,10,0,null)")
                 .arg(operatorId)
                 .arg(managerId));
        // The number has blanks around it to show where it is trimmed: the card lists it as
        // stored, the print has 15. The document's working hours differ from those of the object,
        // so printing one pair in place of the other would be noticed.
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Runiq,Mobj_id,Omanagers,Manager,"
                            "WorkTime_am,WorkTime_pm,HasSrok,DocToDate,ny,nm) values(1,1,' 15 ',15,'10.03.2026',0,100,"
                            "10,%1,%2,'09-12','14-23',1,'31.12.2027',2026,3)")
                 .arg(operatorId)
                 .arg(managerId));
        exec(QStringLiteral("Update Request set DocId=1 where Runiq=100"));
        // The fees are inserted with 7 before 3, and the dates of the two follow the ids. The
        // tests expect ПН-3 as the first fee, so an order of insertion would fail them.
        execAll({"Insert into DocObj(Id,DocId,MobjId,MobjIdx,FromDate) values(1,1,11,1,'05.03.2026')",
                 "Insert into DocObj(Id,DocId,MobjId,MobjIdx,FromDate) values(2,1,12,2,'06.03.2026')",
                 "Insert into AttachedTaxes(Id,Runiq,Name,DocNum,DocDate,SumaPaid) "
                 "values(7,100,'Годишна такса','ПН-7','01.03.2026',150.5)",
                 "Insert into AttachedTaxes(Id,Runiq,Name,DocNum,DocDate,SumaPaid) "
                 "values(3,100,'Такса за разрешение','ПН-3','28.02.2026',12.5)"});
        ASSERT_TRUE(variableTemplates.isValid());
        for (const char *name : kShippedTemplates)
            writeVariableTemplate(QString::fromLatin1(name));
    }

    // Puts the template's own name before the first variable, so a printed document tells which
    // template it came from: one made from wla.rtf contains "wla.rtf c1=<15>". The text "c1=<"
    // occurs once in the template, as c11 and c21 do not contain it.
    void writeVariableTemplate(const QString &name)
    {
        QFile f(variableTemplates.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(variableTemplate().replace("c1=<", name.toLatin1() + " c1=<"));
    }

    // A card that prints from the variable templates.
    std::unique_ptr<TfrmDocsF> card(int docId = 1)
    {
        // The directories are replaced, not added to, so a print from this card cannot fall back
        // on the shipped templates.
        auto form = std::make_unique<TfrmDocsF>(docId);
        form->setTemplateDirectories({variableTemplates.path()});
        return form;
    }

    // The representative chooser answers with the other manager of the operator.
    void chooseOtherManager()
    {
        // The answer has to be registered before the action that opens the chooser. The row is
        // found by its id and not by its position, so the order of the list does not matter, and
        // activating it stands for the clerk's double click.
        onNextDialog<TfrmManPerOmanF>([this](TfrmManPerOmanF *f) {
            for (int row = 0; row < f->grid->model()->rowCount(); ++row)
                if (f->grid->model()->rawValue(row, QStringLiteral("RID")).toInt() == otherManagerId)
                    emit f->grid->rowActivated(row);
        });
    }

    // One column of the lines on screen, top to bottom. A line that is too short gives an empty
    // string and keeps its place.
    QStringList column(const TfrmDocsF &form, int index)
    {
        QStringList out;
        for (const QStringList &line : form.shownLines())
            out << line.value(index);
        return out;
    }
    // Returns the value of the first line with this name, so where a name repeats, as with several
    // fees or objects, the result also tells which one is shown first.
    QString valueOf(const TfrmDocsF &form, const QString &parameter)
    {
        for (const QStringList &line : form.shownLines())
            if (line.value(0) == parameter)
                return line.value(1);
        // An absent line gives a text that names it, which no stored value equals. A failure then
        // explains itself, and a test can also ask for the absence by comparing with this text.
        return QStringLiteral("<no line %1>").arg(parameter);
    }

    // Ids given by the store in SetUp; they are valid once SetUp has finished.
    int operatorId = 0;
    int managerId = 0;
    int otherManagerId = 0;
    // Removed from the disk together with the fixture, so a card's templates last as long as the
    // test.
    QTemporaryDir variableTemplates;
};

} // namespace

// --- the sections ---------------------------------------------------------------

TEST_F(DocCard, OpensWithItsTitleAndTheDocumentSection)
{
    // The title shows the number without its blanks, whereas the first line of the section keeps
    // them as they are stored.
    auto form = card();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Документ от регистъра"));
    EXPECT_EQ(form->lblTitle->text(),
              QStringLiteral("Документ N:15/10.03.2026 - Разрешение за продажба на алкохолни напитки"));
    EXPECT_EQ(form->shownLines().first(), (QStringList{QStringLiteral("Номер на документа"), QStringLiteral(" 15 ")}));
    EXPECT_EQ(valueOf(*form, QStringLiteral("Статус на документа")), QStringLiteral("Действащ"));
    EXPECT_EQ(valueOf(*form, QStringLiteral("Срочност на документа")), QStringLiteral("Документът е срочен"));
    EXPECT_EQ(valueOf(*form, QStringLiteral("Документът е в сила до")), QStringLiteral("31.12.2027"));
    EXPECT_EQ(form->rememberedTemplate(), QString());
    EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "the card holds no transaction";

    // A new card is made after each change to the row, so what is checked is read from the table
    // and not left over from an earlier card.
    exec(QStringLiteral("Update Docs set DocToDate=null where Id=1"));
    EXPECT_EQ(valueOf(*card(), QStringLiteral("Документът е в сила до")), QStringLiteral("Невъведена дата"));
    exec(QStringLiteral("Update Docs set HasSrok=0 where Id=1"));
    EXPECT_EQ(valueOf(*card(), QStringLiteral("Срочност на документа")), QStringLiteral("Документът е безсрочен"));
    // A document that does not exist opens a card with one line that says so, and no error.
    EXPECT_EQ(card(99)->shownLines(), (QList<QStringList>{{QStringLiteral("Документ"), QStringLiteral("<Невъведен>")}}));

    // The code the public register checks the paper by, grouped as it is printed; none, no line.
    EXPECT_EQ(valueOf(*card(), QStringLiteral("Код за проверка")), QStringLiteral("<no line Код за проверка>"));
    // The twelve characters are stored without separators and shown in groups of four with
    // hyphens.
    exec(QStringLiteral("Update Docs set Kv_VerifyCode='7K2M9QXR4TBD' where Id=1"));
    EXPECT_EQ(valueOf(*card(), QStringLiteral("Код за проверка")), QStringLiteral("7K2M-9QXR-4TBD"));
}

TEST_F(DocCard, EachSectionShowsItsStoredData)
{
    struct Case
    {
        TfrmDocsF::Section section;
        const char *parameter;
        const char *value;
    };
    // Each case names a section, a line in it and the value that line must have. Since the first
    // line of a name counts, the fee expected is the first of two, and the day of inclusion is
    // that of the first additional object. An empty value is a heading, which must be present with
    // nothing beside it.
    const Case cases[] = {
        {TfrmDocsF::OperatorRow, "Лице извършващо дейността", "ЗОРА"},
        {TfrmDocsF::OperatorRow, "Фирмено дело/год.", "123/2020"},
        {TfrmDocsF::ManagerRow, "Лице", "Иван Петров"},
        {TfrmDocsF::ObjectsRow, "Наименование на обекта", "МАГАЗИН ЗОРА"},
        {TfrmDocsF::ObjectsRow, "Санитарно разрешително N:/дата", "С-12/01.02.2026"},
        {TfrmDocsF::ObjectsRow, "Справка за обекта N:/дата", "СП-4/02.02.2026"},
        {TfrmDocsF::ObjectsRow, "ДОПЪЛНИТЕЛНИ ОБЕКТИ КЪМ ДОКУМЕНТА", ""},
        {TfrmDocsF::ObjectsRow, "Обектът е включен към документа от", "06.03.2026"}, // by name: АПТЕКА first
        {TfrmDocsF::RequestsRow, "Входящ номер", "I100"},
        {TfrmDocsF::RequestsRow, "Входяща дата", "03.03.2026"},
        {TfrmDocsF::SanctionsRow, "Санкции и административни мерки", "Невъведени"},
        {TfrmDocsF::FeesRow, "Предмет на таксата", "Такса за разрешение"},
        {TfrmDocsF::DutiesRow, "Задължения и платени суми по документа", "Невъведени"},
    };
    auto form = card();
    // One card goes through all the sections, so lines left behind by the section before would
    // also be found out.
    for (const Case &c : cases) {
        form->selectSection(c.section);
        EXPECT_EQ(valueOf(*form, QString::fromUtf8(c.parameter)), QString::fromUtf8(c.value)) << c.parameter;
    }
    form->selectSection(TfrmDocsF::ObjectsRow);
    // Each additional object appears once: two lines in all, neither one dropped nor one listed
    // twice.
    EXPECT_EQ(column(*form, 1).filter(QStringLiteral("ЛИПА")).size() + column(*form, 1).filter(QStringLiteral("ЯНТАР")).size(),
              2);

    // The attached documents: the list of the kind is completed and committed at once.
    form->selectSection(TfrmDocsF::AttachedRow);
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);
    // The count is taken after the section was shown, because showing it may itself add the rows.
    // Each attached document takes three lines; with none there is a single line, so 0 rows give 1
    // line and 2 rows would give 6.
    const int loaded = count(QStringLiteral("select count(*) from AttachedDocs where Runiq=100"));
    EXPECT_EQ(form->shownLines().size(), loaded == 0 ? 1 : loaded * 3);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DocCard, SectionsWithoutTheirReferenceSaySoOrStayEmpty)
{
    // Clears the references in the document and keeps the document itself, so the card opens and
    // just the dependent sections have nothing to read.
    exec(QStringLiteral("Update Docs set Omanagers=null, Manager=null, Mobj_id=null, Runiq=null where Id=1"));
    exec(QStringLiteral("Delete from DocObj"));
    auto form = card();
    form->selectSection(TfrmDocsF::OperatorRow);
    EXPECT_EQ(form->shownLines(),
              (QList<QStringList>{{QStringLiteral("Лице извършващо дейността"), QStringLiteral("<Невъведено>")}}));
    form->selectSection(TfrmDocsF::ObjectsRow);
    EXPECT_EQ(form->shownLines(),
              (QList<QStringList>{{QStringLiteral("Обект за извършване на дейността"), QStringLiteral("Невъведен")}}));
    // The section before this one had a line, so an empty list also proves that the old lines were
    // removed.
    form->selectSection(TfrmDocsF::FeesRow);
    EXPECT_TRUE(form->shownLines().isEmpty()) << "no lines of another section";
    EXPECT_TRUE(ui.messages.isEmpty());

    // An application the document names but that is gone is an error.
    exec(QStringLiteral("Update Docs set Runiq=555 where Id=1"));
    auto named = card();
    named->selectSection(TfrmDocsF::RequestsRow);
    named->selectSection(TfrmDocsF::FeesRow);
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Не са въведени данни за вх.документ"),
                                       QStringLiteral("Не са въведени данни ")}));
}

// --- the editors ----------------------------------------------------------------

TEST_F(DocCard, TheDocumentAndTheRepresentativeAreEditedAndShownAgain)
{
    auto form = card();
    // The dialog is answered from inside: the handler waits for the editor, fills it and presses
    // OK while the double click below is still running.
    onNextDialog<TfrmEdDocOutF>([](TfrmEdDocOutF *f) {
        f->edtDocNum->setText(QStringLiteral("16"));
        f->btnOk->click();
    });
    // Queued beforehand for the question that comes up during the save.
    ui.answers << QMessageBox::Yes;
    form->LvMainDblClick();
    EXPECT_EQ(text(QStringLiteral("select DocNum from Docs where Id=1")), QStringLiteral("16"));
    // Both the title and the open section are read again after the edit; a card that refreshed one
    // of them would still show the old number in the other.
    EXPECT_TRUE(form->lblTitle->text().startsWith(QStringLiteral("Документ N:16/"))) << form->lblTitle->text().toStdString();
    EXPECT_EQ(valueOf(*form, QStringLiteral("Номер на документа")), QStringLiteral("16"));

    form->selectSection(TfrmDocsF::ManagerRow);
    chooseOtherManager();
    form->LvMainDblClick();
    EXPECT_EQ(count(QStringLiteral("select Manager from Docs where Id=1")), otherManagerId);
    EXPECT_EQ(valueOf(*form, QStringLiteral("Лице")), QStringLiteral("Петър Иванов"));
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);

    // Without an operator there is nobody to choose from.
    exec(QStringLiteral("Update Docs set Omanagers=0 where Id=1"));
    // Cleared so that the comparison below sees just the messages of this part.
    ui.messages.clear();
    auto without = card();
    without->selectSection(TfrmDocsF::ManagerRow);
    without->LvMainDblClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Първо изберете стопанския субект [фирма] извършваща дейността! "
                                                     "След това изберете лицето което я представлява, като заявител")});
}

TEST_F(DocCard, TheApplicationsNumberIsEditedAndTheOtherEditorsOpen)
{
    auto form = card();
    form->selectSection(TfrmDocsF::RequestsRow);
    // Checks first that the editor opened on the stored number, then changes the number and the
    // date and saves.
    onNextDialog<TfrmEdReqF>([](TfrmEdReqF *f) {
        EXPECT_EQ(f->edtR_in->text(), QStringLiteral("I100"));
        f->edtR_in->setText(QStringLiteral("I100/1"));
        f->edtR_date->setDate(QDate(2026, 3, 4));
        f->btnOk->click();
    });
    form->LvMainDblClick();
    EXPECT_EQ(text(QStringLiteral("select R_in from Request where Runiq=100")), QStringLiteral("I100/1"));
    EXPECT_EQ(valueOf(*form, QStringLiteral("Входящ номер")), QStringLiteral("I100/1"));

    // Set by the handler, so it proves that the right kind of dialog came up. Rejecting the dialog
    // closes it without saving, and the flag is lowered again before each of the next sections.
    bool opened = false;
    form->selectSection(TfrmDocsF::OperatorRow);
    onNextDialog<TfrmRegMyOManF>([&](TfrmRegMyOManF *f) { opened = true; f->reject(); });
    form->LvMainDblClick();
    EXPECT_TRUE(opened);
    opened = false;
    form->selectSection(TfrmDocsF::AttachedRow);
    ui.answers << QMessageBox::No; // the kind requires no documents yet: the nomenclature is offered first
    onNextDialog<TfrmMakeAttachF>([&](TfrmMakeAttachF *f) { opened = true; f->reject(); });
    form->LvMainDblClick();
    EXPECT_TRUE(opened);
    opened = false;
    form->selectSection(TfrmDocsF::FeesRow);
    onNextDialog<TfrmAttachedTaxesF>([&](TfrmAttachedTaxesF *f) { opened = true; f->reject(); });
    form->LvMainDblClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(form->LvMain->currentItem(), form->LvMain->topLevelItem(TfrmDocsF::FeesRow)) << "the same section again";

    // Without the right to edit nothing opens.
    CurrentAccessLevel = 0;
    ui.messages.clear();
    form->LvMainDblClick();
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(DocCard, NotesAreSavedAndCommittedAtOnce)
{
    auto form = card();
    // The viewer opens empty for a document without notes. Two lines are given, to show that they
    // are stored as one text joined by a line break.
    onNextDialog<TfrmTextViewer>([](TfrmTextViewer *v) {
        EXPECT_TRUE(v->lines().join(QString()).isEmpty());
        v->setLines({QStringLiteral("Проверка на 12.03.2026"), QStringLiteral("без забележки")});
        v->accept();
    });
    form->tbNotes->trigger();
    EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "no lock left for the next edit";
    EXPECT_EQ(text(QStringLiteral("select Notes from Docs where Id=1")),
              QStringLiteral("Проверка на 12.03.2026\nбез забележки"));

    // The second visit reads the notes back as separate lines, then changes them and cancels; the
    // changed lines must not reach the table.
    onNextDialog<TfrmTextViewer>([](TfrmTextViewer *v) {
        EXPECT_EQ(v->lines(), (QStringList{QStringLiteral("Проверка на 12.03.2026"), QStringLiteral("без забележки")}));
        v->setLines({QStringLiteral("друго")});
        v->reject();
    });
    form->tbNotes->trigger();
    EXPECT_EQ(text(QStringLiteral("select Notes from Docs where Id=1")),
              QStringLiteral("Проверка на 12.03.2026\nбез забележки"))
        << "closed without saving";
}

TEST_F(DocCard, AFailedSaveRollsBackShowsTheErrorAndKeepsTheCard)
{
    // The trigger refuses an update of Docs that changes the notes or the representative and lets
    // others through. IS DISTINCT FROM is needed because the notes are NULL at first: a plain
    // comparison with NULL is neither true nor false, and the exception would not be raised.
    execAll({"CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'",
             "CREATE TRIGGER T_TEST_REFUSE FOR DOCS BEFORE UPDATE AS BEGIN "
             "IF (NEW.NOTES IS DISTINCT FROM OLD.NOTES OR NEW.MANAGER IS DISTINCT FROM OLD.MANAGER) THEN "
             "EXCEPTION E_TEST_REFUSED; END"});
    auto form = card();
    onNextDialog<TfrmTextViewer>([](TfrmTextViewer *v) {
        v->setLines({QStringLiteral("бележка")});
        v->accept();
    });
    form->tbNotes->trigger();
    // ASSERT, because the next line takes the first message and there must be one.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("refused by the test")));
    EXPECT_TRUE(text(QStringLiteral("select Notes from Docs where Id=1")).isEmpty());
    // The failed save has to end its transaction as well, or the next edit would meet its locks.
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);

    form->selectSection(TfrmDocsF::ManagerRow);
    chooseOtherManager();
    form->LvMainDblClick();
    // The messages were not cleared, so the second failure makes two, and the last one is its own.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages.last().text.startsWith(QStringLiteral("Грешка при въвеждане на представител на Стопански субект")));
    EXPECT_EQ(count(QStringLiteral("select Manager from Docs where Id=1")), managerId);
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);
    // The card still shows the first manager, as the table does; the choice that was refused is
    // not left on the screen.
    EXPECT_EQ(valueOf(*form, QStringLiteral("Лице")), QStringLiteral("Иван Петров")) << "the card is still usable";
}

// --- finishing the application ----------------------------------------------------

TEST_F(DocCard, FinishingTwiceAnswersThatItIsFinishedAlready)
{
    auto form = card();
    // One Yes for the one question of the first finishing. The second attempt below gets no answer
    // queued, as it has to stop before it asks.
    ui.answers << QMessageBox::Yes;
    form->tbFinish->trigger();
    // The question is recorded along with the result, so the list also proves their order.
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Потвърдете приключването на входящия документ"),
                                       QStringLiteral("Входящият документ е приключен")}));
    EXPECT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=100")), 1);

    ui.messages.clear();
    form->tbFinish->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Входящият документ е приключен вече")});

    // Another station finished it while the question was open: checked again when written.
    exec(QStringLiteral("Update Request set ReqStatus=0 where Runiq=100"));
    // The store is called directly, because the card would already have stopped at its own check
    // before the question.
    DocCardStore cards(datam->db);
    exec(QStringLiteral("Update Request set ReqStatus=2 where Runiq=100"));
    // Status 2 counts as finished just as 1 does, and the row keeps its 2: finishing must not put
    // 1 over a later state.
    EXPECT_EQ(cards.finishRequest(100), FinishResult::AlreadyFinished);
    EXPECT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=100")), 2);
    // An application that does not exist has an answer of its own, apart from one that is finished
    // already.
    EXPECT_EQ(cards.finishRequest(999), FinishResult::Missing);
}

TEST_F(DocCard, FinishingAndTheLetterNeedAnApplication)
{
    // A reference of 0 means the same as none: both commands answer with a message and open
    // nothing.
    exec(QStringLiteral("Update Docs set Runiq=0 where Id=1"));
    auto form = card();
    form->tbFinish->trigger();
    form->tbMail->trigger();
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Липсва заведен входящ документ за документа"),
                                       QStringLiteral("Не е въведено заявление за този документ")}));

    // A No to the question changes nothing; the letter is the application's.
    exec(QStringLiteral("Update Docs set Runiq=100 where Id=1"));
    // A new card, since the first one was opened while the document had no application.
    auto other = card();
    ui.messages.clear();
    ui.answers << QMessageBox::No;
    other->tbFinish->trigger();
    EXPECT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=100")), 0);
    bool letter = false;
    // The letter is rejected as soon as it opens; what matters is that it opens once the document
    // names an application.
    onNextDialog<TfrmMailMeF>([&](TfrmMailMeF *f) {
        letter = true;
        f->reject();
    });
    other->tbMail->trigger();
    EXPECT_TRUE(letter);
}

// --- printing ---------------------------------------------------------------------

TEST_F(DocCard, TheTemplateIsChosenByTheKindOfDocument)
{
    // Each case prints twice from one card. The second print may use another command, which shows
    // whether the template of the first one is kept.
    struct Case
    {
        int kind;
        DocPrintCommand first;
        DocPrintCommand second;
        const char *expected; // empty: nothing printed
    };
    // Kinds 4 and 5 have two templates, and the first command decides between them: Document gives
    // wula.rtf, TemporaryCertificate gives wulat.rtf, and the other command afterwards does not
    // change that. Kind 6 has none, so both prints return an empty path.
    const Case cases[] = {
        {0, DocPrintCommand::Document, DocPrintCommand::Document, "wlt.rtf"},
        {1, DocPrintCommand::Document, DocPrintCommand::Document, "wla.rtf"},
        {2, DocPrintCommand::Document, DocPrintCommand::Document, "wrn.rtf"},
        {3, DocPrintCommand::Document, DocPrintCommand::Document, "wreg.rtf"},
        {4, DocPrintCommand::Document, DocPrintCommand::TemporaryCertificate, "wula.rtf"},
        {5, DocPrintCommand::Document, DocPrintCommand::TemporaryCertificate, "wula.rtf"},
        {5, DocPrintCommand::TemporaryCertificate, DocPrintCommand::Document, "wulat.rtf"},
        {6, DocPrintCommand::Document, DocPrintCommand::TemporaryCertificate, ""},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("Update Docs set KindDoc=%1 where Id=1").arg(c.kind));
        // A card remembers its template, so each case needs a new one, or the choice of the case
        // before would be carried over.
        auto form = card();
        const QString first = form->printDocument(c.first);
        const QString second = form->printDocument(c.second);
        const QString expected = QString::fromLatin1(c.expected);
        EXPECT_EQ(form->rememberedTemplate(), expected) << c.kind;
        if (expected.isEmpty()) {
            EXPECT_TRUE(first.isEmpty() && second.isEmpty()) << c.kind;
            continue;
        }
        ASSERT_FALSE(first.isEmpty()) << c.kind << ui.texts().join(QLatin1Char('\n')).toStdString();
        // Both files are checked for the template's name that writeVariableTemplate put before the
        // first variable, so it is the content that proves the choice and not the card's own word.
        for (const QString &path : {first, second})
            EXPECT_TRUE(visibleText(readFile(path)).contains(expected + QStringLiteral(" c1=<15>")))
                << c.kind << " " << path.toStdString();
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();

    // A template chosen by hand wins for every print after it, whatever the command.
    QTemporaryDir own;
    // The ending is in capitals, as a file chosen by hand may have it.
    QFile mine(own.filePath(QStringLiteral("Moj.RTF")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write(variableTemplate().replace("c1=<", "MOJ c1=<"));
    // Closed before the print, so that the whole template is on the disk when the card reads it.
    mine.close();
    auto form = card();
    // Queued for the file dialog that the menu command opens. The print below asks for the
    // temporary certificate, for which kind 1 has no template of its own, and still uses the
    // chosen file.
    ui.fileNames << mine.fileName();
    form->miTemplate->trigger();
    EXPECT_TRUE(visibleText(readFile(form->printDocument(DocPrintCommand::TemporaryCertificate)))
                    .contains(QStringLiteral("MOJ c1=<15>")));
}

TEST_F(DocCard, ThePrintedDocumentHoldsTheStoredValues)
{
    auto form = card();
    form->tbPrint->trigger();
    // Opening the printed file is recorded by the fixture, and its path is taken from there; the
    // ASSERT makes sure that there is one.
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    const QString path = ui.openedDocuments.first();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Разрешение за продажба на алкохолни напитки N 15 от 10.03.2026.rtf"))
        << "the kind, number and date name the file";
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(apppaths::outputDir()).absolutePath());
    const std::map<int, QString> v = printedVariables(path);

    // The print carries the current day, so the expected text has to be made while the test runs.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Most values are written out as the register prints them: 120.5 becomes "120,5" with a
    // decimal comma, and a set flag becomes "ДА". Variables 4, 35 and 37 are asked from the
    // database or from the function that makes them. 22 and 23 are the object's hours, 40 and 41
    // the document's. Variable 34 ends in a blank, which belongs to the expected text.
    const std::map<int, QString> expected = {
        {1, QStringLiteral("15")},
        {2, QStringLiteral("10.03.2026")},
        {3, QStringLiteral("„ЗОРА“ ООД")},
        {4, text(QStringLiteral("select ROREGIONNAME from ShowOmanagers(%1)").arg(operatorId)).trimmed()},
        {5, QStringLiteral("Иван Петров")},
        {6, kValidEgn},
        {9, QStringLiteral("ул. Чайка 3")},
        {11, QStringLiteral("123/2020")},
        {12, kValidTaxNumber},
        {13, kValidBulstat},
        {14, QStringLiteral("гр.Варна")},
        {15, QStringLiteral("ж.к. Чайка, ул. Шипка № 7")},
        {16, QStringLiteral("Магазин")},
        {17, QStringLiteral("гр.Варна")},
        {18, QStringLiteral("ул. Родопи")},
        {19, QStringLiteral("5")},
        {20, QStringLiteral("Мария Колева")},
        {21, QStringLiteral("7503150026")},
        {22, QStringLiteral("08-12")},
        {23, QStringLiteral("13-19")},
        {24, QStringLiteral("3")},
        {25, QStringLiteral("120,5")},
        {26, QStringLiteral("80")},
        {27, QStringLiteral("20")},
        {28, QStringLiteral("ДА")},
        {29, QStringLiteral("Продажба на храни")},
        {30, QString()},
        {31, QStringLiteral("С-12/01.02.2026")},
        {32, QStringLiteral("СП-4/02.02.2026")},
        {33, QStringLiteral("ПН-3/28.02.2026")},
        {34, FormatLeva(12.5) + QLatin1Char(' ')},
        {35, text(QStringLiteral("select RNum from GetMyObj(10)")).trimmed()},
        {36, QStringLiteral("„МАГАЗИН ЗОРА“")},
        {37, ObjectOwnersText(datam->db, datam->OwnerOptions, 10).trimmed()},
        {40, QStringLiteral("09-12")},
        {41, QStringLiteral("14-23")},
        {42, QStringLiteral("Документът е срочен")},
        {43, QStringLiteral("31.12.2027")},
        {49, today + QStringLiteral(" Варна")},
        {50, QStringLiteral("Варна")},
    };
    for (const auto &[n, value] : expected) {
        // Checked first, because at() throws for a number that is not in the map, and the message
        // names the variable.
        ASSERT_TRUE(v.count(n)) << "c" << n;
        EXPECT_EQ(v.at(n), value) << "c" << n;
    }
}

TEST_F(DocCard, WithoutOperatorAndObjectTheirVariablesAreEmptyButTheFeeStays)
{
    // The document keeps its application and its representative, so the fee, found through the
    // application, and the name of the person still print.
    exec(QStringLiteral("Update Docs set Omanagers=null, Mobj_id=null, HasSrok=1, DocToDate=null where Id=1"));
    auto form = card();
    const std::map<int, QString> v = printedVariables(form->printDocument(DocPrintCommand::Document));
    // The variables that come from the operator and the object. Each has to be present and empty;
    // a marker left in the text would be a value here and fail.
    for (int n : {3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35,
                  36, 37})
        EXPECT_EQ(v.at(n), QString()) << "c" << n;
    EXPECT_EQ(v.at(33), QStringLiteral("ПН-3/28.02.2026"));
    EXPECT_EQ(v.at(5), QStringLiteral("Иван Петров"));
    EXPECT_EQ(v.at(43), QString()) << "an end date that is missing prints nothing";
}

TEST_F(DocCard, TheShippedTemplatesPrintEveryValueAndLeaveNoMarker)
{
    // The object's name holds RTF braces and a control word. Put into the document as it is, it
    // would turn into formatting; escaped, its letters print as typed.
    exec(QStringLiteral("Update Mobj set Name='Бар {\\b1 Звезда}' where Id=10"));
    for (const char *name : kShippedTemplates) {
        const QString shipped = apppaths::findFileIn(QString::fromLatin1(name), apppaths::dataDirs());
        ASSERT_FALSE(shipped.isEmpty()) << name << " is laid out with the program";
        // The report is made directly and not through a card, so each shipped template gets the
        // same document, whatever its kind.
        report::RtfReport run(QString::fromLatin1(name), QStringLiteral("Shipped.Doc"),
                              report::TemplatePurpose::GenerateDocument);
        // The same two steps a print needs: the stored data is read, then turned into the numbered
        // variables.
        run.variables() = DocVariables(ReadDocPrintData(datam->db, datam->OwnerOptions, DocCardStore(datam->db).document(1)));
        const QByteArray out = readFile(run.generate());
        // Two checks of the same thing from both sides: the report lists no variable it could not
        // fill, and the finished file has no opening of a marker left.
        EXPECT_TRUE(run.unresolved().isEmpty()) << name << " " << run.unresolved().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(out.contains("[[")) << name;
        EXPECT_FALSE(out.contains("{\\b1 ")) << name << ": a typed value is text, never RTF";
        const QString printed = visibleText(out);
        for (const QString &value : {QStringLiteral("ЗОРА"), QStringLiteral("Иван Петров"), QStringLiteral("Звезда"),
                                     QStringLiteral("10.03.2026"), QStringLiteral("Варна")})
            EXPECT_TRUE(printed.contains(value)) << name << " lacks " << value.toStdString();
    }
}

// Each shipped document prints its verification code and, when the installation knows
// the public register's address, that address as text and as a QR code.
TEST_F(DocCard, TheShippedTemplatesPrintTheVerificationCodeAndItsQrCode)
{
    exec(QStringLiteral("Update Docs set Kv_VerifyCode='7K2M9QXR4TBD' where Id=1"));
    // The address expected from both forms of the base, with and without a slash at its end;
    // joining must give exactly one slash.
    const QString url = QStringLiteral("https://registar.varna.example/verify/7K2M9QXR4TBD");
    // Read once and used for all templates, with the register's address set on it below.
    DocPrintData data = ReadDocPrintData(datam->db, datam->OwnerOptions, DocCardStore(datam->db).document(1));
    EXPECT_EQ(data.verifyCode, QStringLiteral("7K2M9QXR4TBD"));
    for (const QString &base : {QStringLiteral("https://registar.varna.example"), QStringLiteral("https://registar.varna.example/")})
        EXPECT_EQ(VerifyUrl(base, data.verifyCode), url) << base.toStdString();
    EXPECT_EQ(VerifyUrl(QString(), data.verifyCode), QString()) << "no address, no QR code";
    data.verifyBaseUrl = QStringLiteral("https://registar.varna.example");
    QTemporaryDir out;
    QString permit;
    for (const char *name : kShippedTemplates) {
        // The name of the output is derived from the template's, so the documents of the loop do
        // not overwrite each other.
        report::RtfReport run(QString::fromLatin1(name), QString::fromLatin1(name).replace(QStringLiteral(".rtf"), QStringLiteral(".Doc")),
                              report::TemplatePurpose::GenerateDocument);
        run.variables() = DocVariables(data);
        const QString path = run.generate();
        const QByteArray rtf = readFile(path);
        EXPECT_TRUE(run.unresolved().isEmpty()) << name;
        const QString printed = visibleText(rtf);
        EXPECT_TRUE(printed.contains(QStringLiteral("Код за проверка: 7K2M-9QXR-4TBD"))) << name;
        EXPECT_TRUE(printed.contains(url)) << name;
        // The QR code is put into the RTF as a PNG picture, so exactly one picture of that kind
        // has to be there.
        EXPECT_EQ(rtf.count("\\pngblip"), 1) << name << ": one QR code";
        if (QLatin1String(name) == QLatin1String("wla.rtf")) {
            // The permit is copied under the name wla.rtf, from which the converter makes wla.pdf,
            // the name looked for below.
            permit = out.filePath(QStringLiteral("wla.rtf"));
            QFile::copy(path, permit);
        }
    }

    // The permit as it comes out of the printer: LibreOffice makes it a PDF, its page a
    // picture, and a QR decoder of the system reads the address from it.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The checks of the RTF above have already run at this point, so a machine without these
    // programs skips just the reading of the printed page.
    if (soffice.isEmpty() || pdftoppm.isEmpty() || zbarimg.isEmpty())
        GTEST_SKIP() << "LibreOffice, pdftoppm or zbarimg is not installed (scripts/install-deps.sh)";
    QProcess convert;
    // A user profile of its own keeps the conversion apart from a LibreOffice that is already
    // running, which could otherwise take the job over or hold the profile locked.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + out.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                            QStringLiteral("--outdir"), out.path(), permit});
    ASSERT_TRUE(convert.waitForFinished(300000));
    const QString pdf = out.filePath(QStringLiteral("wla.pdf"));
    // The file is checked and not just the end of the process, since a conversion can end without
    // having made one; the converter's own messages are then shown.
    ASSERT_TRUE(QFile::exists(pdf)) << convert.readAllStandardError().constData();
    QProcess page;
    // At 150 dots per inch the squares of the QR code are large enough for the decoder. The pages
    // come out as separate pictures whose names begin with "page".
    page.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf,
                          out.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(page.waitForFinished(120000));
    const QStringList pages = QDir(out.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(pages.isEmpty());
    // One entry for each page, empty where the decoder read nothing. It is enough that one page
    // gives the address, so its place in the document may change.
    QStringList read;
    for (const QString &png : pages) {
        QProcess decode;
        decode.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"), out.filePath(png)});
        ASSERT_TRUE(decode.waitForFinished(60000));
        read << QString::fromUtf8(decode.readAllStandardOutput()).trimmed();
    }
    EXPECT_TRUE(read.contains(url)) << read.join(QLatin1Char('|')).toStdString();
}

// Printed to a file without a window, as a script prints it: the card's template and
// variables, or the reason why not.
TEST_F(DocCard, ADocumentPrintedToAFileForAScript)
{
    QTemporaryDir workDir;
    const QString rtf = workDir.filePath(QStringLiteral("permit.rtf"));
    // An empty result means success; any other text is the reason why nothing was printed.
    ASSERT_EQ(PrintIssuedDocToFile(datam->db, 1, rtf), QString());
    const QString printed = visibleText(readFile(rtf));
    EXPECT_TRUE(printed.contains(QStringLiteral("„ЗОРА“ ООД"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("[[")));

    // The list of folders given here is searched in place of the usual ones. The folder holds just
    // the permit printed above, so wla.rtf is not found in it.
    EXPECT_EQ(PrintIssuedDocToFile(datam->db, 1, workDir.filePath(QStringLiteral("permit.rtf")), {workDir.path()}),
              QStringLiteral("Не намирам файл wla.rtf за генериране на документа\nТърсих в: ") + workDir.path())
        << "a missing template is named with the folders searched";
    // Kind 6 has no template, and 77 is not the id of any document. Each gives its own reason, so
    // a script can tell them apart.
    exec(QStringLiteral("Update Docs set KindDoc=6 where Id=1"));
    EXPECT_TRUE(PrintIssuedDocToFile(datam->db, 1, rtf).startsWith(QStringLiteral("За вида на документ 1")));
    EXPECT_TRUE(PrintIssuedDocToFile(datam->db, 77, rtf).startsWith(QStringLiteral("Няма издаден документ с Id 77")));
}

TEST_F(DocCard, TheAnnexListsTheAdditionalObjectsOrIsRefused)
{
    // Made without card(), so the template directories are left as the program sets them.
    auto form = std::make_unique<TfrmDocsF>(1); // the shipped annex
    form->tbPrint2->trigger();
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(ui.openedDocuments.first()).fileName(),
              QStringLiteral("Приложение към Разрешение за продажба на алкохолни напитки N 15 от 10.03.2026.rtf"));
    const QString printed = visibleText(readFile(ui.openedDocuments.first()));
    EXPECT_TRUE(printed.contains(QStringLiteral("№ 15 от 10.03.2026"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("[["))) << printed.toStdString();
    // The position of each name in the text, which is how their order is checked; an absent name
    // gives -1.
    const qsizetype pharmacy = printed.indexOf(QStringLiteral("АПТЕКА ЛИПА"));
    const qsizetype bar = printed.indexOf(QStringLiteral("БАР ЯНТАР"));
    // Needed for the next check: with the first name absent, any position of the second would be
    // greater than -1.
    EXPECT_GE(pharmacy, 0);
    EXPECT_GT(bar, pharmacy) << "by name";
    EXPECT_TRUE(printed.contains(QStringLiteral("05.03.2026")));
    EXPECT_FALSE(printed.contains(QStringLiteral("МАГАЗИН ЗОРА"))) << "the main object is the document's own";

    form->setTemplateDirectories({variableTemplates.path()}); // has no WlaPr.rtf
    form->tbPrint2->trigger();
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("Липсва в текущата директория файл-шаблон [WlaPr.rtf] за печат на приложението")});

    // The variable directory without the annex template is still set, yet the message is about the
    // objects. The list of objects is therefore checked before the template is looked for.
    exec(QStringLiteral("Delete from DocObj"));
    ui.messages.clear();
    form->tbPrint2->trigger();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Липсват въведени данни за допълнителни обекти към документа! В "
                                                     "този случай не мога да генерирам справка")});
    // Still the one document of the first print; neither refusal opened anything.
    EXPECT_EQ(ui.openedDocuments.size(), 1);
}

TEST_F(DocCard, AMissingTemplateIsAWarningAndTheListPrintsAsText)
{
    QTemporaryDir empty;
    auto form = card();
    // The empty folder takes the place of the one with the variable templates, so the search for
    // wla.rtf fails and the warning names that folder.
    form->setTemplateDirectories({empty.path()});
    EXPECT_TRUE(form->printDocument(DocPrintCommand::Document).isEmpty());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам файл wla.rtf за генериране на документа\nТърсих в: ") + empty.path()});

    bool shown = false;
    // Printing the list needs no template: the lines of the section are shown as text in the
    // viewer.
    onNextDialog<TfrmTextViewer>([&](TfrmTextViewer *v) {
        shown = v->lines().join(QLatin1Char('\n')).contains(QStringLiteral("Номер на документа"));
        v->reject();
    });
    form->tbPrint3->trigger();
    EXPECT_TRUE(shown);
    // The text is also left as a file in the output folder, and stays there after the viewer is
    // closed.
    EXPECT_TRUE(QFileInfo::exists(QDir(apppaths::outputDir()).filePath(QStringLiteral("Report.txt"))));
}
