#pragma once

#include "public_register.h"

#include <QJsonObject>
#include <QStringList>

namespace web {

// The names of every field a document of the JSON API can hold, in order.
QStringList documentFieldNames();

QJsonObject documentsJson(const SearchFilters &filters, const SearchResult &result);
QJsonObject kindsJson(const QList<DocumentKind> &kinds);
QJsonObject errorJson(const QString &message);

} // namespace web
