// The annual closing on the full data set: every kind marked for a fixed fee or last
// year's sum, the closing run as the form runs it (one transaction, one statement per
// kind), the year put back and the new sums removed between runs outside the measured
// time. The lower bound is the one INSERT ... SELECT over all kinds run by isql-fb and
// rolled back, so the data set is left as it was.
#include "bench_annual.h"
#include "bench_context.h"
#include "isql_runner.h"

#include "annual/closing_store.h"
#include "data/datam.h"

#include <benchmark/benchmark.h>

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
    fb::ConnectionParams params;
    params.database = BenchContext::instance().path();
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

} // namespace

void registerAnnualBenchmarks()
{
    benchmark::RegisterBenchmark("annual/close_year", closeYear)->Unit(benchmark::kMillisecond)->Iterations(3);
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
