/*
 * Runs the report code end to end: a template is looked up by name, RtfReport fills it and writes
 * an .rtf file, and the result is opened or the user is told why not. The run tests first create a
 * ScriptedInteraction, because execute() shows its messages and opens documents through it, and
 * then check what it recorded. Folders and variables must be set before execute(). One test feeds
 * a band from a database statement, and another has LibreOffice read the finished file back.
 */
#include "db/query.h"
#include "report/band_source.h"
#include "report/rtf_report.h"
#include "rtf_test_util.h"
#include "ui/status_news.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using report::RowsBand;
using report::RtfReport;

namespace {

// The ASSERT returns only from this helper, so a calling test goes on after a failed open and
// fails later on the absent file. The bytes are on disk once f is destroyed at the closing brace.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened gives an empty array, just like an empty file, so callers check the
// content rather than an error.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TemplateLookup, FindsByNameWhateverTheLetterCaseFirstFolderFirst)
{
    QTemporaryDir program;
    QTemporaryDir data;
    // The two folders hold the same name in different letter case, so the lookup has to choose by
    // folder order. The contents play no part, since find() returns a path.
    writeFile(program.filePath(QStringLiteral("Nosumi.RTF")), "{\\rtf1 own}");
    writeFile(data.filePath(QStringLiteral("nosumi.rtf")), "{\\rtf1 shipped}");
    writeFile(data.filePath(QStringLiteral("wla.rtf")), "{\\rtf1 shipped}");
    const QStringList dirs{program.path(), data.path()};

    // The name asked for is spelled like neither file. The path comes back with the spelling found
    // on disk, which matters where file names are case sensitive.
    EXPECT_EQ(report::templates::find(QStringLiteral("nosumi.Rtf"), dirs), program.filePath(QStringLiteral("Nosumi.RTF")));
    EXPECT_EQ(report::templates::find(QStringLiteral("WLA.rtf"), dirs), data.filePath(QStringLiteral("wla.rtf")));
    EXPECT_TRUE(report::templates::find(QStringLiteral("missing.rtf"), dirs).isEmpty());
    // Both temporary folders share a parent, so this relative path really leads to an existing
    // wla.rtf. The empty result shows that a name can't climb out of the folders given.
    EXPECT_TRUE(report::templates::find(QStringLiteral("../") + QDir(data.path()).dirName() + QStringLiteral("/wla.rtf"),
                                        {program.path()}).isEmpty());
}

TEST(TemplateLookup, ShippedTemplatesAreInTheBuildTree)
{
    // With no folder list find() uses its own default folders, so this fails when the build did
    // not put the templates where they are searched for.
    EXPECT_FALSE(report::templates::find(QStringLiteral("demo.rtf")).isEmpty());
    EXPECT_FALSE(report::templates::find(QStringLiteral("HELPMAC.TXT")).isEmpty());
}

struct MissingTemplateCase
{
    // The purpose chooses the wording; text is only the first line of the message, in UTF-8, and
    // the test appends the line that names the folder.
    report::TemplatePurpose purpose;
    const char *text;
};

// Each printing form names what its template is for, as its Part words it.
TEST(RtfReportRun, MissingTemplateWarnsInTheCallersWordsAndWritesNothing)
{
    const MissingTemplateCase cases[] = {
        {report::TemplatePurpose::CreateDocument, "Не намирам файл nosumi.Rtf за създаване на документа"},
        {report::TemplatePurpose::GenerateDocument, "Не намирам файл nosumi.Rtf за генериране на документа"},
        {report::TemplatePurpose::CreateLabels, "Не намирам файл nosumi.Rtf за създаване на етикети"},
    };
    for (const MissingTemplateCase &c : cases) {
        ScriptedInteraction ui;
        // One empty folder serves as template folder and output folder, so the lookup must fail
        // and a file found there afterwards could only come from the run.
        QTemporaryDir out;
        RtfReport run(QStringLiteral("nosumi.Rtf"), QStringLiteral("nosumi.Doc"), c.purpose);
        run.setTemplateDirectories({out.path()});
        run.setOutputDirectory(out.path());

        EXPECT_FALSE(run.execute());
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.first().icon, QMessageBox::Warning);
        EXPECT_EQ(ui.messages.first().text, QString::fromUtf8(c.text) + QStringLiteral("\nТърсих в: ") + out.path());
        EXPECT_TRUE(ui.openedDocuments.isEmpty());
        // The run was given nosumi.Doc, but documents are written with the extension .rtf, so that
        // is the name to look for.
        EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("nosumi.rtf"))));
    }
}

// Without folders of its own a run looks in the installation's folders and names them all,
// in the order searched.
TEST(RtfReportRun, MissingTemplateNamesEveryFolderSearched)
{
    ScriptedInteraction ui;
    RtfReport run(QStringLiteral("no-such-template.rtf"), QStringLiteral("x.Doc"), report::TemplatePurpose::CreateDocument);
    const QStringList folders = report::templates::directories();
    // With two or more folders the "; " between them in the message is really tested.
    ASSERT_GE(folders.size(), 2) << "the program's folder and its templates";
    EXPECT_EQ(run.templateDirectories(), folders);
    EXPECT_FALSE(run.execute());
    ASSERT_EQ(ui.messages.size(), 1);
    const QStringList lines = ui.messages.first().text.split(QLatin1Char('\n'));
    // The size is asserted before lines[0] and lines[1] are read. It also shows that the folder
    // list stays on one line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Не намирам файл no-such-template.rtf за създаване на документа"));
    EXPECT_EQ(lines[1], QStringLiteral("Търсих в: ") + folders.join(QStringLiteral("; ")));
}

TEST(RtfReportRun, ADocumentNoProgramOpensSaysWhereItWasWritten)
{
    ScriptedInteraction ui;
    ui.documentsOpen = false;
    ui.programsStart = false; // nor LibreOffice, should it be installed
    // The answer has to be queued before execute(), which puts up its message while it runs.
    ui.answers << 1;          // "Добре"
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("wla.rtf")), rtftest::document("[[cOwner]]"));
    RtfReport run(QStringLiteral("wla.rtf"), QStringLiteral("wla.Doc"), report::TemplatePurpose::CreateDocument);
    run.setTemplateDirectories({dir.path()});
    run.setOutputDirectory(dir.path());
    // Writing the file is what counts as success: execute() returns true though nothing could open
    // the document. The failed opening shows only in the message and in the empty delivered().
    EXPECT_TRUE(run.execute());
    const QString written = dir.filePath(QStringLiteral("wla.rtf"));
    EXPECT_TRUE(QFile::exists(written)) << "written as what it is, RTF";
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().icon, QMessageBox::Information);
    EXPECT_TRUE(ui.messages.first().text.contains(written)) << ui.messages.first().text.toStdString();
    EXPECT_TRUE(run.delivered().isEmpty());
}

TEST(RtfReportRun, WritesTheDocumentUnderItsNameAndOpensIt)
{
    ScriptedInteraction ui;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("wla.rtf")), rtftest::document("[[cOwner]]"));
    RtfReport run(QStringLiteral("WLA.rtf"), QStringLiteral("wla.Doc"), report::TemplatePurpose::CreateDocument);
    run.setTemplateDirectories({dir.path()});
    // This folder does not exist yet, so the run has to create it before it can write.
    run.setOutputDirectory(dir.filePath(QStringLiteral("Koventa")));
    run.setVariable(QStringLiteral("cOwner"), QStringLiteral("Owner"));

    EXPECT_TRUE(run.execute());
    const QString expected = dir.filePath(QStringLiteral("Koventa/wla.rtf"));
    EXPECT_EQ(ui.openedDocuments, QStringList{expected});
    // The line ends on both sides pin the value as the whole of its line, with no bracket of the
    // marker left beside it.
    EXPECT_TRUE(readFile(expected).contains("\nOwner\n"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(RtfReportRun, DefaultOutputIsTheUsersDocumentsFolder)
{
    // Only the path is computed and execute() isn't called, so nothing lands in the user's real
    // folder. From "../x/nosumi.Doc" the folders are dropped and the extension is replaced,
    // leaving nosumi.rtf under Koventa.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(RtfReport(QStringLiteral("a.rtf"), QStringLiteral("../x/nosumi.Doc"), report::TemplatePurpose::CreateDocument)
                  .outputPath(),
              docs + QStringLiteral("/Koventa/nosumi.rtf"));
}

TEST(QueryBands, PrintRowsOfAStatementAndRunItAgainEachTime)
{
    auto db = testdb::createEmpty(QStringLiteral("bands"));
    db->executeImmediate(QStringLiteral("create table ITEMS (ID integer, NAME varchar(40), MADE date, SUMA numeric(15,2))"));
    {
        fb::WriteScope tr(*db);
        fb::Query insert(tr, QStringLiteral("insert into ITEMS values (:id, :name, :made, :suma)"));
        // The second row has no date and a whole sum, to show how a null and a number without a
        // fraction are printed.
        const QList<QVariantList> rows{{1, QStringLiteral("Първи"), QDateTime(QDate(2024, 1, 2), QTime()), 10.5},
                                       {2, QStringLiteral("Втори"), QVariant(), 3.0}};
        // The statement is prepared once, and each round binds all four parameters anew before
        // running it.
        for (const QVariantList &row : rows) {
            insert.bind(QStringLiteral("id"), row.at(0));
            insert.bind(QStringLiteral("name"), row.at(1));
            insert.bind(QStringLiteral("made"), row.at(2));
            insert.bind(QStringLiteral("suma"), row.at(3));
            insert.exec();
        }
        // The commit must come before the read transaction below starts, or that one would not see
        // the rows.
        tr.commit();
    }
    fb::ReadScope tr(*db);
    fb::Query items(tr, QStringLiteral("select * from ITEMS where ID >= :first order by ID"));
    // Bound once, before the band is used; both passes over the band rely on this value.
    items.bind(QStringLiteral("first"), 1);
    report::QueryBand band(items);

    // Band 1 stands in the template twice. The second pass prints IDs again only if the statement
    // is run anew, and that is the "12" after the bar in the expected text.
    const report::RtfTemplate tpl(rtftest::document("[[band 1]]<[[ID]] [[name]] [[made]] [[SUMA]]>[[end 1]]|"
                                                    "[[band 1]][[ID]][[end 1]]"));
    QStringList unresolved;
    const QByteArray out = rtftest::body(tpl.render({}, {&band}, {}, &unresolved));
    // The sum 10.5 prints as 10.50 and 3.0 as 3. The null date prints nothing, which leaves two
    // spaces before the 3. Each Cyrillic letter is its Unicode number followed by its 1251 byte,
    // such as 1055 and cf for П.
    EXPECT_EQ(out, QByteArray("<1 {\\uc1 \\u1055\\'cf\\u1098\\'fa\\u1088\\'f0\\u1074\\'e2\\u1080\\'e8} 02.01.2024 10.50>"
                              "<2 {\\uc1 \\u1042\\'c2\\u1090\\'f2\\u1086\\'ee\\u1088\\'f0\\u1080\\'e8}  3>|12"));
    EXPECT_TRUE(unresolved.isEmpty());
}

// A real word processor must read the generated document: LibreOffice turns it
// into plain text and every value has to be there.
TEST(RtfReportRoundTrip, LibreOfficeReadsEveryValue)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";

    QTemporaryDir dir;
    ScriptedInteraction ui;
    RtfReport run(QStringLiteral("demo.RTF"), QStringLiteral("Demo.Doc"), report::TemplatePurpose::CreateDocument);
    run.setTemplateDirectories({QStringLiteral(KOVENTA_SOURCE_DIR "/templates")});
    run.setOutputDirectory(dir.path());
    run.setVariable(QStringLiteral("cOwner"), QStringLiteral("Смолян"));
    run.setVariable(QStringLiteral("cTitle"), QStringLiteral("Издадени документи\nза 2024 г."));
    // Braces, a backslash word and quotes in a value must reach the reader as typed, not act as
    // RTF.
    run.setVariable(QStringLiteral("cFilter"), QStringLiteral("Вид {\\b 3} \\par}{ \"ДА\""));
    run.setVariable(QStringLiteral("cdate"), QStringLiteral("05.03.2024"));
    run.setVariable(QStringLiteral("cCount"), QStringLiteral("2"));
    // Set to an empty text on purpose: a variable left unset would be listed in unresolved(),
    // which must be empty below.
    run.setVariable(QStringLiteral("cUser"), QString());

    // The first date is a ready text and the second a QDateTime, which has to come out as
    // 29.02.2024. The run gets pointers to these bands, so they must live until execute() returns.
    RowsBand docs({QStringLiteral("RID"), QStringLiteral("RNUM"), QStringLiteral("RDOCNUM"), QStringLiteral("RDOCDATE"),
                   QStringLiteral("ROMANAGERNAME")},
                  {{7, 1, QStringLiteral("Л-00042"), QStringLiteral("12.02.2024"), QStringLiteral("ЕТ „Щурец“ – Ямбол")},
                   {8, 2, QStringLiteral("Р-17"), QDateTime(QDate(2024, 2, 29), QTime()), QStringLiteral("Иван Петров")}});
    RowsBand objects({QStringLiteral("RNUM"), QStringLiteral("RNAME"), QStringLiteral("RADDR")});
    RowsBand notes({QStringLiteral("TEXT")}, {{QStringLiteral("Първа бележка")}, {QStringLiteral("Втора бележка")}});
    run.setBands({&docs, &objects, &notes});
    // Bands are numbered from 1 in the order given to setBands. For each document the hook swaps
    // the rows of objects before the nested band prints: two for RID 7, none for RID 8, so the
    // second document must not repeat the first one's objects.
    run.setRecordHook([&](int band, int, report::BandSource &source) {
        if (band != 1)
            return;
        if (source.value(QStringLiteral("RID")).toInt() == 7)
            objects.setRows({{1, QStringLiteral("Магазин „Зора“"), QStringLiteral("ул. Родопи 5")},
                             {2, QStringLiteral("Склад"), QStringLiteral("бул. България 1")}});
        else
            objects.setRows({});
    });

    ASSERT_TRUE(run.execute());
    EXPECT_TRUE(run.unresolved().isEmpty()) << run.unresolved().join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(ui.openedDocuments.size(), 1);

    QProcess convert;
    // A profile of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice already running.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(),
                            ui.openedDocuments.first()});
    ASSERT_TRUE(convert.waitForFinished(180000)) << "LibreOffice did not finish";
    const QString text = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("Demo.txt"))));
    ASSERT_FALSE(text.isEmpty()) << convert.readAllStandardError().constData();

    const QStringList expected{
        QStringLiteral("Община Смолян"), QStringLiteral("Издадени документи"), QStringLiteral("за 2024 г."),
        QStringLiteral("05.03.2024"), QStringLiteral("Вид {\\b 3} \\par}{ \"ДА\""), QStringLiteral("Л-00042"),
        QStringLiteral("12.02.2024"), QStringLiteral("ЕТ „Щурец“ – Ямбол"), QStringLiteral("Магазин „Зора“"),
        QStringLiteral("ул. Родопи 5"), QStringLiteral("бул. България 1"), QStringLiteral("Р-17"),
        QStringLiteral("29.02.2024"), QStringLiteral("Иван Петров"), QStringLiteral("- Първа бележка"),
        QStringLiteral("- Втора бележка"), QStringLiteral("Общо документи: 2")};
    // Each search starts where the last value was found, so the values must come in this order. A
    // missing one leaves the position alone, and the rest are still checked.
    qsizetype at = 0;
    for (const QString &value : expected) {
        const qsizetype found = text.indexOf(value, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << value.toStdString() << "\n" << text.toStdString();
        if (found >= 0)
            at = found;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("[["))) << text.toStdString();
    // Склад is object 2, so the number 1 beside it would mean a number taken from another record.
    EXPECT_FALSE(text.contains(QStringLiteral("обект 1\tСклад")));
}

} // namespace

TEST(RtfReportRun, APrintedDocumentIsToldInTheStatusBar)
{
    ScriptedInteraction ui;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("wla.rtf")), rtftest::document("[[cOwner]]"));
    RtfReport run(QStringLiteral("wla.rtf"), QStringLiteral("wla.Doc"), report::TemplatePurpose::CreateDocument);
    run.setTemplateDirectories({dir.path()});
    run.setOutputDirectory(dir.path());
    QStringList told;
    const auto connection = QObject::connect(&news::board(), &news::Board::told, [&](const QString &t) { told << t; });
    EXPECT_TRUE(run.execute());
    // The lambda writes to the local list told, and the board is not owned by this test, so the
    // connection must end before the list goes away.
    QObject::disconnect(connection);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("wla.rtf")))))
        << told.first().toStdString();
}
