#pragma once

#include "fberror.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ibase.h>

#include <functional>
#include <memory>

namespace fb {

class Transaction;
class Query;

// What an attachment needs. `database` is what Firebird calls the database name:
// a local path (opened in-process by the embedded engine) or "host:path" /
// "host/port:path" for a server.
struct ConnectionParams
{
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
};

// One attachment to a database. Every statement runs in SQL dialect 1 and the
// connection character set WIN1251; text is converted to and from QString here.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void open(const ConnectionParams &params);
    // After the connection was lost: drops the dead attachment and attaches again
    // with the same parameters. Transactions and statements on it stay usable; what
    // was not committed is gone.
    void reconnect();
    // Whether the server still answers on this attachment.
    bool isAlive();
    // Called from another thread: the statement running on this attachment stops and
    // fails with the engine's "operation was cancelled". One that was just ending passes
    // the cancel to the next call on the attachment (a rollback or a detach still ends
    // what it ends). The caller keeps the attachment from being opened or closed meanwhile.
    void cancelOperation();
    // Opens with further one-byte attachment options (isc_dpb_* tag, value).
    void openWith(const ConnectionParams &params, const QList<QPair<char, char>> &options);
    void close();
    bool isOpen() const { return m_handle != 0; }
    const ConnectionParams &params() const { return m_params; }

    // Creates a new dialect-1 database with WIN1251 as its default character set
    // and leaves this object attached to it.
    void create(const ConnectionParams &params, int pageSize = 8192);
    // Drops the attached database (tests and failed installations only).
    void drop();

    // Runs one statement without parameters in its own committed transaction.
    void executeImmediate(const QString &sql);

    static QString clientVersion();

    // Transactions of this connection that are running now (none between user actions).
    int activeTransactionCount() const;

    isc_db_handle *handle() { return &m_handle; }

private:
    friend class Query;
    friend class Transaction;
    void registerQuery(Query *q) { m_queries.insert(q); }
    void unregisterQuery(Query *q) { m_queries.remove(q); }
    void registerTransaction(Transaction *t) { m_transactions.insert(t); }
    void unregisterTransaction(Transaction *t) { m_transactions.remove(t); }
    void attach(const ConnectionParams &params, bool create, int pageSize,
                const QList<QPair<char, char>> &options = {});

    isc_db_handle m_handle = 0;
    ConnectionParams m_params;
    QSet<Query *> m_queries;
    QSet<Transaction *> m_transactions;
};

// Called (from whichever thread saw it) each time a statement finds the connection to
// the database gone; one listener per process, empty to remove it.
void setConnectionLostListener(std::function<void()> listener);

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

class Transaction
{
public:
    explicit Transaction(Database &db, TransactionOptions options = TransactionOptions::snapshot());
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    void startIfInactive();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    bool isActive() const { return m_handle != 0; }

    Database &database() { return m_db; }
    const TransactionOptions &options() const { return m_options; }
    isc_tr_handle *handle() { return &m_handle; }
    // Grows each time the transaction ends; cursors opened before that are gone.
    quint64 generation() const { return m_generation; }

protected:
    // A scope starts once, in its constructor; a statement run after it ended is
    // a fault of the caller, not a reason to start a new transaction unseen.
    bool m_startsImplicitly = true;

private:
    friend class Database;
    friend class Query;
    void detachFromDatabase();
    void forgetLostHandle();

    Database &m_db;
    QSet<Query *> m_queries;
    TransactionOptions m_options;
    isc_tr_handle m_handle = 0;
    quint64 m_generation = 0;
    bool m_dbAlive = true;
};

// The transaction of one user action: it starts when constructed and, unless
// committed, rolls back when it goes out of scope. Never shared between forms
// and never kept by a form; a statement run after it ended is refused.
class Scope : public Transaction
{
public:
    Scope(Database &db, TransactionOptions options);
};

// Reads of one action: read committed, read only, so it holds back nothing
// however long a list stays open.
class ReadScope : public Scope
{
public:
    explicit ReadScope(Database &db, TransactionOptions options = TransactionOptions::readOnlyCommitted())
        : Scope(db, options)
    {
    }
};

// The writes of one action: all or nothing. The default waits for another
// station's lock a bounded time (TransactionOptions::lockTimeoutSeconds).
class WriteScope : public Scope
{
public:
    explicit WriteScope(Database &db, TransactionOptions options = TransactionOptions::snapshot())
        : Scope(db, options)
    {
    }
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

// Commits on commit(), rolls back on every other way out of the scope: a write
// that throws half way leaves nothing behind.
class WriteGuard
{
public:
    explicit WriteGuard(Transaction &tr);
    ~WriteGuard();
    WriteGuard(const WriteGuard &) = delete;
    WriteGuard &operator=(const WriteGuard &) = delete;

    void commit();
    Transaction &transaction() { return m_tr; }

private:
    Transaction &m_tr;
    bool m_done = false;
};

// Runs fn inside a write guard on tr and commits when it returns normally.
template<typename Fn>
auto inTransaction(Transaction &tr, Fn &&fn)
{
    WriteGuard guard(tr);
    if constexpr (std::is_void_v<decltype(fn())>) {
        fn();
        guard.commit();
    } else {
        auto result = fn();
        guard.commit();
        return result;
    }
}

// Sleeps a short, growing and randomised time so that two stations that
// collided do not collide again at once.
void backOffAfterConflict(int attempt);

// Runs fn inside a write guard on tr, and runs it again in a fresh transaction
// when it loses a lock or update conflict to another station, waiting a little
// longer each time; after the last attempt the conflict reaches the caller.
// For short writes that are safe to repeat whole, such as taking a number.
template<typename Fn>
auto inTransactionRetrying(Transaction &tr, Fn &&fn, int attempts = 25)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return inTransaction(tr, fn);
        } catch (const Error &e) {
            if (!e.isLockConflict() || attempt >= attempts)
                throw;
            backOffAfterConflict(attempt);
        }
    }
}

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
            if (!e.isLockConflict() || attempt >= attempts)
                throw;
            backOffAfterConflict(attempt);
        }
    }
}

// One SQL statement with ":name" (or "?") parameters. Prepared once and reused;
// parameters are always bound, never pasted into the text. A statement may
// outlive its transaction and connection; it then cannot run any more.
//
// Values: SQL NULL is an invalid QVariant; text is QString (an empty string is not
// NULL); integers int/qlonglong, scaled numerics and floats double, DATE (a date
// with time in dialect 1) QDateTime, text blobs QString, binary blobs and OCTETS
// text QByteArray.
class Query
{
public:
    Query(Transaction &tr, const QString &sql = {});
    // The statements of the code are UTF-8 literals.
    Query(Transaction &tr, const char *utf8Sql) : Query(tr, QString::fromUtf8(utf8Sql)) {}
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    void prepare();
    bool isPrepared() const { return m_stmt != 0; }
    Transaction &transaction() { return *m_tr; }

    // Parameters. Names are case-insensitive; a name used twice sets every place.
    QStringList parameterNames() const { return m_paramOrder; }
    int parameterCount();
    void bind(const QString &name, const QVariant &value);
    void bind(int index, const QVariant &value);
    void bindNull(const QString &name) { bind(name, QVariant()); }
    // The clerk's name of what a parameter holds (a form's caption of the field), used
    // instead of the parameter's name in the message about a too long value.
    void setParameterCaption(const QString &name, const QString &caption);
    void clearBindings();

    // Runs the statement (starting the transaction when it is not active).
    // A select opens a cursor read with next(); a statement with RETURNING or an
    // executable procedure with output gives its one row to next().
    Query &exec();
    bool next();
    void close();
    bool isOpen() const { return m_cursorOpen || m_singletonPending || m_haveRow; }
    // Convenience: exec(), then whether a first row came.
    bool execFirst() { exec(); return next(); }

    // Rows inserted, updated or deleted by the last exec().
    int rowsAffected() const { return m_rowsAffected; }

    // Columns of the current row.
    int columnCount() const { return m_columns.size(); }
    QString columnName(int i) const;
    int columnIndex(const QString &name) const; // -1 when absent
    QVariant value(int i) const;
    QVariant value(const QString &name) const;
    bool isNull(const QString &name) const { return !value(name).isValid(); }
    QString str(const QString &name) const { return value(name).toString(); }
    int toInt(const QString &name, int ifNull = 0) const;
    double toDouble(const QString &name, double ifNull = 0.0) const;
    QDateTime dateTime(const QString &name) const { return value(name).toDateTime(); }
    QVariantList row() const { return m_row; }

    // For a reader of many rows (the register grid): nextRaw() moves to the next row
    // without converting its values, and each cell is then taken as the engine gave
    // it. value() and row() do not see such a row; cellValue() converts one cell.
    struct RawCell
    {
        enum class Kind { Null, Text, Int, LongLong, Real, Timestamp, Other };
        Kind kind = Kind::Null;
        const char *text = nullptr; // Text: WIN1251 bytes, valid until the next fetch
        qsizetype size = 0;
        qint64 number = 0;          // Int, LongLong; Timestamp: timestampKey()
        double real = 0;
    };
    bool nextRaw();
    RawCell rawCell(int i) const;
    QVariant cellValue(int i) { return columnValue(i); }
    // The value of a Timestamp cell's number, as value() gives it.
    static QVariant timestampValue(qint64 key);

private:
    struct Column;
    struct Buffers;
    void ensurePrepared();
    void freeStatement();
    void describe();
    void setInputValue(int position, const QVariant &value);
    QString parameterNameAt(int position) const;
    QString fieldCaptionAt(int position) const;
    void readRow();
    bool fetch(bool convert);
    QVariant columnValue(int i);
    void closeCursor();
    void invalidate();
    void detachFromTransaction();
    Transaction &tr() const;
    friend class Database;
    friend class Transaction;

    // The transaction or its connection may go first (a form torn down in any
    // order); they then detach the statement, which only refuses to run again.
    Transaction *m_tr;
    Database *m_db;
    QString m_sql;
    QByteArray m_preparedSql;
    QStringList m_paramOrder;              // distinct names in first-use order
    QHash<QString, QList<int>> m_paramPositions; // upper-case name -> positions
    QHash<QString, QString> m_paramCaptions;     // upper-case name -> the clerk's caption
    int m_positionalCount = 0;

    isc_stmt_handle m_stmt = 0;
    int m_statementType = 0;
    std::unique_ptr<Buffers> m_in;
    std::unique_ptr<Buffers> m_out;
    QList<QVariant> m_inputValues;
    QList<bool> m_inputSet;

    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    QVariantList m_row;
    bool m_cursorOpen = false;
    bool m_singletonPending = false;
    bool m_haveRow = false;
    quint64 m_cursorGeneration = 0;
    int m_rowsAffected = 0;
};

// Runs a script of statements separated by ";" (or the terminator set by
// "SET TERM x ;") as isql would, committing after each statement.
class ScriptRunner
{
public:
    static QStringList split(const QString &script);
    static void run(Database &db, const QString &script);
};

// Replaces ":name" placeholders outside literals and comments with "?";
// returns the names in order of appearance (positional "?" give empty names).
QString translateNamedParameters(const QString &sql, QStringList *namesInOrder);

} // namespace fb
