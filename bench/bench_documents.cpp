// Issuing a document as the issue dialog does it: the next number of the kind from
// its counter, then the document inserted and its application closed in one
// transaction. Each iteration issues on a new waiting application, entered (outside
// the measured time) as the incoming register enters it.
#include "bench_context.h"
#include "bench_documents.h"

#include "data/datam.h"
#include "documents/doc_out_store.h"

#include <benchmark/benchmark.h>

#include <QDate>

namespace {

const char kNewApplication[] = "Insert into Request(Runiq,R_in,R_date,ReqKind,Omanagers,Manager,Mobj_id) "
                               "select :Runiq, :R_in, :R_date, 0, Omanagers, Manager, Mobj_id from Request "
                               "where Runiq=(select max(Runiq) from Request where Mobj_id is not null and ReqKind=0)";

void issueDocument(benchmark::State &state)
{
    TDatam datam;
    fb::ConnectionParams params;
    params.database = BenchContext::instance().path();
    datam.db.open(params);
    DocOutStore store(datam.db);
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        state.PauseTiming();
        const int runiq = datam.NewRequestUniq();
        fb::inWriteScope(datam.db, [&](fb::Transaction &tr) {
            fb::Query q(tr, kNewApplication);
            q.bind(QStringLiteral("Runiq"), runiq);
            q.bind(QStringLiteral("R_in"), QStringLiteral("B%1").arg(runiq));
            q.bind(QStringLiteral("R_date"), QDateTime(today, QTime(0, 0)));
            q.exec();
        });
        state.ResumeTiming();

        const std::optional<IssueApplication> application = store.loadApplication(runiq);
        DocOutRecord doc;
        doc.kind = 0;
        doc.docNum = QString::number(datam.NextDocNumber(doc.kind));
        doc.docDate = today;
        benchmark::DoNotOptimize(store.issue(doc, *application, true));
    }
    state.SetItemsProcessed(state.iterations());
    datam.db.close();
}

} // namespace

void registerDocumentBenchmarks()
{
    benchmark::RegisterBenchmark("documents/IssueDoc", issueDocument)
        ->UseRealTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
}
