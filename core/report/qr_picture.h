#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// QR codes for printed documents (libqrencode): the verification address of a document,
// read by a phone's camera.
namespace report {

// The symbol of the text as a black-on-white picture with the quiet zone around it,
// `modulePixels` pixels a module. A null image for a text the symbol cannot hold.
QImage qrImage(const QString &text, int modulePixels = 8);

// The symbol as an RTF picture (PNG), `sizeMm` millimetres wide and high; empty for an
// empty text or one the symbol cannot hold.
QByteArray qrPictureRtf(const QString &text, int sizeMm);

} // namespace report
