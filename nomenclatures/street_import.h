#pragma once

#include "address_store.h"

#include <QByteArray>
#include <QStringList>

// The municipality's streets from a file of its own: a kind (ул., бул., пл. ...) and a
// name on each line, separated by ';' or ',', in UTF-8 or Windows-1251. A first line
// that names the columns is skipped.
struct StreetImport
{
    QList<StreetRecord> streets; // the new ones, with their full names
    QStringList problems;        // "ред N: ..." for each line left out
};

// The streets of the file that the register does not hold yet (nor an earlier line):
// each line left out is named with its number and why.
StreetImport ReadStreetImport(const QByteArray &bytes, const QList<StreetRecord> &existing);
