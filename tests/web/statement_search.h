#pragma once

#include "register_snapshot.h"
#include "search_request.h"

namespace fb {
class Database;
}

namespace webtest {

// The register's search as one statement over the published view, as the service once
// answered it: the service now answers from its snapshot in memory, and this is what
// the snapshot's answers are held against.
web::SearchResult searchByStatement(fb::Database &db, const web::SearchFilters &filters);

} // namespace webtest
