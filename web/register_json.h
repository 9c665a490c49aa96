#pragma once

#include "public_register.h"

#include <QJsonObject>
#include <QStringList>

namespace web {

// The names of every field a document of the JSON API can hold, in order; the CSV's
// columns are the same.
QStringList documentFieldNames();
// The fields of one document in that order, as the CSV writes them ("" for none).
QStringList documentFieldTexts(const PublicDocument &document);

QJsonObject documentsJson(const SearchFilters &filters, const SearchResult &result);
QJsonObject kindsJson(const QList<DocumentKind> &kinds);
QJsonObject errorJson(const QString &message);
// The answer to a verification code: the document's published fields and its state.
QJsonObject verifiedJson(const QString &code, const VerifiedDocument &verified, const QDateTime &checkedAt);

// A time as the answers give it: ISO 8601 with the offset ("2025-03-10T14:05:00+02:00").
QString isoTime(const QDateTime &time);

} // namespace web
