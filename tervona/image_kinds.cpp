/*
 * Sorts a picture into one of the kinds by its storage format and palette, not by the colours its
 * pixels use.
 */
#include "image_kinds.h"

#include <algorithm>

namespace imagekinds {

bool hasGreyPalette(const QImage &image)
{
    // QImage::isGrayscale asks of a palette picture that colour i be grey level i.
    const QList<QRgb> table = image.colorTable();
    return !table.isEmpty() && std::all_of(table.begin(), table.end(), [](QRgb c) { return qIsGray(c); });
}

// A palette of 16 entries gives a 16-colour kind, one of 17 a 256-colour kind. Grayscale16 counts
// as Gray256, and a null image falls through to TrueColor.
Kind kindOf(const QImage &image)
{
    if (image.depth() == 1)
        return Kind::BlackWhite;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return Kind::Gray256;
    case QImage::Format_Indexed8:
        if (hasGreyPalette(image))
            return image.colorCount() <= 16 ? Kind::Gray16 : Kind::Gray256;
        return image.colorCount() <= 16 ? Kind::Color16 : Kind::Color256;
    default:
        return Kind::TrueColor;
    }
}

} // namespace imagekinds
