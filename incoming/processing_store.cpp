#include "processing_store.h"

#include "db/field_table.h"
#include "db/statement_texts.h"
#include "request_filters.h"

namespace {

// The status condition keeps a request another station decided meanwhile from
// being decided twice.
const char kRefuse[] = "Update Request set ReqStatus=2, ActNum=:pActNum, ActDate=:pActDate, ActNotes=:pActNotes "
                       "Where Runiq=:pRuniq and ReqStatus=0";
const char kWithdraw[] = "Update Request set ReqStatus=3, ActDate=:pActDate, ActNotes=:pActNotes "
                         "Where Runiq=:pRuniq and ReqStatus=0";
const char kAddObjToDoc[] = "Execute procedure ADDOBJTODOC(:NDOCID, :NMOBJID)";

// What the decisions read of a request.
const fb::FieldTable<RequestState> &stateFields()
{
    using namespace fb;
    using R = RequestState;
    static const FieldTable<R> table(QStringLiteral("Request"), QStringLiteral("RUNIQ"),
                                     {intField("RUNIQ", &R::runiq, 0, Read), optionalField("REQKIND", &R::kind, Read),
                                      optionalField("REQSTATUS", &R::status, Read),
                                      optionalField("MOBJ_ID", &R::mobjId, Read),
                                      optionalField("DOCID", &R::docId, Read)});
    return table;
}

} // namespace

ProcessingStore::ProcessingStore(fb::Database &db) : m_db(db) {}

QStringList ProcessingStore::statements()
{
    return QStringList{stateFields().selectByKey()} + fb::statementTexts({kRefuse, kWithdraw, kAddObjToDoc})
           + RequestFilterStatements();
}

std::optional<RequestState> ProcessingStore::state(int runiq)
{
    fb::ReadScope tr(m_db);
    RequestState s;
    if (!stateFields().readRow(tr, runiq, s))
        return std::nullopt;
    return s;
}

bool ProcessingStore::decide(const char *sql, int runiq, const RequestAct &act, bool withNumber)
{
    // A station that decided the request a moment ago wins: after the conflict the
    // update runs again and finds it no longer waiting. A few attempts: each may wait
    // for the other station's lock, and the clerk is waiting too.
    constexpr int attempts = 3;
    return fb::inWriteScopeRetrying(m_db, fb::TransactionOptions::snapshot(), [&](fb::Transaction &tr) {
        fb::Query q(tr, sql);
        if (withNumber)
            q.bind(QStringLiteral("pActNum"), act.number);
        q.bind(QStringLiteral("pActDate"), act.date);
        q.bind(QStringLiteral("pActNotes"), act.notes);
        q.bind(QStringLiteral("pRuniq"), runiq);
        q.exec();
        return q.rowsAffected() == 1;
    }, attempts);
}

bool ProcessingStore::refuse(int runiq, const RequestAct &act)
{
    return decide(kRefuse, runiq, act, true);
}

bool ProcessingStore::withdraw(int runiq, const RequestAct &act)
{
    return decide(kWithdraw, runiq, act, false);
}

void ProcessingStore::addObjectToDoc(int docId, int mobjId)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kAddObjToDoc);
        q.bind(QStringLiteral("NDOCID"), docId);
        q.bind(QStringLiteral("NMOBJID"), mobjId);
        q.exec();
    });
}
