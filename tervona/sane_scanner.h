#pragma once

#include "util/clerk_error.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// Scanning through SANE: the devices the installation's backends see, and the
// pages one acquisition delivers.
namespace scanning {

struct Device
{
    QString name;   // what SANE opens, e.g. "test:0"
    QString vendor;
    QString model;
    QString type;
    QString title() const;
};

// A failure of the scanner or its backend; the text is the clerk's message.
class ScanError : public ClerkError
{
public:
    using ClerkError::ClerkError;
};

// One delivered page and the resolution it was scanned at.
struct Page
{
    QImage image;
    int dpiX = 0;
    int dpiY = 0;
};

// SANE for as long as the object lives (sane_init ... sane_exit).
class Sane
{
public:
    Sane();
    ~Sane();
    Sane(const Sane &) = delete;
    Sane &operator=(const Sane &) = delete;

    bool available() const { return m_ok; }
    // The devices present now (network ones too when the backends look for them).
    QList<Device> devices() const;

    // Scans from the device. A multi-page scan takes the pages the document
    // feeder holds (the source is switched to the feeder when the device has
    // one); without a feeder `morePages` is asked after each page. onPage gets
    // each page as it arrives and returns false to stop. Returns the number of
    // pages. Throws ScanError.
    int acquire(const QString &deviceName, bool multiPage, const std::function<bool(const Page &)> &onPage,
                const std::function<bool()> &morePages = {});

private:
    bool m_ok = false;
};

} // namespace scanning
