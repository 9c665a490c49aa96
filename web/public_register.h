#pragma once

#include "search_request.h"

#include "db/database.h"

#include <QList>
#include <QString>

// Reads the published views of the register (KV_WEB_*). The web service's database
// user holds only the role that may select these views.
namespace web {

// Everything the public sees of one issued document. Nothing else is read.
struct PublicDocument
{
    QString kind;
    QString number;
    QString issued;     // "dd.mm.yyyy" as the register keeps it
    QString validUntil; // "dd.mm.yyyy", empty for a document without a term
    QString operatorName;
    QString bulstat;    // a trader's only, empty otherwise
    QString objectKind;
    QString objectName;
    QString settlement;
    QString address;    // the object's street and number
};

struct SearchResult
{
    int total = 0;
    QList<PublicDocument> documents;
};

struct DocumentKind
{
    int id = 0;
    QString name;
};

class PublicRegister
{
public:
    explicit PublicRegister(fb::Database &db) : m_db(db) {}

    // Whether the administrator has published the register (Props.HasWeb).
    bool isPublished();
    QList<DocumentKind> kinds();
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
