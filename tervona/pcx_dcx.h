#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The PCX picture and its multi-page container DCX: a PCX file per page behind a
// table of offsets. Our own small reader and writer; the pages are run-length
// coded as every PCX reader expects.
namespace pcx {

// One picture as PCX bytes: black and white as one 1-bit plane, grey and
// palette pictures as one 8-bit plane with the 256-colour palette at the end,
// everything else as three 8-bit planes.
QByteArray encode(const QImage &image);
// A null image when the bytes are not a PCX picture this reader knows
// (1 plane of 1, 2, 4 or 8 bits, 3 or 4 planes of 8 bits, 4 planes of 1 bit).
QImage decode(const QByteArray &bytes);

// Whether the bytes start like a DCX file.
bool isDcx(const QByteArray &bytes);
// The PCX pages of a DCX file; empty when the bytes are not one.
QList<QByteArray> dcxPages(const QByteArray &bytes);
// A DCX file of these PCX pages (at most 1023).
QByteArray dcxFile(const QList<QByteArray> &pages);

} // namespace pcx
