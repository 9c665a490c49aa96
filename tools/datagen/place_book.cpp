#include "place_book.h"

#include "random_source.h"

const Settlement &PlaceBook::objectPlace(RandomSource &rng) const
{
    if (local.size() <= 1 || rng.chance(0.85))
        return own;
    return rng.pick(local);
}

const Settlement &PlaceBook::residence(RandomSource &rng) const
{
    const double r = rng.uniform();
    if (r < 0.70 || (towns.isEmpty() && villages.isEmpty()))
        return objectPlace(rng);
    if (r < 0.93 || villages.isEmpty())
        return towns.isEmpty() ? rng.pick(villages) : rng.pick(towns);
    return rng.pick(villages);
}

const StreetEntry &PlaceBook::street(RandomSource &rng) const
{
    // A town's life gathers on its main streets: the first of the list are the busiest.
    const int n = int(streets.size());
    if (n > 20 && rng.chance(0.35))
        return streets.at(rng.below(20));
    return streets.at(rng.below(n));
}
