// Scanning through SANE with the "test" backend of sane-backends, configured
// for these tests alone; and two stations storing at once.
#include "db/query.h"
#include "image_files.h"
#include "sane_scanner.h"
#include "tervona_fixture.h"

#include <QLineEdit>
#include <QProcess>

#include <set>

TEST(TervonaSane, TheTestBackendIsListedAndScansAPage)
{
    // The configuration has to be written before SANE starts, because the list of backends is read
    // at that moment.
    SaneTestConfig config;
    scanning::Sane sane;
    ASSERT_TRUE(sane.available());
    const QList<scanning::Device> devices = sane.devices();
    ASSERT_FALSE(devices.isEmpty());
    EXPECT_TRUE(devices.first().name.startsWith(QLatin1String("test:")));
    QList<scanning::Page> pages;
    // Pages arrive through the callback while acquire itself returns their number. Both are
    // checked, and the list before its first element is used.
    EXPECT_EQ(sane.acquire(devices.first().name, false, [&](const scanning::Page &p) {
        pages << p;
        return true;
    }), 1);
    ASSERT_EQ(pages.size(), 1);
    // The fractions are cut off, not rounded: 80 / 25.4 * 50 is 157.48 and gives 157, while 100 /
    // 25.4 * 50 is 196.85 and gives 196.
    EXPECT_EQ(pages[0].image.size(), QSize(157, 196)); // 80 x 100 mm at 50 dpi
    EXPECT_EQ(pages[0].dpiX, 50);
    // Qt keeps the resolution as whole dots per metre, so 50 dpi, about 1968.5, cannot be held
    // exactly and has to be rounded on the way back.
    EXPECT_EQ(qRound(pages[0].image.dotsPerMeterX() * 0.0254), pages[0].dpiX);
}

TEST(TervonaSane, WithoutAScannerNoDeviceIsListed)
{
    // With false the backend list is written empty, so SANE has nothing to load.
    SaneTestConfig config(false);
    scanning::Sane sane;
    EXPECT_TRUE(sane.devices().isEmpty());
}

TEST_F(TervonaTest, AMultiPageScanWritesEveryPageOfTheFeederToTheTiff)
{
    SaneTestConfig config;
    const auto w = window();
    ScriptedInteraction scripted;
    scripted.answers << QMessageBox::Yes;
    // The name is given without an extension; the pages are expected in scan.tif.
    scripted.fileNames << file(QStringLiteral("scan"));
    w->actScan->trigger();
    ASSERT_TRUE(scripted.messages.size() >= 1);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Многостраничен документ ли ще сканирате?"));
    EXPECT_EQ(scripted.saveRequests.value(0).title, QStringLiteral("Файл за сканираните страници"));
    const QString output = file(QStringLiteral("scan.tif"));
    // The number of pages is taken from the file, and the window's range and page box must agree
    // with it. Two is the least that proves the feeder was read past its first page.
    const int pages = imagefiles::pageCount(output);
    EXPECT_GE(pages, 2) << scripted.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->multiPageFile(), output);
    EXPECT_EQ(w->pageRangeEnd(), pages);
    EXPECT_EQ(w->edPage->text(), QString::number(pages));
    EXPECT_FALSE(w->isModified());
    EXPECT_TRUE(w->isEnabled());
    // readPage counts from 0 and the page box from 1, so the last page is pages - 1. It must be
    // the one left on screen.
    EXPECT_EQ(imagefiles::readPage(output, pages - 1).size(), w->image().size());
}

TEST_F(TervonaTest, ASinglePageScanShowsTheModifiedPage)
{
    SaneTestConfig config;
    const auto w = window();
    ScriptedInteraction scripted;
    scripted.answers << QMessageBox::No;
    w->actScan->trigger();
    EXPECT_FALSE(w->image().isNull());
    EXPECT_TRUE(w->isModified());
    // A single page goes to no file: it is held in the window as an unsaved picture that can be
    // stored against the entry.
    EXPECT_TRUE(w->currentFile().isEmpty());
    EXPECT_TRUE(w->actStore->isEnabled());
}

TEST_F(TervonaTest, CancellingTheQuestionOrTheOutputFileScansNothing)
{
    SaneTestConfig config;
    const auto w = window();
    ScriptedInteraction scripted;
    // The first run uses up Cancel. The second takes Yes and then the empty file name, which
    // stands for a dismissed save dialog. Two messages in all means one question a run and nothing
    // after it.
    scripted.answers << QMessageBox::Cancel << QMessageBox::Yes;
    scripted.fileNames << QString();
    w->actScan->trigger();
    w->actScan->trigger();
    EXPECT_TRUE(w->image().isNull());
    EXPECT_EQ(scripted.messages.size(), 2);
}

TEST_F(TervonaTest, WithoutAScannerScanningAndChoosingSaySo)
{
    SaneTestConfig config(false);
    const auto w = window();
    ScriptedInteraction scripted;
    w->actScan->trigger();
    w->actSelectScanner->trigger();
    // The whole list is compared, which also shows that the question about several pages is not
    // asked when there is no scanner.
    EXPECT_EQ(scripted.texts(), (QStringList{QStringLiteral("На този компютър няма настроен скенер.\nA scanner is not configured on your computer"),
                                       QStringLiteral("На този компютър няма настроен скенер.\nA scanner is not configured on your computer")}));
}

TEST_F(TervonaTest, TheChosenScannerIsUsedAndRemembered)
{
    SaneTestConfig config;
    const auto w = window();
    ScriptedInteraction scripted;
    QStringList offered;
    // The hook replaces the dialog and picks the last entry. The configuration sets up two
    // devices, so this is not simply the first one.
    w->askScanner = [&](QWidget *, const QStringList &devices, int) {
        offered = devices;
        return std::optional<int>(int(devices.size()) - 1);
    };
    w->actSelectScanner->trigger();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(offered.last().contains(w->scannerDevice()));
    // A second window, built from scratch, must report the same device, so the choice has to
    // outlive the window in which it was made.
    EXPECT_EQ(TfrmScanF(datam->db, kEntry).scannerDevice(), w->scannerDevice());
}

TEST_F(TervonaTest, TwoStationsStoringAtOnceBothSucceedWithDistinctIds)
{
    constexpr int kEach = 15;
    const QString database = datam->db.params().database;
    QProcess first, second;
    // Both processes are started before either is waited for, so that their inserts can overlap.
    for (QProcess *p : {&first, &second})
        p->start(QStringLiteral(TERVONA_STORE_PROBE), {database, QString::number(kEntry), QString::number(kEach)});
    for (QProcess *p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        // The probe exits with 1 after a database error, having written its text to the standard
        // error.
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    std::set<int> ids;
    fb::ReadScope tr(datam->db);
    fb::Query q(tr, "Select Id from ScannedImg where MobjId=11");
    q.exec();
    while (q.next())
        ids.insert(q.toInt(QStringLiteral("Id")));
    // A set drops repeated ids, so a size of 2 * 15 = 30 shows both that no picture was lost and
    // that no id was given twice.
    EXPECT_EQ(ids.size(), size_t(2 * kEach));
}
