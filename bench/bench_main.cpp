// koventa-bench: the registers and counters on a full-size data set.
//   koventa-bench --database PATH [--report docs/performance.md] [benchmark options]
#include "bench_context.h"
#include "bench_counters.h"
#include "bench_dashboard.h"
#include "bench_documents.h"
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
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--database") && i + 1 < argc)
            database = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QStringLiteral("--report") && i + 1 < argc)
            report = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QApplication app(restCount, rest.data());
    // A server's database is named "host/port:path"; its password is in KOVENTA_BENCH_PASSWORD.
    const bool onServer = database.contains(QLatin1Char(':'));
    if (database.isEmpty() || (!onServer && !QFileInfo::exists(database))) {
        QTextStream(stderr) << "Give the data set with --database PATH (scripts/bench.sh makes it).\n";
        return 2;
    }
    BenchContext::setDatabase(onServer ? database : QFileInfo(database).absoluteFilePath());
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
    registerStartupBenchmarks();
    registerDashboardBenchmarks();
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
