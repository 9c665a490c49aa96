#pragma once

#include "image_kinds.h"

#include <QImage>
#include <QRect>

#include <functional>

// The image menu's transforms, written on QImage: each takes the source picture
// and returns the new one, reporting its progress in percent (0..100) as it goes.
namespace transforms {

using Progress = std::function<void(int percent)>;

QImage rotate(const QImage &image, double degrees, const Progress &progress = {});
QImage flipHorizontal(const QImage &image);
QImage flipVertical(const QImage &image);
QImage negative(const QImage &image);
QImage sharpen(const QImage &image, const Progress &progress = {});
QImage smooth(const QImage &image, const Progress &progress = {});
QImage edgeDetect(const QImage &image, const Progress &progress = {});
QImage emboss(const QImage &image, const Progress &progress = {});
// Each channel moved by `percent` of its range (the menu's steps are +3 and -3).
QImage brightness(const QImage &image, int percent, const Progress &progress = {});
// Spread around the middle grey widened (increase) or narrowed.
QImage contrast(const QImage &image, bool increase, const Progress &progress = {});
// gamma from 0.1 to 7.0; above 1 lightens.
QImage gamma(const QImage &image, double gamma, const Progress &progress = {});
QImage grey(const QImage &image);
// The part of the picture inside the rectangle (left, top, right, bottom as typed);
// a null image when the rectangle holds no pixel of the picture.
QImage crop(const QImage &image, int left, int top, int right, int bottom);

enum class Filter { Triangle = 0, Hermite, Bell, BSpline, Lanczos3, Mitchell };
// Without a filter the pixels are picked (nearest neighbour); with one they are
// resampled through it. The result has the kind asked for.
QImage resize(const QImage &image, int width, int height, const Filter *filter, imagekinds::Kind kind,
              const Progress &progress = {});
// The picture in another kind: `quantize` chooses the palette from the picture's
// own colours (otherwise a fixed palette), `dither` spreads the error
// (Floyd-Steinberg) instead of taking the nearest colour.
QImage convert(const QImage &image, imagekinds::Kind kind, bool quantize, bool dither, const Progress &progress = {});

} // namespace transforms
