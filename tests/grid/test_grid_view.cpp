/*
 * Drives the grid as a user does, with clicks, typed letters, marked rows, exports and printing,
 * and checks the outcome in the view, the clipboard or the written files. The short-list tests
 * open a new view for each test on the shared small register and write into a temporary folder.
 * Dialogs and messages are handled by a scripted interaction that supplies prepared answers and
 * keeps what was asked. The long-list tests put the view on the fixture's own model, so they can
 * compare what the user sees with how many rows have been read, and run the event loop when more
 * should arrive.
 */
#include "db/query.h"
#include "grid/grid_export.h"
#include "grid/grid_header.h"
#include "grid/grid_model.h"
#include "grid/grid_printer.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "grid_fixture.h"
#include "support/scripted_interaction.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using grid::ExportFormat;
using grid::GridExporter;
using grid::GridModel;
using grid::GridView;

namespace {

// A file that cannot be opened gives an empty array, so a missing export fails the check of its
// contents.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GridViewTest : public GridFixture
{
protected:
    // The view is sized and shown because the tests click on its header and ask whether its parts
    // are visible.
    void SetUp() override
    {
        view = std::make_unique<GridView>();
        view->setColumns(columns());
        view->setKeyField(QStringLiteral("ID"));
        view->resize(700, 300);
        view->open(*s_db, QString::fromLatin1(kSelect));
        view->show();
    }
    void TearDown() override
    {
        view.reset();
    }

    // Replaces the present selection with whole rows. Each call of select adds to the ones before,
    // so the rows need not be neighbours.
    void mark(const QList<int> &rows)
    {
        view->table()->clearSelection();
        for (int r : rows)
            view->table()->selectionModel()->select(view->model()->index(r, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    int keyAtCurrent() { return view->currentKey().toInt(); }

    std::unique_ptr<GridView> view;
    // A new folder for each test, deleted with its contents afterwards, so exports of different
    // tests cannot meet.
    QTemporaryDir dir;
};

TEST_F(GridViewTest, KeepsTheCurrentRowAcrossAReload)
{
    ASSERT_TRUE(view->locate(4));
    EXPECT_EQ(view->currentRow(), 3);
    // The current row is kept by key, not by position: document 4 moves from row 3 to row 0 and
    // stays current.
    view->model()->setSortKeys({{2, Qt::AscendingOrder}});
    EXPECT_EQ(keyAtCurrent(), 4);
    EXPECT_EQ(view->currentRow(), 0); // "Ана" sorts first and the current row followed it

    // "Аба" sorts before "Ана" and pushes document 4 down to row 1, so keeping the row number
    // alone would land on the wrong document.
    s_db->executeImmediate(QStringLiteral("insert into DOCS (ID, NAME) values (7, 'Аба')"));
    view->reload();
    EXPECT_EQ(keyAtCurrent(), 4);
    EXPECT_EQ(view->currentRow(), 1);

    // The current row deleted elsewhere: the grid stays at the same place.
    s_db->executeImmediate(QStringLiteral("delete from DOCS where ID = 7"));
    view->reload();
    // Sorted by name the order is 4, 2, 1, 5, 3, which puts document 1 in row 2.
    ASSERT_TRUE(view->locate(1));
    EXPECT_EQ(view->currentRow(), 2);
    // Changing the ID makes key 1 vanish just as a deletion would. With no key to return to, the
    // row number is what remains.
    s_db->executeImmediate(QStringLiteral("update DOCS set ID = 8 where ID = 1"));
    view->reload();
    EXPECT_EQ(view->currentRow(), 2);
    // Gives the shared row its old ID back for the tests that follow.
    s_db->executeImmediate(QStringLiteral("update DOCS set ID = 1 where ID = 8"));
    EXPECT_FALSE(view->locate(42));
}

TEST_F(GridViewTest, ClickingTitlesSortsAndCtrlAddsAColumn)
{
    QHeaderView *header = view->table()->horizontalHeader();
    // Clicks five pixels inside the left edge of the section and five above the bottom of the
    // header, which is the line of the column titles and not of the groups above them.
    auto click = [&](int column, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() - 5));
    };
    click(4, Qt::NoModifier);
    EXPECT_EQ(view->model()->sortKeys(), (QList<grid::SortKey>{{4, Qt::AscendingOrder}}));
    click(3, Qt::ControlModifier);
    EXPECT_EQ(view->model()->sortKeys(), (QList<grid::SortKey>{{4, Qt::AscendingOrder}, {3, Qt::AscendingOrder}}));
    // A second Ctrl+click on a column that is already a key reverses its direction and keeps its
    // rank. Document 1 then comes first: status 0, with its sum ahead of the NULL of document 3.
    click(3, Qt::ControlModifier);
    EXPECT_EQ(view->model()->sortKeys(), (QList<grid::SortKey>{{4, Qt::AscendingOrder}, {3, Qt::DescendingOrder}}));
    EXPECT_EQ(view->model()->keyOf(0).toInt(), 1);
    // A plain click drops the other keys; the second one on the same column turns the order round.
    click(2, Qt::NoModifier);
    click(2, Qt::NoModifier);
    EXPECT_EQ(view->model()->sortKeys(), (QList<grid::SortKey>{{2, Qt::DescendingOrder}}));
}

TEST_F(GridViewTest, TypingSearchesTheCurrentColumnLetterCaseIgnored)
{
    // Each letter is sent straight to the table as a key press that carries only its text, so the
    // test does not depend on a keyboard layout.
    auto type = [&](const QString &text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(view->table(), &press);
        }
    };
    view->table()->setFocus();
    view->table()->setCurrentIndex(view->model()->index(0, 2));
    type(QStringLiteral("ива"));
    EXPECT_EQ(keyAtCurrent(), 5); // the search starts below the current row
    EXPECT_EQ(view->table()->searchText(), QStringLiteral("ива"));
    // The letters add up to "иван п". "ИВАНОВ ЕООД" no longer fits, so the search goes past the
    // end and finds row 0.
    type(QStringLiteral("н п"));
    EXPECT_EQ(keyAtCurrent(), 1); // wraps around to "иван петров"
}

TEST_F(GridViewTest, CopiesAndSelectsAll)
{
    // Rows 1 and 3 are not neighbours; the copy must leave out the row between them.
    mark({1, 3});
    view->copySelection();
    // The clipboard gets the shown texts: value texts such as "ДА", formatted sums and dates, a
    // tab between columns and a line end after each row, the last included. Titles are not copied.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Л-00002\t03.02.2023\tБорис\t20,20\tДА\t03.02.2023\n"
                             "Р-0004\t01.01.2024\tАна; \"Зора\" <ООД>\t1") + QChar(0xA0) +
                  QStringLiteral("234,56\t2\t01.01.2024\n"));
    view->selectAllRows();
    EXPECT_EQ(view->selectedRows(), (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(GridViewTest, FrozenColumnsAndTwoLevelTitles)
{
    // The frozen part is a second table view that hides every column not marked as frozen. Its
    // width equals the 90 of the single frozen column, so it covers just that one.
    QTableView *frozen = view->table()->frozenView();
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(1));
    EXPECT_EQ(frozen->width(), 90);
    auto *header = qobject_cast<grid::GridHeaderView *>(view->table()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    // The group line and the title line both need room, so the header asks for at least two lines
    // of its font.
    EXPECT_GE(header->sizeHint().height(), 2 * header->fontMetrics().height());
    view->grab(); // paints both title lines and the footer without failing
}

TEST(GridColumnWidth, NoTitleIsCutButASharedGroupLeavesTheWidthsAlone)
{
    GridView view;
    // The widths of the first three columns are narrower than their titles or groups. The group of
    // B stands over one column only and has to fit in it, while C and D share theirs and keep
    // their 40 each.
    view.setColumns({
        {.field = "A", .title = "Седалище/Местоживеене", .width = 30},
        {.field = "B", .title = "2", .group = "Наименование на обекта", .width = 20},
        {.field = "C", .title = "От", .group = "Документ и дата на издаване", .width = 40},
        {.field = "D", .title = "До", .group = "Документ и дата на издаване", .width = 40},
        {.field = "E", .title = "Лице", .width = 300},
    });
    // Measured with the header's own font, so the check holds whatever font the machine provides.
    const QFontMetrics metrics(view.table()->horizontalHeader()->font());
    EXPECT_GT(view.table()->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("Седалище/Местоживеене")));
    EXPECT_GT(view.table()->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Наименование на обекта")));
    EXPECT_EQ(view.table()->columnWidth(2), 40) << "a group over two columns is shared by them";
    EXPECT_EQ(view.table()->columnWidth(4), 300) << "a wide column stays as wide";
}

// The footer texts come from the model; painting the view afterwards makes sure that the visible
// row can be drawn.
TEST_F(GridViewTest, FooterRowFollowsTheRows)
{
    view->setFooterVisible(true);
    EXPECT_TRUE(view->isFooterVisible());
    EXPECT_EQ(view->model()->footerText(1), QStringLiteral("5"));
    view->grab();
}

// A file name as typed, the chosen format and the name that should be written.
struct ExtensionCase
{
    const char *what;
    QString name;
    ExportFormat format;
    QString result;
};
void PrintTo(const ExtensionCase &c, std::ostream *os) { *os << c.what; }

class ExportNames : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExportNames, AddTheExtensionUnlessPresent)
{
    EXPECT_EQ(GridExporter::withExtension(GetParam().name, GetParam().format), GetParam().result);
}

// An extension counts as present in any letter case and is then left as typed. Only those of the
// chosen format count: "list.txt" saved as Xlsx becomes "list.txt.xlsx". For HTML the long form is
// accepted, although the short ".htm" is the one added.
INSTANTIATE_TEST_SUITE_P(
    Grid, ExportNames,
    ::testing::Values(ExtensionCase{"added", "/tmp/list", ExportFormat::Csv, "/tmp/list.csv"},
                      ExtensionCase{"kept in any letter case", "/tmp/list.CSV", ExportFormat::Csv, "/tmp/list.CSV"},
                      ExtensionCase{"another extension is not this one", "/tmp/list.txt", ExportFormat::Xlsx,
                                    "/tmp/list.txt.xlsx"},
                      ExtensionCase{"long HTML extension kept", "/tmp/list.html", ExportFormat::Html, "/tmp/list.html"},
                      ExtensionCase{"text", "Report", ExportFormat::Text, "Report.txt"},
                      ExtensionCase{"RTF", "Report.Rtf", ExportFormat::Rtf, "Report.Rtf"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST_F(GridViewTest, ExportsTheMarkedRowsAsText)
{
    mark({0, 3});
    ASSERT_TRUE(view->exportSelection(dir.filePath(QStringLiteral("list")), ExportFormat::Text));
    // Lines end with a carriage return and a line feed. Splitting on them leaves an empty fourth
    // part after the last row, which proves that the last line is ended as well.
    const QStringList lines = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("list.txt")))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // titles, two rows, the final line end
    EXPECT_EQ(lines.at(0), QStringLiteral("Док.N:\tОт дата\tЛице\tСума\tСрочен\tВалиден до"));
    EXPECT_EQ(lines.at(1).split(QLatin1Char('\t')).at(2), QStringLiteral("иван петров"));
    EXPECT_EQ(lines.at(2).split(QLatin1Char('\t')).at(0), QStringLiteral("Р-0004"));
}

TEST_F(GridViewTest, ExportsCsvQuotingWhatNeedsIt)
{
    mark({3, 4});
    ASSERT_TRUE(view->exportSelection(dir.filePath(QStringLiteral("list.csv")), ExportFormat::Csv));
    const QByteArray bytes = readFile(dir.filePath(QStringLiteral("list.csv")));
    // The file starts with the three bytes of the UTF-8 byte order mark, by which spreadsheet
    // programs can recognise the encoding. They are cut off before the text is split.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Empty parts are dropped here, so the count is the titles and two rows.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The name holds both the separator and quotation marks, so the field is enclosed in quotes
    // and each inner one is doubled. Fields without such characters stay bare, as the next row
    // shows.
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Р-0004;01.01.2024;\"Ана; \"\"Зора\"\" <ООД>\";1")));
    EXPECT_EQ(lines.at(2), QStringLiteral("У-5;10.10.2022;ИВАНОВ ЕООД;0,04;ДА;10.10.2022"));
}

TEST_F(GridViewTest, ExportsHtmlEscaped)
{
    mark({3});
    ASSERT_TRUE(view->exportSelection(dir.filePath(QStringLiteral("list")), ExportFormat::Html));
    const QString html = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("list.htm"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Док.N:</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Ана; &quot;Зора&quot; &lt;ООД&gt;</td>")));
    // Reading the page back must give the original characters, which shows that they were escaped
    // once and not twice. "Борис" is in an unmarked row and must not appear.
    QTextDocument doc;
    doc.setHtml(html);
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Ана; \"Зора\" <ООД>")));
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("Борис")));
}

TEST_F(GridViewTest, ExportsRtfThatAWordProcessorReads)
{
    // With nothing marked the export takes the whole list.
    view->table()->clearSelection();
    ASSERT_TRUE(view->exportSelection(dir.filePath(QStringLiteral("list.rtf")), ExportFormat::Rtf));
    const QByteArray rtf = readFile(dir.filePath(QStringLiteral("list.rtf")));
    // The row start, \trowd, does not contain the counted text, so each table row counts once: one
    // of titles and five of data.
    EXPECT_EQ(rtf.count("\\row"), 6); // titles and every row: nothing was marked
    // Only the conversion depends on an installed program; the checks above have been made by
    // then.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QProcess convert;
    // A profile inside the temporary folder keeps the conversion apart from the user's own
    // settings and from an instance that is already running.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(),
                            dir.filePath(QStringLiteral("list.rtf"))});
    // Waits up to three minutes, since a first start with an empty profile can be slow.
    ASSERT_TRUE(convert.waitForFinished(180000));
    const QString text = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("list.txt"))));
    for (const QString &value : {QStringLiteral("Док.N:"), QStringLiteral("иван петров"),
                                 QStringLiteral("Ана; \"Зора\" <ООД>"), QStringLiteral("ЯНКО"), QStringLiteral("20,20")})
        EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
}

TEST_F(GridViewTest, ExportsXlsxWithNumbersAndTexts)
{
    mark({0, 3});
    ASSERT_TRUE(view->exportSelection(dir.filePath(QStringLiteral("list")), ExportFormat::Xlsx));
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    // An XLSX file is a ZIP archive, and those begin with the letters PK.
    ASSERT_TRUE(readFile(path).startsWith("PK"));
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // Unpacks one member of the archive to standard output, so nothing has to be extracted to
    // disk. A missing member gives an empty text and fails the checks below.
    auto member = [&](const QString &name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString strings = member(QStringLiteral("xl/sharedStrings.xml"));
    const QString sheet = member(QStringLiteral("xl/worksheets/sheet1.xml"));
    // The angle brackets are escaped in the XML, while quotation marks may stand as they are
    // inside element text. Status 0 is written as its value text "НЕ".
    for (const QString &text : {QStringLiteral("Док.N:"), QStringLiteral("иван петров"),
                                QStringLiteral("Ана; \"Зора\" &lt;ООД&gt;"), QStringLiteral("НЕ")})
        EXPECT_TRUE(strings.contains(text)) << text.toStdString() << "\n" << strings.toStdString();
    EXPECT_FALSE(strings.contains(QStringLiteral("Борис")));
    // Sums are stored as plain numbers with a decimal point, not as the shown text: 1234.56
    // without grouping and 10.10 as 10.1. That way the spreadsheet can calculate with them.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1234.56</v>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>10.1</v>")));
    // Sheet rows count from 1 and the titles take the first, so two marked rows end at row 3.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<row r=\"3\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<row r=\"4\"")));
}

TEST_F(GridViewTest, ExportAsAsksForTheNameAndReportsFailure)
{
    ScriptedInteraction ui;
    // The queued name is what the save dialog will return. It has no extension, and the written
    // file must have gained one.
    ui.fileNames.enqueue(dir.filePath(QStringLiteral("asked")));
    view->exportSelectionAs(ExportFormat::Csv);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("asked.csv"))));
    EXPECT_TRUE(ui.messages.isEmpty());
    ASSERT_EQ(ui.saveRequests.size(), 1);
    EXPECT_EQ(ui.saveRequests.first().directory,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Koventa/file1"))
        << "the dialog starts in the documents folder with the name file1";

    // The folder does not exist, so the file cannot be created. The call returns false and the
    // message names the file with the extension already added.
    EXPECT_FALSE(view->exportSelection(dir.filePath(QStringLiteral("no/such/folder/x")), ExportFormat::Text));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().title, QStringLiteral("Грешка"));
    EXPECT_TRUE(ui.messages.first().text.contains(QStringLiteral("x.txt")));
}

// The extension is added before the question, so the file asked about is the one written.
TEST_F(GridViewTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    const QString target = dir.filePath(QStringLiteral("kept.csv"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The order matters: Yes overwrites the file, so it has to come after the answers that must
    // leave "old" in place.
    const std::pair<int, bool> cases[] = {{QMessageBox::No, false}, {QMessageBox::Cancel, false}, {QMessageBox::Yes, true}};
    for (const auto &[answer, replaced] : cases) {
        // A new script for each answer, so that exactly one question is counted per round.
        ScriptedInteraction ui;
        ui.answers << answer;
        EXPECT_EQ(view->exportSelection(dir.filePath(QStringLiteral("kept")), ExportFormat::Csv), replaced) << answer;
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.first().text, QStringLiteral("Файлът %1 вече съществува. Да бъде ли заменен?").arg(target));
        EXPECT_EQ(readFile(target) == "old", !replaced) << answer;
    }
}

// A title made only of digits is a column number from a printed form, so the group above it serves
// as the caption: "3" under "Наименование" gives "Наименование". Without a group the number has to
// do, and a title that is not a plain number is kept even under a group.
TEST(GridColumnCaption, TheNumberingLineGivesWayToTheTitleAbove)
{
    using grid::GridColumn;
    EXPECT_EQ(grid::columnCaption(GridColumn{.title = QStringLiteral("3"), .group = QStringLiteral("Наименование")}),
              QStringLiteral("Наименование"));
    EXPECT_EQ(grid::columnCaption(GridColumn{.title = QStringLiteral("Док.N:"), .group = QStringLiteral("Документ")}),
              QStringLiteral("Док.N:"));
    EXPECT_EQ(grid::columnCaption(GridColumn{.title = QStringLiteral("Сума")}), QStringLiteral("Сума"));
    EXPECT_EQ(grid::columnCaption(GridColumn{.title = QStringLiteral("12")}), QStringLiteral("12"))
        << "nothing above to name it";
}

// Text lists made from a grid (ListViewToText) take the column's name, the grid keeps its numbering.
TEST(GridColumnCaption, TheModelNamesNumberedColumnsForTextLists)
{
    grid::GridModel model;
    model.setColumns({{.field = QStringLiteral("RNUM"), .title = QStringLiteral("1"), .group = QStringLiteral("N:обект")},
                      {.field = QStringLiteral("RNAME"), .title = QStringLiteral("Име")}});
    // The accessible text role carries the caption for lists made as text, while the normal header
    // text still shows the number.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("N:обект"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("Име"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("1"));
}

TEST_F(GridViewTest, PrintsHeadingRowsFooterAndFooting)
{
    grid::GridPrinter printer(*view->model());
    printer.setHeadingLines({QStringLiteral("Община Смолян"), QStringLiteral("Издадени документи")});
    // The angle brackets in this line must come out as text and not be taken for an HTML tag.
    printer.setFootingLines({QStringLiteral("Изготвил: <служител>")});
    printer.setFooterVisible(true);
    QTextDocument doc;
    doc.setHtml(printer.html());
    const QString text = doc.toPlainText();
    qsizetype at = 0;
    for (const QString &part : {QStringLiteral("Община Смолян"), QStringLiteral("Издадени документи"),
                                QStringLiteral("Документ"), QStringLiteral("Док.N:"), QStringLiteral("иван петров"),
                                QStringLiteral("ЯНКО"), QStringLiteral("Брой"), QStringLiteral("Изготвил: <служител>")}) {
        // Each part is looked for from the place of the one before, so the loop checks the order
        // on the page as well as the presence: headings, titles, rows, footer, footing.
        at = text.indexOf(part, at);
        EXPECT_GE(at, 0) << part.toStdString();
    }

    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    ASSERT_TRUE(printer.printToPdf(pdf));
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    // The view's own method is given a name without an extension and adds ".pdf", as the exports
    // do with theirs.
    EXPECT_TRUE(view->printToPdf(dir.filePath(QStringLiteral("second"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("second.pdf"))));
}

// "%[Today]" in a heading or footing line prints as the day's date, in any letter case.
TEST_F(GridViewTest, TodayInTheHeadingsPrintsAsTheDate)
{
    // The date is passed in, so the expected text is fixed. The last case keeps its wording
    // because a space parts the percent sign from the bracket, and only the exact mark is
    // replaced.
    EXPECT_EQ(grid::GridPrinter::resolved(QStringLiteral("Справка към %[Today] г."), QDate(2027, 1, 3)),
              QStringLiteral("Справка към 03.01.2027 г."));
    EXPECT_EQ(grid::GridPrinter::resolved(QStringLiteral("%[today] / %[TODAY]"), QDate(2027, 1, 3)),
              QStringLiteral("03.01.2027 / 03.01.2027"));
    EXPECT_EQ(grid::GridPrinter::resolved(QStringLiteral("100% [Today]"), QDate(2027, 1, 3)), QStringLiteral("100% [Today]"));

    // Through html() the mark is replaced with the current date, in headings and footings alike.
    grid::GridPrinter printer(*view->model());
    printer.setHeadingLines({QStringLiteral("Издадени документи към %[Today]")});
    printer.setFootingLines({QStringLiteral("Дата: %[Today]")});
    QTextDocument doc;
    doc.setHtml(printer.html());
    const QString text = doc.toPlainText();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(text.contains(QStringLiteral("Издадени документи към ") + today)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Дата: ") + today)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("%[Today]")));
}

TEST_F(GridViewTest, PreviewRendersPages)
{
    grid::GridPrinter printer(*view->model());
    // Declared before the dialog that uses it, so it is destroyed after the dialog.
    QPrinter device(QPrinter::HighResolution);
    int pagesPainted = 0;
    // The dialog has no parent to delete it, so the pointer owns it.
    std::unique_ptr<QPrintPreviewDialog> dialog(printer.previewDialog(nullptr, &device));
    // Counts the requests to paint the document, not the pages; a single request is enough to show
    // that the preview draws.
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, [&] { ++pagesPainted; });
    dialog->show();
    QCoreApplication::processEvents();
    dialog->close();
    EXPECT_GE(pagesPainted, 1);
}


// Typing in a long list whose rows are still being read.
class TypingInALongList : public LargeList
{
protected:
    void SetUp() override
    {
        LargeList::SetUp();
        // The view is given the fixture's model instead of making its own, so the tests can watch
        // and steer the reading directly.
        view = std::make_unique<GridView>(nullptr, &model);
        view->setColumns({{.field = "ID", .title = "N"}, {.field = "NAME", .title = "Име"}});
        view->resize(500, 300);
        view->open(tr, QStringLiteral("select * from BIG order by ID"));
        view->show();
        // Typing searches the current column, so the name column is made current, starting from
        // the first row.
        table()->setCurrentIndex(model.index(0, 1));
    }
    // The view goes first, while the model and the transaction it works with still exist.
    void TearDown() override { view.reset(); }

    grid::GridTable *table() { return view->table(); }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(table(), &press);
        }
    }

    std::unique_ptr<GridView> view;
};

// The match is in row 14999, which has not been read yet. The search is remembered, the current
// row stays where it is, and the move comes when idle-time reading brings the row.
TEST_F(TypingInALongList, AKeystrokeDoesNotWaitForRowsStillToCome)
{
    ASSERT_FALSE(model.isComplete());
    type(QStringLiteral("ян"));
    EXPECT_LT(model.rowCount(), 15000) << "the keystroke read nothing itself";
    EXPECT_TRUE(table()->isSearchPending());
    EXPECT_EQ(view->currentRow(), 0);

    ASSERT_TRUE(waitUntilComplete());
    EXPECT_FALSE(table()->isSearchPending());
    EXPECT_EQ(view->currentKey().toInt(), 15000) << "moved to the row once it was read";
}

// "Име 5" is in row 4, among the first rows, so the answer is there without running the event
// loop.
TEST_F(TypingInALongList, AMatchAmongTheRowsReadMovesAtOnce)
{
    type(QStringLiteral("име 5"));
    EXPECT_FALSE(table()->isSearchPending());
    EXPECT_EQ(view->currentKey().toInt(), 5);
}

TEST_F(TypingInALongList, MovingElsewhereDropsAWaitingSearch)
{
    type(QStringLiteral("я"));
    ASSERT_TRUE(table()->isSearchPending());
    // The Down key moves the current row from 0 to 1 and cancels the waiting search. The whole
    // list is then read, so the match does arrive and must not pull the current row away.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(table(), &down);
    EXPECT_FALSE(table()->isSearchPending());
    ASSERT_TRUE(waitUntilComplete());
    EXPECT_EQ(view->currentRow(), 1) << "the clerk's own move stands";
}

// A search without a match stays open until the last row has been looked at; then it ends and the
// current row has not moved.
TEST_F(TypingInALongList, NoMatchLeavesTheCurrentRowOnceEveryRowIsRead)
{
    type(QStringLiteral("жж"));
    ASSERT_TRUE(waitUntilComplete());
    EXPECT_FALSE(table()->isSearchPending());
    EXPECT_EQ(view->currentRow(), 0);
}

TEST_F(TypingInALongList, ClickingATitleBeforeTheRestArrivedSortsEveryRow)
{
    // Read-ahead is off and the list opened anew, so any further rows come only because the click
    // on the title asks for them.
    model.setReadAhead(false);
    view->reload();
    ASSERT_FALSE(model.isComplete());
    int batches = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++batches; });
    QHeaderView *header = table()->horizontalHeader();
    const QPoint title(header->sectionViewportPosition(0) + 5, header->height() - 5);
    // The first click sorts upwards and the second downwards. ID 20000 can be on top only if the
    // last row was read before sorting.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, title);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, title);
    EXPECT_EQ(model.rowCount(), 20000);
    EXPECT_EQ(model.keyOf(0).toInt(), 20000) << "descending over every row, not only those read";
    EXPECT_GT(batches, 1) << "the rest came in batches, the window painting between them";
}

TEST_F(TypingInALongList, MarkingAllOrTheFooterOnAListStillArrivingTakesEveryRow)
{
    model.setReadAhead(false);
    view->reload();
    ASSERT_FALSE(model.isComplete());
    // Marking reads the rest first; otherwise the selection would cover only the first batch.
    view->selectAllRows();
    EXPECT_EQ(view->selectedRows().size(), 20000);

    // Reloading brings the list back to a partly read state, so the footer is tested from the same
    // start as the marking.
    view->reload();
    ASSERT_FALSE(model.isComplete());
    view->setFooterVisible(true);
    EXPECT_TRUE(model.isComplete());
}

TEST_F(TypingInALongList, AFailureWhileReadingIsShownToTheClerk)
{
    // Created before the opening, so the failure message reaches the script whenever the reading
    // meets it.
    ScriptedInteraction ui;
    view->open(tr, QStringLiteral("select ID, NAME, 1 / (ID - 12000) as X from BIG order by ID"));
    // The match would be in row 14999, but the reading breaks off at ID 12000. The search can
    // never be answered and has to end with the reading instead of waiting on.
    type(QStringLiteral("ян"));
    ASSERT_TRUE(waitUntilComplete());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().title, QStringLiteral("Грешка"));
    EXPECT_TRUE(ui.messages.first().text.startsWith(QStringLiteral("Списъкът не можа да бъде прочетен докрай")));
    EXPECT_FALSE(table()->isSearchPending()) << "the search ended with the rows there are";
    EXPECT_GE(model.rowCount(), GridModel::kBatch);
}

TEST_F(TypingInALongList, WrapsToTheTopOnlyAfterTheLastRow)
{
    ASSERT_TRUE(waitUntilComplete());
    // Row 15500 lies below the only match in row 14999, so the search can reach it only by going
    // round to the top.
    table()->setCurrentIndex(model.index(15500, 1));
    // With read-ahead off, the reload stops once the row that was current is back, leaving about
    // 4,500 rows unread.
    model.setReadAhead(false);
    view->reload(); // read afresh up to the current row, the rest not yet
    ASSERT_EQ(view->currentKey().toInt(), 15501);
    ASSERT_EQ(table()->currentIndex().column(), 1) << "the reload kept the column too";
    ASSERT_FALSE(model.isComplete());
    // Nothing is read at this point; the reading goes on only when the event loop runs in
    // waitUntilComplete.
    model.setReadAhead(true);

    // The match above is already in the model, but the rows below come first in the search order.
    // Going round to it now could skip a nearer one that has not arrived.
    type(QStringLiteral("ян"));
    EXPECT_TRUE(table()->isSearchPending()) << "rows below may still hold a match";
    EXPECT_EQ(view->currentKey().toInt(), 15501);
    ASSERT_TRUE(waitUntilComplete());
    EXPECT_EQ(view->currentKey().toInt(), 15000) << "found above once the rows below held none";
}

} // namespace
