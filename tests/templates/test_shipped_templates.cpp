// Every shipped template printed as a clerk prints it, from a register of the hard cases
// (a trader typed with its legal form and its quotes, a sole trader, a person, an object
// named with quotes, a street of every type, long names, empty optional fields), read
// back as LibreOffice reads it: nothing a clerk would have to correct with a pen.

#include "annual/frm_sums_reports.h"
#include "data/sender_store.h"
#include "documents/doc_file_print.h"
#include "documents/doc_register_store.h"
#include "documents/frm_docs.h"
#include "documents/frm_protocols.h"
#include "incoming/frm_req_spr.h"
#include "incoming/issued_doc_print.h"
#include "incoming/request_print.h"
#include "incoming/request_report.h"
#include "letters/letter_print.h"
#include "letters/letter_store.h"
#include "report/rtf_report.h"
#include "reports/frm_prepare_spr.h"
#include "reports/frm_srok.h"
#include "reports/register_report_store.h"
#include "reports/terms_store.h"
#include "support/datam_fixture.h"
#include "support/printed_text.h"
#include "support/rtf_text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Lines that end in a colon on purpose: headings of the parts that follow, and the
// labels of the cells of a table whose value stands in the next cell.
const QStringList kHeadings{QStringLiteral("Издава се на:"),   QStringLiteral("За обект:"),
                            QStringLiteral("Данни за обекта:"), QStringLiteral("Прилагам следните документи:"),
                            QStringLiteral("Разрешено работно време:"), QStringLiteral("Лице:"),
                            QStringLiteral("Представител:"),  QStringLiteral("Обект:")};

// Fills a database with parties, objects, requests and documents whose ids the test relies on, and
// collects the files printed from them. The ids follow a pattern: documents are 1 to 6, the
// request behind document N is 100 + N, and the requests printed as applications are 200 + kind.
// The expected texts and totals at the end of the test are worked out from these rows, so a
// changed row usually means a changed expectation.
class ShippedTemplates : public DataModuleTest
{
protected:
    ShippedTemplates() : DataModuleTest(QStringLiteral("shipped")) {}

    void SetUp() override
    {
        // Switched on before the base SetUp, so that standard paths asked for from there on
        // already point to Qt's test locations.
        QStandardPaths::setTestModeEnabled(true);
        DataModuleTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function; without this check the
        // inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        // Counted from today, so the terms stay ahead of the day of the run and the expiring terms
        // report still finds them. A fixed date would pass one day and empty that report.
        const QString soon = QDate::currentDate().addDays(3).toString(QStringLiteral("dd.MM.yyyy"));
        // The rows are irregular on purpose. Trader 1 has its street prefix typed twice and its
        // quotes typed by hand, trader 2 has its legal form after the name and no quotes, trader 5
        // has the form in front, and trader 4 is a person (Orvid and KindCust 0). Objects 10 to 14
        // stand on streets 2, 3, 4, 1 and 5, so each street type is used once. The doubled
        // apostrophe in trader 1's name is SQL escaping for a single one.
        execAll({"Update Cfg set Department='Отдел „Търговия“', Addr='бул. Осми приморски полк 43', "
                 "Pkod='9000'",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(1,'ул.','Радецки','ул. Радецки')",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(2,'бул.','Приморски','бул. Приморски')",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(3,'пл.','Независимост','пл. Независимост')",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(4,'ж.к.','Младост','ж.к. Младост')",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(5,'кв.','Аспарухово','кв. Аспарухово')",
                 "Insert into ObjVid(ID,Name) values(1,'Магазин')",
                 "Insert into ObjVid(ID,Name) values(2,'Хотел')",
                 // Traders typed with their form, their quotes, a sole trader, a person.
                 "Insert into Omanagers(Id,Oname,Orvid,KindCust,Odnom,Obulstat,Ofdelo,Ocourtreg,Oregion,Onasme,Oaddr,"
                 "Addr_Num,Addr_Jk,Addr_Blok,Addr_Vh,Addr_Et,Addr_Ap,Addr_Pkod,Phone) values(1,'\"О''ХАРА\" ЕООД',3,1,"
                 "'1234567890','121212121','123/2020','03','03','10135','ул. ул. Радецки','5','Младост','3','А','2',"
                 "'7',9000,'052 600 600')",
                 "Insert into Omanagers(Id,Oname,Orvid,KindCust,Odnom,Obulstat,Oregion,Onasme,Oaddr,Addr_Num) "
                 "values(2,'Елит ООД',2,1,'2234567890','131313131','03','10135','бул. Осми приморски полк','43')",
                 "Insert into Omanagers(Id,Oname,Orvid,KindCust,Odnom,Oregion,Onasme,Oaddr) "
                 "values(3,'ЕТ Евгения Петрова - Жени',1,1,'7501010010','03','20001','Радецки 12')",
                 "Insert into Omanagers(Id,Oname,Orvid,KindCust,Odnom,Oregion,Onasme) "
                 "values(4,'Иван Петров Иванов',0,0,'7501010010','03','10135')",
                 "Insert into Omanagers(Id,Oname,Orvid,KindCust,Obulstat,Onasme,Oaddr,Addr_Num) "
                 "values(5,'ООД Хемус',2,1,'141414141','10135','ул. бул. Приморски','1')",
                 "Insert into Manager(Id,Omanagers_id,Oname,Egn,Kindperson,Regioncode,Nasmecode,Addr,Postalcode) "
                 "values(1,1,'Мария Петрова Колева','7503150026',1,'03','10135','ул. Радецки 5',9000)",
                 "Insert into Manager(Id,Omanagers_id,Oname,Nasmecode) values(2,4,'Иван Петров Иванов','10135')",
                 // Objects named with quotes and without, on a street of every type.
                 "Insert into Mobj(Id,Vid,Name,RegionCode,NasmeCode,Addr_StreatCode,Addr_Num,WorkTime_am,WorkTime_pm,"
                 "Num_rooms,Area_common,Area_sales,Area_store,HasToilet,Activity_short,Director_name,Director_egn,SNum,"
                 "SDate,SPrObjNum,SPrObjDate) values(10,1,'Магазин \"Иглика\"','03','10135',2,'12','08-12','13-19',3,"
                 "120.5,80,20,1,'Продажба на храни','Мария Колева','7503150026','С-12','01.02.2026','СП-4','02.02.2026')",
                 "Insert into Mobj(Id,Vid,Name,RegionCode,NasmeCode,Addr_StreatCode,Addr_Num) "
                 "values(11,2,'Хотел \"Акация\"','03','10135',3,'1')",
                 "Insert into Mobj(Id,Vid,Name,RegionCode,NasmeCode,Addr_StreatCode,Addr_Common) values(12,1,"
                 "'Магазин за хранителни стоки и напитки на едро и дребно Морска звезда','03','10135',4,'до пазара')",
                 "Insert into Mobj(Id,Vid,Name,RegionCode,NasmeCode,Addr_StreatCode,Addr_Num) "
                 "values(13,1,'Иглика','03','10135',1,'7')",
                 "Insert into Mobj(Id,Vid,Name,RegionCode,NasmeCode,Addr_StreatCode) values(14,2,'Роза','03','10135',5)"});
        // One document of every kind, each with other parties; requests of every kind.
        const struct
        {
            // A manager of 0 means none and is written as null below. Documents 2, 3 and 5 have
            // none, which tests the wording without a representative; trader 1 and object 10 serve
            // both document 1 and document 6.
            int id, kind, oman, manager, mobj;
            const char *num;
        } docs[] = {{1, 0, 1, 1, 10, "0001"}, {2, 1, 2, 0, 11, "0002"}, {3, 2, 3, 0, 12, "0003"},
                    {4, 3, 4, 2, 13, "0004"}, {5, 4, 5, 0, 14, "0005"}, {6, 5, 1, 1, 10, "0006"}};
        // Request and document point at each other, so the request goes in first with a null
        // DocId, the document follows with its Runiq, and the update then closes the circle.
        for (const auto &d : docs) {
            // The request takes the document's kind, except that document kind 5 belongs to
            // request kind 10. Document 6 therefore comes from request 106 of kind 10, and
            // document 2 from request 102 of kind 1.
            exec(QStringLiteral("Insert into Request(Runiq,R_in,R_date,ReqKind,Omanagers,Manager,Mobj_id,ReqStatus,DocId) "
                                "values(%1,'I%1','03.03.2026',%2,%3,%4,%5,1,null)")
                     .arg(100 + d.id)
                     .arg(d.kind == 5 ? 10 : d.kind)
                     .arg(d.oman)
                     .arg(d.manager ? QString::number(d.manager) : QStringLiteral("null"))
                     .arg(d.mobj));
            // The marker %1 stands twice and arg() fills both places, so DocN equals Id. HasSrok
            // is the id modulo 2: documents 1, 3 and 5 get a term with the date in `soon`, quoted
            // here because null must go in without quotes. These three are the ones counted in the
            // expiring terms report.
            exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Runiq,Mobj_id,Omanagers,Manager,"
                                "WorkTime_am,WorkTime_pm,HasSrok,DocToDate,ny,nm) values(%1,%2,'%3',%1,'10.03.2026',0,%4,"
                                "%5,%6,%7,'09-12','14-23',%8,%9,2026,3)")
                     .arg(d.id)
                     .arg(d.kind)
                     .arg(QString::fromLatin1(d.num))
                     .arg(100 + d.id)
                     .arg(d.mobj)
                     .arg(d.oman)
                     .arg(d.manager ? QString::number(d.manager) : QStringLiteral("null"))
                     .arg(d.id % 2)
                     .arg(d.id % 2 ? QLatin1Char('\'') + soon + QLatin1Char('\'') : QStringLiteral("null")));
            // Possible only now that the document's row exists.
            exec(QStringLiteral("Update Request set DocId=%1 where Runiq=%2").arg(d.id).arg(100 + d.id));
        }
        // One open request for each kind from 0 to 10, with no document. The remainders spread the
        // five traders and five objects over them: kind 7 gives request 207 with trader 3, object
        // 12 and manager 1, while an even kind has no manager.
        for (int kind = 0; kind <= 10; ++kind)
            exec(QStringLiteral("Insert into Request(Runiq,R_in,R_date,ReqKind,Omanagers,Manager,Mobj_id,ReqStatus) "
                                "values(%1,'I%1','04.03.2026',%2,%3,%4,%5,0)")
                     .arg(200 + kind)
                     .arg(kind)
                     .arg(kind % 5 + 1)
                     .arg(kind % 2 ? QStringLiteral("1") : QStringLiteral("null"))
                     .arg(10 + kind % 5));
        // Request 204 alone gets attached documents, so only the application of kind 4 may show
        // their table. Document 2 gets two further objects, 12 and 13, for its annex. Documents 1,
        // 2 and 3 get sums to pay of 150, 80.50 and 1200, with 100 paid on the first; documents 4,
        // 5 and 6 have no sums and are left for the report of documents without sums.
        execAll({"Insert into AttachedTaxes(Id,Runiq,Name,DocNum,DocDate,SumaPaid) values(1,101,'Такса','ПН-3','28.02.2026',150)",
                 "Insert into AttachedTaxes(Id,Runiq,Name,DocNum,DocDate,SumaPaid) values(2,200,'Такса','ПН-4','28.02.2026',12.5)",
                 // Attached documents: one not presented, one presented without a number.
                 "Insert into AttachedDocs(Id,Runiq,Name,DocExist,DocNum,DocDate) values(1,204,'Скица на обекта',1,'С-5',"
                 "'01.03.2026')",
                 "Insert into AttachedDocs(Id,Runiq,Name,DocExist,DocNum,DocDate) values(2,204,'Договор за наем',0,'Д-1',"
                 "'02.03.2026')",
                 "Insert into AttachedDocs(Id,Runiq,Name,DocExist) values(3,204,'Удостоверение за актуално състояние',1)",
                 "Insert into DocObj(Id,DocId,MobjId,MobjIdx,FromDate) values(1,2,12,1,'05.03.2026')",
                 "Insert into DocObj(Id,DocId,MobjId,MobjIdx,FromDate) values(2,2,13,2,'06.03.2026')",
                 "Insert into Duties(Id,DocId,NY,MY,SumaToPay,Notes) values(1,1,2026,12,150,'')",
                 "Insert into Duties(Id,DocId,NY,MY,SumaToPay) values(2,2,2026,12,80.5)",
                 "Insert into Duties(Id,DocId,NY,MY,SumaToPay) values(3,3,2026,12,1200)",
                 "Insert into Paiments(Id,DocId,NY,MY,PaidSuma,PaidDate,PaidDoc) values(1,1,2026,0,100,'01.03.2026','К-1')"});
        // The six documents go into one protocol. The test opens the protocol by its date, so the
        // date given to makeProtocol() must match the one given to TfrmProtF.
        DocRegisterStore protocols(datam->db);
        QList<int> picked;
        for (const auto &d : docs)
            picked << protocols.pickForProtocol(d.id);
        protocols.makeProtocol(picked, QStringLiteral("7"), QDate(2026, 3, 11));
        // The printed files go to this folder, so without it no print below could be checked.
        ASSERT_TRUE(out.isValid());
    }

    // Each printed file, by what it was printed from.
    void print(const QString &what, const QString &path)
    {
        // A fatal assertion here leaves only print(): the test goes on with the other files, and
        // this one stays out of the map. The messages shown so far are added because they may tell
        // why nothing was printed.
        ASSERT_FALSE(path.isEmpty()) << what.toStdString() << ": " << ui.texts().join(QLatin1Char('\n')).toStdString();
        // The path is the key, so two prints to the same path would leave one entry with the later
        // label. Output names must therefore differ within the folder.
        printed.insert(path, what);
    }
    // For prints that open their file instead of returning its path. Read it right after the
    // print, since the next opened document takes its place; it is empty when nothing was opened
    // yet, which print() reports as a failure.
    QString lastOpened() const { return ui.openedDocuments.isEmpty() ? QString() : ui.openedDocuments.last(); }

    // Removed together with its files when the fixture is destroyed, so they must be read within
    // the test.
    QTemporaryDir out;
    // Path of the file to its label. The labels are also looked up backwards with key(), so each
    // must be unique.
    QMap<QString, QString> printed;
};

// Works in three stages: print everything and note each file in `printed`, convert the whole set
// to text in one call, then check it. The checks first apply common rules to each file and then
// look for particular texts in single files. A file printed after the conversion has no entry in
// `texts`.
TEST_F(ShippedTemplates, EveryOneIsADocumentAMayorCouldSignWithoutAPen)
{
    // The files are read back through LibreOffice, so without its program on the path the test is
    // skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";

    // The issued documents, as "Печат" on their cards and as the command line prints them.
    for (int id = 1; id <= 6; ++id) {
        // The checks below find these texts again by the same doc-N.rtf path, so the name must
        // stay the same in both places.
        const QString file = out.filePath(QStringLiteral("doc-%1.rtf").arg(id));
        // The call returns a text, and an empty one means success; anything else appears in the
        // failure next to the id.
        EXPECT_EQ(PrintIssuedDocToFile(datam->db, id, file), QString()) << id;
        print(QStringLiteral("document %1").arg(id), file);
    }
    {
        // Document 6 is the one that came from request kind 10, and document 2 is the one with
        // further objects in DocObj. The block destroys both cards before the next prints.
        TfrmDocsF card(6);
        print(QStringLiteral("the temporary certificate"), card.printDocument(DocPrintCommand::TemporaryCertificate));
        TfrmDocsF withMore(2);
        print(QStringLiteral("the annex"), withMore.printAnnex());
    }
    // The applications of every kind and the document issued on the last one.
    RequestStore requests(datam->db);
    for (int kind = 0; kind <= 10; ++kind) {
        // The result is dereferenced unchecked, so SetUp must have inserted a request for each
        // kind in this loop.
        const RequestRecord r = *requests.load(200 + kind);
        // The number in the name keeps the eleven files apart, and the checks on attachments below
        // look for request-N.rtf by it.
        report::RtfReport run(RequestTemplate(r.kind), QStringLiteral("request-%1").arg(kind),
                              report::TemplatePurpose::GenerateDocument);
        // Folder and variables must be set before generate(), which writes the file and returns
        // its path.
        run.setOutputDirectory(out.path());
        run.variables() = RequestVariables(ReadRequestPrintData(requests, r));
        print(QStringLiteral("application %1").arg(kind), run.generate());
    }
    {
        // Request 106 has kind 10 and leads to document 6, so this prints from the request's side
        // what the card above printed from the document's side.
        const RequestRecord r = *requests.load(106);
        report::RtfReport run(IssuedDocTemplate(r.kind), QStringLiteral("issued-on-request"),
                              report::TemplatePurpose::GenerateDocument);
        run.setOutputDirectory(out.path());
        run.variables() = IssuedDocVariables(ReadIssuedDocPrintData(requests, r));
        print(QStringLiteral("the temporary certificate of the processing"), run.generate());
    }
    // The letter with its outgoing number, and one whose number is left to the pen.
    const LetterRequest letterRequest = *LetterStore(datam->db).loadRequest(101);
    const Sender sender = SenderStore(datam->db).read();
    // Fatal, because lastOpened() would otherwise give the file of an earlier print, or nothing,
    // in place of the letter.
    ASSERT_TRUE(PrintLetter(letterRequest, MotivesOpening(letterRequest.kindName) + QStringLiteral("\nЛипсва скица."), 14,
                            {QStringLiteral("94-00-7"), QDate(2026, 3, 12)}, sender, kDefaultLetterTemplate, nullptr));
    print(QStringLiteral("the letter"), lastOpened());
    // Kept now, since the sums reports below open documents of their own and move lastOpened() on.
    const QString letter = lastOpened();
    // The protocol, its letters and labels.
    TfrmProtF protocol(QDate(2026, 3, 11));
    // All three prints come from the one protocol made in SetUp, which holds the six documents.
    print(QStringLiteral("the protocol"), protocol.printProtocol());
    print(QStringLiteral("the protocol's letters"), protocol.printLetters());
    print(QStringLiteral("the labels"), protocol.printLabels());
    // The register report, the expiring terms, the sums and the documents without sums.
    TfrmPrepareSprF registerReport;
    registerReport.outputDirectory = out.path();
    // The period runs from the first to the last month of the documents' year, so all six fall
    // inside it, as the expected total of 6 requires.
    RegisterReportCondition period;
    period.fromMonth = 1;
    period.fromYear = 2026;
    period.toMonth = 12;
    period.toYear = 2026;
    print(QStringLiteral("the register report"), registerReport.runReport(BuildRegisterReport(period)));
    TfrmSrokSprF terms(BuildTermsQuery(30));
    terms.outputDirectory = out.path();
    print(QStringLiteral("the expiring terms"), terms.sbPrintClick());
    {
        TfrmYSf sums(SumsReportStore::dutiesOfYears(2026, 2026, -1, DutyStatus::All), QStringLiteral("Годишни суми за 2026 г."));
        // The click runs the print before it returns, so lastOpened() on the next line already
        // names the new file. The same holds for the action triggered below.
        sums.btnPrint->click();
        print(QStringLiteral("the annual sums"), lastOpened());
        TfrmDocs_Free_SumiF without(SumsReportStore::docsWithoutSums(2020, 3), QStringLiteral("Без суми"));
        without.sbPrint->trigger();
        print(QStringLiteral("the documents without sums"), lastOpened());
    }
    // Looked up by label, which must match the text given to print() letter for letter. A print
    // that failed has no entry, so key() gives an empty path and the checks on that text fail too.
    const QString sums = printed.key(QStringLiteral("the annual sums"));
    const QString registerFile = printed.key(QStringLiteral("the register report"));
    const QString termsFile = printed.key(QStringLiteral("the expiring terms"));

    // The result is keyed by the path of the printed file, so the same keys serve to look up the
    // texts.
    const QMap<QString, QString> texts = printedtext::convertAll(printed.keys(), out.path());
    for (auto it = printed.constBegin(); it != printed.constEnd(); ++it) {
        const QString text = texts.value(it.key());
        // A missing entry also comes back as an empty text. The test stops here, because the
        // checks for words that must be absent would pass on an empty text.
        ASSERT_FALSE(text.isEmpty()) << it.value().toStdString() << " was not read";
        // kHeadings lists the lines that may end in a colon; the expected result is an empty list,
        // and a failure prints the faults with the whole text.
        EXPECT_EQ(printedtext::faults(text, kHeadings), QStringList())
            << it.value().toStdString() << "\n" << text.toStdString();
        // A report names it in the page heading, which a text export leaves out: read there.
        QFile rtf(it.key());
        // The same file is read a second time, straight from its RTF, because the converted text
        // lacks the parts named in the comments here.
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
        const QString letters = rtfLetters(rtf.readAll());
        // Case is ignored, so a heading set in capitals passes too. The labels are the one print
        // that need not name the municipality.
        EXPECT_TRUE(letters.contains(QStringLiteral("Община Варна"), Qt::CaseInsensitive)
                    || it.value() == QStringLiteral("the labels"))
            << it.value().toStdString() << " names the municipality";
        // Headings, footers and pictures are left out of a text export too: no marker there either.
        EXPECT_FALSE(letters.contains(QStringLiteral("[["))) << it.value().toStdString() << " keeps a marker";
        // The word means "not entered". Several rows leave optional fields empty, and an empty
        // field must not reach the paper as this word.
        EXPECT_FALSE(text.contains(QStringLiteral("Невъведен"))) << it.value().toStdString();
    }
    // What a clerk looks for on each.
    const QString doc1 = texts.value(out.filePath(QStringLiteral("doc-1.rtf")));
    // Quotes typed by the clerk are kept as they are; compare document 2, where they are added.
    EXPECT_TRUE(doc1.contains(QStringLiteral("\"О'ХАРА\" ЕООД"))) << doc1.toStdString();
    // The street typed with a doubled prefix comes out with one, and the bare district, number,
    // block, entrance, floor and flat get their abbreviations.
    EXPECT_TRUE(doc1.contains(QStringLiteral("ж.к. Младост, ул. Радецки № 5, бл. 3, вх. А, ет. 2, ап. 7")));
    EXPECT_TRUE(doc1.contains(QStringLiteral("Магазин \"Иглика\"")));
    // Object 10 holds only the street's code, 2, and the number 12; the type and name come from
    // the Streets row.
    EXPECT_TRUE(doc1.contains(QStringLiteral("бул. Приморски № 12")));
    // The attached documents: the presented ones under the table's heading, numbered from 1;
    // an application without any has neither the heading nor an empty table.
    const QString withAttachments = texts.value(out.filePath(QStringLiteral("request-4.rtf")));
    // Three documents were attached to request 204, but the second has DocExist 0. It is left out
    // and the numbers close up: the third row is printed as 2. The cells come out one to a line,
    // which gives the line breaks here.
    EXPECT_TRUE(withAttachments.contains(QStringLiteral("Прилагам следните документи:\n№\nДокумент\nНомер\nДата\n1.\n"
                                                        "Скица на обекта\nN:С-5\n01.03.2026\n2.\n"
                                                        "Удостоверение за актуално състояние\n")))
        << withAttachments.toStdString();
    EXPECT_FALSE(withAttachments.contains(QStringLiteral("Договор за наем"))) << "not presented, not listed";
    for (int kind = 0; kind <= 10; ++kind) {
        // Kind 4 is the application with attachments, checked just above.
        if (kind == 4)
            continue;
        const QString text = texts.value(out.filePath(QStringLiteral("request-%1.rtf").arg(kind)));
        EXPECT_FALSE(text.contains(QStringLiteral("Прилагам"))) << text.toStdString();
        // Two neighbouring column headings, one to a line as in the table above; finding them
        // would mean that an empty table was printed.
        EXPECT_FALSE(text.contains(QStringLiteral("Номер\nДата"))) << text.toStdString();
    }
    const QString doc2 = texts.value(out.filePath(QStringLiteral("doc-2.rtf")));
    // Trader 2 was typed without quotes: they are put around the name, and the legal form stays
    // outside, after it.
    EXPECT_TRUE(doc2.contains(QStringLiteral("„Елит“ ООД"))) << doc2.toStdString();
    // Trader 2 has no court registration and document 2 has no manager, so both phrases must
    // vanish whole and not stand with a gap after them.
    EXPECT_FALSE(doc2.contains(QStringLiteral("регистрирано при"))) << "no court, no line";
    EXPECT_FALSE(doc2.contains(QStringLiteral("представлявано от"))) << "no representative, no line";
    // The sole trader's form stays in front, and the quotes enclose all that follows it, the dash
    // included.
    EXPECT_TRUE(texts.value(out.filePath(QStringLiteral("doc-3.rtf"))).contains(QStringLiteral("ЕТ „Евгения Петрова - Жени“")));
    const QString doc4 = texts.value(out.filePath(QStringLiteral("doc-4.rtf")));
    EXPECT_TRUE(doc4.contains(QStringLiteral("Иван Петров Иванов"))) << doc4.toStdString();
    EXPECT_FALSE(doc4.contains(QStringLiteral("„Иван"))) << "a person's name has no quotes";
    // A form typed in front of the name stays in front; it is not moved behind it as in document
    // 2.
    EXPECT_TRUE(texts.value(out.filePath(QStringLiteral("doc-5.rtf"))).contains(QStringLiteral("ООД „Хемус“")));
    // Number and date are the pair handed to PrintLetter() above.
    EXPECT_TRUE(texts.value(letter).contains(QStringLiteral("Изх. № 94-00-7 / 12.03.2026 г."))) << texts.value(letter).toStdString();
    // The sender's street and postal code are those written to Cfg in SetUp.
    EXPECT_TRUE(texts.value(letter).contains(QStringLiteral("бул. Осми приморски полк 43, 9000 гр.Варна")));
    EXPECT_TRUE(texts.value(sums).contains(QStringLiteral("Общо: 3 годишни суми"))) << texts.value(sums).toStdString();
    // The sums to pay: 150 + 80.50 + 1200 = 1430.50, printed with a decimal comma.
    EXPECT_TRUE(texts.value(sums).contains(QStringLiteral("1430,50")));
    // What is still owed after the single payment: 1430.50 - 100 = 1330.50.
    EXPECT_TRUE(texts.value(sums).contains(QStringLiteral("1330,50")));
    EXPECT_TRUE(texts.value(registerFile).contains(QStringLiteral("Общо документи: 6")));
    // Documents 1, 3 and 5, the odd ids that were given a term three days ahead.
    EXPECT_TRUE(texts.value(termsFile).contains(QStringLiteral("Общо документи: 3"))) << texts.value(termsFile).toStdString();

    // The letter without a number typed: a dotted line for the pen, not dots in a sentence.
    ASSERT_TRUE(PrintLetter(letterRequest, QStringLiteral("Мотиви"), 14, {QString(), QDate()}, sender,
                            kDefaultLetterTemplate, nullptr));
    // With no outgoing number, the file name carries the request's incoming number, I101 for
    // request 101. This letter is printed after the conversion, so the check is made on its name.
    EXPECT_TRUE(QFileInfo(lastOpened()).fileName().startsWith(QStringLiteral("Уведомително писмо по заявление N I101")));
}

} // namespace
