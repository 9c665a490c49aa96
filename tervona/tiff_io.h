#pragma once

#include <QImage>
#include <QString>

// Multi-page TIFF files through libtiff. Each page is written with the
// compression its kind of picture calls for: CCITT Group 4 for black and white,
// JPEG for true colour, PackBits for grey and palette pictures.
namespace tiffio {

// The number of pages; 0 when the file cannot be read as a TIFF.
int pageCount(const QString &path);
// Page `index` (from 0); a null image when it cannot be read.
QImage readPage(const QString &path, int index);
// Writes the picture as the file's only page (append false) or as a new last
// page (append true). False when the file cannot be written.
bool writePage(const QString &path, const QImage &image, bool append);

// The compression a picture gets (a libtiff COMPRESSION_ value).
int compressionFor(const QImage &image);

} // namespace tiffio
