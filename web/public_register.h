#pragma once

#include "register_snapshot.h"
#include "search_request.h"

#include "db/database.h"

#include <QList>
#include <QString>

#include <memory>

// Reads the published views of the register (KV_WEB_*). The web service's database
// user holds only the role that may select these views.
namespace web {

class PublicRegister
{
public:
    explicit PublicRegister(fb::Database &db) : m_db(db) {}

    // Whether the administrator has published the register (Props.HasWeb).
    bool isPublished();
    QList<DocumentKind> kinds();
    // Every published document and the kinds, for the service to search in memory.
    std::shared_ptr<const RegisterSnapshot> readSnapshot();
    // The same search as one statement over the view. The service answers from its
    // snapshot; this is what the snapshot's answers are held against.
    SearchResult search(const SearchFilters &filters);

private:
    fb::Database &m_db;
};

// The statement text for these filters: fixed conditions only, every value a parameter.
struct SearchStatement
{
    QString where; // " where ..." or empty
    QList<QPair<QString, QVariant>> values;
};
SearchStatement searchStatement(const SearchFilters &filters);

} // namespace web
