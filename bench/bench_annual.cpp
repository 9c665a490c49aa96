// The annual sums' reports: their lists' first rows and "Duties.Rtf" of 10,000 rows.
// The annual closing on the full data set: every kind marked for a fixed fee or last
// year's sum, the closing run as the form runs it (one transaction, one statement per
// kind), the year put back and the new sums removed between runs outside the measured
// time. The lower bound is the one INSERT ... SELECT over all kinds run by isql-fb and
// rolled back, so the data set is left as it was.
#include "bench_annual.h"
#include "bench_context.h"
#include "db/query.h"
#include "isql_runner.h"

#include "annual/closing_store.h"
#include "annual/sums_report_print.h"
#include "annual/sums_report_store.h"
#include "data/datam.h"
#include "grid/grid_model.h"
#include "report/band_source.h"
#include "report/rtf_report.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Outside the measured time: the year back where it was and the new year's sums gone.
void resetYear(fb::Database &db, int year)
{
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        fb::Query del(tr, "Delete from Duties where Ny=:ny and My=12 and Notes is null");
        del.bind(QStringLiteral("ny"), year + 1);
        del.exec();
        fb::Query cfg(tr, "Update Cfg set nyear=:ny");
        cfg.bind(QStringLiteral("ny"), year);
        cfg.exec();
    });
}

// Every kind owes a fee in the new year: the even ones a fixed fee, the odd ones last year's sum.
void markAllKinds(fb::Database &db, int newYear)
{
    ClosingStore(db).ensureFeeSettings(newYear);
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        fb::Query q(tr, "Update DefYtax set HasYtax=iif(mod(KindDocId,2)=0,1,2), TaxValue=50.5, "
                        "PayableToDate='31.01.2000' where Ny=:ny");
        q.bind(QStringLiteral("ny"), newYear);
        q.exec();
    });
}

int currentYear(fb::Database &db)
{
    return ClosingStore(db).start().year;
}

void closeYear(benchmark::State &state)
{
    TDatam datam;
    const fb::ConnectionParams params = BenchContext::connectionParams();
    datam.db.open(params);
    const int year = currentYear(datam.db);
    markAllKinds(datam.db, year + 1);
    ClosingStore store(datam.db);
    ClosingRequest req;
    req.oldYear = year;
    req.newYear = year + 1;
    req.createDuties = true;
    int created = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetYear(datam.db, year);
        state.ResumeTiming();
        created = store.close(req);
    }
    resetYear(datam.db, year);
    state.counters["sums"] = created;
    datam.db.close();
}

// The same sums as one statement over all marked kinds, for isql-fb.
QString closingLowerBound(int newYear)
{
    return QStringLiteral(
               "Insert into Duties(DocId,Ny,My,SumaToPay,PayableToDate) "
               "Select d.Id, t.Ny, 12, iif(t.HasYtax=1, coalesce(t.TaxValue,0), "
               "coalesce((select p.SumaToPay from Duties p where p.DocId=d.Id and p.Ny=t.Ny-1),0)), t.PayableToDate "
               "from DefYtax t join Docs d on d.KindDoc=t.KindDocId "
               "where t.Ny=%1 and t.HasYtax in (1,2) and d.HasSrok=0 and d.DocStatus=0 "
               "and not exists(select 1 from Duties x where x.DocId=d.Id and x.Ny=t.Ny);\nRollback")
        .arg(newYear);
}

// The annual sums of every year, as the list of sums opens them (all kinds, all statuses).
ReportStatement allDuties()
{
    return SumsReportStore::dutiesOfYears(1900, 9999, -1, DutyStatus::All);
}

// The first rows of a report's list: the statement run and its first rows handed over.
void reportFirstRows(benchmark::State &state, const ReportStatement &statement)
{
    grid::GridModel model;
    for (auto _ : state) {
        startAfresh(model);
        QElapsedTimer t;
        t.start();
        model.open(BenchContext::instance().db(), statement.sql, statement.parameters);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = model.rowCount();
}

// "Duties.Rtf" of 10,000 annual sums: the list read whole, each row's object described
// and the document written.
void dutiesReport(benchmark::State &state)
{
    ReportStatement statement = allDuties();
    statement.sql.replace(QStringLiteral("Select * from"), QStringLiteral("Select first 10000 * from"));
    QTemporaryDir out;
    SumsReportStore store(BenchContext::instance().db());
    qint64 bytes = 0;
    for (auto _ : state) {
        grid::GridModel model;
        model.open(BenchContext::instance().db(), statement.sql, statement.parameters);
        const auto rows = ShownRows(&model, DutiesMoneyFields());
        report::RtfReport run(QStringLiteral("Duties.Rtf"), QStringLiteral("Duties"),
                              report::TemplatePurpose::GenerateDocument);
        run.setOutputDirectory(out.path());
        run.setVariable(QStringLiteral("cOwner"), QStringLiteral("Община Варна"));
        run.setVariable(QStringLiteral("cTitle"), QStringLiteral("СПРАВКА ЗА ИЗДАДЕНИ ДОКУМЕНТИ С ДЪЛЖИМИ ГОДИШНИ СУМИ"));
        run.setVariable(QStringLiteral("cFilter"), QString());
        run.setVariable(QStringLiteral("cdate"), QStringLiteral("01.01.2026"));
        fb::ReadScope tr(BenchContext::instance().db());
        DescribeObjectPerRow(run, tr, rows.get(), QStringLiteral("VMOBJ_ID"));
        run.setBands({rows.get()});
        bytes = QFileInfo(run.generate()).size();
        state.counters["rows"] = model.rowCount();
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

void registerAnnualBenchmarks()
{
    benchmark::RegisterBenchmark("annual/close_year", closeYear)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("annual/duties_first_rows",
                                 [](benchmark::State &s) { reportFirstRows(s, allDuties()); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("annual/docs_without_sums_first_rows",
                                 [](benchmark::State &s) { reportFirstRows(s, SumsReportStore::docsWithoutSums(1900, 0)); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("annual/duties_report_10000", dutiesReport)->Unit(benchmark::kMillisecond)->Iterations(3);
    if (IsqlRunner::available()) {
        benchmark::RegisterBenchmark("annual/close_year_isql_insert_select",
                                     [](benchmark::State &s) {
                                         const int year = currentYear(BenchContext::instance().db());
                                         isqlFetch(s, closingLowerBound(year + 1));
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}
