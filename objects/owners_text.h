#pragma once

#include "data/datam.h"

#include <QList>
#include <QString>

namespace fb {
class Database;
class Transaction;
} // namespace fb

// The owners of an object as one text for documents, each item in only when its
// option ("Owners.ini") is on; read as the owners are now, in a scope of its own or
// in the caller's transaction.
QString ObjectOwnersText(fb::Database &db, const QList<TRegSetting> &options, int objectId);
QString ObjectOwnersText(fb::Transaction &tr, const QList<TRegSetting> &options, int objectId);

// The statements the owners text runs.
QStringList ownersTextStatements();
