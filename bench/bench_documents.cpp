// An application's card and an issued document's card opened as the clerk opens them,
// a document printed from its template, a document issued as the issue dialog issues
// it (the next number of the kind from its counter, then the document inserted and its
// application closed in one transaction, on a new waiting application entered outside
// the measured time), and one issue end to end: the application entered, processed,
// its document issued and printed.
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

#include "application_steps.h"
#include "samples.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <algorithm>
#include <QElapsedTimer>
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

// An operator with a manager, and an object, for the applications of the end-to-end issue.
const char kParty[] = "Select first 1 Id, Omanagers_Id from Manager where Omanagers_Id is not null order by Id desc";
const char kObject[] = "Select max(Id) from Mobj";

// The kinds of application a document is issued on, taken in turn (each its own template).
constexpr int kIssuingRequestKinds = 5;

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// One document issued end to end as the clerk issues it: the application entered as the
// entry card enters it (its numbers, operator, applicant and object, the documents
// presented, the fee; each a write of its own, as the card writes them), read afresh by
// the processing, its document issued with the kind's next number, and printed from its
// kind's template into a file. Forced writes are on, so every commit waits for the disk.
void issueEndToEnd(benchmark::State &state)
{
    TDatam datam;
    datam.db.open(BenchContext::connectionParams());
    ApplicationSteps::Entry entry;
    {
        fb::ReadScope tr(datam.db);
        fb::Query party(tr, kParty);
        if (party.execFirst()) {
            entry.managerId = party.value(0).toInt();
            entry.operatorId = party.value(1).toInt();
        }
        fb::Query object(tr, kObject);
        if (object.execFirst())
            entry.objectId = object.value(0).toInt();
    }
    if (entry.operatorId == 0 || entry.objectId == 0) {
        state.SkipWithError("the data set has no operator with a manager, or no object");
        return;
    }
    entry.day = QDate::currentDate();
    entry.feeCents = 2500;
    ApplicationSteps steps(datam);
    QTemporaryDir out;
    Samples entered, issued, printed, total;
    int index = 0;
    // Every transaction's start and end waits for the disk: how many one issue takes.
    const auto nextTransaction = [&datam] {
        fb::ReadScope tr(datam.db);
        fb::Query q(tr, "Select MON$NEXT_TRANSACTION from MON$DATABASE");
        return q.execFirst() ? q.value(0).toLongLong() : 0;
    };
    const qlonglong firstTransaction = nextTransaction();
    for (auto _ : state) {
        entry.reqKind = index % kIssuingRequestKinds;
        entry.mark = QStringLiteral("B-%1").arg(++index);
        QElapsedTimer t;
        t.start();
        const int runiq = steps.enter(entry);
        const double enteredMs = msSince(t);
        if (runiq == 0 || !steps.waits(runiq)) {
            state.SkipWithError("the new application does not wait for processing");
            return;
        }
        const int docId = steps.issue(steps.prepareIssue(runiq, entry.day));
        const double issuedMs = msSince(t);
        if (steps.print(runiq, entry.reqKind, docId, out.path()).isEmpty()) {
            state.SkipWithError("the document was not printed");
            return;
        }
        const double totalMs = msSince(t);
        state.SetIterationTime(totalMs / 1000.0);
        entered.add(enteredMs);
        issued.add(issuedMs - enteredMs);
        printed.add(totalMs - issuedMs);
        total.add(totalMs);
    }
    // Less the one that read the number at the start.
    state.counters["transactions"] = double(nextTransaction() - firstTransaction - 1) / double(std::max<qint64>(1, index));
    total.setCounters(state, "total_ms");
    entered.setCounters(state, "entry_ms");
    issued.setCounters(state, "processing_issue_ms");
    printed.setCounters(state, "print_ms");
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
    benchmark::RegisterBenchmark("documents/IssueEndToEnd", issueEndToEnd)
        ->UseManualTime()
        ->Iterations(200)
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
