#pragma once

#include <QImage>

// The six kinds of picture the clerk chooses between when resizing or
// converting, in the order the dialogs list them.
namespace imagekinds {

enum class Kind { BlackWhite = 0, Gray16, Gray256, Color16, Color256, TrueColor };

Kind kindOf(const QImage &image);
// Whether every colour of the picture's palette is a grey.
bool hasGreyPalette(const QImage &image);

} // namespace imagekinds
