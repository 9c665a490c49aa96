// The number analysis reads one kind's numbers of one year in one ordered statement and
// finds the gaps in that pass; the register report reads a whole year's documents with
// their objects, operators and representatives in four statements and writes
// "Regspr.Rtf". Both on the kind and year with the most documents of the data set.
#include "bench_reports.h"
#include "bench_context.h"

#include "db/query.h"
#include "reports/number_analysis_store.h"
#include "reports/register_report_print.h"
#include "reports/register_report_store.h"
#include "report/rtf_report.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct KindYear
{
    int kind = 0;
    int year = 0;
};

// The kind and year with the most documents.
KindYear busiestKindYear()
{
    fb::ReadScope tr(BenchContext::instance().db());
    fb::Query q(tr, "Select first 1 KindDoc, ny from Docs group by KindDoc, ny order by count(*) desc");
    KindYear k;
    if (q.execFirst()) {
        k.kind = q.toInt(QStringLiteral("KINDDOC"));
        k.year = q.toInt(QStringLiteral("NY"));
    }
    return k;
}

// The year with the most documents.
int busiestYear()
{
    fb::ReadScope tr(BenchContext::instance().db());
    fb::Query q(tr, "Select first 1 ny from Docs group by ny order by count(*) desc");
    return q.execFirst() ? q.toInt(QStringLiteral("NY")) : 0;
}

void missingNumbers(benchmark::State &state)
{
    const KindYear k = busiestKindYear();
    NumberAnalysisStore store(BenchContext::instance().db());
    NumberSequence s;
    for (auto _ : state)
        s = store.sequence(k.year, k.kind);
    state.counters["max_number"] = s.maxNumber;
    state.counters["unused"] = double(s.unused.size());
}

void lastNumbers(benchmark::State &state)
{
    const KindYear k = busiestKindYear();
    NumberAnalysisStore store(BenchContext::instance().db());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.lastNumber(k.year, k.kind));
}

// The whole year, every document with its details, read and written as the dialog does.
void registerReportOfYear(benchmark::State &state)
{
    RegisterReportCondition c;
    c.fromMonth = 1;
    c.toMonth = 12;
    c.fromYear = c.toYear = busiestYear();
    const RegisterReportQuery query = BuildRegisterReport(c);
    RegisterReportStore store(BenchContext::instance().db());
    // KOVENTA_BENCH_KEEP_REPORT names a folder where the last file is kept, to compare
    // the output of two versions.
    QTemporaryDir out;
    const QString keep = qEnvironmentVariable("KOVENTA_BENCH_KEEP_REPORT");
    qint64 bytes = 0;
    int docs = 0;
    for (auto _ : state) {
        report::RtfReport run(QStringLiteral("Regspr.Rtf"), QStringLiteral("Regspr"),
                              report::TemplatePurpose::GenerateDocument);
        run.setOutputDirectory(keep.isEmpty() ? out.path() : keep);
        RegisterReportBands bands(store.read(query, run.fieldNames()));
        docs = bands.documentCount();
        bands.attach(run, QStringLiteral("ОБЩИНА Варна"), query.description);
        bytes = QFileInfo(run.generate()).size();
    }
    state.counters["documents"] = docs;
    state.counters["bytes"] = double(bytes);
}

} // namespace

void registerReportBenchmarks()
{
    benchmark::RegisterBenchmark("reports/MissingNumbers_kind_year", missingNumbers)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("reports/LastNumbers_kind_year", lastNumbers)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("reports/Regspr_year", registerReportOfYear)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}
