/*
 * Turns documents, kinds, verification results and errors into JSON objects, and gives the CSV its
 * columns. Both formats draw on one list of name and value pairs, fields(), so a field added there
 * appears in both.
 */
#include "register_json.h"

#include <QJsonArray>

namespace web {
namespace {

QJsonValue orNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The order here is the order of the CSV columns; QJsonObject sorts its keys, so the JSON doesn't
// show it.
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
    // An empty document is enough, since the names don't depend on the values.
    for (const auto &field : fields(PublicDocument{}))
        names << field.first;
    return names;
}

QStringList documentFieldTexts(const PublicDocument &document)
{
    QStringList texts;
    // toString() gives "" for null and for anything that is not a string, so a field added as a
    // number would come out blank in the CSV.
    for (const auto &field : fields(document))
        texts << field.second.toString();
    return texts;
}

QString isoTime(const QDateTime &time)
{
    // Qt writes no offset for a plain local time; converting it to its own fixed offset makes the
    // "+02:00" appear.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

namespace {

QJsonObject documentJson(const PublicDocument &d)
{
    QJsonObject o;
    for (const auto &[name, value] : fields(d))
        o.insert(name, value);
    return o;
}

} // namespace

QJsonObject documentsJson(const SearchFilters &filters, const SearchResult &result)
{
    QJsonArray documents;
    for (const PublicDocument &d : result.documents)
        documents.append(documentJson(d));
    // Rounds up: 41 documents at 20 a page give (41 + 19) / 20 = 3, and none give 0. The page size
    // must be above 0.
    const int pages = (result.total + filters.pageSize - 1) / filters.pageSize;
    return {
        {QStringLiteral("page"), filters.page},
        {QStringLiteral("size"), filters.pageSize},
        {QStringLiteral("total"), result.total},
        {QStringLiteral("pages"), pages},
        {QStringLiteral("refreshed"), isoTime(result.readAt)},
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

QJsonObject verifiedJson(const QString &code, const VerifiedDocument &verified, const QDateTime &checkedAt)
{
    return {
        {QStringLiteral("code"), code},
        {QStringLiteral("state"), verified.stateName()},
        {QStringLiteral("stateText"), verified.stateText()},
        {QStringLiteral("checked"), isoTime(checkedAt)},
        {QStringLiteral("document"), documentJson(verified.document)},
    };
}

} // namespace web
