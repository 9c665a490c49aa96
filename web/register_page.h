#pragma once

#include "public_register.h"

#include <QByteArray>
#include <optional>

namespace web {

// The Bulgarian search page: the form, and the results when a search was made or the
// message when it could not be. Plain HTML that works without scripts.
struct PageContent
{
    SearchFilters filters;
    QList<DocumentKind> kinds;
    std::optional<SearchResult> result; // none before the first search
    QString error;
};

QByteArray renderPage(const PageContent &content);

} // namespace web
