// The annual sums' reports: their lists' first rows and "Duties.Rtf" of 10,000 rows.
// The annual closing on the full data set against a hand-written set-based statement
// doing the same work, each on a fresh copy of the data set as generated.
#include "bench_annual.h"
#include "bench_context.h"
#include "db/query.h"
#include "isql_runner.h"
#include "samples.h"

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

// The same work as the closing, by hand and set-based, for isql-fb: the year moved and
// the new year's sums of every marked kind made by one INSERT ... SELECT, committed.
QString closingSetBased(int oldYear)
{
    return QStringLiteral(
               "Update Cfg set nyear=%2 where coalesce(nyear,2005)=%1;\n"
               "Insert into Duties(DocId,Ny,My,SumaToPay,PayableToDate) "
               "Select d.Id, t.Ny, 12, iif(t.HasYtax=1, coalesce(t.TaxValue,0), "
               "coalesce((select p.SumaToPay from Duties p where p.DocId=d.Id and p.Ny=t.Ny-1),0)), t.PayableToDate "
               "from DefYtax t join Docs d on d.KindDoc=t.KindDocId "
               "where t.Ny=%2 and t.HasYtax in (1,2) and d.HasSrok=0 and d.DocStatus=0 "
               "and not exists(select 1 from Duties x where x.DocId=d.Id and x.Ny=t.Ny);\n"
               "Commit;")
        .arg(oldYear)
        .arg(oldYear + 1);
}

qlonglong sumsOfYear(fb::Database &db, int year)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, "Select count(*) from Duties where Ny=:ny and My=12 and Notes is null");
    q.bind(QStringLiteral("ny"), year);
    return q.execFirst() ? q.value(0).toLongLong() : -1;
}

// A fresh copy of the data set with every kind marked for the next year's closing.
struct ClosingCopy
{
    std::unique_ptr<DataSetCopy> copy = BenchContext::freshCopy();
    int year = 0;

    ClosingCopy()
    {
        fb::Database db;
        db.open(BenchContext::connectionParams(copy->database()));
        year = currentYear(db);
        markAllKinds(db, year + 1);
        db.close();
    }
};

// The closing as the form runs it (the year moved and one statement per marked kind, in
// one transaction and one commit) against the set-based statement in isql-fb, both on
// fresh copies made and marked outside the measured time, the two taking turns. On a
// copy that closings had used before, the deleted sums' old versions would slow every
// later run; the set-based statement then gave a bound no closing could be held to.
void closeYear(benchmark::State &state)
{
    if (!IsqlRunner::available()) {
        state.SkipWithError("isql-fb is not installed");
        return;
    }
    Samples program, setBased, ratio;
    qlonglong created = 0;
    qlonglong createdSetBased = 0;
    bool programFirst = true;
    for (auto _ : state) {
        double programMs = -1;
        double setBasedMs = -1;
        const auto byProgram = [&] {
            ClosingCopy c;
            TDatam datam;
            datam.db.open(BenchContext::connectionParams(c.copy->database()));
            ClosingRequest req;
            req.oldYear = c.year;
            req.newYear = c.year + 1;
            req.createDuties = true;
            QElapsedTimer t;
            t.start();
            created = ClosingStore(datam.db).close(req);
            programMs = double(t.nsecsElapsed()) / 1e6;
            datam.db.close();
        };
        const auto bySetBasedStatement = [&] {
            ClosingCopy c;
            const IsqlRun run = IsqlRunner(c.copy->database()).run(closingSetBased(c.year));
            if (!run.ok() || run.statementMs.size() < 3)
                return;
            setBasedMs = run.statementMs[0] + run.statementMs[1] + run.statementMs[2];
            fb::Database db;
            db.open(BenchContext::connectionParams(c.copy->database()));
            createdSetBased = sumsOfYear(db, c.year + 1);
            db.close();
        };
        if (programFirst) {
            byProgram();
            bySetBasedStatement();
        } else {
            bySetBasedStatement();
            byProgram();
        }
        programFirst = !programFirst;
        if (setBasedMs < 0) {
            state.SkipWithError("isql-fb failed");
            return;
        }
        state.SetIterationTime(programMs / 1000.0);
        program.add(programMs);
        setBased.add(setBasedMs);
        ratio.add(programMs / setBasedMs);
    }
    program.setCounters(state, "closing_ms");
    setBased.setCounters(state, "set_based_ms");
    ratio.setCounters(state, "ratio");
    state.counters["sums"] = double(created);
    state.counters["sums_set_based"] = double(createdSetBased);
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
    benchmark::RegisterBenchmark("annual/close_year", closeYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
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
}
