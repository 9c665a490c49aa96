/*
 * Supplies the site's pictures and its crawler rules as bytes in memory. loadCrest() reads a file
 * of limited size, and contentTypeOf() judges its kind; what it does not recognise is refused with
 * a reason in *error. The icon comes from the program's own resources.
 */
#include "site_assets.h"

#include <QFile>

namespace web {
namespace {

constexpr qint64 kLargestCrest = 1024 * 1024;

QByteArray contentTypeOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "image/jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "image/gif";
    // A RIFF file carries its length in bytes 4 to 7, so the WEBP mark is looked for at byte 8.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    // An SVG is shown as a picture only: the answers' Content-Security-Policy keeps any
    // script in it from running, should the file be opened by itself.
    const QByteArray head = bytes.left(512).trimmed();
    if ((head.startsWith("<?xml") || head.startsWith("<svg")) && bytes.left(4096).contains("<svg"))
        return "image/svg+xml";
    return {};
}

} // namespace

std::optional<Picture> loadCrest(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the crest %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Checked before readAll(), so an oversized file is not loaded; exactly 1048576 bytes still
    // pass.
    if (file.size() > kLargestCrest) {
        *error = QStringLiteral("The crest %1 is larger than 1 MiB").arg(path);
        return std::nullopt;
    }
    Picture crest{file.readAll(), {}};
    crest.contentType = contentTypeOf(crest.bytes);
    if (crest.contentType.isEmpty()) {
        *error = QStringLiteral("The crest %1 is not a PNG, JPEG, GIF, WebP or SVG picture").arg(path);
        return std::nullopt;
    }
    return crest;
}

const Picture &favicon()
{
    static const Picture icon = [] {
        QFile file(QStringLiteral(":/web/favicon.png"));
        file.open(QIODevice::ReadOnly);
        return Picture{file.readAll(), "image/png"};
    }();
    return icon;
}

QByteArray robotsTxt()
{
    // The longest matching rule wins, so the CSV's Allow beats the Disallow of /api/. Its $ ends
    // the match, which leaves the CSV with a query disallowed.
    return "User-agent: *\n"
           "Allow: /api/documents.csv$\n"
           "Disallow: /?\n"
           "Disallow: /verify/\n"
           "Disallow: /api/\n";
}

} // namespace web
