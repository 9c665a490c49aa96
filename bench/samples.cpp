/*
 * Reduces the collected measurements to their median, smallest and largest value and hands the
 * three to the benchmark as counters; without measurements each of them is -1.
 */
#include "samples.h"

#include <benchmark/benchmark.h>

#include <algorithm>

double Samples::median() const
{
    if (m_values.empty())
        return -1;
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // Sorted 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double Samples::min() const
{
    return m_values.empty() ? -1 : *std::min_element(m_values.begin(), m_values.end());
}

double Samples::max() const
{
    return m_values.empty() ? -1 : *std::max_element(m_values.begin(), m_values.end());
}

void Samples::setCounters(benchmark::State &state, const std::string &name) const
{
    state.counters[name] = median();
    state.counters[name + "_min"] = min();
    state.counters[name + "_max"] = max();
}
