#pragma once

#include "database.h"

#include <type_traits>
#include <utility>

namespace fb {

// How a transaction isolates itself and waits for locks.
struct TransactionOptions
{
    enum class Isolation { Snapshot, ReadCommitted, ReadCommittedNoRecVersion };
    Isolation isolation = Isolation::Snapshot;
    bool readOnly = false;
    bool wait = true;
    // Seconds a waiting transaction waits for a lock before reporting a conflict;
    // never wait for ever, a clerk would see a frozen window.
    int lockTimeoutSeconds = 10;

    // The default of the forms: snapshot, waits for a lock a bounded time.
    static TransactionOptions snapshot() { return {}; }
    // "read_committed", "rec_version", "nowait".
    static TransactionOptions readCommittedNoWait()
    {
        return {Isolation::ReadCommitted, false, false, 0};
    }
    static TransactionOptions readOnlyCommitted()
    {
        return {Isolation::ReadCommitted, true, false, 0};
    }
};

// A transaction of the database, as the statements that run in it see it. Only a
// scope begins one (ReadScope, WriteScope, BatchScope), and it ends with its scope:
// no statement starts a transaction unseen, and a statement run after its
// transaction ended is refused.
class Transaction
{
public:
    // Rolls back what was not committed.
    virtual ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_handle != 0; }
    Database &database() { return m_db; }
    const TransactionOptions &options() const { return m_options; }
    // Grows each time the transaction ends; cursors opened before that are gone.
    quint64 generation() const { return m_generation; }

protected:
    // Begins the transaction.
    Transaction(Database &db, TransactionOptions options);
    void begin();
    void commit();
    void rollback();

private:
    friend class Database;
    friend class Query;
    // For a statement about to run: refuses one whose transaction has ended.
    void requireActive() const;
    void detachFromDatabase();
    void forgetLostHandle();
    EngineHandle *handle() { return &m_handle; }

    Database &m_db;
    QSet<Query *> m_queries;
    TransactionOptions m_options;
    EngineHandle m_handle = 0;
    quint64 m_generation = 0;
    bool m_dbAlive = true;
};

// The reads of one action: read committed, read only, so it holds back nothing
// however long a list stays open. Never shared between forms and never kept by one.
class ReadScope : public Transaction
{
public:
    explicit ReadScope(Database &db, TransactionOptions options = TransactionOptions::readOnlyCommitted())
        : Transaction(db, options)
    {
    }
    // Ends the reading before the scope does (a list read to its last row): a read has
    // nothing to commit, only its view of the data to let go.
    void end() { commit(); }
};

// The writes of one action: all or nothing. It begins when constructed and, unless
// committed, rolls back when it goes out of scope. The default waits for another
// station's lock a bounded time (TransactionOptions::lockTimeoutSeconds).
class WriteScope : public Transaction
{
public:
    explicit WriteScope(Database &db, TransactionOptions options = TransactionOptions::snapshot())
        : Transaction(db, options)
    {
    }
    using Transaction::commit;
    using Transaction::rollback;
};

// A load of many rows (the data generator): committed batch by batch, so that
// neither one huge transaction nor one per row is kept, each next batch in a new
// transaction begun at once; statements prepared on it serve every batch. What no
// commit took is rolled back when it goes out of scope.
class BatchScope : public Transaction
{
public:
    explicit BatchScope(Database &db, TransactionOptions options = TransactionOptions::snapshot())
        : Transaction(db, options)
    {
    }
    // Commits the rows so far and begins the next batch.
    void commitBatch()
    {
        commit();
        begin();
    }
    // Commits the last batch; the scope has ended.
    using Transaction::commit;
};

// Runs fn(scope) in a new write scope with these options and commits when it
// returns normally; an exception rolls the whole action back.
template<typename Fn>
auto inWriteScope(Database &db, TransactionOptions options, Fn &&fn)
{
    WriteScope scope(db, options);
    if constexpr (std::is_void_v<decltype(fn(scope))>) {
        fn(scope);
        scope.commit();
    } else {
        auto result = fn(scope);
        scope.commit();
        return result;
    }
}

// The same with the default options of a write scope.
template<typename Fn>
auto inWriteScope(Database &db, Fn &&fn)
{
    return inWriteScope(db, TransactionOptions::snapshot(), std::forward<Fn>(fn));
}

// Sleeps a short, growing and randomised time so that two stations that
// collided do not collide again at once.
void backOffAfterConflict(int attempt);

// Runs fn(scope) in a new write scope, and again in a fresh one when it loses a
// lock or update conflict to another station, waiting a little longer each time;
// after the last attempt the conflict reaches the caller. For short writes that
// are safe to repeat whole, such as taking a number.
template<typename Fn>
auto inWriteScopeRetrying(Database &db, TransactionOptions options, Fn &&fn, int attempts = 25)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return inWriteScope(db, options, fn);
        } catch (const Error &e) {
            // A lost lock is the one failure worth another go; every other reaches the caller.
            if (!e.isLockConflict() || attempt >= attempts)
                throw;
            backOffAfterConflict(attempt);
        }
    }
}

} // namespace fb
