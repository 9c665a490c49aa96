#pragma once

#include "place_book.h"

#include <QHash>
#include <QString>

namespace fb {
class Database;
}
class RandomSource;

// Makes sure the database knows the places the data set needs and reads them:
// the settlements (imported from the national classifier's tables in
// `ekatteDir` when the database has none, or a small built-in list of real
// settlements when the tables are not there), the administration's own data in
// CFG (a large municipality, when none is set) and its streets.
class PlaceLoader
{
public:
    PlaceLoader(fb::Database &db, QString ekatteDir);

    PlaceBook load(RandomSource &rng);
    // What the loader did, for the program's report.
    QString note() const { return m_note; }

private:
    int settlementCount();
    void importClassifier();
    void insertBuiltInSettlements();
    void ensureAdministration(RandomSource &rng);
    void ensureStreets();
    QHash<QString, int> postalCodes() const;
    PlaceBook readPlaces();

    fb::Database &m_db;
    QString m_ekatteDir;
    QString m_note;
};
