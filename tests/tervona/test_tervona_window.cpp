// The window "Сканиране на документи": its start, storing and browsing the
// entry's pictures, and the file commands, run through its actions.
#include "auth/server_accounts.h"
#include "auth/user_store.h"
#include "db/query.h"
#include "image_files.h"
#include "schema/schema_installer.h"
#include "scan_dialogs.h"
#include "support/screen_texts.h"
#include "tervona_fixture.h"
#include "tervona_start.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Builds the argument list as a process receives it, with the program's name at index 0 and the
// parameter after it.
QStringList args(const QString &parameter)
{
    return {QStringLiteral("tervona"), parameter};
}

} // namespace

// Started from the desktop's menu, without an entry: the window opens on the main program's
// database, says where pages are stored against a document, and stores against none.
TEST_F(TervonaTest, StartWithoutParameterOpensTheWindowWithNothingToStoreAgainst)
{
    ScriptedInteraction scripted;
    // Declared before the window, so it is destroyed after it and the window never outlives its
    // connection object.
    fb::Database db;
    const auto window = StartTervona({QStringLiteral("tervona")}, *store, db);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_TRUE(db.isOpen());
    // The label exists only in a window without an entry, so the pointer itself is tested before
    // its text is read.
    ASSERT_NE(window->lblNoEntry, nullptr);
    EXPECT_TRUE(window->lblNoEntry->text().contains(QStringLiteral("„Скенер“")));
    EXPECT_FALSE(window->actStore->isEnabled());
    EXPECT_FALSE(window->actShowStored->isEnabled());
    // The counter-case: id 11 was inserted by SetUp, and with it the label is not created at all.
    const auto forEntry = StartTervona(args(QStringLiteral("11")), *store, db);
    ASSERT_NE(forEntry, nullptr);
    EXPECT_EQ(forEntry->lblNoEntry, nullptr) << "an entry's window has its document";
}

TEST_F(TervonaTest, AnEntryIdThatNamesNoIssuedDocumentEndsTheProgram)
{
    // The parameters cover text that is no number, an id with no row, zero, a negative number and
    // a file name that is not a picture. SetUp inserts only the ids 11 and 12.
    for (const char *parameter : {"abc", "999", "0", "-11", "notes.txt"}) {
        SCOPED_TRACE(parameter);
        // Made anew on each pass, so the count of messages starts from zero for every parameter.
        ScriptedInteraction scripted;
        fb::Database db;
        EXPECT_EQ(StartTervona(args(QString::fromLatin1(parameter)), *store, db), nullptr);
        ASSERT_EQ(scripted.messages.size(), 1);
        EXPECT_EQ(scripted.messages[0].title, QStringLiteral("Критична грешка"));
    }
}

TEST_F(TervonaTest, StartsForAnEntryWithTheMainProgramsSettings)
{
    ScriptedInteraction scripted;
    fb::Database db;
    const auto window = StartTervona(args(QStringLiteral("11")), *store, db);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Сканиране на документи"));
    EXPECT_FALSE(window->actStore->isEnabled()) << "nothing shown yet";
    // The browsing actions stay hidden until the stored pictures are asked for.
    EXPECT_FALSE(window->actPrevStored->isVisible());
}

TEST_F(TervonaTest, APictureFileAsParameterIsOpenedWithNothingToStoreAgainst)
{
    // The file lies in the fixture's temporary folder, and its full path takes the place of the
    // entry id on the command line.
    const QString path = file(QStringLiteral("page.png"));
    colourPicture().save(path);
    ScriptedInteraction scripted;
    fb::Database db;
    const auto window = StartTervona(args(path), *store, db);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->image().size(), colourPicture().size());
    EXPECT_EQ(window->currentFile(), path);
    // The picture is shown, yet storing stays disabled because no entry came with it.
    EXPECT_FALSE(window->actStore->isEnabled());
}

TEST_F(TervonaTest, NoDatabaseInTheSettingsOrNoConnectionEndsTheProgram)
{
    {
        // The settings are read, changed and written back, so everything but the path keeps its
        // value. The block gives this case its own message recorder, which is gone before the next
        // case makes another.
        ConnectionSettings s = store->read();
        s.DBPath.clear();
        store->write(s);
        ScriptedInteraction scripted;
        fb::Database db;
        EXPECT_EQ(StartTervona(args(QStringLiteral("11")), *store, db), nullptr);
        ASSERT_EQ(scripted.messages.size(), 1);
        EXPECT_EQ(scripted.messages[0].title, QStringLiteral("Грешка"));
        EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Не мога да идентифицирам база данни"));
    }
    ConnectionSettings s = store->read();
    // Now there is a path, but no database behind it, so the start gets past the first check and
    // fails on connecting.
    s.DBPath = file(QStringLiteral("missing.fdb"));
    store->write(s);
    ScriptedInteraction scripted;
    fb::Database db;
    EXPECT_EQ(StartTervona(args(QStringLiteral("11")), *store, db), nullptr);
    // A failed connection gives two messages, the cause and then the request to start again, where
    // the missing path gave just one.
    ASSERT_EQ(scripted.messages.size(), 2);
    EXPECT_TRUE(scripted.messages[0].text.startsWith(QStringLiteral("Некоректни параметри за достъп до базата данни!\n"
                                                              "Моля проверете въведените от Вас данни")));
    EXPECT_EQ(scripted.messages[1].text, QStringLiteral("Моля стартирайте програмата отново"));
}

TEST_F(TervonaTest, StoringTwiceGivesTwoConsecutiveIdsOfJpegRows)
{
    const auto w = window();
    // The clipboard is the shortest way to a modified picture that belongs to no file.
    QApplication::clipboard()->setImage(colourPicture());
    ScriptedInteraction scripted;
    w->actPaste->trigger();
    ASSERT_TRUE(w->isModified());
    // The confirmation and the message after it, twice.
    scripted.answers << QMessageBox::Yes << QMessageBox::Ok << QMessageBox::Yes << QMessageBox::Ok;
    w->actStore->trigger();
    // The picture is no longer modified after the first store, but the action still works and adds
    // a second row; equal pictures are not merged.
    w->actStore->trigger();
    EXPECT_EQ(scripted.texts().count(QStringLiteral("Изображението е въведено в базата данни")), 2);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Потвърдете записа на изображението към  обекта"));
    EXPECT_FALSE(w->isModified());

    fb::ReadScope tr(datam->db);
    // The rows are read in the order of their ids, which the check for consecutive numbers at the
    // end relies on.
    fb::Query q(tr, "Select Id, MobjId, ObjImg from ScannedImg order by Id");
    q.exec();
    QList<int> ids;
    while (q.next()) {
        ids << q.toInt(QStringLiteral("Id"));
        EXPECT_EQ(q.toInt(QStringLiteral("MobjId")), kEntry);
        // The stored bytes are inspected as they lie in the table: they must start with the JPEG
        // marker and decode to the size of the pasted picture.
        const QByteArray jpeg = q.value(QStringLiteral("ObjImg")).toByteArray();
        EXPECT_EQ(jpeg.left(2), QByteArray("\xFF\xD8"));
        EXPECT_EQ(imagefiles::fromBytes(jpeg).size(), colourPicture().size());
    }
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[1], ids[0] + 1);
    // Storing must leave no picture file of these names in the working folder.
    EXPECT_TRUE(QDir::current().entryList({QStringLiteral("MyTmp.jpg"), QStringLiteral("Scan.Jpg")}).isEmpty());
}

TEST_F(TervonaTest, StoringDeclinedOrFailedLeavesThePictureModified)
{
    const auto w = window();
    QApplication::clipboard()->setImage(colourPicture());
    ScriptedInteraction scripted;
    w->actPaste->trigger();
    // Declining the confirmation has to leave both sides as they were: no row in the table, and
    // the picture still marked as unsaved.
    scripted.answers << QMessageBox::No;
    w->actStore->trigger();
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from ScannedImg")).toInt(), 0);
    EXPECT_TRUE(w->isModified());

    // The entry was removed by another station while the window was open.
    exec(QStringLiteral("Delete from Docs where Id=11"));
    // The user agrees this time, so the failure comes from the database and not from the answer.
    scripted.answers << QMessageBox::Yes;
    w->actStore->trigger();
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from ScannedImg")).toInt(), 0);
    EXPECT_TRUE(w->isModified());
    // The success text must be absent from everything said so far, and only the start of the
    // failure text is fixed, since details may follow it.
    EXPECT_FALSE(scripted.texts().contains(QStringLiteral("Изображението е въведено в базата данни")));
    EXPECT_TRUE(scripted.messages.last().text.startsWith(QStringLiteral("Изображението не е записано в базата данни.")));
}

TEST_F(TervonaTest, BrowsingAnEntryWithoutPicturesSaysSoAndKeepsTheWindow)
{
    const auto w = window();
    const QString path = file(QStringLiteral("page.png"));
    colourPicture().save(path);
    ScriptedInteraction scripted;
    // A file is opened first so that there is something to lose: the failed browse must leave its
    // path and picture in place.
    ASSERT_TRUE(w->openFile(path));
    w->actShowStored->trigger();
    EXPECT_EQ(scripted.texts(), QStringList{QStringLiteral("За този обект не сте въвели сканирани изображения")});
    EXPECT_FALSE(w->actPrevStored->isVisible());
    EXPECT_EQ(w->currentFile(), path);
    EXPECT_EQ(w->image().size(), colourPicture().size());
}

TEST_F(TervonaTest, BrowsingShowsTheEntrysPicturesOneByOne)
{
    ScannedImageStore images(datam->db);
    // Every picture has its own size, by which it is recognised later. The 10 by 10 one belongs to
    // entry 12 and lies between the other two, so browsing that ignored the entry would show it as
    // the second picture.
    images.store(kEntry, imagefiles::jpegBytes(colourPicture(100, 50)));
    images.store(12, imagefiles::jpegBytes(colourPicture(10, 10)));
    images.store(kEntry, imagefiles::jpegBytes(colourPicture(60, 90)));
    const auto w = window();
    ScriptedInteraction scripted;
    w->actShowStored->trigger();
    EXPECT_TRUE(w->actPrevStored->isVisible());
    EXPECT_TRUE(w->actNextStored->isVisible());
    EXPECT_EQ(w->image().size(), QSize(100, 50));
    w->btnNextStored->click();
    EXPECT_EQ(w->image().size(), QSize(60, 90));
    w->btnNextStored->click(); // stays on the last
    EXPECT_EQ(w->image().size(), QSize(60, 90));
    w->btnPrevStored->click();
    EXPECT_EQ(w->image().size(), QSize(100, 50));
    // Pictures loaded from the database count as unmodified, so stepping between them asks nothing
    // about saving.
    EXPECT_FALSE(w->isModified());
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(TervonaTest, SaveAsWithoutExtensionIsRefusedAndAnExistingFileIsAskedAbout)
{
    const auto w = window();
    QApplication::clipboard()->setImage(colourPicture());
    ScriptedInteraction scripted;
    w->actPaste->trigger();
    // The format follows from the extension, so a name without one is refused before anything is
    // written, and the picture stays unsaved.
    scripted.fileNames << file(QStringLiteral("noextension"));
    w->actSaveAs->trigger();
    EXPECT_EQ(scripted.texts(), QStringList{QStringLiteral("Посочете разширение на файла (например .tif или .jpg): по него се избира форматът.")});
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("noextension"))));
    EXPECT_TRUE(w->isModified());

    const QString existing = file(QStringLiteral("old.png"));
    // The old file is 10 by 10 and the pasted picture 120 by 80, so the size alone tells which of
    // them the file holds after each answer.
    const QImage old = colourPicture(10, 10);
    old.save(existing);
    scripted.fileNames << existing;
    scripted.answers << QMessageBox::No;
    w->actSaveAs->trigger();
    EXPECT_EQ(scripted.messages.last().text, QStringLiteral("Файлът %1 вече съществува.\nДа бъде ли заменен?").arg(existing));
    EXPECT_EQ(QImage(existing).size(), old.size());

    scripted.fileNames << existing;
    // Only after Yes is the file replaced, and then it also becomes the current file and the
    // picture counts as saved.
    scripted.answers << QMessageBox::Yes;
    w->actSaveAs->trigger();
    EXPECT_EQ(QImage(existing).size(), colourPicture().size());
    EXPECT_EQ(w->currentFile(), existing);
    EXPECT_FALSE(w->isModified());
}

TEST_F(TervonaTest, AMultiPageTiffOpensOnItsFirstPageAndThePageBoxMoves)
{
    const QString path = file(QStringLiteral("three.tif"));
    // The three pages differ in size, so the size of the shown picture tells which page it is.
    imagefiles::save(monoPage(200, 100), path);
    imagefiles::appendToTiff(colourPicture(120, 80), path);
    imagefiles::appendToTiff(monoPage(50, 60), path);
    const auto w = window();
    ScriptedInteraction scripted;
    // With No the pages are not all loaded, and the page box has to fetch them from the file one
    // at a time.
    scripted.answers << QMessageBox::No;
    ASSERT_TRUE(w->openFile(path));
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Файлът съдържа 3 изображения.\nЗа да се прелистват като анимация, всички "
                                                  "трябва да са заредени в паметта.\nДа бъдат ли заредени всички?"));
    EXPECT_EQ(w->image().size(), QSize(200, 100));
    EXPECT_EQ(w->multiPageFile(), path);
    // A file of several pages is kept apart from the current file: its path is in multiPageFile
    // and currentFile stays empty.
    EXPECT_TRUE(w->currentFile().isEmpty());
    EXPECT_EQ(w->pageRangeEnd(), 3);

    // The rows run in order and each starts from the page the previous one left. Spaces and a
    // trailing comma are tolerated. A 9 in a file of three pages leaves the third shown without a
    // word, while text that is no number leaves it with a message.
    const struct
    {
        const char *typed;
        QSize shown;
        bool message;
    } cases[] = {{"2", {120, 80}, false}, {" 3 ", {50, 60}, false}, {"9", {50, 60}, false},
                 {"abc", {50, 60}, true}, {"1,", {200, 100}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const qsizetype before = scripted.messages.size();
        w->edPage->setText(QString::fromLatin1(c.typed));
        // Setting the text does not press Enter, so the handler is called directly.
        w->edPageReturn();
        EXPECT_EQ(w->image().size(), c.shown);
        // Compares the count of messages before and after, so each row is judged only by what it
        // added itself.
        EXPECT_EQ(scripted.messages.size() > before, c.message);
    }

    // All pages in memory: the page box shows frames, and they can be animated.
    scripted.answers << QMessageBox::Yes;
    ASSERT_TRUE(w->openFile(path));
    EXPECT_EQ(w->view->frameCount(), 3);
    EXPECT_TRUE(w->actAnimate->isEnabled());
    w->edPage->setText(QStringLiteral("2"));
    w->edPageReturn();
    // The page box picks a frame from memory here, and frame 2 is the same 120 by 80 page that was
    // read from the file before.
    EXPECT_EQ(w->image().size(), QSize(120, 80));
}

TEST_F(TervonaTest, AppendingToATiffMakesItTheViewedFileOnItsLastPage)
{
    const QString path = file(QStringLiteral("pages.tif"));
    imagefiles::save(monoPage(), path);
    const auto w = window();
    QApplication::clipboard()->setImage(colourPicture());
    ScriptedInteraction scripted;
    w->actPaste->trigger();
    // The target already holds one page, so the pasted picture becomes page 2 and the window moves
    // from the clipboard picture to that file.
    scripted.fileNames << path;
    w->actAppendTiff->trigger();
    EXPECT_EQ(imagefiles::pageCount(path), 2);
    EXPECT_EQ(w->multiPageFile(), path);
    EXPECT_EQ(w->edPage->text(), QStringLiteral("2"));
    EXPECT_EQ(w->pageRangeEnd(), 2);

    scripted.fileNames << file(QStringLiteral("absent.dcx"));
    w->actAppendDcx->trigger();
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("absent.dcx"))));
    // Appending to a missing file creates nothing and gives one message. It is the only one of the
    // whole test, so the TIFF append before it said nothing.
    EXPECT_EQ(scripted.messages.size(), 1);
}

TEST_F(TervonaTest, AnUnsavedPictureIsAskedAboutAndCancelKeepsIt)
{
    const auto w = window();
    QApplication::clipboard()->setImage(colourPicture());
    ScriptedInteraction scripted;
    w->actPaste->trigger();
    // Cancel stops the command before a file is asked for, so the question about saving is the
    // only text recorded.
    scripted.answers << QMessageBox::Cancel;
    w->actOpen->trigger();
    EXPECT_EQ(scripted.texts(), QStringList{QStringLiteral("Изображението не е записано. Да бъде ли записано?")});
    EXPECT_TRUE(w->isModified());

    scripted.answers << QMessageBox::Cancel;
    // QWidget::close returns false when the window refuses the close event, which is how a
    // cancelled question shows here.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // No gives up the picture, and the window may close.
    scripted.answers << QMessageBox::No;
    EXPECT_TRUE(w->close());
}

TEST_F(TervonaTest, TransformsKeepOneLevelOfUndo)
{
    const auto w = window();
    QApplication::clipboard()->setImage(colourPicture(120, 80));
    ScriptedInteraction scripted;
    w->actPaste->trigger();
    EXPECT_TRUE(w->actRotate90->isEnabled());
    w->actRotate90->trigger();
    // A quarter turn swaps the sides, so 120 by 80 becomes 80 by 120 and undo has a visible
    // effect.
    EXPECT_EQ(w->image().size(), QSize(80, 120));
    EXPECT_TRUE(w->actUndo->isEnabled());
    w->actUndo->trigger();
    EXPECT_EQ(w->image().size(), QSize(120, 80));
    // One undo uses up the only saved level.
    EXPECT_FALSE(w->actUndo->isEnabled());

    // The hooks askCrop, askResize and askFormat stand in for their dialogs and return a fixed
    // choice, so each action runs from its trigger to the finished picture without waiting for a
    // user.
    w->askCrop = [](QWidget *) { return std::optional(CropChoice{0, 0, 30, 20}); };
    w->actCrop->trigger();
    EXPECT_EQ(w->image().size(), QSize(30, 20));
    // A rectangle without width and height would leave no picture, so the 30 by 20 result of the
    // previous crop has to survive it.
    w->askCrop = [](QWidget *) { return std::optional(CropChoice{0, 0, 0, 0}); };
    w->actCrop->trigger();
    EXPECT_EQ(w->image().size(), QSize(30, 20));
    EXPECT_EQ(scripted.messages.size(), 1) << "an empty rectangle is refused with a message";

    // Resizing can change the kind in the same step: the result must be 90 by 60 and also in 256
    // greys.
    w->askResize = [](QWidget *, const QImage &) {
        return std::optional(ResizeChoice{90, 60, transforms::Filter::Mitchell, imagekinds::Kind::Gray256});
    };
    w->actResize->trigger();
    EXPECT_EQ(w->image().size(), QSize(90, 60));
    EXPECT_EQ(imagekinds::kindOf(w->image()), imagekinds::Kind::Gray256);

    w->askFormat = [](QWidget *, const QImage &) {
        return std::optional(FormatChoice{imagekinds::Kind::BlackWhite, false, true});
    };
    w->actConvert->trigger();
    EXPECT_EQ(imagekinds::kindOf(w->image()), imagekinds::Kind::BlackWhite);

    // The two texts are used up in order, one for each trigger below. The first is not a number
    // and is answered with the allowed range.
    scripted.textAnswers << QStringLiteral("abc") << QStringLiteral("2,2");
    w->actGamma->trigger();
    w->actGamma->trigger();
    EXPECT_EQ(scripted.textRequests[0].title, QStringLiteral("Гама"));
    EXPECT_EQ(scripted.textRequests[0].text, QStringLiteral("1.0"));
    EXPECT_TRUE(scripted.messages.last().text.contains(QStringLiteral("0.1 до 7.0")));
    // After all these transforms the progress bar must be hidden again.
    EXPECT_FALSE(w->progress->isVisible());
}

TEST_F(TervonaTest, ZoomBoxTakesAPercentAndNonNumbersGiveAHundred)
{
    const auto w = window();
    QApplication::clipboard()->setImage(colourPicture(120, 80));
    ScriptedInteraction scripted;
    w->actPaste->trigger();
    // Values outside the limits are moved to the nearest one, 1 to 5 and 5000 to 999, while text
    // that is no number falls back to 100.
    const struct
    {
        const char *typed;
        double zoom;
    } cases[] = {{"200", 200}, {"abc", 100}, {"1", 5}, {"5000", 999}};
    for (const auto &c : cases) {
        w->cbZoom->setEditText(QString::fromLatin1(c.typed));
        w->zoomTyped();
        EXPECT_DOUBLE_EQ(w->view->zoomPercent(), c.zoom) << c.typed;
    }
    w->actFullPage->trigger();
    // Fitting the page computes its own zoom, and the box must follow it, rounded to a whole
    // percent.
    EXPECT_EQ(w->cbZoom->currentText(), QString::number(qRound(w->view->zoomPercent())));
}

TEST_F(TervonaTest, PrintingWritesThePageAndASelectionIsCopiedOnRequest)
{
    const auto w = window();
    QApplication::clipboard()->setImage(colourPicture(120, 80));
    ScriptedInteraction scripted;
    w->actPaste->trigger();
    const QString pdf = file(QStringLiteral("printed.pdf"));
    // Output goes to a PDF file, so the test needs no printer. The format and name are set before
    // the action runs because it prints with this same printer object.
    w->printer().setOutputFormat(QPrinter::PdfFormat);
    w->printer().setOutputFileName(pdf);
    w->askPrintOptions = [](QWidget *) { return std::optional(PrintChoice{PrintMode::SpecificWidth, 4, 3}); };
    w->actPrint->trigger();
    // The exact size of a PDF is not fixed, so a lower bound is enough to tell a written page from
    // an empty file.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    scripted.answers << QMessageBox::No << QMessageBox::Yes;
    // The handler is called directly with a rectangle in place of a drag with the mouse. After No
    // the clipboard must still hold the pasted 120 by 80 picture.
    w->selectionMade(QRect(10, 10, 30, 20));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(120, 80)) << "No keeps the clipboard";
    w->selectionMade(QRect(10, 10, 30, 20));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(30, 20));
    EXPECT_EQ(scripted.messages.last().text, QStringLiteral("Да бъде ли копирана избраната област в буфера?"));
}

TEST(TervonaPrinting, EachModeLaysThePictureOnThePageAsNamed)
{
    const QRect page(0, 0, 1000, 1400); // at 100 dpi
    const QSize picture(300, 150);      // 150 dpi: 2 x 1 inches
    // Full page is limited by the width: 300 dots grow to 1000 and 150 to 500. A width of 5 inches
    // gives 500 dots and, in proportion, 250 of height; a height of 3 inches gives 300 and a width
    // of 600. Both together give 500 by 300 and stretch fills the page, neither keeping the
    // proportions.
    const struct
    {
        PrintMode mode;
        QSizeF size;
    } cases[] = {
        {PrintMode::ActualSize, {200, 100}},    {PrintMode::FullPage, {1000, 500}},
        {PrintMode::SpecificWidth, {500, 250}}, {PrintMode::SpecificHeight, {600, 300}},
        {PrintMode::SpecificBoth, {500, 300}},  {PrintMode::Stretch, {1000, 1400}},
    };
    for (const auto &c : cases) {
        // The 5 and 3 are the wanted width and height in inches, and each mode uses only those it
        // needs. The picture's resolution comes before the page and the page's own after it. Only
        // the size is compared, not the position.
        const QRectF r = PrintTarget({c.mode, 5, 3}, picture, 150, 150, page, 100, 100);
        EXPECT_EQ(r.size(), c.size) << int(c.mode);
    }
}

// At a server the program hands the clerk's own login over in the environment; the
// scanning program works with it and keeps it in no variable a child of its own could read.
TEST(TervonaAtAServer, WorksWithTheClerksLoginFromItsEnvironment)
{
    const testdb::Server server = testdb::testServer();
    // GTEST_SKIP returns from the test, so nothing below runs without a server.
    if (!server.available)
        GTEST_SKIP() << "no test server (run through ctest)";
    // The process id is part of both the login prefix and the database name, so that runs going on
    // at the same time on one server do not meet.
    const QString prefix = QStringLiteral("TV%1_").arg(QCoreApplication::applicationPid());
    const QString path = server.dataDir + QStringLiteral("/tervona-%1.fdb").arg(QCoreApplication::applicationPid());
    fb::ConnectionParams owner;
    // Firebird takes a remote database as the server's address, a colon and the path on that
    // server.
    owner.database = server.address + QLatin1Char(':') + path;
    owner.password = server.password;
    schema::AdminAccount admin;
    admin.password = testdb::kAdminPassword;
    schema::installDatabase(owner, admin);
    fb::Database sysdba;
    sysdba.open(owner);
    // The entry for which the window will be opened; without this row the start would end with a
    // message and no window.
    sysdba.executeImmediate(QStringLiteral("insert into DOCS (ID, KINDDOC, DOCNUM, NY) values (31, 1, '31', 2026)"));
    QHash<QString, QString> passwords{{QStringLiteral("ADMIN"), QStringLiteral("Scan-pw-1")}};
    // Gives the program's user a login of its own at the server, under the prefixed name used
    // below.
    UserStore(sysdba, prefix).bringServerLoginsInLine(passwords);

    QTemporaryDir config;
    ConnectionSettingsStore store(config.path());
    ConnectionSettings s;
    s.KindServer = 1;
    s.KindProtocol = 0;
    s.SrvName = server.address;
    s.DBPath = path;
    s.LoginPrefix = prefix;
    store.write(s);
    // The variables have to be set before StartTervona, which connects with the login they carry.
    qputenv("KOVENTA_SESSION_LOGIN", "ADMIN");
    qputenv("KOVENTA_SESSION_USER", (prefix + QStringLiteral("ADMIN")).toUtf8());
    qputenv("KOVENTA_SESSION_PASSWORD", "Scan-pw-1");
    qputenv("KOVENTA_SESSION_ROLE", "KV_LEVEL3");
    ScriptedInteraction ui;
    {
        // The window and this connection go out of scope with the block, before the login is
        // removed and the database dropped; Firebird does not drop a database that others still
        // use.
        fb::Database db;
        const auto window = StartTervona(args(QStringLiteral("31")), store, db);
        ASSERT_NE(window, nullptr) << ui.texts().join(u'|').toStdString();
        // The user and role of the open connection show that the login came from the environment,
        // as the settings written above name only the prefix.
        EXPECT_EQ(db.params().user, prefix + QStringLiteral("ADMIN"));
        EXPECT_EQ(db.params().role, QStringLiteral("KV_LEVEL3"));
        for (const char *name : {"KOVENTA_SESSION_USER", "KOVENTA_SESSION_PASSWORD", "KOVENTA_SESSION_ROLE"})
            EXPECT_FALSE(qEnvironmentVariableIsSet(name)) << name;
    }
    // Firebird keeps logins outside the database, so dropping it would leave this one behind on
    // the server. It must go first, while the connection is still there to remove it.
    fb::inWriteScope(sysdba, [&](fb::Transaction &tr) { ServerAccounts(tr).remove(prefix + QStringLiteral("ADMIN")); });
    sysdba.drop();
}

// What the scanning program shows is Bulgarian: its window with every menu, and each of its dialogs.
TEST_F(TervonaTest, EveryWindowOfTheScanningProgramSpeaksBulgarian)
{
    const auto w = window();
    const QImage picture = colourPicture();
    QStringList latin = screentexts::latinTextsOf(w.get());
    TfrmCropF crop;
    // The dialogs are built but never shown, as their texts can be read from the widgets straight
    // away.
    TfrmResizeF resize(picture);
    TfrmFormatF format(picture);
    TfrmPrintOptionsF print;
    TfrmScannerChoiceF scanner({QStringLiteral("test:0")}, 0);
    // The element type is spelled out because pointers to five different classes give the compiler
    // no common type to deduce.
    for (QWidget *dialog : std::initializer_list<QWidget *>{&crop, &resize, &format, &print, &scanner})
        latin += screentexts::latinTextsOf(dialog);
    // The texts found are printed one to a line, so a failure names what is still untranslated.
    EXPECT_TRUE(latin.isEmpty()) << latin.join('\n').toStdString();
}
