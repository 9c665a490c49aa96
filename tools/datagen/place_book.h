#pragma once

#include <QList>
#include <QString>

class RandomSource;

struct Settlement
{
    QString code;      // EKNM.NASMECODE, five characters
    QString region;    // REGIONS.REGIONCODE
    QString allName;   // "гр. Варна"
    int postalCode = 0;
    bool town = false;
};

struct StreetEntry
{
    int id = 0;
    QString allName;   // "ул. Шипка"
};

// The places that addresses are made of: the administration's own settlement,
// the settlements of its municipality, the whole country and the streets.
class PlaceBook
{
public:
    Settlement own;
    QList<Settlement> local;     // the municipality's settlements, the own one included
    QList<Settlement> towns;     // every town of the country
    QList<Settlement> villages;  // every village of the country
    QList<StreetEntry> streets;

    // Where an object is: mostly the own town, now and then a village of the municipality.
    const Settlement &objectPlace(RandomSource &rng) const;
    // Where a person or a firm lives: mostly in the municipality, else anywhere.
    const Settlement &residence(RandomSource &rng) const;
    const StreetEntry &street(RandomSource &rng) const;
};
