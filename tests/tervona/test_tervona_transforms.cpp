// The image menu's transforms on QImage.
#include "tervona_fixture.h"
#include "transforms.h"

namespace {

using imagekinds::Kind;

// Average grey level from 0 to 255, fraction dropped, for comparing the brightness of two
// pictures. The picture must have at least one pixel, because the sum is divided by the pixel
// count.
int meanGrey(const QImage &image)
{
    // One byte per pixel after this, so a column number is also a byte offset in its row. Rows are
    // fetched one at a time because QImage pads them to four bytes.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            sum += grey.constScanLine(y)[x];
    return int(sum / (qint64(grey.width()) * grey.height()));
}

} // namespace

TEST(TervonaTransforms, TurnsAndFlipsKeepEveryPixel)
{
    const QImage image = colourPicture(120, 80);
    // A quarter turn swaps the sides: 120 x 80 becomes 80 x 120.
    EXPECT_EQ(transforms::rotate(image, 90).size(), QSize(80, 120));
    EXPECT_EQ(transforms::rotate(image, 270).size(), QSize(80, 120));
    // Turns that add up to 360 degrees must give back the same picture, pixel for pixel.
    EXPECT_EQ(transforms::rotate(transforms::rotate(image, 180), 180), image);
    EXPECT_EQ(transforms::rotate(transforms::rotate(image, 90), 270), image);
    // Mirrored columns add up to width - 1, so column 0 takes column 119; for the rows below, row
    // 0 takes row 79.
    EXPECT_EQ(transforms::flipHorizontal(image).pixel(0, 40), image.pixel(119, 40));
    EXPECT_EQ(transforms::flipVertical(image).pixel(5, 0), image.pixel(5, 79));
    EXPECT_EQ(transforms::negative(transforms::negative(image)), image);
    // A black and white page stays one when turned.
    EXPECT_EQ(imagekinds::kindOf(transforms::rotate(monoPage(), 90)), Kind::BlackWhite);
    // Any other angle: a bigger page, its corners white.
    const QImage turned = transforms::rotate(image, 45);
    // At 45 degrees the box around the picture is about (120 + 80) * 0.707 = 141 pixels wide, more
    // than the 120 it had.
    EXPECT_GT(turned.width(), image.width());
    EXPECT_EQ(turned.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(TervonaTransforms, FiltersAndLevelsChangeThePictureAsNamed)
{
    const QImage image = colourPicture();
    using Filter = QImage (*)(const QImage &, const transforms::Progress &);
    // The casts give the four functions one pointer type, so that a single loop can run them.
    for (const Filter filter : {Filter(transforms::sharpen), Filter(transforms::smooth), Filter(transforms::edgeDetect),
                                Filter(transforms::emboss)}) {
        QList<int> steps;
        const QImage out = filter(image, [&](int percent) { steps << percent; });
        EXPECT_EQ(out.size(), image.size());
        // QImage compares formats as well as pixels, so the result is brought to RGB32 before it
        // is held against the picture.
        EXPECT_NE(out.convertToFormat(QImage::Format_RGB32), image);
        ASSERT_FALSE(steps.isEmpty());
        // Progress may repeat a percentage but must not go backwards, and at least one step has to
        // be reported.
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    }
    EXPECT_GT(meanGrey(transforms::brightness(image, 3)), meanGrey(image));
    EXPECT_LT(meanGrey(transforms::brightness(image, -3)), meanGrey(image));
    EXPECT_GT(meanGrey(transforms::gamma(image, 2.0)), meanGrey(image));
    // Contrast moves dark pixels darker and light ones lighter.
    const QImage more = transforms::contrast(image, true);
    // Equality is allowed in both checks, because a pixel already at the end of the scale cannot
    // move further.
    EXPECT_LE(qGray(more.pixel(15, 15)), qGray(image.pixel(15, 15)));
    EXPECT_GE(qGray(more.pixel(119, 79)), qGray(image.pixel(119, 79)));
    EXPECT_EQ(imagekinds::kindOf(transforms::grey(image)), Kind::Gray256);
    // Grey stays grey through a filter.
    EXPECT_EQ(imagekinds::kindOf(transforms::smooth(transforms::grey(image))), Kind::Gray256);
}

TEST(TervonaTransforms, CropTakesTheTypedRectangleInsideThePicture)
{
    const QImage image = colourPicture(120, 80);
    // The numbers are left, top, right and bottom, with right and bottom outside the part: 30 - 10
    // = 20 wide, 25 - 10 = 15 high.
    const QImage part = transforms::crop(image, 10, 10, 30, 25);
    EXPECT_EQ(part.size(), QSize(20, 15));
    EXPECT_EQ(part.pixel(0, 0), image.pixel(10, 10));
    // The rectangle is cut at the edges of the 120 x 80 picture: 120 - 100 = 20 and 80 - 60 = 20.
    EXPECT_EQ(transforms::crop(image, 100, 60, 500, 500).size(), QSize(20, 20));
    // An empty rectangle, a reversed one and one wholly outside the picture each give a null
    // image, which the caller has to check for.
    EXPECT_TRUE(transforms::crop(image, 0, 0, 0, 0).isNull());
    EXPECT_TRUE(transforms::crop(image, 30, 10, 10, 20).isNull());
    EXPECT_TRUE(transforms::crop(image, 200, 200, 300, 300).isNull());
}

TEST(TervonaTransforms, ResizeThroughEachFilterAndIntoEachKind)
{
    const QImage image = colourPicture(120, 80);
    // Counts on the filters being numbered from 0 without gaps up to Mitchell; one added after it
    // would not be run.
    for (int f = 0; f <= int(transforms::Filter::Mitchell); ++f) {
        SCOPED_TRACE(f);
        const auto filter = transforms::Filter(f);
        // The picture is doubled, so pixel (120, 100) here corresponds to (60, 50) in the source.
        // The filter goes in by pointer, and a null pointer, used at the end of this test, is
        // accepted too.
        const QImage bigger = transforms::resize(image, 240, 160, &filter, Kind::TrueColor);
        EXPECT_EQ(bigger.size(), QSize(240, 160));
        // A smooth gradient stays close to the original.
        EXPECT_NEAR(qRed(bigger.pixel(120, 100)), qRed(image.pixel(60, 50)), 12);
        EXPECT_EQ(transforms::resize(image, 60, 40, &filter, Kind::TrueColor).size(), QSize(60, 40));
    }
    const auto lanczos = transforms::Filter::Lanczos3;
    EXPECT_EQ(imagekinds::kindOf(transforms::resize(image, 50, 50, &lanczos, Kind::Gray256)), Kind::Gray256);
    EXPECT_EQ(transforms::resize(image, 33, 17, nullptr, Kind::TrueColor).size(), QSize(33, 17));
}

TEST(TervonaTransforms, ConversionGivesTheKindAsked)
{
    const QImage image = colourPicture();
    // Each kind is tried with the four pairings of quantize and dither. TrueColor must stay the
    // last kind for the loop to reach them all.
    for (int k = 0; k <= int(Kind::TrueColor); ++k)
        for (const bool quantize : {false, true})
            for (const bool dither : {false, true}) {
                SCOPED_TRACE(testing::Message() << k << quantize << dither);
                const QImage out = transforms::convert(image, Kind(k), quantize, dither);
                EXPECT_EQ(imagekinds::kindOf(out), Kind(k));
                EXPECT_EQ(out.size(), image.size());
            }
    // A quantized palette keeps a two-colour picture exact.
    QImage two(40, 40, QImage::Format_RGB32);
    two.fill(qRgb(200, 30, 30));
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is converted. It fills columns 0 to 19; columns 20 to 39 keep the first colour.
    QPainter(&two).fillRect(0, 0, 20, 40, qRgb(20, 90, 180));
    const QImage indexed = transforms::convert(two, Kind::Color16, true, false);
    // One pixel from each half. Dithering is off, so neither colour may be mixed with the other or
    // moved to a near one.
    EXPECT_EQ(indexed.pixel(5, 5), qRgb(20, 90, 180));
    EXPECT_EQ(indexed.pixel(35, 5), qRgb(200, 30, 30));
}
