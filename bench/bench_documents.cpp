// An application's card and an issued document's card opened as the clerk opens them,
// a document printed from its template, and a document issued as the issue dialog
// issues it: the next number of the kind from its counter, then the document inserted
// and its application closed in one transaction, on a new waiting application entered
// (outside the measured time) as the incoming register enters it.
#include "bench_context.h"
#include "bench_documents.h"

#include "data/datam.h"
#include "db/query.h"
#include "documents/doc_out_store.h"
#include "documents/doc_print.h"
#include "documents/doc_register_store.h"
#include "documents/frm_docs.h"
#include "incoming/frm_req_kind_0.h"
#include "report/band_source.h"
#include "report/rtf_report.h"
#include "incoming/request_filters.h"
#include "incoming/request_report.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const char kNewApplication[] = "Insert into Request(Runiq,R_in,R_date,ReqKind,Omanagers,Manager,Mobj_id) "
                               "select :Runiq, :R_in, :R_date, 0, Omanagers, Manager, Mobj_id from Request "
                               "where Runiq=(select max(Runiq) from Request where Mobj_id is not null and ReqKind=0)";

void issueDocument(benchmark::State &state)
{
    TDatam datam;
    const fb::ConnectionParams params = BenchContext::connectionParams();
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

// The newest document with an operator and an object: the card of a document a
// clerk has just issued.
const char kCardDocument[] =
    "Select max(Id) from Docs where Omanagers is not null and Mobj_id is not null and Runiq is not null";

int cardDocument(TDatam &datam)
{
    fb::ReadScope tr(datam.db);
    fb::Query q(tr, kCardDocument);
    return q.execFirst() ? q.value(0).toInt() : 0;
}

// The card opened as the register opens it: its document read, its title and
// its first section shown (the window itself is not painted).
void openDocCard(benchmark::State &state)
{
    TDatam datam;
    const fb::ConnectionParams params = BenchContext::connectionParams();
    datam.db.open(params);
    const int docId = cardDocument(datam);
    for (auto _ : state) {
        TfrmDocsF card(docId);
        benchmark::DoNotOptimize(card.shownLines());
    }
    state.SetItemsProcessed(state.iterations());
    datam.db.close();
}

// Printing the document: its variables read, the shipped template filled and the
// file written (the word processor is not started).
void printDocument(benchmark::State &state)
{
    TDatam datam;
    const fb::ConnectionParams params = BenchContext::connectionParams();
    datam.db.open(params);
    const int docId = cardDocument(datam);
    QTemporaryDir out;
    DocCardStore store(datam.db);
    for (auto _ : state) {
        report::RtfReport run(QStringLiteral("wla.rtf"), QStringLiteral("OutDoc"),
                              report::TemplatePurpose::GenerateDocument);
        run.setOutputDirectory(out.path());
        run.variables() = DocVariables(ReadDocPrintData(datam.db, datam.OwnerOptions, store.document(docId)));
        benchmark::DoNotOptimize(run.generate());
    }
    state.SetItemsProcessed(state.iterations());
    datam.db.close();
}

// The register's report "ReqSpr.Rtf" of 10,000 requests: read through the report's
// own statement (the whole register, by date, cut at 10,000 rows) and written whole.
void requestReport(benchmark::State &state)
{
    RequestFilter f = RequestReportFilter({QDate(1900, 1, 1), QDate(2999, 12, 31), {}, {}});
    f.statement.sql.replace(QStringLiteral("Select * from"), QStringLiteral("Select first 10000 * from"));
    QTemporaryDir out;
    qint64 bytes = 0;
    for (auto _ : state) {
        report::RtfReport run(requestreport::templateName(), QStringLiteral("ReqSpr"),
                              report::TemplatePurpose::GenerateDocument);
        run.setOutputDirectory(out.path());
        run.variables() = requestreport::headingVariables(QStringLiteral("Варна"), f.description, QDate::currentDate());
        bytes = QFileInfo(requestreport::generate(BenchContext::instance().db(), run, f.statement)).size();
    }
    state.counters["bytes"] = double(bytes);
}

// A protocol of 1,000 documents printed from "prot.rtf": its rows with their
// operators, representatives and objects read in one statement, the file written.
// The protocol is made once on a date of its own, so later runs find it.
void printProtocol(benchmark::State &state)
{
    TDatam datam;
    const fb::ConnectionParams params = BenchContext::connectionParams();
    datam.db.open(params);
    const QDate date(1999, 1, 4);
    DocRegisterStore store(datam.db);
    if (store.protocolPrintRows(date).isEmpty()) {
        QList<int> docs;
        {
            fb::ReadScope tr(datam.db);
            fb::Query q(tr, QStringLiteral("Select first 1000 Id from Docs where Omanagers is not null order by Id desc"));
            q.exec();
            while (q.next())
                docs << q.value(0).toInt();
        }
        QList<int> rows;
        for (int id : docs)
            rows << store.pickForProtocol(id);
        store.makeProtocol(rows, QStringLiteral("B-1"), date);
    }
    QTemporaryDir out;
    for (auto _ : state) {
        report::RtfReport run(QStringLiteral("prot.rtf"), QStringLiteral("protokol"),
                              report::TemplatePurpose::CreateDocument);
        run.setOutputDirectory(out.path());
        run.setVariable(QStringLiteral("cProtdate"), date.toString(QStringLiteral("dd.MM.yyyy")));
        report::RowsBand rows(DocRegisterStore::ProtocolPrintFields(), store.protocolPrintRows(date));
        run.setBands({&rows});
        benchmark::DoNotOptimize(run.generate());
        state.counters["rows"] = rows.rowCount();
    }
    datam.db.close();
}

} // namespace

// The entry card of an application opened as the clerk opens it: the request read,
// its list of documents to attach loaded, the operator's section shown.
void openRequestCard(benchmark::State &state)
{
    TDatam datam;
    const fb::ConnectionParams params = BenchContext::connectionParams();
    datam.db.open(params);
    int runiq = 0;
    {
        fb::ReadScope tr(datam.db);
        fb::Query q(tr, QStringLiteral("Select max(Runiq) from Request where Omanagers is not null and Mobj_id is not null"));
        q.execFirst();
        runiq = q.value(0).toInt();
    }
    for (auto _ : state) {
        TfrmReqKind_0f card(runiq);
        benchmark::DoNotOptimize(&card);
    }
    state.SetItemsProcessed(state.iterations());
    datam.db.close();
}

void registerDocumentBenchmarks()
{
    benchmark::RegisterBenchmark("incoming/RequestCardOpen", openRequestCard)
        ->UseRealTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("documents/IssueDoc", issueDocument)
        ->UseRealTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("documents/OpenDocCard", openDocCard)
        ->UseRealTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("documents/PrintDoc", printDocument)
        ->UseRealTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("documents/PrintProtocol_1000_rows", printProtocol)
        ->UseRealTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reports/ReqSpr_10000_rows", requestReport)
        ->UseRealTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}
