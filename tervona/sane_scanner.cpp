/*
 * Runs acquisitions on a SANE device and turns the raw frames into pictures. An acquisition opens
 * the device, moves its source to the feeder when several pages are wanted, asks the resolution,
 * then repeats start, parameters and read until a page has its last frame, and passes the picture
 * to the caller's callback. The file-local helpers work on the open handle and find options by
 * name, while PageBuilder joins the frames of one page. Whether sane_init succeeded is kept in
 * m_ok, which decides if the device list and the scan may call SANE at all.
 */
#include "sane_scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>
#include <memory>
#include <vector>

namespace scanning {

namespace {

// Pages of one multi-page scan at most; a feeder that never runs dry stops here.
constexpr int kMaxPages = 500;

QString statusText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// Does not return, so callers need no branch after it. `what` is the short Latin-1 name of the
// failed step, such as "open" or "read".
[[noreturn]] void fail(const char *what, SANE_Status status)
{
    throw ScanError(QStringLiteral("Грешка на скенера (%1): %2").arg(QString::fromLatin1(what), statusText(status)));
}

// Closes the device however acquire ends, by a return or by an exception from SANE or from a
// callback.
struct HandleCloser
{
    void operator()(SANE_Handle handle) const
    {
        // The cancel comes first: SANE wants it after the last page as well as for a scan broken
        // off, and the handle is invalid once closed.
        sane_cancel(handle);
        sane_close(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Option numbers differ from backend to backend, only the names are standard, so the number is
// looked up each time. -1 means the device has no such option or did not tell its option count.
int optionIndex(SANE_Handle handle, const char *name)
{
    SANE_Int count = 0;
    // Option 0 holds the number of options, itself included, hence the search from 1 up to but not
    // including count.
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, i);
        if (d && d->name && std::strcmp(d->name, name) == 0)
            return i;
    }
    return -1;
}

// The feeder among the device's sources ("Automatic Document Feeder", "ADF", ...).
void chooseFeeder(SANE_Handle handle)
{
    const int index = optionIndex(handle, SANE_NAME_SCAN_SOURCE);
    if (index < 0)
        return;
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, index);
    // A source can be picked by name only from a settable list of strings; any other device keeps
    // the source it has.
    if (!d || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST
        || !SANE_OPTION_IS_SETTABLE(d->cap))
        return;
    for (const SANE_String_Const *s = d->constraint.string_list; *s; ++s) {
        const QString source = QString::fromLatin1(*s);
        if (source.contains(QLatin1String("Feeder"), Qt::CaseInsensitive)
            || source.contains(QLatin1String("ADF"), Qt::CaseInsensitive)) {
            // The backend expects a buffer of the option's full size, not just of the text's
            // length; the extra byte keeps the text terminated.
            std::vector<char> value(size_t(d->size) + 1, '\0');
            std::strncpy(value.data(), *s, size_t(d->size));
            // The status is not looked at here: hasFeeder reads the source back afterwards and so
            // shows whether the switch took effect.
            sane_control_option(handle, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
    }
}

// Judges by the source now in force, not by the list of possible ones. A device that did not take
// the switch therefore counts as having no feeder, and acquire asks morePages between pages.
bool hasFeeder(SANE_Handle handle)
{
    const int index = optionIndex(handle, SANE_NAME_SCAN_SOURCE);
    if (index < 0)
        return false;
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, index);
    if (!d || d->type != SANE_TYPE_STRING)
        return false;
    std::vector<char> value(size_t(d->size) + 1, '\0');
    if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return false;
    const QString source = QString::fromLatin1(value.data());
    return source.contains(QLatin1String("Feeder"), Qt::CaseInsensitive)
           || source.contains(QLatin1String("ADF"), Qt::CaseInsensitive);
}

// The option as a whole number, or 0 when it is absent, inactive or unreadable. The size check
// keeps out options holding several words, which would write past the single variable.
int optionValue(SANE_Handle handle, const char *name)
{
    const int index = optionIndex(handle, name);
    if (index < 0)
        return 0;
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, index);
    SANE_Word value = 0;
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->size != sizeof(SANE_Word)
        || sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return 0;
    // Fixed-point values carry 16 fraction bits: 19660800 / 65536 gives 300.
    return d->type == SANE_TYPE_FIXED ? qRound(SANE_UNFIX(value)) : int(value);
}

// The resolution of one direction, or the common one when the device has no separate ones.
int resolution(SANE_Handle handle, const char *name)
{
    const int own = optionValue(handle, name);
    return own > 0 ? own : optionValue(handle, SANE_NAME_SCAN_RESOLUTION);
}

// The bytes of one frame, however many lines it turns out to have.
QByteArray readFrame(SANE_Handle handle, const SANE_Parameters &p)
{
    QByteArray data;
    // SANE gives -1 lines when the length is not known beforehand; the count only reserves memory,
    // and the end of the frame is told by SANE_STATUS_EOF.
    if (p.lines > 0)
        data.reserve(qsizetype(p.bytes_per_line) * p.lines);
    std::vector<SANE_Byte> buffer(65536);
    for (;;) {
        SANE_Int length = 0;
        const SANE_Status status = sane_read(handle, buffer.data(), SANE_Int(buffer.size()), &length);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD)
            fail("read", status);
        // A read may deliver fewer bytes than the buffer holds, so just the reported length is
        // taken.
        data.append(reinterpret_cast<const char *>(buffer.data()), length);
    }
    return data;
}

// One sample of a line as 0..255: a set 1-bit sample is black; 16-bit samples
// come in the machine's byte order (the high byte is kept).
int sample(const uchar *line, int index, int depth)
{
    if (depth == 8)
        return line[index];
    if (depth == 16) {
        quint16 v;
        std::memcpy(&v, line + 2 * index, 2);
        return v >> 8;
    }
    // The leftmost sample sits in the top bit: index 10 is in byte 1, shifted right by 5.
    return (line[index / 8] >> (7 - index % 8)) & 1 ? 0 : 255;
}

// Builds the picture from the frames of one page (one frame for grey and RGB, three
// for a three-pass scanner).
class PageBuilder
{
public:
    void addFrame(const SANE_Parameters &p, const QByteArray &data)
    {
        const int width = p.pixels_per_line;
        // The height comes from the bytes received, since p.lines may be unknown. A last,
        // incomplete line is dropped: 1000 bytes at 300 a line make 3 lines.
        const int height = p.bytes_per_line > 0 ? int(data.size() / p.bytes_per_line) : 0;
        if (width <= 0 || height <= 0)
            return;
        const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
        if (p.format == SANE_FRAME_GRAY && p.depth == 1) {
            m_image = QImage(width, height, QImage::Format_Mono);
            m_image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)}); // SANE: bit set is black
            // Copied line by line because QImage pads its lines to 4 bytes and SANE's line length
            // may differ. A width of 1001 takes 126 bytes.
            for (int y = 0; y < height; ++y)
                std::memcpy(m_image.scanLine(y), bytes + qsizetype(y) * p.bytes_per_line, size_t((width + 7) / 8));
            return;
        }
        if (p.format == SANE_FRAME_GRAY) {
            m_image = QImage(width, height, QImage::Format_Grayscale8);
            for (int y = 0; y < height; ++y) {
                uchar *out = m_image.scanLine(y);
                const uchar *in = bytes + qsizetype(y) * p.bytes_per_line;
                for (int x = 0; x < width; ++x)
                    out[x] = uchar(sample(in, x, p.depth));
            }
            return;
        }
        if (p.format == SANE_FRAME_RGB) {
            m_image = QImage(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y) {
                auto *out = reinterpret_cast<QRgb *>(m_image.scanLine(y));
                const uchar *in = bytes + qsizetype(y) * p.bytes_per_line;
                for (int x = 0; x < width; ++x)
                    out[x] = qRgb(sample(in, 3 * x, p.depth), sample(in, 3 * x + 1, p.depth), sample(in, 3 * x + 2, p.depth));
            }
            return;
        }
        // One colour of a three-pass scan.
        if (m_image.format() != QImage::Format_RGB32 || m_image.width() != width || m_image.height() != height) {
            // The first colour makes the picture; later ones of the same size keep it and fill in
            // their own channel. A new QImage is uninitialised, so the fill clears the channels
            // still to come and makes the pixels opaque.
            m_image = QImage(width, height, QImage::Format_RGB32);
            m_image.fill(Qt::black);
        }
        // QRgb is laid out as 0xAARRGGBB. For green the mask is 0xFFFF00FF, which leaves red, blue
        // and alpha as they were.
        const int shift = p.format == SANE_FRAME_RED ? 16 : p.format == SANE_FRAME_GREEN ? 8 : 0;
        for (int y = 0; y < height; ++y) {
            auto *out = reinterpret_cast<QRgb *>(m_image.scanLine(y));
            const uchar *in = bytes + qsizetype(y) * p.bytes_per_line;
            for (int x = 0; x < width; ++x)
                out[x] = (out[x] & ~(0xFFu << shift)) | (QRgb(sample(in, x, p.depth)) << shift);
        }
    }
    QImage image() const { return m_image; }

private:
    QImage m_image;
};

} // namespace

QString Device::title() const
{
    // Trimming removes the space left when vendor or model is empty: only a model "M1" on "test:0"
    // gives "M1 (test:0)".
    const QString maker = QStringLiteral("%1 %2").arg(vendor, model).trimmed();
    return maker.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(maker, name);
}

// A failed start is not thrown but remembered, so that the program can run without a scanner.
Sane::Sane()
{
    SANE_Int version = 0;
    m_ok = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
}

Sane::~Sane()
{
    if (m_ok)
        sane_exit();
}

QList<Device> Sane::devices() const
{
    QList<Device> out;
    if (!m_ok)
        return out;
    const SANE_Device **list = nullptr;
    // SANE_FALSE asks for more than the local devices. Failure gives an empty list, the same as no
    // device found.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return out;
    // The list ends with a null pointer. SANE owns it and may replace it at the next call, so the
    // texts are copied into QStrings.
    for (int i = 0; list[i]; ++i)
        out << Device{QString::fromLocal8Bit(list[i]->name), QString::fromLocal8Bit(list[i]->vendor),
                      QString::fromLocal8Bit(list[i]->model), QString::fromLocal8Bit(list[i]->type)};
    return out;
}

// The outer loop runs once a page, the inner one once a frame. Both callbacks run while the device
// is still open.
int Sane::acquire(const QString &deviceName, bool multiPage, const std::function<bool(const Page &)> &onPage,
                  const std::function<bool()> &morePages)
{
    if (!m_ok)
        throw ScanError(QStringLiteral("На този компютър няма настроен скенер.\nA scanner is not configured on your computer"));
    SANE_Handle raw = nullptr;
    const SANE_Status opened = sane_open(deviceName.toLocal8Bit().constData(), &raw);
    if (opened != SANE_STATUS_GOOD)
        fail("open", opened);
    Handle handle(raw);
    // Every option's descriptor read once, as frontends do: some backends (the test
    // backend among them) refuse to work with options that were never described.
    SANE_Int optionCount = 0;
    if (sane_control_option(raw, 0, SANE_ACTION_GET_VALUE, &optionCount, nullptr) == SANE_STATUS_GOOD)
        for (int i = 1; i < optionCount; ++i)
            sane_get_option_descriptor(raw, i);
    // The source is switched before the resolution is asked, as setting one SANE option may change
    // others.
    if (multiPage)
        chooseFeeder(raw);
    const bool feeder = multiPage && hasFeeder(raw);
    // Asked before the scan: some backends answer no option while a page is under way.
    const int dpiX = resolution(raw, SANE_NAME_SCAN_X_RESOLUTION);
    const int dpiY = resolution(raw, SANE_NAME_SCAN_Y_RESOLUTION);

    int pages = 0;
    while (pages < kMaxPages) {
        // New for each page, so that a three-pass page never mixes with the colours of the page
        // before.
        PageBuilder builder;
        for (bool last = false; !last;) {
            const SANE_Status started = sane_start(raw);
            // Running out of sheets is the normal end only after a page was delivered; on the
            // first start it is reported as an error.
            if (started == SANE_STATUS_NO_DOCS && pages > 0)
                return pages; // the feeder is empty
            if (started != SANE_STATUS_GOOD)
                fail("start", started);
            SANE_Parameters p;
            const SANE_Status got = sane_get_parameters(raw, &p);
            if (got != SANE_STATUS_GOOD)
                fail("parameters", got);
            // PageBuilder and sample handle just these depths, and single bits only as black and
            // white.
            if ((p.depth != 1 && p.depth != 8 && p.depth != 16) || (p.depth == 1 && p.format != SANE_FRAME_GRAY))
                throw ScanError(QStringLiteral("Скенерът подава изображение във вид, който програмата не познава."));
            builder.addFrame(p, readFrame(raw, p));
            last = p.last_frame != 0;
        }
        Page page{builder.image(), dpiX, dpiY};
        if (page.image.isNull())
            throw ScanError(QStringLiteral("Скенерът не подаде изображение."));
        if (page.dpiX > 0 && page.dpiY > 0) {
            // QImage keeps dots per metre: 300 dpi / 0.0254 is rounded to 11811. With either
            // resolution unknown, QImage's default stays.
            page.image.setDotsPerMeterX(qRound(page.dpiX / 0.0254));
            page.image.setDotsPerMeterY(qRound(page.dpiY / 0.0254));
        }
        // Counted before the callback, so the page at which onPage stops the scan is included in
        // the result.
        ++pages;
        if (!onPage(page) || !multiPage)
            break;
        // Without a feeder the same sheet would be scanned again at once, so going on needs a
        // morePages that says yes.
        if (!feeder && (!morePages || !morePages()))
            break;
    }
    return pages;
}

} // namespace scanning
