#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// Replaces ":name" placeholders outside literals and comments with "?";
// returns the names in order of appearance (positional "?" give empty names).
QString translateNamedParameters(const QString &sql, QStringList *namesInOrder);

} // namespace fb
