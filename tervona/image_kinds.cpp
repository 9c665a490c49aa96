#include "image_kinds.h"

namespace imagekinds {

Kind kindOf(const QImage &image)
{
    if (image.depth() == 1)
        return Kind::BlackWhite;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return Kind::Gray256;
    case QImage::Format_Indexed8:
        if (image.isGrayscale())
            return image.colorCount() <= 16 ? Kind::Gray16 : Kind::Gray256;
        return image.colorCount() <= 16 ? Kind::Color16 : Kind::Color256;
    default:
        return Kind::TrueColor;
    }
}

} // namespace imagekinds
