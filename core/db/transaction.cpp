#include "transaction.h"

#include "engine.h"
#include "query.h"
#include "server_calls.h"

#include <QRandomGenerator>
#include <QThread>

namespace fb {

using engine::Calls;
using engine::StatusVector;

Transaction::Transaction(Database &db, TransactionOptions options)
    : m_db(db)
    , m_options(options)
{
    begin();
    m_db.registerTransaction(this);
}

Transaction::~Transaction()
{
    for (Query *q : std::as_const(m_queries))
        q->detachFromTransaction();
    if (isActive() && m_dbAlive) {
        try {
            rollback();
        } catch (const Error &) {
            // The error that left the scope is already on its way; a failed rollback adds nothing.
        }
    }
    if (m_dbAlive)
        m_db.unregisterTransaction(this);
}

void Transaction::forgetLostHandle()
{
    if (m_handle) {
        m_handle = 0;
        ++m_generation;
    }
}

void Transaction::detachFromDatabase()
{
    m_dbAlive = false;
    m_handle = 0;
}

void Transaction::requireActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("The transaction of this action has already ended"), 0, Error::Kind::Usage);
}

void Transaction::begin()
{
    if (isActive())
        throw Error(QStringLiteral("Transaction is already active"), 0, Error::Kind::Usage);
    m_db.requireAttached();

    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    switch (m_options.isolation) {
    case TransactionOptions::Isolation::Snapshot:
        tpb.append(char(isc_tpb_concurrency));
        break;
    case TransactionOptions::Isolation::ReadCommitted:
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
        break;
    case TransactionOptions::Isolation::ReadCommittedNoRecVersion:
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_no_rec_version));
        break;
    }
    tpb.append(char(m_options.readOnly ? isc_tpb_read : isc_tpb_write));
    if (m_options.wait) {
        tpb.append(char(isc_tpb_wait));
        // A wait for another station's lock ends before the wait for the server's answer
        // does: the lock conflict is reported, not taken for a server that hangs.
        int lockSeconds = m_options.lockTimeoutSeconds;
        const int answerSeconds = m_db.params().answerTimeoutSeconds;
        if (answerSeconds > 0)
            lockSeconds = lockSeconds > 0 ? qMin(lockSeconds, qMax(1, answerSeconds - 2)) : qMax(1, answerSeconds - 2);
        if (lockSeconds > 0) {
            tpb.append(char(isc_tpb_lock_timeout));
            tpb.append(char(4));
            const quint32 seconds = quint32(lockSeconds);
            for (int i = 0; i < 4; ++i)
                tpb.append(char((seconds >> (8 * i)) & 0xFF));
        }
    } else {
        tpb.append(char(isc_tpb_nowait));
    }

    StatusVector status;
    Calls::run(m_db, status, [&] {
        isc_start_transaction(&status, &m_handle, 1, m_db.handle(), unsigned(tpb.size()), tpb.constData());
    });
    if (status.failed()) {
        m_handle = 0;
        status.raise("start transaction");
    }
}

void Transaction::commit()
{
    if (!isActive())
        return;
    StatusVector status;
    Calls::run(m_db, status, [&] { isc_commit_transaction(&status, &m_handle); });
    status.check("commit");
    m_handle = 0;
    ++m_generation;
}

void Transaction::rollback()
{
    if (!isActive())
        return;
    // The attachment it belonged to is gone: the server rolled it back itself.
    if (m_db.isLost()) {
        m_handle = 0;
        ++m_generation;
        return;
    }
    StatusVector status;
    Calls::run(m_db, status, [&] { isc_rollback_transaction(&status, &m_handle); });
    // A cancel from another thread that came as the last statement ended stops the
    // next call instead, this rollback: the transaction is still there to end. Each
    // cancel stops one call, and a canceller may send several.
    for (int attempt = 0; status.code() == isc_cancelled && attempt < engine::kCancelledCallRetries; ++attempt) {
        status = StatusVector();
        Calls::run(m_db, status, [&] { isc_rollback_transaction(&status, &m_handle); });
    }
    // A rollback that fails still ends the transaction for us: the handle is unusable.
    m_handle = 0;
    ++m_generation;
    status.check("rollback");
}

void backOffAfterConflict(int attempt)
{
    const int ceiling = qMin(5 * attempt, 100);
    QThread::msleep(static_cast<unsigned long>(1 + QRandomGenerator::global()->bounded(ceiling)));
}

} // namespace fb
