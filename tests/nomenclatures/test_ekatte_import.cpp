/*
 * Runs the importer of the EKATTE settlement classifier against a test database and checks what
 * lands in the Regions, Obst and Eknm tables. A source, either a file or text in memory, is first
 * parsed into an EkatteTable; EkatteImporter then stores up to three such tables in one run and
 * returns counts of added, changed, unchanged and skipped rows. The early tests drive that path
 * directly, and the last three go through the import form, with dialogs answered and messages
 * collected by the fixture's ui object. Expected totals come from the constants below or from
 * counting the lines of the CSV files.
 */
#include "nomenclature_fixture.h"

#include "db/win1251.h"
#include "nomenclatures/ekatte_files.h"
#include "nomenclatures/ekatte_import.h"
#include "nomenclatures/ekatte_table.h"
#include "nomenclatures/frm_import_ekatte.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The classifier's tables kept with the sources.
const QString kEkatteDir = QStringLiteral(KOVENTA_SOURCE_DIR "/data/ekatte");

// What the published files hold (counted with a spreadsheet): 28 regions, 264
// municipalities, and 5267 rows of settlements of which "00000" is the
// classifier's own record of its date.
constexpr int kRegions = 28;
constexpr int kMunicipalities = 264;
constexpr int kSettlements = 5266;

// Only joins the directory and the name, without looking whether the file exists; the last test
// relies on this to build the path of a missing file.
QString ekatte(const QString &name)
{
    return kEkatteDir + QLatin1Char('/') + name;
}

// The data rows of a text table: its lines less the header.
int dataLines(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives -1, which no count of imported rows can equal, so the
    // comparing test fails instead of passing on nothing.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int lines = 0;
    while (!f.atEnd()) {
        // Blank lines are left out, so an empty line at the end of the file does not raise the
        // expected count. Physical lines are counted, so this holds only for tables with no line
        // break inside a quoted field.
        if (!f.readLine().trimmed().isEmpty())
            ++lines;
    }
    return lines - 1;
}

// Adds to the shared fixture one full import with its own checks and the row counts that the tests
// compare before and after.
class EkatteImport : public NomenclatureTest
{
protected:
    // Reads the three tables, imports them in one run and checks two things whatever the caller
    // tests: the last progress call reached the total, and no transaction is still open. The
    // outcome of the rows is left to the caller, through the returned report.
    EkatteImportReport importFiles(const QString &regions, const QString &municipalities, const QString &settlements)
    {
        const EkatteTable r = ReadEkatteTable(regions);
        const EkatteTable m = ReadEkatteTable(municipalities);
        const EkatteTable s = ReadEkatteTable(settlements);
        EkatteImporter importer(datam->db);
        int calls = 0;
        int last = 0;
        // The callback has to be set before run. It keeps references to the locals here, which is
        // fine because run is called while they are still alive. The total must be the sum of the
        // rows of the three tables, the same on each call.
        importer.progress = [&](int done, int total) {
            ++calls;
            last = done;
            EXPECT_EQ(total, int(r.rows.size() + m.rows.size() + s.rows.size()));
        };
        EkatteImportReport report = importer.run(&r, &m, &s);
        // If the callback were never called, last would stay 0 and this would fail for tables that
        // have rows.
        EXPECT_EQ(last, int(r.rows.size() + m.rows.size() + s.rows.size())) << "the progress reaches the end";
        EXPECT_EQ(datam->db.activeTransactionCount(), 0) << "committed";
        return report;
    }

    EkatteImportReport importPublished()
    {
        return importFiles(ekatte(QStringLiteral("Ek_obl.xls")), ekatte(QStringLiteral("Ek_obst.xls")),
                           ekatte(QStringLiteral("Ek_atte.xls")));
    }

    // Eknm also holds the municipalities, under codes such as 0301, so settlements are told apart
    // by the length of the code: the pattern matches exactly five characters.
    int settlementRows() { return count(QStringLiteral("select count(*) from Eknm where NasmeCode like '_____'")); }
    int municipalityRows() { return count(QStringLiteral("select count(*) from Obst")); }
};

TEST_F(EkatteImport, ThePublishedFilesFillAnEmptyDatabase)
{
    // The fixture's database already has the regions: the form test further down imports the same
    // files and finds 28 of them unchanged. Without this delete the importer would have none to
    // add.
    exec(QStringLiteral("delete from Regions"));
    const EkatteImportReport report = importPublished();
    EXPECT_EQ(report.regions.added, kRegions);
    EXPECT_EQ(report.municipalities.added, kMunicipalities);
    EXPECT_EQ(report.settlements.added, kSettlements);
    EXPECT_EQ(report.settlements.skipped, 1) << "the classifier's date record";
    EXPECT_EQ(report.notes.size(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Regions")), kRegions);
    EXPECT_EQ(municipalityRows(), kMunicipalities);
    EXPECT_EQ(settlementRows(), kSettlements);
    // Municipalities are stored in Eknm as well as in Obst, so the total is 264 + 5266 = 5530. The
    // skipped date record must not be among them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm")), kMunicipalities + kSettlements)
        << "nothing but municipalities and settlements";

    EXPECT_EQ(scalar(QStringLiteral("select RegionName from Regions where RegionCode='22'")).toString(),
              QStringLiteral("София (столица)"));
    EXPECT_EQ(scalar(QStringLiteral("select NasmeName from Obst where NasmeCode='0301'")).toString(),
              QStringLiteral("Аврен"));
    // Four columns are joined to check them in one comparison: region 01, municipality 52, the
    // prefix, and the full name made of the prefix and the name with no space between.
    EXPECT_EQ(scalar(QStringLiteral("select cObl||'/'||cObs||'/'||NasmePrefix||'/'||NasmeAllName from Eknm "
                                    "where NasmeCode='00014'"))
                  .toString(),
              QStringLiteral("01/52/с./с.Абланица"));
    EXPECT_EQ(scalar(QStringLiteral("select NasmeAllName from Eknm where NasmeCode='56722'")).toString(),
              QStringLiteral("гр.Плевен"));
    // A municipality is identified by the pair cObl and cObs, so both must match; cObs alone could
    // repeat in another region.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm e where e.NasmeCode like '_____' and not exists("
                                   "select 1 from Obst o where o.cObl=e.cObl and o.cObs=e.cObs)")),
              0)
        << "every settlement lies in a municipality that was imported";
}

// The first import is the baseline. One settlement and one region are then spoilt by hand, and the
// second import must repair just those two and leave the row counts as they were.
TEST_F(EkatteImport, ImportingAgainAddsNothingAndUpdatesWhatChanged)
{
    importPublished();
    exec(QStringLiteral("update Eknm set NasmeName='Стар', NasmeAllName='гр.Стар' where NasmeCode='56722'"));
    exec(QStringLiteral("update Regions set RegionName='Стара' where RegionCode='15'"));

    const EkatteImportReport again = importPublished();
    EXPECT_EQ(again.regions.added + again.municipalities.added + again.settlements.added, 0);
    EXPECT_EQ(again.regions.changed, 1);
    EXPECT_EQ(again.settlements.changed, 1);
    // Of 5266 settlements one was altered, so 5265 must be reported as unchanged.
    EXPECT_EQ(again.settlements.unchanged, kSettlements - 1);
    EXPECT_EQ(again.municipalities.unchanged, kMunicipalities);
    EXPECT_EQ(settlementRows(), kSettlements);
    EXPECT_EQ(municipalityRows(), kMunicipalities);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Regions")), kRegions);
    EXPECT_EQ(scalar(QStringLiteral("select NasmeAllName from Eknm where NasmeCode='56722'")).toString(),
              QStringLiteral("гр.Плевен"));
    EXPECT_EQ(scalar(QStringLiteral("select RegionName from Regions where RegionCode='15'")).toString(),
              QStringLiteral("Плевен"));
}

// Imports municipalities and settlements from CSV files. A null pointer in place of a table leaves
// it out of the run, here the regions. These files have no date record, so each data line must
// become a settlement and none is skipped.
TEST_F(EkatteImport, TheSameTablesSavedAsCsv)
{
    const QString settlements = ekatte(QStringLiteral("settlements_loc.csv"));
    const QString municipalities = ekatte(QStringLiteral("municipalities.csv"));
    const EkatteTable m = ReadEkatteTable(municipalities);
    const EkatteTable s = ReadEkatteTable(settlements);
    EkatteImporter importer(datam->db);
    const EkatteImportReport report = importer.run(nullptr, &m, &s);
    EXPECT_EQ(report.municipalities.added, dataLines(municipalities));
    EXPECT_EQ(report.settlements.added, dataLines(settlements));
    EXPECT_EQ(report.settlements.skipped, 0) << report.text().toStdString();
    EXPECT_EQ(settlementRows(), dataLines(settlements));
    EXPECT_EQ(municipalityRows(), dataLines(municipalities));
    EXPECT_EQ(scalar(QStringLiteral("select NasmeAllName from Eknm where NasmeCode='39743'")).toString(),
              QStringLiteral("с.Крива бара"));
    // Counts the towns as the settlements left after taking away the 5006 that do not carry the
    // town prefix. A flag read the wrong way round would swap the two groups and break the
    // equality.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm where NasmePrefix='гр.' and NasmeCode like '_____'")),
              count(QStringLiteral("select count(*) from Eknm where NasmeCode like '_____'")) - 5006)
        << "the village flag gives the prefix";
}

// Feeds six data rows, each with a different trait: a code without its zeros, quoted fields with a
// separator inside, the date record, an unknown region, a code that is not a number, and a
// repeated code.
TEST_F(EkatteImport, AWindows1251TableWithSemicolonsAndLostLeadingZeros)
{
    const QString text = QStringLiteral("ekatte;t_v_m;name;oblast;obstina\r\n"
                                        "14;с.;Абланица;BLG;BLG52\r\n"
                                        "\"56722\";\"гр.\";\"Плевен; център\";PVN;PVN24\r\n"
                                        "00000;;Състояние към: 29.04.2014 г.;;\r\n"
                                        "12345;с.;Никъде;XXX;XXX01\r\n"
                                        "ab;с.;Грешен;PVN;PVN24\r\n"
                                        "14;с.;Абланица;BLG;BLG52\r\n");
    // The text is encoded to Windows-1251 first, so the parser has to recognise both the encoding
    // and the semicolon without being told.
    const EkatteTable t = ParseEkatteText(fb::win1251::encode(text), QStringLiteral("Ek_atte.csv"));
    ASSERT_EQ(t.header.value(2), QStringLiteral("name"));
    EkatteImporter importer(datam->db);
    const EkatteImportReport report = importer.run(nullptr, nullptr, &t);
    // Codes 14 and 56722 are stored. The other four rows, 00000, 12345, ab and the second 14, are
    // skipped, which accounts for all six. The repeated 14 counts as skipped, not as unchanged.
    EXPECT_EQ(report.settlements.added, 2);
    EXPECT_EQ(report.settlements.skipped, 4) << report.text().toStdString();
    // Code 14 is padded on the left to five digits, so it has to be looked up as 00014.
    EXPECT_EQ(scalar(QStringLiteral("select NasmeAllName from Eknm where NasmeCode='00014'")).toString(),
              QStringLiteral("с.Абланица"));
    EXPECT_EQ(scalar(QStringLiteral("select NasmeName from Eknm where NasmeCode='56722'")).toString(),
              QStringLiteral("Плевен; център"));
    EXPECT_TRUE(report.text().contains(QStringLiteral("Населени места: добавени 2, променени 0, без промяна 0, пропуснати 4")));
}

// The municipality table is valid and the settlement table lacks the needed columns. Since
// municipalities go to Eknm too, an empty Eknm proves that the good table was not stored on its
// own.
TEST_F(EkatteImport, ATableWithoutTheColumnsStoresNothing)
{
    const EkatteTable good = ParseEkatteText("obstina,name\nVAR01,Аврен\n", QStringLiteral("Ek_obst.csv"));
    const EkatteTable bad = ParseEkatteText("code,title\n1,x\n", QStringLiteral("Ek_atte.csv"));
    EkatteImporter importer(datam->db);
    EXPECT_THROW(importer.run(nullptr, &good, &bad), EkatteReadError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eknm")), 0) << "all or nothing";
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);
}

TEST_F(EkatteImport, TheFormImportsAFolderAndReports)
{
    TfrmImportEkatteF form;
    // The folder is queued before the click because the form asks for it during the click. The
    // form then finds the three files in it by name.
    ui.fileNames << kEkatteDir;
    form.btnFolder->click();
    EXPECT_TRUE(form.edtRegions->text().endsWith(QStringLiteral("Ek_obl.xls")));
    EXPECT_TRUE(form.edtMunicipalities->text().endsWith(QStringLiteral("Ek_obst.xls")));
    EXPECT_TRUE(form.edtSettlements->text().endsWith(QStringLiteral("Ek_atte.xls")));
    form.btnImport->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains(
        QStringLiteral("Населени места: добавени %1, променени 0, без промяна 0, пропуснати 1").arg(kSettlements)))
        << ui.messages[0].text.toStdString();
    // Regions is not emptied in this test, so the 28 regions already in the database match the
    // files and none is added.
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Области: добавени 0, променени 0, без промяна 28")));
    EXPECT_EQ(form.progressBar->value(), form.progressBar->maximum());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(settlementRows(), kSettlements);
}

// A newly built form already has the shipped files in its fields, so pressing the import button
// without choosing anything must load the whole classifier.
TEST_F(EkatteImport, TheFormOffersTheTablesShippedWithTheProgram)
{
    TfrmImportEkatteF form;
    const EkatteFiles shipped = EkatteFiles::shipped();
    // Stops the test here if a shipped file is absent, since the comparisons below would then say
    // nothing useful.
    ASSERT_TRUE(shipped.isComplete()) << "the build lays the classifier out beside the program";
    EXPECT_EQ(form.edtRegions->text(), shipped.regions);
    EXPECT_EQ(form.edtMunicipalities->text(), shipped.municipalities);
    EXPECT_EQ(form.edtSettlements->text(), shipped.settlements);
    EXPECT_TRUE(shipped.settlements.endsWith(QStringLiteral("/share/koventa/ekatte/Ek_atte.xls")))
        << shipped.settlements.toStdString();
    form.btnImport->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Населени места: добавени %1").arg(kSettlements)))
        << ui.messages[0].text.toStdString();
    EXPECT_EQ(settlementRows(), kSettlements);
}

TEST_F(EkatteImport, TheFormRefusesWithoutFilesAndReportsAFileItCannotRead)
{
    TfrmImportEkatteF form;
    form.UseFiles({}); // none chosen, not even the shipped ones
    form.btnImport->click();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Изберете поне един от файловете на класификатора"));

    // The form stays usable after a refusal, so the same one is tried with one bad file after
    // another. Messages add up in ui.messages, which is why the expected size grows from 1 to 3.
    form.edtSettlements->setText(ekatte(QStringLiteral("Ekat_str.txt")));
    form.btnImport->click();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].icon, QMessageBox::Critical);
    EXPECT_NE(form.result(), QDialog::Accepted);

    form.edtSettlements->setText(ekatte(QStringLiteral("missing.xls")));
    form.btnImport->click();
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages[2].icon, QMessageBox::Critical);
    // None of the three attempts may leave a settlement behind.
    EXPECT_EQ(settlementRows(), 0);
}

} // namespace
