#pragma once

#include <string>
#include <vector>

namespace benchmark {
class State;
}

// The measurements of one quantity over a benchmark's iterations. The machine is
// shared, so the report quotes the median and the range, never a mean that one slow
// run can move.
class Samples
{
public:
    void add(double value) { m_values.push_back(value); }
    bool isEmpty() const { return m_values.empty(); }
    double median() const;
    double min() const;
    double max() const;

    // The counters NAME (the median), NAME_min and NAME_max of the benchmark.
    void setCounters(benchmark::State &state, const std::string &name) const;

private:
    std::vector<double> m_values;
};
