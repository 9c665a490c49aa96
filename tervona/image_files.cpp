/*
 * Reads and writes picture files, choosing the codec by the extension of the file name: TIFF goes
 * to tiffio, PCX and DCX to pcx, Windows metafiles are refused with their own message, and the
 * rest goes through Qt. One table of types feeds the dialog filters, the extension lists and the
 * check made before saving. Reading and saving report trouble by throwing FileError with a text
 * for the clerk, while pageCount answers 0 and jpegBytes an empty array. Apart from that constant
 * table nothing is kept between calls, so each call opens its file anew.
 */
#include "image_files.h"

#include "image_kinds.h"
#include "pcx_dcx.h"
#include "tiff_io.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace imagefiles {

namespace {

// One row of kTypes. Extensions must be in lower case, because they are compared with the lowered
// result of extensionOf.
struct FileType
{
    const char *extensions; // space separated, the first one the default
    const char *description;
    // When false, the type is offered for opening but left out of saveFilter, and save refuses it.
    bool writable;
};

// The types every installation has: ours and Qt's built-in ones.
const FileType kTypes[] = {
    {"bmp", "Растерни изображения BMP", true},
    {"ico", "Икони ICO", true},
    {"jpg jpeg jpe", "Изображения JPEG", true},
    {"png", "Изображения PNG", true},
    {"tif tiff", "Изображения TIFF", true},
    {"pcx", "Изображения PCX", true},
    {"dcx", "Многостранични PCX (DCX)", true},
    {"gif", "Изображения GIF", false},
    {"pbm pgm ppm", "Изображения PBM, PGM, PPM", true},
    {"wmf", "Метафайлове WMF", false},
    {"emf", "Метафайлове EMF", false},
};

// Takes what follows the last dot, in lower case: "scan.01.TIFF" gives "tiff", and a name without
// a dot gives an empty string.
QString extensionOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

bool isTiff(const QString &ext)
{
    return ext == QLatin1String("tif") || ext == QLatin1String("tiff");
}

bool isMetafile(const QString &ext)
{
    return ext == QLatin1String("wmf") || ext == QLatin1String("emf");
}

QString metafileRefusal(const QString &path)
{
    return QStringLiteral("Файлът %1 е метафайл на Windows (WMF/EMF); тази система не може да го отвори. "
                          "Запишете го като PNG или BMP и опитайте отново.")
        .arg(QFileInfo(path).fileName());
}

QString unreadable(const QString &path)
{
    return QStringLiteral("Файлът %1 не може да бъде прочетен като изображение.").arg(QFileInfo(path).fileName());
}

QString unwritable(const QString &path)
{
    return QStringLiteral("Файлът %1 не може да бъде записан.").arg(QFileInfo(path).fileName());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(unreadable(path));
    return file.readAll();
}

// Throws unless every byte was written and committed. QSaveFile puts the target in place only at
// commit, which is reached only after a complete write, so a failure before it leaves an existing
// file as it was.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(unwritable(path));
}

// Builds one entry for a Qt file dialog: "tif tiff" becomes the patterns "*.tif *.tiff", put in
// brackets after the description.
QString filterLine(const FileType &type)
{
    QStringList patterns;
    for (const QString &ext : QString::fromLatin1(type.extensions).split(QLatin1Char(' ')))
        patterns << QStringLiteral("*.") + ext;
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(type.description), patterns.join(QLatin1Char(' ')));
}

QString filterOf(bool writableOnly)
{
    QStringList all;
    QStringList lines;
    for (const FileType &type : kTypes) {
        if (writableOnly && !type.writable)
            continue;
        for (const QString &ext : QString::fromLatin1(type.extensions).split(QLatin1Char(' ')))
            all << QStringLiteral("*.") + ext;
        lines << filterLine(type);
    }
    // The line covering all the types can only be built after the loop, yet it has to stand first
    // in the list. Qt separates filters by ";;".
    lines.prepend(QStringLiteral("Всички изображения (%1)").arg(all.join(QLatin1Char(' '))));
    return lines.join(QStringLiteral(";;"));
}

QImage readWithQt(const QString &path, int index)
{
    QImageReader reader(path);
    // The content decides the format, so a PNG misnamed .jpg still opens.
    reader.setDecideFormatFromContent(true);
    // Index 0 needs no jump, which matters because handlers for single-picture formats do not
    // support jumpToImage and would fail here.
    if (index > 0 && !reader.jumpToImage(index))
        throw FileError(unreadable(path));
    QImage image = reader.read();
    if (image.isNull())
        throw FileError(unreadable(path));
    return image;
}

// Never returns an empty list: a file without pages throws, so callers can count on at least one
// page.
QList<QByteArray> dcxPagesOf(const QString &path)
{
    const QList<QByteArray> pages = pcx::dcxPages(readBytes(path));
    if (pages.isEmpty())
        throw FileError(unreadable(path));
    return pages;
}

} // namespace

QStringList readableExtensions()
{
    QStringList out;
    for (const FileType &type : kTypes)
        out << QString::fromLatin1(type.extensions).split(QLatin1Char(' '));
    return out;
}

QStringList writableExtensions()
{
    QStringList out;
    for (const FileType &type : kTypes)
        if (type.writable)
            out << QString::fromLatin1(type.extensions).split(QLatin1Char(' '));
    return out;
}

QString openFilter()
{
    return filterOf(false);
}

QString saveFilter()
{
    return filterOf(true);
}

QString tiffFilter()
{
    // Picks the row by position, so kTypes must keep TIFF at index 4 and DCX, used by dcxFilter,
    // at index 6.
    return filterLine(kTypes[4]);
}

QString dcxFilter()
{
    return filterLine(kTypes[6]);
}

// Judges by the name alone and does not open the file. Metafiles count as images here, although
// readPage refuses them.
bool isImageFile(const QString &path)
{
    return readableExtensions().contains(extensionOf(path));
}

int pageCount(const QString &path)
{
    const QString ext = extensionOf(path);
    if (isTiff(ext))
        return tiffio::pageCount(path);
    if (ext == QLatin1String("dcx")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return int(pcx::dcxPages(file.readAll()).size());
    }
    // Counted by existence, without decoding. A metafile thus counts as 1, which lets readAll go
    // on to readPage and throw the specific metafile message instead of the general one.
    if (ext == QLatin1String("pcx") || isMetafile(ext))
        return QFileInfo::exists(path) ? 1 : 0;
    QImageReader reader(path);
    if (!reader.canRead())
        return 0;
    // Qt gives 0 when a format cannot tell its number of pictures; a readable file still has one.
    return std::max(reader.imageCount(), 1);
}

QImage readPage(const QString &path, int index)
{
    const QString ext = extensionOf(path);
    if (isMetafile(ext))
        throw FileError(metafileRefusal(path));
    QImage image;
    if (isTiff(ext)) {
        image = tiffio::readPage(path, index);
    } else if (ext == QLatin1String("dcx")) {
        const QList<QByteArray> pages = dcxPagesOf(path);
        // An index out of range leaves the image null, which ends in the exception below.
        if (index >= 0 && index < pages.size())
            image = pcx::decode(pages[index]);
    } else if (ext == QLatin1String("pcx")) {
        image = pcx::decode(readBytes(path));
    } else {
        image = readWithQt(path, index);
    }
    if (image.isNull())
        throw FileError(unreadable(path));
    return image;
}

QList<QImage> readAll(const QString &path)
{
    QList<QImage> out;
    const int count = pageCount(path);
    if (count <= 0)
        throw FileError(unreadable(path));
    const QString ext = extensionOf(path);
    if (ext == QLatin1String("dcx")) {
        // Splits the file once; calling readPage in a loop would read the whole file again for
        // every page. One page that fails to decode rejects the whole file.
        for (const QByteArray &page : dcxPagesOf(path)) {
            out << pcx::decode(page);
            if (out.last().isNull())
                throw FileError(unreadable(path));
        }
        return out;
    }
    // A single reader walks through the frames in order. A frame that fails ends the walk and the
    // frames before it are kept; only an empty result throws.
    if (!isTiff(ext) && ext != QLatin1String("pcx") && !isMetafile(ext)) {
        QImageReader reader(path);
        while (reader.canRead()) {
            const QImage image = reader.read();
            if (image.isNull())
                break;
            out << image;
        }
        if (out.isEmpty())
            throw FileError(unreadable(path));
        return out;
    }
    for (int i = 0; i < count; ++i)
        out << readPage(path, i);
    return out;
}

void save(const QImage &image, const QString &path)
{
    const QString ext = extensionOf(path);
    // Tested before the list of writable types, which would also refuse a metafile but with a less
    // helpful message.
    if (isMetafile(ext))
        throw FileError(metafileRefusal(path));
    if (!writableExtensions().contains(ext))
        throw FileError(QStringLiteral("Програмата не записва файлове от вида .%1.").arg(ext));
    if (isTiff(ext)) {
        // Written beside and moved over, so a failed write leaves the old file whole.
        const QString temporary = path + QStringLiteral(".part");
        QFile::remove(temporary);
        if (!tiffio::writePage(temporary, image, false)) {
            QFile::remove(temporary);
            throw FileError(unwritable(path));
        }
        // QFile::rename does not overwrite an existing file, so the old one has to go first.
        QFile::remove(path);
        if (!QFile::rename(temporary, path))
            throw FileError(unwritable(path));
        return;
    }
    if (ext == QLatin1String("pcx")) {
        writeBytes(path, pcx::encode(image));
        return;
    }
    if (ext == QLatin1String("dcx")) {
        writeBytes(path, pcx::dcxFile({pcx::encode(image)}));
        return;
    }
    // Encoded in memory first, so a picture Qt cannot encode throws before the target is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The table accepts "jpe" as an extension, but Qt's JPEG writer goes by "jpg".
    QImageWriter writer(&buffer, ext == QLatin1String("jpe") ? QByteArray("jpg") : ext.toLatin1());
    if (!writer.write(image))
        throw FileError(unwritable(path));
    writeBytes(path, bytes);
}

void appendToTiff(const QImage &image, const QString &path)
{
    // Appending needs an existing TIFF with at least one page; it does not start a new file.
    if (!QFileInfo::exists(path) || tiffio::pageCount(path) <= 0)
        throw FileError(unreadable(path));
    if (!tiffio::writePage(path, image, true))
        throw FileError(unwritable(path));
}

// Rewrites the whole file with the new page last. The earlier pages are passed on as encoded
// bytes, without being decoded. With 1022 pages one more still fits; with 1023 it throws.
void appendToDcx(const QImage &image, const QString &path)
{
    QList<QByteArray> pages = dcxPagesOf(path);
    if (pages.size() >= 1023)
        throw FileError(QStringLiteral("Файлът %1 вече съдържа най-много страници, които DCX позволява.")
                            .arg(QFileInfo(path).fileName()));
    pages << pcx::encode(image);
    writeBytes(path, pcx::dcxFile(pages));
}

// Returns an empty array instead of throwing when encoding fails, so callers must check for it.
// Palette images with colours become RGB32, and other formats go to the writer unchanged.
QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG holds grey or colour: a black and white page goes in as grey.
    const QImage source = image.depth() == 1 || image.format() == QImage::Format_Indexed8
                              ? image.convertToFormat(imagekinds::hasGreyPalette(image) ? QImage::Format_Grayscale8
                                                                                        : QImage::Format_RGB32)
                              : image;
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(75);
    if (!writer.write(source))
        return {};
    return bytes;
}

// Qt detects the format from the bytes; data it cannot decode gives a null image, not an
// exception.
QImage fromBytes(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

} // namespace imagefiles
