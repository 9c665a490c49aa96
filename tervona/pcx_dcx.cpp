/*
 * Converts pictures to and from run-length coded PCX bytes, and packs or splits blocks of such
 * bytes behind an offset table as DCX. encode brings a picture to one of three layouts, writes a
 * 128-byte header and passes each line through encodeLine. decode checks the header, expands the
 * runs into one flat buffer and only then unpacks pixels by layout. dcxFile and dcxPages move
 * whole pages without looking inside, so a page goes through encode before packing and decode
 * after splitting. No state is kept between calls.
 */
#include "pcx_dcx.h"

#include <QtEndian>

#include <cstring>

namespace pcx {

namespace {

constexpr quint32 kDcxMagic = 987654321;
constexpr int kDcxMaxPages = 1023;
constexpr int kHeaderSize = 128;

struct Header
{
    int bitsPerPixel = 8;
    int planes = 1;
    int bytesPerLine = 0;
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
};

quint16 word(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}

void putWord(QByteArray &out, int offset, int value)
{
    // Keeps the low 16 bits of the value. The buffer must already reach two bytes past offset, as
    // nothing is appended here.
    qToLittleEndian<quint16>(quint16(value), reinterpret_cast<uchar *>(out.data()) + offset);
}

// One scan line of one plane, run-length coded: a run or a byte of value 0xC0 or
// more gets a count byte first.
void encodeLine(QByteArray &out, const uchar *line, int length)
{
    int i = 0;
    while (i < length) {
        const uchar value = line[i];
        int run = 1;
        // A count has six bits, so a run stops at 63: 100 bytes of 0x20 become FF 20 (63) and E5
        // 20 (37).
        while (i + run < length && run < 63 && line[i + run] == value)
            ++run;
        // A lone byte from 0xC0 up needs a count too: 0xC5 is written as C1 C5, since decode would
        // take a bare C5 for a count of 5.
        if (run > 1 || value >= 0xC0)
            out.append(char(0xC0 | run));
        out.append(char(value));
        i += run;
    }
}

int dotsPerInch(int dotsPerMeter)
{
    // 0.0254 metres to the inch: 11811 dots per metre give 300.
    return qRound(dotsPerMeter * 0.0254);
}

} // namespace

QByteArray encode(const QImage &source)
{
    QImage image = source;
    Header h;
    h.width = image.width();
    h.height = image.height();
    const bool mono = image.depth() == 1;
    // An RGB picture whose pixels are all grey also counts as paletted, which stores one plane
    // instead of three.
    const bool paletted = !mono && (image.format() == QImage::Format_Indexed8 || image.isGrayscale());
    if (mono) {
        // Bit set = white in a PCX of one bit plane.
        image = image.convertToFormat(QImage::Format_Mono);
        const QRgb first = image.color(0);
        // Only the bits go into the file, not the colour table, so flipping them is enough to make
        // a set bit mean white.
        if (qGray(first) > 127)
            image.invertPixels(); // index 0 must be black
        h.bitsPerPixel = 1;
        h.planes = 1;
        // Lines are padded to an even length: 17 pixels fill 3 bytes and give a line of 4.
        h.bytesPerLine = ((h.width + 15) / 16) * 2;
    } else if (paletted) {
        // Grayscale8 comes first so that the index bytes are the grey levels themselves.
        if (image.format() != QImage::Format_Indexed8)
            image = image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_Indexed8);
        h.bitsPerPixel = 8;
        h.planes = 1;
        h.bytesPerLine = h.width + (h.width & 1);
    } else {
        image = image.convertToFormat(QImage::Format_RGB32);
        h.bitsPerPixel = 8;
        h.planes = 3;
        h.bytesPerLine = h.width + (h.width & 1);
    }

    QByteArray out(kHeaderSize, '\0');
    out[0] = char(0x0A);
    out[1] = char(5);
    out[2] = char(1);
    out[3] = char(h.bitsPerPixel);
    // The corners are inclusive and the top left one stays 0,0 from the zero fill, so a width of
    // 1000 is stored as 999; decode adds the 1 back.
    putWord(out, 8, h.width - 1);
    putWord(out, 10, h.height - 1);
    putWord(out, 12, dotsPerInch(image.dotsPerMeterX()));
    putWord(out, 14, dotsPerInch(image.dotsPerMeterY()));
    if (mono) {
        // Entry 1 of the header palette becomes white, while entry 0 stays black from the zero
        // fill.
        out[16 + 3] = out[16 + 4] = out[16 + 5] = char(0xFF);
    }
    out[65] = char(h.planes);
    putWord(out, 66, h.bytesPerLine);
    putWord(out, 68, 1);

    QByteArray line(h.bytesPerLine, '\0');
    for (int y = 0; y < h.height; ++y) {
        if (mono || paletted) {
            line.fill('\0');
            // Copies just the bytes that hold pixels, because QImage pads its lines to 4 bytes and
            // PCX to 2.
            std::memcpy(line.data(), image.constScanLine(y), size_t((mono ? (h.width + 7) / 8 : h.width)));
            encodeLine(out, reinterpret_cast<const uchar *>(line.constData()), h.bytesPerLine);
            continue;
        }
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The planes of a line follow one another, red, green, blue, each coded by itself so that
        // no run crosses from one plane to the next.
        for (int plane = 0; plane < 3; ++plane) {
            line.fill('\0');
            for (int x = 0; x < h.width; ++x)
                line[x] = char(plane == 0 ? qRed(pixels[x]) : plane == 1 ? qGreen(pixels[x]) : qBlue(pixels[x]));
            encodeLine(out, reinterpret_cast<const uchar *>(line.constData()), h.bytesPerLine);
        }
    }
    if (paletted) {
        // The marker and 256 colours make 769 bytes, and decode looks for them by counting back
        // from the end. A shorter table is therefore filled up with black.
        out.append(char(0x0C));
        const QList<QRgb> table = image.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
            out.append(char(qRed(c)));
            out.append(char(qGreen(c)));
            out.append(char(qBlue(c)));
        }
    }
    return out;
}

QImage decode(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderSize || uchar(bytes[0]) != 0x0A || bytes[2] != 1)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    Header h;
    h.bitsPerPixel = data[3];
    h.width = word(data + 8) - word(data + 4) + 1;
    h.height = word(data + 10) - word(data + 6) + 1;
    h.dpiX = word(data + 12);
    h.dpiY = word(data + 14);
    h.planes = data[65];
    h.bytesPerLine = word(data + 66);
    const bool known = (h.planes == 1 && (h.bitsPerPixel == 1 || h.bitsPerPixel == 2 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8))
                       || ((h.planes == 3 || h.planes == 4) && h.bitsPerPixel == 8)
                       || (h.planes == 4 && h.bitsPerPixel == 1);
    // The last test makes sure a line holds its pixels, so the loops below stay inside the buffer:
    // 17 one-bit pixels need 3 bytes, and 2 are refused. Swapped corners give a size of zero or
    // less and are refused as well.
    if (!known || h.width <= 0 || h.height <= 0 || h.width > 65535 || h.height > 65535
        || h.bytesPerLine * 8 < h.width * h.bitsPerPixel)
        return {};

    // The run-length coded lines, all planes of a line after one another.
    const qsizetype lineBytes = qsizetype(h.bytesPerLine) * h.planes;
    QByteArray plain(lineBytes * h.height, '\0');
    qsizetype at = kHeaderSize;
    qsizetype written = 0;
    // Runs may cross line and plane ends, as the buffer is flat. A file that ends early leaves the
    // rest at zero, and a palette behind the pixels is not touched because the buffer is full by
    // then.
    while (written < plain.size() && at < bytes.size()) {
        uchar b = data[at++];
        int count = 1;
        // C5 20 gives five bytes of 0x20, while a byte below 0xC0 stands for itself.
        if ((b & 0xC0) == 0xC0) {
            count = b & 0x3F;
            if (at >= bytes.size())
                break;
            b = data[at++];
        }
        for (int i = 0; i < count && written < plain.size(); ++i)
            plain[written++] = char(b);
    }
    const auto *rows = reinterpret_cast<const uchar *>(plain.constData());

    QImage image;
    if (h.planes == 1 && h.bitsPerPixel == 1) {
        // Format_Mono keeps the leftmost pixel in the highest bit, as PCX does, so the bytes are
        // copied unchanged.
        image = QImage(h.width, h.height, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < h.height; ++y)
            std::memcpy(image.scanLine(y), rows + y * lineBytes, size_t((h.width + 7) / 8));
    } else if (h.planes == 1 && h.bitsPerPixel == 8) {
        image = QImage(h.width, h.height, QImage::Format_Indexed8);
        QList<QRgb> table;
        const qsizetype palette = bytes.size() - 769;
        // Without the marker at that place the indexes are shown as grey levels. The lower bound
        // keeps the palette from overlapping the header.
        if (palette >= kHeaderSize && data[palette] == 0x0C) {
            for (int i = 0; i < 256; ++i)
                table << qRgb(data[palette + 1 + 3 * i], data[palette + 2 + 3 * i], data[palette + 3 + 3 * i]);
        } else {
            for (int i = 0; i < 256; ++i)
                table << qRgb(i, i, i);
        }
        image.setColorTable(table);
        for (int y = 0; y < h.height; ++y)
            std::memcpy(image.scanLine(y), rows + y * lineBytes, size_t(h.width));
    } else if (h.planes == 1) {
        // 2 or 4 bits a pixel, the palette in the header.
        image = QImage(h.width, h.height, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 16; ++i)
            table << qRgb(data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]);
        image.setColorTable(table);
        const int perByte = 8 / h.bitsPerPixel;
        const int mask = (1 << h.bitsPerPixel) - 1;
        for (int y = 0; y < h.height; ++y) {
            uchar *out = image.scanLine(y);
            const uchar *in = rows + y * lineBytes;
            // The leftmost pixel sits in the highest bits: with 2 bits a pixel, x = 5 lies in byte
            // 1 and is shifted down by 4.
            for (int x = 0; x < h.width; ++x)
                out[x] = uchar((in[x / perByte] >> ((perByte - 1 - x % perByte) * h.bitsPerPixel)) & mask);
        }
    } else if (h.bitsPerPixel == 1) {
        // Four bit planes: sixteen colours from the header's palette.
        image = QImage(h.width, h.height, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 16; ++i)
            table << qRgb(data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]);
        image.setColorTable(table);
        for (int y = 0; y < h.height; ++y) {
            uchar *out = image.scanLine(y);
            for (int x = 0; x < h.width; ++x) {
                int index = 0;
                // Each plane gives one bit of the index, plane 0 the lowest: a pixel set in planes
                // 0 and 2 gets colour 5.
                for (int plane = 0; plane < 4; ++plane) {
                    const uchar byte = rows[y * lineBytes + plane * h.bytesPerLine + x / 8];
                    index |= ((byte >> (7 - x % 8)) & 1) << plane;
                }
                out[x] = uchar(index);
            }
        }
    } else {
        image = QImage(h.width, h.height, QImage::Format_RGB32);
        for (int y = 0; y < h.height; ++y) {
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            // lineBytes counts every plane, so a fourth one is stepped over although its values
            // are not used.
            const uchar *line = rows + y * lineBytes;
            for (int x = 0; x < h.width; ++x)
                out[x] = qRgb(line[x], line[h.bytesPerLine + x], line[2 * h.bytesPerLine + x]);
        }
    }
    // Both must be present, otherwise the image keeps Qt's default resolution. 300 becomes 11811
    // dots per metre, which encode turns back into 300.
    if (h.dpiX > 0 && h.dpiY > 0) {
        image.setDotsPerMeterX(qRound(h.dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(h.dpiY / 0.0254));
    }
    return image;
}

bool isDcx(const QByteArray &bytes)
{
    return bytes.size() >= 8 && qFromLittleEndian<quint32>(bytes.constData()) == kDcxMagic;
}

QList<QByteArray> dcxPages(const QByteArray &bytes)
{
    QList<QByteArray> pages;
    if (!isDcx(bytes))
        return pages;
    QList<quint32> offsets;
    // Entry i lies at byte 4 * i because the magic number takes the first four. The list ends at a
    // zero entry, at the page limit or where the bytes run out.
    for (int i = 1; i <= kDcxMaxPages && qsizetype(i + 1) * 4 <= bytes.size(); ++i) {
        const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + 4 * i);
        if (offset == 0)
            break;
        offsets << offset;
    }
    for (int i = 0; i < offsets.size(); ++i) {
        const qsizetype start = offsets[i];
        // A page reaches to the next offset and the last one to the end of the file. Offsets that
        // run backwards or past the end lose only the page concerned.
        const qsizetype end = i + 1 < offsets.size() ? qsizetype(offsets[i + 1]) : bytes.size();
        if (start < bytes.size() && end > start && end <= bytes.size())
            pages << bytes.mid(start, end - start);
    }
    return pages;
}

QByteArray dcxFile(const QList<QByteArray> &pages)
{
    const int count = std::min<int>(pages.size(), kDcxMaxPages);
    // One slot more than the page limit, so a zero entry closes even a full table. The first page
    // therefore starts at byte 4100.
    const qsizetype tableSize = 4 * (qsizetype(kDcxMaxPages) + 1);
    QByteArray out(4 + tableSize, '\0');
    qToLittleEndian<quint32>(kDcxMagic, out.data());
    quint32 offset = quint32(out.size());
    for (int i = 0; i < count; ++i) {
        qToLittleEndian<quint32>(offset, out.data() + 4 * (i + 1));
        offset += quint32(pages[i].size());
    }
    // Must append the same pages in the same order as the loop above, or the offsets would no
    // longer match.
    for (int i = 0; i < count; ++i)
        out.append(pages[i]);
    return out;
}

} // namespace pcx
