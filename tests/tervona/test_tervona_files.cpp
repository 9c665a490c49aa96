// Pictures in files: TIFF pages with the compression their kind calls for,
// multi-page TIFF and DCX, PCX, and the types refused.
#include "image_files.h"
#include "image_kinds.h"
#include "pcx_dcx.h"
#include "tervona_fixture.h"
#include "tiff_io.h"

#include <QTemporaryDir>

#include <tiffio.h>

namespace {

using imagekinds::Kind;

// The compression of the page as libtiff reads it back.
int storedCompression(const QString &path, int page = 0)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    // The -1 equals no COMPRESSION_ constant, so a file libtiff cannot open fails the caller's
    // comparison instead of crashing here.
    if (!tiff)
        return -1;
    uint16_t compression = 0;
    // libtiff counts directories from 0 and TIFFOpen leaves the first one current, so the move
    // must come before the tag is read.
    TIFFSetDirectory(tiff, tdir_t(page));
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(tiff);
    return compression;
}

QImage greyPicture()
{
    return colourPicture().convertToFormat(QImage::Format_Grayscale8);
}

QImage palettePicture()
{
    return colourPicture().convertToFormat(QImage::Format_Indexed8);
}

// Same pixels, whatever the formats.
bool samePixels(const QImage &a, const QImage &b, int tolerance = 0)
{
    // The loop below indexes both pictures by the size of the first, so unequal sizes have to be
    // turned away beforehand. Two null pictures count as the same: their sizes agree and the loop
    // runs zero times.
    if (a.size() != b.size())
        return false;
    // A common format turns palette indexes, grey levels and single bits into plain colours, so a
    // one-bit page can equal its 24-bit copy.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // The tolerance applies to each channel by itself: with 16, a red of 100 against 116
            // still passes and 117 does not.
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                return false;
        }
    return true;
}

} // namespace

TEST(TervonaFiles, TiffPagesGetTheCompressionOfTheirKind)
{
    QTemporaryDir dir;
    // Each row pairs a picture with the compression expected in the file, the kind expected after
    // reading, and the slack per colour channel. Only the JPEG page is lossy and gets slack; the
    // other three must come back exactly.
    const struct
    {
        const char *name;
        QImage image;
        int compression;
        Kind kindRead;
        int tolerance;
    } cases[] = {
        {"mono.tif", monoPage(), COMPRESSION_CCITTFAX4, Kind::BlackWhite, 0},
        {"colour.tif", colourPicture(), COMPRESSION_JPEG, Kind::TrueColor, 40},
        {"grey.tif", greyPicture(), COMPRESSION_PACKBITS, Kind::Gray256, 0},
        {"palette.tif", palettePicture(), COMPRESSION_PACKBITS, Kind::Color256, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        imagefiles::save(c.image, path);
        EXPECT_EQ(storedCompression(path), c.compression);
        const QImage back = imagefiles::readPage(path, 0);
        EXPECT_EQ(imagekinds::kindOf(back), c.kindRead);
        EXPECT_TRUE(samePixels(back, c.image, c.tolerance));
    }
}

TEST(TervonaFiles, MultiPageTiffAndDcxGrowByAppending)
{
    QTemporaryDir dir;
    // The colour page sits in the middle because it is the one that TIFF stores lossily. It is
    // compared with a tolerance of 40 further down, while pages 0 and 2 must match exactly in both
    // formats.
    const QList<QImage> pages{monoPage(), colourPicture(), greyPicture()};
    for (const QString &name : {QStringLiteral("pages.tif"), QStringLiteral("pages.dcx")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        // The file has to be created by a plain save first, since appending works only on a file
        // that exists.
        imagefiles::save(pages[0], path);
        EXPECT_EQ(imagefiles::pageCount(path), 1);
        for (int i = 1; i < pages.size(); ++i) {
            if (name.endsWith(QLatin1String("tif")))
                imagefiles::appendToTiff(pages[i], path);
            else
                imagefiles::appendToDcx(pages[i], path);
        }
        // These are ASSERTs because the indexes 0 and 2 below would run past the end of a shorter
        // list.
        ASSERT_EQ(imagefiles::pageCount(path), 3);
        const QList<QImage> back = imagefiles::readAll(path);
        ASSERT_EQ(back.size(), 3);
        EXPECT_TRUE(samePixels(back[0], pages[0]));
        EXPECT_TRUE(samePixels(back[2], pages[2]));
        EXPECT_TRUE(samePixels(imagefiles::readPage(path, 1), pages[1], 40));
    }
    // Each TIFF page kept its own compression.
    EXPECT_EQ(storedCompression(dir.filePath(QStringLiteral("pages.tif")), 0), COMPRESSION_CCITTFAX4);
    EXPECT_EQ(storedCompression(dir.filePath(QStringLiteral("pages.tif")), 1), COMPRESSION_JPEG);
}

TEST(TervonaFiles, PcxKeepsEveryKindOfPicture)
{
    for (const QImage &image : {monoPage(), colourPicture(), greyPicture(), palettePicture()}) {
        // The round trip stays in memory and uses no tolerance, so a single changed pixel in any
        // of the four kinds fails the test.
        const QImage back = pcx::decode(pcx::encode(image));
        ASSERT_FALSE(back.isNull());
        EXPECT_TRUE(samePixels(back, image));
    }
    // Unusable bytes are reported through the result, a null picture or an empty page list, and
    // not through an exception as with the file functions.
    EXPECT_TRUE(pcx::decode(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(pcx::dcxPages(QByteArray(16, '\0')).isEmpty());
}

TEST(TervonaFiles, QtTypesRoundTripAndMetafilesAreRefused)
{
    QTemporaryDir dir;
    // These types keep pixels exactly, hence no tolerance. The 48 by 48 picture also fits an icon,
    // whose sides may not exceed 256.
    for (const char *name : {"a.bmp", "a.png", "a.pcx", "a.ico"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        const QImage image = colourPicture(48, 48);
        imagefiles::save(image, path);
        EXPECT_TRUE(samePixels(imagefiles::readPage(path, 0), image));
    }
    const QString jpeg = dir.filePath(QStringLiteral("a.jpg"));
    imagefiles::save(colourPicture(), jpeg);
    const QImage back = imagefiles::readPage(jpeg, 0);
    EXPECT_EQ(back.size(), colourPicture().size());
    // JPEG blurs sharp edges, so only a 40 by 30 patch starting at (60, 40) is compared. It lies
    // in the smooth gradient, clear of the dark box that ends at (29, 24).
    EXPECT_TRUE(samePixels(back.copy(60, 40, 40, 30), colourPicture().copy(60, 40, 40, 30), 16));

    for (const char *name : {"drawing.wmf", "drawing.emf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_THROW(imagefiles::save(colourPicture(), path), imagefiles::FileError);
        // An empty file of that name is created so that the read fails because of the type and not
        // because the file is missing. The temporary QFile closes it at the end of the statement.
        QFile(path).open(QIODevice::WriteOnly);
        try {
            imagefiles::readPage(path, 0);
            // Reached only if readPage returned normally. The try block replaces EXPECT_THROW
            // because the message text is examined as well.
            ADD_FAILURE() << "a metafile was read";
        } catch (const imagefiles::FileError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("WMF/EMF"))) << e.message().toStdString();
        }
    }
    EXPECT_THROW(imagefiles::readPage(dir.filePath(QStringLiteral("missing.png")), 0), imagefiles::FileError);
    EXPECT_THROW(imagefiles::appendToTiff(colourPicture(), dir.filePath(QStringLiteral("missing.tif"))),
                 imagefiles::FileError);
}

TEST(TervonaFiles, StoredPicturesAreJpegMadeInMemory)
{
    for (const QImage &image : {monoPage(), colourPicture(), palettePicture()}) {
        const QByteArray jpeg = imagefiles::jpegBytes(image);
        ASSERT_GE(jpeg.size(), 4);
        // FF D8 is the start marker of a JPEG stream. Beyond that only the size is compared, as
        // the compression alters the pixels.
        EXPECT_EQ(jpeg.left(2), QByteArray("\xFF\xD8"));
        EXPECT_EQ(imagefiles::fromBytes(jpeg).size(), image.size());
    }
}
