#pragma once

#include "util/clerk_error.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Opening and saving pictures by the file name's extension: Qt's image I/O for
// the single-picture types, libtiff for TIFF, our PCX/DCX coder for those two.
namespace imagefiles {

// A file that cannot be read or written; the text is the clerk's message.
class FileError : public ClerkError
{
public:
    using ClerkError::ClerkError;
};

// The extensions (lower case, no dot) the program opens, and those it saves.
QStringList readableExtensions();
QStringList writableExtensions();
// The file dialogs' filters: all known types first, then one line a type.
QString openFilter();
QString saveFilter();
QString tiffFilter();
QString dcxFilter();

// Whether the name's extension is a picture type the program knows.
bool isImageFile(const QString &path);

// The number of pictures in the file (1 for a single-picture type).
int pageCount(const QString &path);
// Picture `index` (from 0) of the file. Throws FileError.
QImage readPage(const QString &path, int index);
// Every picture of the file. Throws FileError.
QList<QImage> readAll(const QString &path);

// Saves the picture as the only one of the file, its type by the extension.
// Throws FileError.
void save(const QImage &image, const QString &path);
// Appends the picture as the file's last page; the file must exist. Throws FileError.
void appendToTiff(const QImage &image, const QString &path);
void appendToDcx(const QImage &image, const QString &path);

// JPEG bytes of the picture, encoded in memory.
QByteArray jpegBytes(const QImage &image);
// A picture from bytes of any type Qt reads (the stored images are JPEG).
QImage fromBytes(const QByteArray &bytes);

} // namespace imagefiles
