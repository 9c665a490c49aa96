/*
 * Reads and writes single pages of TIFF files, opening and closing the file anew on each call, so
 * no handle lives between calls. Reading tries a direct line-by-line path for one-bit and plain
 * 8-bit pages and falls back to libtiff's own RGBA conversion for the rest. Writing sets the tags
 * first, then the rows, then closes the page's directory, an order libtiff depends on. The kind of
 * picture decides both the compression and the pixel layout, so those two choices must agree.
 */
#include "tiff_io.h"

#include "image_kinds.h"

#include <QFile>

#include <tiffio.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace tiffio {

namespace {

// Lets unique_ptr close the file on each way out of a function; it is not called for a null
// handle, so a failed open needs no special case.
struct TiffCloser
{
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// libtiff writes its warnings and errors to stderr; the program reports failures itself.
void quietHandler(const char *, const char *, va_list) {}

TiffFile openTiff(const QString &path, const char *mode)
{
    // The handlers are global to libtiff, so the static initialiser installs them once, before the
    // first file is opened.
    static const bool quiet = [] {
        TIFFSetWarningHandler(quietHandler);
        TIFFSetErrorHandler(quietHandler);
        return true;
    }();
    Q_UNUSED(quiet);
    return TiffFile(TIFFOpen(QFile::encodeName(path).constData(), mode));
}

void readResolution(TIFF *tiff, QImage &image)
{
    float x = 0, y = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) && x > 0 && y > 0) {
        // QImage counts dots per metre: 300 per inch is 300 / 0.0254, rounded to 11811, and 118
        // per centimetre is 11800. A unit other than centimetre is taken as inches.
        const double perMeter = unit == RESUNIT_CENTIMETER ? 100.0 : 1 / 0.0254;
        image.setDotsPerMeterX(qRound(x * perMeter));
        image.setDotsPerMeterY(qRound(y * perMeter));
    }
}

QImage readBilevel(TIFF *tiff, uint32_t width, uint32_t height, uint16_t photometric)
{
    QImage image(int(width), int(height), QImage::Format_Mono);
    // Bit set is black in a "min is white" page.
    if (photometric == PHOTOMETRIC_MINISWHITE)
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    else
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    std::vector<uchar> line(size_t(TIFFScanlineSize(tiff)));
    // Qt pads its rows to four bytes and TIFF does not: 100 pixels take 13 bytes in the file and
    // 16 in the image. Copying the smaller size keeps within both buffers.
    const size_t rowBytes = std::min<size_t>(line.size(), size_t(image.bytesPerLine()));
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0)
            return {};
        std::memcpy(image.scanLine(int(y)), line.data(), rowBytes);
    }
    return image;
}

// Eight-bit pages read line by line straight into the picture: colour (JPEG pages
// decoded to RGB by libtiff), grey and palette pages. A null image for any other layout.
QImage readEightBit(TIFF *tiff, uint32_t width, uint32_t height, uint16_t samples, uint16_t photometric)
{
    uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    // Tiles can't be read by scanline, and separate planes would give one channel at a time. The
    // null image sends readPage on to readAny.
    if (TIFFIsTiled(tiff) || planar != PLANARCONFIG_CONTIG)
        return {};
    QImage image;
    if (samples == 3 && (photometric == PHOTOMETRIC_RGB
                         || (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG))) {
        // Must be set before the line size is asked for and the first line read, as it changes
        // what libtiff decodes and how long a line is.
        if (photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        image = QImage(int(width), int(height), QImage::Format_RGB888);
    } else if (samples == 1 && photometric == PHOTOMETRIC_MINISBLACK) {
        image = QImage(int(width), int(height), QImage::Format_Grayscale8);
    } else if (samples == 1 && photometric == PHOTOMETRIC_PALETTE) {
        // The three arrays stay libtiff's property and must not be freed. They hold 16-bit values,
        // so the high byte is taken: 65535 >> 8 is 255.
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            return {};
        image = QImage(int(width), int(height), QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table << qRgb(red[i] >> 8, green[i] >> 8, blue[i] >> 8);
        image.setColorTable(table);
    } else {
        return {};
    }
    // Lines are decoded straight into the image's rows, so a longer file line would write past the
    // row's end.
    if (TIFFScanlineSize(tiff) > image.bytesPerLine())
        return {};
    for (uint32_t y = 0; y < height; ++y)
        if (TIFFReadScanline(tiff, image.scanLine(int(y)), y, 0) < 0)
            return {};
    return image;
}

// Lets libtiff turn the whole page into RGBA in memory, which covers layouts the direct readers
// decline, such as tiles. Alpha is dropped. The final 0 tells libtiff to carry on after a decoding
// error, so a damaged page may come back partly filled.
QImage readAny(TIFF *tiff, uint32_t width, uint32_t height, bool grey)
{
    std::vector<uint32_t> raster(size_t(width) * height);
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0))
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (uint32_t y = 0; y < height; ++y) {
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        const uint32_t *in = raster.data() + size_t(y) * width;
        // libtiff packs red in the lowest byte and QRgb has blue there, so the channels are moved
        // one by one; a plain copy would swap red and blue.
        for (uint32_t x = 0; x < width; ++x)
            out[x] = qRgb(int(TIFFGetR(in[x])), int(TIFFGetG(in[x])), int(TIFFGetB(in[x])));
    }
    return grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

void writeResolution(TIFF *tiff, const QImage &image)
{
    const float x = float(image.dotsPerMeterX() * 0.0254);
    const float y = float(image.dotsPerMeterY() * 0.0254);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // An image without a resolution gets 96 dots per inch, so the tags never hold zero.
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, x > 0 ? x : 96.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, y > 0 ? y : 96.0f);
}

// Writes rowBytes bytes for each row, leaving out Qt's padding. The row goes through a buffer
// because libtiff takes a writable pointer and the source image is const. A convert function must
// fill the whole buffer itself.
bool writeLines(TIFF *tiff, const QImage &image, int rowBytes, const std::function<void(const uchar *, uchar *)> &convert = {})
{
    std::vector<uchar> line(static_cast<size_t>(rowBytes));
    for (int y = 0; y < image.height(); ++y) {
        if (convert)
            convert(image.constScanLine(y), line.data());
        else
            std::memcpy(line.data(), image.constScanLine(y), size_t(rowBytes));
        if (TIFFWriteScanline(tiff, line.data(), uint32_t(y), 0) < 0)
            return false;
    }
    return true;
}

// Sets the tags and writes the rows of one page, but does not finish its directory; writePage does
// that afterwards.
bool writeDirectory(TIFF *tiff, const QImage &source)
{
    const int width = source.width();
    const int height = source.height();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    writeResolution(tiff, source);
    const int compression = compressionFor(source);
    // Comes before the switch because the JPEG quality tag is known to libtiff only once the JPEG
    // codec has been chosen.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);

    switch (imagekinds::kindOf(source)) {
    case imagekinds::Kind::BlackWhite: {
        // Stored "min is white": a set bit is a black dot, as fax coders expect.
        const QImage mono = source.convertToFormat(QImage::Format_Mono);
        // A one-bit image may have either colour at index 0, so the colour table decides whether
        // bits are flipped. With black at 0, the byte 0xF0 (four white, four black) is stored as
        // 0x0F.
        const bool zeroIsBlack = qGray(mono.color(0)) < 128;
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
        const int rowBytes = (width + 7) / 8;
        return writeLines(tiff, mono, rowBytes, [&](const uchar *in, uchar *out) {
            for (int i = 0; i < rowBytes; ++i)
                out[i] = zeroIsBlack ? uchar(~in[i]) : in[i];
        });
    }
    case imagekinds::Kind::TrueColor: {
        const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 75);
        // JPEG strips must have a multiple of 8 rows; only the last one may be shorter.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
        return writeLines(tiff, rgb, width * 3);
    }
    case imagekinds::Kind::Gray256: {
        const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        // libtiff works out the strip size from the length of a line, so the width, bits and
        // samples must be set by now.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        return writeLines(tiff, grey, width);
    }
    default: {
        // Palette pictures (16 or 256 colours or shades): 8-bit indexes and their colour map.
        const QImage indexed = source.format() == QImage::Format_Indexed8 ? source
                                                                          : source.convertToFormat(QImage::Format_Indexed8);
        // The colour map of an 8-bit page has 256 entries whatever the picture uses, so unused
        // ones stay black.
        std::vector<uint16_t> red(256, 0), green(256, 0), blue(256, 0);
        const QList<QRgb> table = indexed.colorTable();
        for (int i = 0; i < table.size() && i < 256; ++i) {
            // Multiplying by 257 spreads a byte over 16 bits: 255 becomes 65535, and 128 becomes
            // 32896, which readEightBit shifts back to 128.
            red[size_t(i)] = uint16_t(qRed(table[i]) * 257);
            green[size_t(i)] = uint16_t(qGreen(table[i]) * 257);
            blue[size_t(i)] = uint16_t(qBlue(table[i]) * 257);
        }
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        return writeLines(tiff, indexed, width);
    }
    }
}

} // namespace

// Has to stay in step with writeDirectory, which lays out the pixels by the same kind: Group 4
// takes only one-bit data.
int compressionFor(const QImage &image)
{
    switch (imagekinds::kindOf(image)) {
    case imagekinds::Kind::BlackWhite:
        return COMPRESSION_CCITTFAX4;
    case imagekinds::Kind::TrueColor:
        return COMPRESSION_JPEG;
    default:
        return COMPRESSION_PACKBITS;
    }
}

int pageCount(const QString &path)
{
    TiffFile tiff = openTiff(path, "r");
    return tiff ? int(TIFFNumberOfDirectories(tiff.get())) : 0;
}

QImage readPage(const QString &path, int index)
{
    TiffFile tiff = openTiff(path, "r");
    if (!tiff || index < 0 || !TIFFSetDirectory(tiff.get(), tdir_t(index)))
        return {};
    uint32_t width = 0, height = 0;
    // TIFFGetField leaves its target alone when a tag is absent, so these starting values also
    // serve as the defaults.
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    if (width == 0 || height == 0 || width > 100000 || height > 100000)
        return {};
    QImage image;
    if (bits == 1 && samples == 1 && !TIFFIsTiled(tiff.get())
        && (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK))
        image = readBilevel(tiff.get(), width, height, photometric);
    else if (bits == 8)
        image = readEightBit(tiff.get(), width, height, samples, photometric);
    // Reached for a layout the direct readers don't cover and also after a failed line. One-sample
    // grey pages are brought back to grey from the RGBA result.
    if (image.isNull())
        image = readAny(tiff.get(), width, height,
                        samples == 1 && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE));
    if (!image.isNull())
        readResolution(tiff.get(), image);
    return image;
}

bool writePage(const QString &path, const QImage &image, bool append)
{
    // Tested before opening, since mode "w" empties an existing file.
    if (image.isNull())
        return false;
    TiffFile tiff = openTiff(path, append ? "a" : "w");
    if (!tiff)
        return false;
    if (!writeDirectory(tiff.get(), image))
        return false;
    // Links the finished page into the file. It is called here rather than left to the closing,
    // because TIFFClose returns no result to check.
    return TIFFWriteDirectory(tiff.get()) != 0;
}

} // namespace tiffio
