#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace fb {

// The texts of the UTF-8 statement literals a store runs: what its statements() lists
// for the schema tests to prepare against a fresh and an upgraded database.
inline QStringList statementTexts(std::initializer_list<const char *> literals)
{
    QStringList out;
    for (const char *s : literals)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace fb
