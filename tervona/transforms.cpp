/*
 * Makes changed copies of pictures: turning, filtering, tone changes, cropping, scaling and
 * conversion between kinds. Tone changes build a 256-entry table and pass it to mapChannels, the
 * 3x3 filters differ only in the kernel given to convolve, and smooth scaling works out weights
 * once per axis before resample uses them. Reductions to a palette end in toPalette. Most work is
 * done on 32-bit rows, so helpers that cast rows to QRgb rely on that format. New images start
 * without the source's resolution, which is why it is copied over in so many places.
 */
#include "transforms.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace transforms {

namespace {

// An empty callback is allowed and skipped. The callback gets a whole percentage: 64 of 200 rows
// gives 32.
void report(const Progress &progress, int done, int total)
{
    if (progress && total > 0)
        progress(done * 100 / total);
}

// Pictures are worked on as 32-bit RGB and given back in their own kind when
// that kind survives the change (grey stays grey).
QImage working(const QImage &image)
{
    // Four bytes a pixel is what the casts of rows to QRgb need.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage backToKind(const QImage &result, const QImage &original)
{
    using imagekinds::Kind;
    const Kind kind = imagekinds::kindOf(original);
    // Sixteen greys also come back as 256 shades, since filtering makes shades in between. Other
    // kinds stay 32-bit.
    if (kind == Kind::Gray256 || kind == Kind::Gray16)
        return result.convertToFormat(QImage::Format_Grayscale8);
    return result;
}

// Rounds before limiting, so 254.6 gives 255 and -3.2 gives 0.
int clamp255(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Applies a per-channel lookup table.
QImage mapChannels(const QImage &image, const std::array<int, 256> &table, const Progress &progress)
{
    // With a palette it is enough to change the colours and leave the pixels alone. One-bit images
    // are first made 8-bit indexed, as their two colours may turn into shades.
    if (image.format() == QImage::Format_Indexed8 || image.depth() == 1) {
        QImage out = image.convertToFormat(QImage::Format_Indexed8);
        QList<QRgb> colors = out.colorTable();
        for (QRgb &c : colors)
            c = qRgb(table[size_t(qRed(c))], table[size_t(qGreen(c))], table[size_t(qBlue(c))]);
        out.setColorTable(colors);
        report(progress, 1, 1);
        return out;
    }
    if (image.format() == QImage::Format_Grayscale8) {
        QImage out = image.copy();
        for (int y = 0; y < out.height(); ++y) {
            uchar *line = out.scanLine(y);
            for (int x = 0; x < out.width(); ++x)
                line[x] = uchar(table[line[x]]);
            if (y % 64 == 0)
                report(progress, y, out.height());
        }
        return out;
    }
    QImage out = working(image);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgb(table[size_t(qRed(line[x]))], table[size_t(qGreen(line[x]))], table[size_t(qBlue(line[x]))]);
        if (y % 64 == 0)
            report(progress, y, out.height());
    }
    return out;
}

// A 3x3 convolution, the border pixels repeated; `offset` is added after dividing.
QImage convolve(const QImage &image, const std::array<int, 9> &kernel, int divisor, int offset, const Progress &progress)
{
    const QImage in = working(image);
    // The result needs its own image: writing into the source would feed filtered pixels into the
    // sums of their neighbours.
    QImage out(in.size(), QImage::Format_RGB32);
    out.setDotsPerMeterX(in.dotsPerMeterX());
    out.setDotsPerMeterY(in.dotsPerMeterY());
    const int w = in.width();
    const int h = in.height();
    for (int y = 0; y < h; ++y) {
        // On the first row the row above is row 0 again, and on the last row the one below is that
        // same row; columns are held in the same way.
        const QRgb *rows[3] = {reinterpret_cast<const QRgb *>(in.constScanLine(std::max(y - 1, 0))),
                               reinterpret_cast<const QRgb *>(in.constScanLine(y)),
                               reinterpret_cast<const QRgb *>(in.constScanLine(std::min(y + 1, h - 1)))};
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
            int r = 0, g = 0, b = 0;
            for (int ky = 0; ky < 3; ++ky)
                for (int kx = 0; kx < 3; ++kx) {
                    const int k = kernel[size_t(ky * 3 + kx)];
                    const QRgb p = rows[ky][xs[kx]];
                    r += k * qRed(p);
                    g += k * qGreen(p);
                    b += k * qBlue(p);
                }
            // The sums can be negative or above 255, so they are limited only after dividing and
            // adding the offset. The integer division drops the fraction towards zero.
            line[x] = qRgb(std::clamp(r / divisor + offset, 0, 255), std::clamp(g / divisor + offset, 0, 255),
                           std::clamp(b / divisor + offset, 0, 255));
        }
        if (y % 64 == 0)
            report(progress, y, h);
    }
    return backToKind(out, image);
}

// The resampling filters: support radius and weight.
struct FilterShape
{
    // Distance in source pixels, at unchanged size, beyond which the weight is zero.
    double support;
    double (*weight)(double);
};

// Linear interpolation: a source pixel 0.25 away weighs 0.75.
double triangle(double t)
{
    t = std::fabs(t);
    return t < 1.0 ? 1.0 - t : 0.0;
}
// A cubic, 2t³ - 3t² + 1, falling from 1 to 0 with a level slope at both ends; at 0.25 it gives
// about 0.84.
double hermite(double t)
{
    t = std::fabs(t);
    return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
}
// Two parabolas that meet at 0.5, where both give 0.5.
double bell(double t)
{
    t = std::fabs(t);
    if (t < 0.5)
        return 0.75 - t * t;
    if (t < 1.5) {
        t -= 1.5;
        return 0.5 * t * t;
    }
    return 0.0;
}
// Gives 2/3 at the centre and 1/6 at distance 1, so it blurs even when the size does not change.
// The pieces meet at 1 with the same value.
double bspline(double t)
{
    t = std::fabs(t);
    if (t < 1.0)
        return 0.5 * t * t * t - t * t + 2.0 / 3.0;
    if (t < 2.0) {
        t = 2.0 - t;
        return t * t * t / 6.0;
    }
    return 0.0;
}
double sinc(double x)
{
    x *= std::numbers::pi;
    // At zero the quotient would be 0/0; its limit is 1.
    return x != 0.0 ? std::sin(x) / x : 1.0;
}
// Some weights are negative, about -0.135 at distance 1.5, so sharp edges can overshoot 0..255 and
// the result has to be clamped.
double lanczos3(double t)
{
    t = std::fabs(t);
    return t < 3.0 ? sinc(t) * sinc(t / 3.0) : 0.0;
}
// The curve is set by B and C, both a third here. The pieces meet at distance 1, each giving 1/18.
double mitchell(double t)
{
    constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
    t = std::fabs(t);
    const double tt = t * t;
    if (t < 1.0)
        return ((12 - 9 * B - 6 * C) * t * tt + (-18 + 12 * B + 6 * C) * tt + (6 - 2 * B)) / 6.0;
    if (t < 2.0)
        return ((-B - 6 * C) * t * tt + (6 * B + 30 * C) * tt + (-12 * B - 48 * C) * t + (8 * B + 24 * C)) / 6.0;
    return 0.0;
}

// Each radius must match the point where its function becomes zero: a smaller one cuts the curve
// off, a larger one only adds zero weights.
FilterShape shapeOf(Filter f)
{
    switch (f) {
    case Filter::Triangle: return {1.0, triangle};
    case Filter::Hermite: return {1.0, hermite};
    case Filter::Bell: return {1.5, bell};
    case Filter::BSpline: return {2.0, bspline};
    case Filter::Lanczos3: return {3.0, lanczos3};
    case Filter::Mitchell: return {2.0, mitchell};
    }
    return {1.0, triangle};
}

struct Contribution
{
    // Source position of weights[0]; weights[k] belongs to first + k.
    int first = 0;
    std::vector<double> weights;
};

// For each destination position, the source positions and their weights.
std::vector<Contribution> contributions(int from, int to, const FilterShape &shape)
{
    std::vector<Contribution> out(static_cast<size_t>(to));
    const double scale = double(to) / from;
    const double widen = scale < 1.0 ? 1.0 / scale : 1.0; // shrinking widens the filter
    const double support = shape.support * widen;
    for (int i = 0; i < to; ++i) {
        // Matches pixel centres rather than corners. Halving 4 pixels with the triangle gives
        // scale 0.5, widen 2 and support 2; for i = 0 the centre is 0.5, and positions 0 to 3 get
        // weights 0.75, 0.75, 0.25 and 0.
        const double centre = (i + 0.5) / scale - 0.5;
        const int left = int(std::floor(centre - support));
        const int right = int(std::ceil(centre + support));
        Contribution &c = out[size_t(i)];
        c.first = std::max(left, 0);
        double total = 0;
        for (int j = c.first; j <= std::min(right, from - 1); ++j) {
            const double w = shape.weight((centre - j) / widen);
            c.weights.push_back(w);
            total += w;
        }
        // Makes the weights add up to 1. In the example above they total 1.75, so 0.75 becomes
        // about 0.43. Without this, brightness would shift with the scale and near the borders,
        // where part of the filter is cut off.
        if (total != 0)
            for (double &w : c.weights)
                w /= total;
        // Gives the entry one source pixel, as an empty list would come out black in resample.
        if (c.weights.empty()) {
            c.first = std::clamp(int(std::lround(centre)), 0, from - 1);
            c.weights.push_back(1.0);
        }
    }
    return out;
}

// Scales one axis at a time, which needs far fewer products than weighing a whole block of source
// pixels for each result pixel. The buffer between has the new width and the old height, and its
// doubles keep fractions and overshoot until the final rounding.
QImage resample(const QImage &image, int width, int height, Filter filter, const Progress &progress)
{
    const QImage in = working(image);
    const FilterShape shape = shapeOf(filter);
    const auto across = contributions(in.width(), width, shape);
    const auto down = contributions(in.height(), height, shape);
    // Across first, into a buffer of doubles, then down.
    std::vector<double> middle(size_t(width) * size_t(in.height()) * 3);
    for (int y = 0; y < in.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        double *row = middle.data() + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            const Contribution &c = across[size_t(x)];
            double r = 0, g = 0, b = 0;
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const QRgb p = line[c.first + int(k)];
                r += c.weights[k] * qRed(p);
                g += c.weights[k] * qGreen(p);
                b += c.weights[k] * qBlue(p);
            }
            row[x * 3] = r;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = b;
        }
        if (y % 64 == 0)
            report(progress, y, in.height() * 2);
    }
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const Contribution &c = down[size_t(y)];
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            for (size_t k = 0; k < c.weights.size(); ++k) {
                // Skips whole buffer rows of width * 3 doubles, then x triples.
                const double *p = middle.data() + (size_t(c.first) + k) * size_t(width) * 3 + size_t(x) * 3;
                r += c.weights[k] * p[0];
                g += c.weights[k] * p[1];
                b += c.weights[k] * p[2];
            }
            line[x] = qRgb(clamp255(r), clamp255(g), clamp255(b));
        }
        // Scales the second pass to the source height, so each pass counts for half. With 200
        // source rows and 128 new ones, y = 64 gives 300 of 400, or 75 percent.
        if (y % 64 == 0)
            report(progress, in.height() + y * in.height() / std::max(height, 1), in.height() * 2);
    }
    return out;
}

// Evenly spaced from black to white: 16 shades are 17 apart. The count must be at least 2 because
// of the division.
QList<QRgb> greyPalette(int count)
{
    QList<QRgb> out;
    for (int i = 0; i < count; ++i) {
        const int v = i * 255 / (count - 1);
        out << qRgb(v, v, v);
    }
    return out;
}

// The sixteen colours of the classic PC palette, and 256: a 6x6x6 cube and 40 greys.
QList<QRgb> fixedPalette(int count)
{
    if (count == 16)
        return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // A count other than 16 gets the full 256 entries: 216 from the cube and 40 greys, running
    // from 3 to 255.
    QList<QRgb> out;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                out << qRgb(r * 51, g * 51, b * 51);
    for (int i = 0; i < 40; ++i) {
        const int v = 3 + i * 252 / 39;
        out << qRgb(v, v, v);
    }
    return out;
}

// Median cut over the picture's colours (a sample of them for large pictures).
QList<QRgb> quantizedPalette(const QImage &rgb, int count)
{
    std::vector<QRgb> pixels;
    const qsizetype total = qsizetype(rgb.width()) * rgb.height();
    // Takes about 200000 pixels at most from a large picture: one million pixels give a step of 5.
    // The start column shifts with each row, so the sample does not fall into fixed columns.
    const int step = int(std::max<qsizetype>(1, total / 200000));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = (y % step); x < rgb.width(); x += step)
            pixels.push_back(line[x]);
    }
    struct Box { size_t begin, end; };
    std::vector<Box> boxes{{0, pixels.size()}};
    auto channel = [](QRgb p, int c) { return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p); };
    // Ends early when no box has two different colours left, so a picture of few colours can get a
    // palette shorter than count.
    while (int(boxes.size()) < count) {
        // Split the box with the widest channel range.
        int best = -1, bestChannel = 0, bestRange = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // One pixel can't be divided; skipping it keeps both halves of a split non-empty.
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            for (int c = 0; c < 3; ++c) {
                int lo = 255, hi = 0;
                for (size_t k = boxes[i].begin; k < boxes[i].end; ++k) {
                    lo = std::min(lo, channel(pixels[k], c));
                    hi = std::max(hi, channel(pixels[k], c));
                }
                if (hi - lo > bestRange) {
                    bestRange = hi - lo;
                    best = int(i);
                    bestChannel = c;
                }
            }
        }
        if (best < 0)
            break;
        Box box = boxes[size_t(best)];
        const size_t middle = box.begin + (box.end - box.begin) / 2;
        // Puts the median in its place with lower values before it and higher ones after, without
        // a full sort. Only this box's stretch of pixels is reordered, so the bounds of the other
        // boxes stay valid.
        std::nth_element(pixels.begin() + qsizetype(box.begin), pixels.begin() + qsizetype(middle),
                         pixels.begin() + qsizetype(box.end),
                         [&](QRgb a, QRgb b) { return channel(a, bestChannel) < channel(b, bestChannel); });
        boxes[size_t(best)] = {box.begin, middle};
        boxes.push_back({middle, box.end});
    }
    QList<QRgb> palette;
    for (const Box &box : boxes) {
        if (box.end == box.begin)
            continue;
        // A palette colour is the average of the pixels in its box, so frequent colours pull it
        // towards themselves.
        qint64 r = 0, g = 0, b = 0;
        for (size_t k = box.begin; k < box.end; ++k) {
            r += qRed(pixels[k]);
            g += qGreen(pixels[k]);
            b += qBlue(pixels[k]);
        }
        const auto n = qint64(box.end - box.begin);
        palette << qRgb(int(r / n), int(g / n), int(b / n));
    }
    if (palette.isEmpty())
        palette << qRgb(0, 0, 0);
    return palette;
}

// Compares squared distances, which order the colours as real distances would. On a tie the lowest
// index wins.
int nearest(const QList<QRgb> &palette, int r, int g, int b)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Each pixel mapped to its palette's nearest colour, the error spread to the
// neighbours (Floyd-Steinberg) when dithering.
QImage toPalette(const QImage &rgb, const QList<QRgb> &palette, bool dither, const Progress &progress)
{
    const int w = rgb.width();
    const int h = rgb.height();
    QImage out(w, h, QImage::Format_Indexed8);
    out.setColorTable(palette);
    out.setDotsPerMeterX(rgb.dotsPerMeterX());
    out.setDotsPerMeterY(rgb.dotsPerMeterY());
    // The value -1 marks a cell not looked up yet.
    std::vector<int> cache(1 << 15, -1); // 5 bits a channel
    auto lookup = [&](int r, int g, int b) {
        // Keeps the top five bits of each channel: 200, 100, 50 gives 25, 12, 6 and the key 25990.
        // Colours that share a cell get the index found for the first of them, which trades a
        // little accuracy for far fewer searches.
        const int key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        int &slot = cache[size_t(key)];
        if (slot < 0)
            slot = nearest(palette, r, g, b);
        return slot;
    };
    // Holds the errors passed on to this row and the next, in sixteenths. Pixel x uses cell x + 1,
    // so the spare cell at each end takes what falls outside the picture without a border test.
    std::vector<std::array<int, 3>> current(size_t(w) + 2), next(size_t(w) + 2);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *target = out.scanLine(y);
        // After the swap this buffer still holds the errors of the row already done.
        std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
        for (int x = 0; x < w; ++x) {
            const auto &e = current[size_t(x) + 1];
            const int r = std::clamp(qRed(line[x]) + e[0] / 16, 0, 255);
            const int g = std::clamp(qGreen(line[x]) + e[1] / 16, 0, 255);
            const int b = std::clamp(qBlue(line[x]) + e[2] / 16, 0, 255);
            // Dithering searches exactly, because the measured error should be that of the truly
            // nearest colour.
            const int index = dither ? nearest(palette, r, g, b) : lookup(r, g, b);
            target[x] = uchar(index);
            if (!dither)
                continue;
            const int er[3] = {r - qRed(palette[index]), g - qGreen(palette[index]), b - qBlue(palette[index])};
            for (int c = 0; c < 3; ++c) {
                // An error of 32 adds 224, 96, 160 and 32, which later count as 14 to the right, 6
                // below left, 10 below and 2 below right: 32 again.
                current[size_t(x) + 2][size_t(c)] += er[c] * 7;
                next[size_t(x)][size_t(c)] += er[c] * 3;
                next[size_t(x) + 1][size_t(c)] += er[c] * 5;
                next[size_t(x) + 2][size_t(c)] += er[c];
            }
        }
        std::swap(current, next);
        if (y % 32 == 0)
            report(progress, y, h);
    }
    return out;
}

} // namespace

QImage rotate(const QImage &image, double degrees, const Progress &progress)
{
    report(progress, 0, 1);
    // Drops full turns, so 450 is handled as 90. The sign stays, and -90 still takes the
    // right-angle path.
    const double turned = std::fmod(degrees, 360.0);
    QImage out;
    if (turned == 0.0) {
        out = image.copy();
    } else if (std::fmod(turned, 90.0) == 0.0) {
        out = image.transformed(QTransform().rotate(turned));
    } else {
        // Any other angle: the corners the turned page leaves are white paper.
        const QImage in = image.convertToFormat(QImage::Format_ARGB32);
        // The source was given an alpha channel so that the new corners come out transparent and
        // the white canvas shows through them.
        const QImage turnedImage = in.transformed(QTransform().rotate(turned), Qt::SmoothTransformation);
        QImage canvas(turnedImage.size(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.drawImage(0, 0, turnedImage);
        // Ends painting before the canvas is changed or converted.
        painter.end();
        canvas.setDotsPerMeterX(image.dotsPerMeterX());
        canvas.setDotsPerMeterY(image.dotsPerMeterY());
        out = backToKind(canvas, image);
    }
    report(progress, 1, 1);
    return out;
}

QImage flipHorizontal(const QImage &image)
{
    return image.mirrored(true, false);
}

QImage flipVertical(const QImage &image)
{
    return image.mirrored(false, true);
}

QImage negative(const QImage &image)
{
    QImage out = image.copy();
    // For indexed pictures invertPixels would flip the index numbers and so pick unrelated
    // colours; the palette is inverted instead.
    if (out.format() == QImage::Format_Indexed8) {
        QList<QRgb> colors = out.colorTable();
        for (QRgb &c : colors)
            c = qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
        out.setColorTable(colors);
    } else {
        out.invertPixels();
    }
    return out;
}

QImage sharpen(const QImage &image, const Progress &progress)
{
    // The weights add up to 8, the divisor, so flat areas keep their value. A pixel of 100 among
    // 90s gives (1600 - 720) / 8 = 110.
    return convolve(image, {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8, 0, progress);
}

QImage smooth(const QImage &image, const Progress &progress)
{
    return convolve(image, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, 0, progress);
}

QImage edgeDetect(const QImage &image, const Progress &progress)
{
    // The weights add up to 0, so flat areas turn black and only differences remain: 100 among 90s
    // gives 80.
    return convolve(image, {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, 0, progress);
}

QImage emboss(const QImage &image, const Progress &progress)
{
    // Also adds up to 0, but the offset puts flat areas at mid-grey, with slopes lighter or darker
    // according to their direction.
    return convolve(image, {-1, -1, 0, -1, 0, 1, 0, 1, 1}, 1, 128, progress);
}

QImage brightness(const QImage &image, int percent, const Progress &progress)
{
    // The percentage is of the full range and is added, not multiplied: 10 percent adds 25.5, so
    // 100 becomes 126.
    std::array<int, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = clamp255(i + 255.0 * percent / 100.0);
    return mapChannels(image, table, progress);
}

QImage contrast(const QImage &image, bool increase, const Progress &progress)
{
    // Spreads values away from the middle, or pulls them in by the inverse factor: 200 goes to 207
    // and back to 200. Values that hit a limit don't return: 250 goes to 255, then to 243.
    const double factor = increase ? 1.1 : 1.0 / 1.1;
    std::array<int, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = clamp255((i - 127.5) * factor + 127.5);
    return mapChannels(image, table, progress);
}

QImage gamma(const QImage &image, double value, const Progress &progress)
{
    // Black and white stay fixed and a value above 1 lightens the tones between: with 2, 64
    // becomes 128. The value must not be zero.
    std::array<int, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = clamp255(255.0 * std::pow(i / 255.0, 1.0 / value));
    return mapChannels(image, table, progress);
}

QImage grey(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QImage crop(const QImage &image, int left, int top, int right, int bottom)
{
    // Right and bottom lie just outside the wanted area, while QRect counts both corners in, hence
    // the minus one: 10 to 110 is 100 pixels wide. Parts beyond the picture are cut off.
    const QRect wanted = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized() & image.rect();
    // The plain numbers are tested too, because normalized() would turn a reversed rectangle into
    // a usable one.
    if (wanted.isEmpty() || right <= left || bottom <= top)
        return {};
    return image.copy(wanted);
}

QImage resize(const QImage &image, int width, int height, const Filter *filter, imagekinds::Kind kind,
              const Progress &progress)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage out;
    if (filter) {
        out = resample(image, width, height, *filter, progress);
        // The kind asked for; nearest colours, as Qt converts.
        out = kind == imagekinds::kindOf(image) ? backToKind(out, image) : convert(out, kind, true, false);
        if (kind == imagekinds::Kind::TrueColor)
            out = out.convertToFormat(QImage::Format_RGB32);
    } else {
        // Without a filter, source pixels are simply picked, so no new colours arise and the
        // requested kind is not used.
        out = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // The density stays the same, so a picture with more pixels also becomes larger in inches.
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    report(progress, 1, 1);
    return out;
}

QImage convert(const QImage &image, imagekinds::Kind kind, bool quantize, bool dither, const Progress &progress)
{
    using imagekinds::Kind;
    QImage out;
    switch (kind) {
    case Kind::BlackWhite:
        // Goes through grey first, so brightness alone decides between black and white.
        out = image.convertToFormat(QImage::Format_Grayscale8)
                  .convertToFormat(QImage::Format_Mono, dither ? Qt::DiffuseDither : Qt::ThresholdDither);
        break;
    case Kind::Gray16:
        // Made grey and then 32-bit again, because toPalette reads QRgb rows. The quantize flag
        // plays no part here; it matters only for the two colour palettes.
        out = toPalette(working(image.convertToFormat(QImage::Format_Grayscale8)), greyPalette(16), dither, progress);
        break;
    case Kind::Gray256:
        out = image.convertToFormat(QImage::Format_Grayscale8);
        break;
    case Kind::Color16:
    case Kind::Color256: {
        const int count = kind == Kind::Color16 ? 16 : 256;
        const QImage rgb = working(image);
        out = toPalette(rgb, quantize ? quantizedPalette(rgb, count) : fixedPalette(count), dither, progress);
        break;
    }
    case Kind::TrueColor:
        out = image.convertToFormat(QImage::Format_RGB32);
        break;
    }
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    report(progress, 1, 1);
    return out;
}

} // namespace transforms
