/*
 * Turns one seed into a repeatable stream of 64-bit numbers and derives bounded integers,
 * fractions and weighted choices from it. Draws advance one shared four-word state through next(),
 * so adding or reordering a draw changes what later callers get.
 */
#include "random_source.h"

namespace {

quint64 splitmix64(quint64 &x)
{
    quint64 z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

quint64 rotl(quint64 x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

RandomSource::RandomSource(quint64 seed) : m_seed(seed)
{
    quint64 x = seed;
    for (quint64 &s : m_state)
        s = splitmix64(x);
}

quint64 RandomSource::next()
{
    const quint64 result = rotl(m_state[1] * 5, 7) * 9;
    const quint64 t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

int RandomSource::below(int n)
{
    if (n <= 1)
        return 0;
    // Rejection keeps every value equally likely.
    const quint64 range = quint64(n);
    // A multiple of n, so the remainders below it are evenly spread. For n = 10 the remainder is 5
    // and the top six values are drawn again.
    const quint64 limit = ~quint64(0) - (~quint64(0) % range);
    quint64 v = next();
    while (v >= limit)
        v = next();
    return int(v % range);
}

int RandomSource::between(int lo, int hi)
{
    return hi <= lo ? lo : lo + below(hi - lo + 1);
}

double RandomSource::uniform()
{
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

int RandomSource::weighted(const QList<int> &weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    int r = below(total);
    for (int i = 0; i < weights.size(); ++i) {
        if (r < weights.at(i))
            return i;
        r -= weights.at(i);
    }
    return int(weights.size()) - 1;
}

// Starts from the seed and not from the current state, so a fork is the same however many numbers
// were drawn before it.
RandomSource RandomSource::fork(quint64 stream) const
{
    quint64 x = m_seed ^ (stream * 0xD1B54A32D192ED03ULL);
    return RandomSource(splitmix64(x));
}
