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

private:
    fb::Database &m_db;
};

} // namespace web
