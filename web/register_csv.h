#pragma once

#include "register_snapshot.h"

#include <QByteArray>
#include <QList>

namespace web {

// The documents as CSV for open data (RFC 4180): UTF-8, comma-separated, CRLF line
// ends, a header row with the JSON API's field names, every field in double quotes.
QByteArray documentsCsv(const QList<PublicDocument> &documents);

} // namespace web
