// Every selectable procedure the forms call, run with the forms' own statement on
// arguments taken across the data set, on the demonstration data set and on the full
// one: the engine's page fetches per row returned (per call, when a call returns no row),
// counted by the engine's monitoring tables for the calls' attachment, less what reading
// those tables itself fetched. A
// procedure whose plan walks a whole index or table fetches more per row on the larger
// set; one that goes by its keys fetches about as much on both.
#include "bench_procedures.h"

#include "bench_context.h"
#include "db/query.h"
#include "db/transaction.h"
#include "data_set_copy.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// How many calls are measured, with arguments spread evenly over the sample's rows.
constexpr int kCalls = 40;

using Arguments = QVariantHash;

struct ProcedureCase
{
    const char *name;      // the procedure, as the schema names it
    const char *statement; // as a form runs it
    const char *sample;    // rows of the data set to take the arguments from; empty: no arguments
    // Turns a sample row into the statement's parameters (by default: its first column as the one parameter).
    std::function<Arguments(const QVariantList &row)> arguments = {};
    const char *parameter = "n";
    // For a sum: the rows it adds up, counted with the same parameters; its cost is per row added.
    const char *summed = "";
};

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

const QList<ProcedureCase> &procedureCases()
{
    static const QList<ProcedureCase> cases = {
        {"GETATTACHEDDOCS", "Select * from GetAttachedDocs(:n)", "Select Runiq from Request"},
        {"SHOWOBJOWNERSMAIN", "Select * from ShowObjOwnersMain(:n)", "Select Id from Mobj"},
        {"SHOWOREGPEROWNER", "Select * from ShowORegPerOwner(:n)", "Select Owners_Id from OReg"},
        {"SHOWMANPEROMAN", "Select * from ShowManPerOman(:n)", "Select Id from Omanagers"},
        {"SHOWOMANAGERS", "Select * from ShowOmanagers(:n)", "Select Id from Omanagers"},
        {"VIEWMANAGER", "Select * from ViewManager(:n)", "Select Id from Manager"},
        {"GETMYOBJ", "Select * from GetMyObj(:n)", "Select Id from Mobj"},
        {"VIEWOWNERSOBJ", "Select * from ViewOwnersobj(:n) Order by Rnum", "Select OOwnersId from ObjOwners"},
        {"VIEWOMANAGERSOBJ", "Select * from ViewOmanagersobj(:n) Order by Rnum",
         "Select Omanagers from Docs where Omanagers is not null"},
        {"VIEWDOCMOREOBJ", "Select * from ViewDocMoreObj(:n) Order by Rname", "Select DocId from DocObj"},
        {"VIEWINFOOBJEX", "Select * from ViewInfoObjEx(:n)", "Select Mobj_Id from Docs where Mobj_Id is not null"},
        {"SHOWMYDOC", "Select * from ShowMyDoc(:n)", "Select Id from Docs"},
        {"DOCS_TO_OMANAGER", "Select * from Docs_to_Omanager(:n)", "Select Omanagers from Docs where Omanagers is not null"},
        {"DOCSANCTION", "Select * from DocSanction(:n) ORDER BY RDOC_NUM", "Select Doc_Id from Sanction"},
        {"SHOWDOCDUTIES", "Select * from ShowDocDuties(:n)", "Select DocId from Duties"},
        {"MAKED_PROT", "Select * from Maked_Prot(:n)", "Select ProtDate from Docs2 where ProtMaked=1"},
        {"DOCS_WITH_DATE", "Select * from DOCS_WITH_DATE(:pFirst,:pSecond) Order by Rdocn",
         "Select DocToDate from Docs where HasSrok=1 and DocToDate is not null",
         [](const QVariantList &row) {
             // A month of terms, as the report of expiring terms asks for it.
             const QDate from = row.value(0).toDateTime().date();
             return Arguments{{QStringLiteral("pFirst"), dayText(from)}, {QStringLiteral("pSecond"), dayText(from.addMonths(1))}};
         }},
        {"SHOWPAIDBYPERIOD", "Select * from showPaidbyperiod(:d1,:d2,:n)",
         "Select P.PaidDate, D.KindDoc from Paiments P join Docs D on D.Id = P.DocId where P.PaidDate is not null",
         [](const QVariantList &row) {
             const QDateTime from = row.value(0).toDateTime();
             return Arguments{{QStringLiteral("d1"), from}, {QStringLiteral("d2"), from.addMonths(1)},
                              {QStringLiteral("n"), row.value(1)}};
         },
         "n",
         "Select count(*) from Paiments P join Docs D on D.Id = P.DocId "
         "where D.KindDoc = :n and P.PaidDate >= :d1 and P.PaidDate < :d2 + 1"},
        {"KV_REQUESTS_BY_EGN", "Select * from KV_REQUESTS_BY_EGN(:n)", "Select Egn from Manager where Egn is not null"},
        {"GETPERSON", "Select * from GetPerson(:cEgn)", "Select Egn from Manager where Egn is not null", {}, "cEgn"},
        {"GETFIRMA", "Select * from GetFirma(:cDnom,:cBulstat)",
         "Select ODnom, OBulstat from Omanagers where KindCust=1 and ODnom is not null",
         [](const QVariantList &row) {
             return Arguments{{QStringLiteral("cDnom"), row.value(0)}, {QStringLiteral("cBulstat"), row.value(1)}};
         }},
        {"GETDOCNUM", "Select * from GetDocNum(:n)", "Select Id from KindDoc where Id > 0"},
        {"GETRUNIQ", "Select * from GetRuniq", ""},
        {"GENNEWN_IN", "Select * from GenNewN_in", ""},
        {"GETSCANNEDIMGID", "Select RID from GetScannedImgId", ""},
    };
    return cases;
}

// The arguments of the calls, spread evenly over the sample's rows.
QList<Arguments> argumentsOf(fb::Database &db, const ProcedureCase &c)
{
    QList<Arguments> calls;
    if (!*c.sample) {
        for (int i = 0; i < kCalls; ++i)
            calls.append(Arguments());
        return calls;
    }
    QList<QVariantList> rows;
    {
        fb::ReadScope tr(db);
        fb::Query q(tr, c.sample);
        q.exec();
        while (q.next())
            rows.append(q.row());
    }
    for (int i = 0; i < kCalls && !rows.isEmpty(); ++i) {
        const QVariantList &row = rows.at(int((qint64(rows.size()) * (2 * i + 1)) / (2 * kCalls)));
        calls.append(c.arguments ? c.arguments(row) : Arguments{{QString::fromLatin1(c.parameter), row.value(0)}});
    }
    return calls;
}

// The pages the attachment has fetched so far, from a snapshot of the monitoring tables
// taken by a transaction of its own (counters of an autonomous transaction included).
qlonglong pageFetches(fb::Database &db)
{
    fb::ReadScope monitor(db);
    fb::Query q(monitor, "Select io.MON$PAGE_FETCHES from MON$ATTACHMENTS a "
                         "join MON$IO_STATS io on io.MON$STAT_ID = a.MON$STAT_ID "
                         "where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    return q.execFirst() ? q.value(0).toLongLong() : -1;
}

// The demonstration data set's copy, made once for the run when it is first needed.
const QString &demoCopy(const QString &demoDataSet)
{
    static std::unique_ptr<DataSetCopy> copy;
    if (!copy)
        copy = BenchContext::copyOf(demoDataSet);
    return copy->database();
}

void procedureCalls(benchmark::State &state, const ProcedureCase &c, const QString &database)
{
    fb::Database db;
    db.open(BenchContext::connectionParams(database));
    const QList<Arguments> calls = argumentsOf(db, c);
    if (calls.isEmpty()) {
        state.SkipWithError("the data set has no rows to take arguments from");
        return;
    }
    qlonglong rows = 0;
    qlonglong fetches = 0;
    qlonglong summedRows = 0;
    double ms = 0;
    if (*c.summed) {
        fb::ReadScope tr(db);
        fb::Query count(tr, c.summed);
        for (const Arguments &a : calls) {
            for (auto it = a.cbegin(); it != a.cend(); ++it)
                count.bind(it.key(), it.value());
            if (count.execFirst())
                summedRows += count.value(0).toLongLong();
            count.close();
        }
    }
    for (auto _ : state) {
        // Nothing is kept: the protocols' copies stay as they were (the counters move on).
        fb::WriteScope tr(db);
        fb::Query call(tr, c.statement);
        call.prepare();
        // Once over, outside the count: what the engine reads once per attachment (the
        // procedure's own definition, its first pages) is no cost of a call.
        for (const Arguments &a : calls) {
            for (auto it = a.cbegin(); it != a.cend(); ++it)
                call.bind(it.key(), it.value());
            call.exec();
            while (call.next()) {
            }
        }
        // Two readings back to back give what one reading costs.
        const qlonglong first = pageFetches(db);
        const qlonglong before = pageFetches(db);
        rows = 0;
        QElapsedTimer t;
        t.start();
        for (const Arguments &a : calls) {
            for (auto it = a.cbegin(); it != a.cend(); ++it)
                call.bind(it.key(), it.value());
            call.exec();
            while (call.next())
                ++rows;
        }
        ms = double(t.nsecsElapsed()) / 1e6;
        // A call that fetches next to nothing can come out a fetch below zero.
        fetches = std::max<qlonglong>(0, pageFetches(db) - before - (before - first));
        state.SetIterationTime(ms / 1000.0 / double(calls.size()));
        tr.rollback();
    }
    const double n = double(calls.size());
    state.counters["calls"] = n;
    state.counters["rows_per_call"] = double(rows) / n;
    state.counters["fetches_per_call"] = double(fetches) / n;
    // A call's cost per row it gives, or per row it adds up for a sum; per call when it gives none.
    const qlonglong perRows = *c.summed ? summedRows : rows;
    state.counters["summed_rows_per_call"] = *c.summed ? double(summedRows) / n : -1;
    state.counters["fetches_per_row"] = perRows > 0 ? double(fetches) / double(perRows) : double(fetches) / n;
    db.close();
}

} // namespace

void registerProcedureBenchmarks(const QString &demoDataSet)
{
    for (const ProcedureCase &c : procedureCases()) {
        const QString name = QStringLiteral("procedures/") + QString::fromLatin1(c.name);
        benchmark::RegisterBenchmark((name + QStringLiteral("/full")).toStdString().c_str(),
                                     [&c](benchmark::State &s) { procedureCalls(s, c, BenchContext::instance().path()); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(1);
        if (!demoDataSet.isEmpty())
            benchmark::RegisterBenchmark((name + QStringLiteral("/demo")).toStdString().c_str(),
                                         [&c, demoDataSet](benchmark::State &s) { procedureCalls(s, c, demoCopy(demoDataSet)); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(1);
    }
}

QStringList procedureNames()
{
    QStringList names;
    for (const ProcedureCase &c : procedureCases())
        names << QString::fromLatin1(c.name);
    return names;
}
