/*
 * Shapes search results, kinds and error messages into the JSON objects of the web register. The
 * names and order of a document's fields are set once, in fields, from which both
 * documentFieldNames and documentsJson draw, so a field added there shows up in both.
 */
#include "register_json.h"

#include <QJsonArray>

namespace web {
namespace {

// The key stays in the object with null, so each document has the same set of keys.
QJsonValue orNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// A list and not a QJsonObject, which sorts its keys and would lose this order for
// documentFieldNames.
QList<QPair<QString, QJsonValue>> fields(const PublicDocument &d)
{
    return {
        {QStringLiteral("kind"), d.kind},
        {QStringLiteral("number"), d.number},
        {QStringLiteral("issued"), d.issued},
        {QStringLiteral("validUntil"), orNull(d.validUntil)},
        {QStringLiteral("operator"), d.operatorName},
        {QStringLiteral("bulstat"), orNull(d.bulstat)},
        {QStringLiteral("objectKind"), d.objectKind},
        {QStringLiteral("object"), d.objectName},
        {QStringLiteral("settlement"), d.settlement},
        {QStringLiteral("address"), d.address},
    };
}

} // namespace

QStringList documentFieldNames()
{
    QStringList names;
    // An empty document will do, since the names do not depend on its values.
    for (const auto &field : fields(PublicDocument{}))
        names << field.first;
    return names;
}

QJsonObject documentsJson(const SearchFilters &filters, const SearchResult &result)
{
    QJsonArray documents;
    for (const PublicDocument &d : result.documents) {
        QJsonObject o;
        for (const auto &[name, value] : fields(d))
            o.insert(name, value);
        documents.append(o);
    }
    // Rounds up: 41 documents at 20 to a page give (41 + 19) / 20 = 3 pages, and none give 0. The
    // page size must be above zero.
    const int pages = (result.total + filters.pageSize - 1) / filters.pageSize;
    return {
        {QStringLiteral("page"), filters.page},
        {QStringLiteral("size"), filters.pageSize},
        {QStringLiteral("total"), result.total},
        {QStringLiteral("pages"), pages},
        {QStringLiteral("documents"), documents},
    };
}

QJsonObject kindsJson(const QList<DocumentKind> &kinds)
{
    QJsonArray list;
    for (const DocumentKind &k : kinds)
        list.append(QJsonObject{{QStringLiteral("id"), k.id}, {QStringLiteral("name"), k.name}});
    return {{QStringLiteral("kinds"), list}};
}

QJsonObject errorJson(const QString &message)
{
    return {{QStringLiteral("error"), message}};
}

} // namespace web
