#pragma once

#include "public_register.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace web {

// What every page shows of the municipality: its name, crest, address and contacts.
struct SiteHeading
{
    Municipality municipality;
    bool hasCrest = false; // served at /crest
    QString email;         // a contact address of the register's own (web setting), may be empty
    QDateTime refreshed;   // when the register shown was read; invalid before the first reading
};

// The Bulgarian search page: the form, and the results when a search was made or the
// message when it could not be. Plain HTML with no script at all, so that it is the same
// page with scripts on and off; under 600 px each document is a card.
struct PageContent
{
    SiteHeading heading;
    SearchFilters filters;
    QList<DocumentKind> kinds;
    std::optional<SearchResult> result; // none before the first search
    QString error;
};

QByteArray renderPage(const PageContent &content);

// The answer to a verification code: the document's state today and its published fields.
QByteArray renderVerifiedPage(const SiteHeading &heading, const QString &code, const VerifiedDocument &verified,
                              const QDateTime &checkedAt);
// The page of a code that no document carries (answered with 404).
QByteArray renderUnknownCodePage(const SiteHeading &heading);

} // namespace web
