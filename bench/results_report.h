#pragma once

#include <benchmark/benchmark.h>

#include <QHash>
#include <QString>

class QTextStream;

// Collects what the benchmarks measured while they print as usual.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    struct Result
    {
        double ms = 0;              // mean real (or manual) time of one iteration
        double itemsPerSecond = 0;
        QHash<QString, double> counters;
    };

    void ReportRuns(const std::vector<Run> &runs) override;
    const QHash<QString, Result> &results() const { return m_results; }

private:
    QHash<QString, Result> m_results; // by benchmark name, "objects/full_load/..."
};

// Writes the results, the machine and the data size as the measured section of
// docs/performance.md (between its two marker lines; the rest of the file is kept).
class ResultsReport
{
public:
    explicit ResultsReport(const QHash<QString, CollectingReporter::Result> &results) : m_results(results) {}

    QString markdown() const;
    bool writeInto(const QString &path) const;

    static constexpr const char *kBegin = "<!-- measured: begin (written by koventa-bench --report) -->";
    static constexpr const char *kEnd = "<!-- measured: end -->";

private:
    // The result whose name starts with the prefix ("objects/full_load").
    const CollectingReporter::Result *find(const QString &prefix) const;
    const CollectingReporter::Result *findThreads(const QString &prefix, int threads) const;
    double ms(const QString &prefix) const;
    // A counter of the result whose name starts with the prefix; -1 when absent.
    double counter(const QString &prefix, const QString &name) const;
    // "median (min–max)" of the counters NAME, NAME_min and NAME_max (samples.h).
    QString spread(const QString &prefix, const QString &name, int decimals = 1) const;

    void registersSection(QTextStream &out) const;
    void proceduresSection(QTextStream &out) const;

    const QHash<QString, CollectingReporter::Result> &m_results;
};
