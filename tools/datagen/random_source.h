#pragma once

#include <QList>
#include <QtGlobal>

// A seeded pseudo-random source whose sequence is the same on every machine and
// library (the standard distributions are not), so that a seed always gives the
// same data set. xoshiro256** seeded through splitmix64.
class RandomSource
{
public:
    explicit RandomSource(quint64 seed);

    quint64 next();
    // 0 <= value < n; n > 0.
    int below(int n);
    // lo <= value <= hi.
    int between(int lo, int hi);
    // 0 <= value < 1.
    double uniform();
    bool chance(double probability) { return uniform() < probability; }
    // An index chosen with the given relative weights (all >= 0, at least one > 0).
    int weighted(const QList<int> &weights);

    template<typename T>
    const T &pick(const QList<T> &items)
    {
        return items.at(below(int(items.size())));
    }

    // An independent source for one part of the data set, so that changing how
    // much one part draws leaves the others as they were.
    RandomSource fork(quint64 stream) const;

private:
    quint64 m_seed;
    quint64 m_state[4];
};
