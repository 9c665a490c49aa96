#include "qr_picture.h"

#include <QBuffer>

#include <qrencode.h>

#include <memory>

namespace report {
namespace {

// Four modules of white around the symbol, as readers expect.
constexpr int kQuietZone = 4;

// RTF measures pictures in twips: 1440 an inch, 56.7 a millimetre.
int twips(int mm)
{
    return int(mm * 1440.0 / 25.4 + 0.5);
}

} // namespace

QImage qrImage(const QString &text, int modulePixels)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty() || modulePixels < 1)
        return {};
    // Level M: a quarter of a smudged or folded symbol still reads.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    const int modules = code->width + 2 * kQuietZone;
    QImage image(modules * modulePixels, modules * modulePixels, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of a module's byte says dark.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int py = 0; py < modulePixels; ++py) {
                uchar *line = image.scanLine((y + kQuietZone) * modulePixels + py);
                std::fill_n(line + (x + kQuietZone) * modulePixels, modulePixels, uchar(0));
            }
        }
    }
    return image;
}

QByteArray qrPictureRtf(const QString &text, int sizeMm)
{
    const QImage image = qrImage(text);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray rtf = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
        + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(sizeMm)) + "\\pichgoal"
        + QByteArray::number(twips(sizeMm)) + "\n";
    const QByteArray hex = png.toHex();
    // Lines of a reasonable length, as word processors write them.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        rtf += hex.mid(i, 128) + '\n';
    return rtf + '}';
}

} // namespace report
