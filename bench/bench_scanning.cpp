// The scanning program's two waits: storing the shown page (encoded as JPEG in
// memory, its id drawn and its row written in one transaction) and opening a
// multi-page TIFF, whose first page is shown before the rest is read.
#include "bench_context.h"
#include "bench_scanning.h"

#include "db/query.h"
#include "image_files.h"
#include "scanned_image_store.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QTemporaryDir>

namespace {

const char kNewestDocument[] = "Select max(Id) from Docs";
const char kRemoveStored[] = "Delete from ScannedImg where Id>=:Id";

// An A4 page scanned at 300 dpi in colour: paper, a letterhead band and lines of "text".
QImage scannedA4(bool colour)
{
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(qRgb(246, 244, 236));
    QPainter painter(&page);
    painter.fillRect(200, 180, 2080, 160, colour ? QColor(40, 70, 140) : QColor(60, 60, 60));
    for (int y = 500; y < 3300; y += 60)
        for (int x = 200; x < 2280; x += 110)
            painter.fillRect(x, y, 80 + (x * 7 + y) % 25, 24, QColor(20, 20, 20));
    painter.end();
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    return colour ? page : page.convertToFormat(QImage::Format_Mono);
}

void storeScannedPage(benchmark::State &state)
{
    fb::Database db;
    db.open(BenchContext::connectionParams());
    int entry = 0;
    {
        fb::ReadScope tr(db);
        fb::Query q(tr, kNewestDocument);
        entry = q.execFirst() ? q.value(0).toInt() : 0;
    }
    if (entry <= 0) {
        state.SkipWithError("the data set has no issued document");
        return;
    }
    const QImage page = scannedA4(true);
    ScannedImageStore store(db);
    int first = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray jpeg = imagefiles::jpegBytes(page);
        const int id = store.store(entry, jpeg);
        if (first == 0)
            first = id;
        bytes = jpeg.size();
    }
    state.counters["jpeg bytes"] = double(bytes);
    // The data set stays as it was.
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kRemoveStored);
        q.bind(QStringLiteral("Id"), first);
        q.exec();
    });
}

// Twenty scanned pages, black and white (CCITT Group 4) or colour (JPEG).
void openTwentyPageTiff(benchmark::State &state)
{
    const bool colour = state.range(0) != 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("twenty.tif"));
    const QImage page = scannedA4(colour);
    imagefiles::save(page, path);
    for (int i = 1; i < 20; ++i)
        imagefiles::appendToTiff(page, path);
    for (auto _ : state) {
        const int pages = imagefiles::pageCount(path);
        const QImage first = imagefiles::readPage(path, 0);
        benchmark::DoNotOptimize(pages);
        benchmark::DoNotOptimize(first.constBits());
    }
    state.SetLabel(colour ? "colour, JPEG" : "black and white, Group 4");
}

} // namespace

void registerScanningBenchmarks()
{
    benchmark::RegisterBenchmark("scanning/store_a4_300dpi_jpeg", storeScannedPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("scanning/open_20_page_tiff", openTwentyPageTiff)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
}
