#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The files of the site that are not the register: the crest the administrator sets,
// the icon, and the rules for crawlers.
namespace web {

struct Picture
{
    QByteArray bytes;
    QByteArray contentType;
};

// The crest from its file (page/crest): PNG, JPEG, GIF, WebP or SVG, at most 1 MiB, its
// kind read from its first bytes and not from its name. On failure the reason in *error.
std::optional<Picture> loadCrest(const QString &path, QString *error);

// The site's icon (a document with a tick, PNG).
const Picture &favicon();

// Crawlers may read the start page and the open-data CSV; searches, single codes and
// the API's pages are not for an index.
QByteArray robotsTxt();

} // namespace web
