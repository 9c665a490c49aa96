// koventa-bench: the registers and counters on a full-size data set.
//   koventa-bench --database PATH [--demo-database DEMO] [--copies DIR] [--report docs/performance.md]
//                 [benchmark options]
// PATH (the full data set) and DEMO (the demonstration one, for the procedures' costs on both)
// are never written: the run works on copies of them, made in DIR (beside them when not given).
#include "bench_context.h"
#include "bench_counters.h"
#include "bench_dashboard.h"
#include "bench_documents.h"
#include "bench_procedures.h"
#include "bench_registers.h"
#include "bench_annual.h"
#include "bench_reports.h"
#include "bench_searches.h"
#include "bench_scanning.h"
#include "bench_startup.h"
#include "results_report.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QString database;
    QString report;
    QString copies;
    QString demo;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--database") && i + 1 < argc)
            database = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QStringLiteral("--report") && i + 1 < argc)
            report = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QStringLiteral("--copies") && i + 1 < argc)
            copies = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QStringLiteral("--demo-database") && i + 1 < argc)
            demo = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QApplication app(restCount, rest.data());
    // A server's database is named "host/port:path" (its file on this machine, to be copied);
    // its password is in KOVENTA_BENCH_PASSWORD.
    if (database.isEmpty() || !QFileInfo::exists(DataSetCopy::fileOf(database))) {
        QTextStream(stderr) << "Give the data set with --database PATH (scripts/bench.sh makes it).\n";
        return 2;
    }
    if (!demo.isEmpty() && !QFileInfo::exists(DataSetCopy::fileOf(demo))) {
        QTextStream(stderr) << "The demonstration data set " << demo << " does not exist.\n";
        return 2;
    }
    const bool onServer = database.contains(QLatin1Char(':'));
    BenchContext::setDataSet(onServer ? database : QFileInfo(database).absoluteFilePath(), copies);
    try {
        BenchContext::instance().tableSizes();
    } catch (const std::exception &e) {
        QTextStream(stderr) << "Cannot open " << database << ": " << e.what() << '\n';
        return 1;
    }

    benchmark::Initialize(&restCount, rest.data());
    registerRegisterBenchmarks();
    registerSearchBenchmarks();
    registerCounterBenchmarks();
    registerDocumentBenchmarks();
    registerAnnualBenchmarks();
    registerScanningBenchmarks();
    registerReportBenchmarks();
    registerDashboardBenchmarks();
    registerProcedureBenchmarks(demo.isEmpty() || demo.contains(QLatin1Char(':')) ? demo
                                                                                  : QFileInfo(demo).absoluteFilePath());
    registerStartupBenchmarks(); // last: its cold start empties the file cache
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (!report.isEmpty()) {
        if (!ResultsReport(reporter.results()).writeInto(report)) {
            QTextStream(stderr) << "Cannot write " << report << '\n';
            return 1;
        }
        QTextStream(stdout) << "Results written into " << report << '\n';
    }
    return 0;
}
