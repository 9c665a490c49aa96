#pragma once

#include <QString>
#include <QStringList>
#include <QVariantHash>

// What the clerk typed into the operator search.
struct OmanSearchCriteria
{
    QString fdelo;   // firm file, compared as typed
    QString dnom;    // tax number, EGN or ENCh, compared as typed
    QString bulstat; // compared trimmed
    QString name;    // any part of the name, letter case ignored

    // True when no field holds more than blanks: there is nothing to search for.
    bool isEmpty() const;
};

// A search of the operators register: its statement and the values bound to it.
struct OmanSearchStatement
{
    QString sql;
    QVariantHash parameters;
};

// The statement over OMANAGERS for the filled criteria only, each value a bound
// parameter: the identifiers by equality (each has its index), the name by a
// case-insensitive LIKE with '%' on both sides.
OmanSearchStatement BuildOmanSearch(const OmanSearchCriteria &c);

// The search with every field filled, for checking it against the schema.
QStringList omanSearchStatements();
