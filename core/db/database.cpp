#include "database.h"

#include "fbenvironment.h"
#include "win1251.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QRegularExpression>

#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

namespace fb {
namespace {

constexpr unsigned short kDialect = 1;
constexpr char kCharset[] = "WIN1251";
constexpr short kWin1251CharsetId = 52;
constexpr short kOctetsCharsetId = 1;

std::mutex s_lostListenerMutex;
std::function<void()> s_lostListener;

void reportConnectionLost()
{
    std::function<void()> listener;
    {
        const std::lock_guard lock(s_lostListenerMutex);
        listener = s_lostListener;
    }
    if (listener)
        listener();
}

class StatusVector
{
public:
    ISC_STATUS *operator&() { return m_status; }
    ISC_STATUS *data() { return m_status; }
    bool failed() const { return m_status[0] == 1 && m_status[1] != 0; }
    long code() const { return failed() ? long(m_status[1]) : 0; }

    [[noreturn]] void raise(const char *context)
    {
        long conflictCode = 0;
        long lostCode = 0;
        for (int i = 0; i < ISC_STATUS_LENGTH - 1 && m_status[i] != isc_arg_end;) {
            const ISC_STATUS argType = m_status[i];
            if (argType == isc_arg_gds && Error::isConflictCode(long(m_status[i + 1])))
                conflictCode = long(m_status[i + 1]);
            if (argType == isc_arg_gds && Error::isConnectionLostCode(long(m_status[i + 1])))
                lostCode = long(m_status[i + 1]);
            i += argType == isc_arg_cstring ? 3 : 2;
        }
        QString text;
        const ISC_STATUS *cursor = m_status;
        char buffer[1024];
        while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            text += win1251::decode(buffer, qsizetype(std::strlen(buffer)));
        }
        if (text.isEmpty())
            text = QString::fromLatin1(context);
        const int sqlCode = int(isc_sqlcode(m_status));
        if (lostCode) {
            reportConnectionLost();
            throw Error(text, lostCode, Error::Kind::ConnectionLost, sqlCode);
        }
        throw Error(text, conflictCode ? conflictCode : code(), Error::Kind::Database, sqlCode);
    }

    void check(const char *context)
    {
        if (failed())
            raise(context);
    }

private:
    ISC_STATUS_ARRAY m_status{};
};

XSQLDA *allocSqlda(int count)
{
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(count)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(count);
    return da;
}

void appendDpbString(QByteArray &dpb, char tag, const QByteArray &value)
{
    // A value cut to fit would be another password or name than the one given.
    if (value.size() > 255)
        throw Error(QStringLiteral("Потребителското име, паролата или ролята за достъп до базата данни са по-дълги "
                                   "от допустимите 255 знака"),
                    0, Error::Kind::Usage);
    dpb.append(tag);
    dpb.append(char(value.size()));
    dpb.append(value);
}

// "host:path" or "host/port:path"; "C:\\..." is a drive letter, not a host.
bool namesAServer(const QString &database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    return colon > 1 || (colon == 1 && !database.at(0).isLetter());
}

// Asked of the client for every attachment to a server: the password proved with
// Srp, never sent in the legacy form, and the traffic encrypted, or no connection.
constexpr char kServerClientConfig[] = "WireCrypt = Required\nAuthClient = Srp";

void appendDpbInt(QByteArray &dpb, char tag, quint32 value)
{
    dpb.append(tag);
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((value >> (8 * i)) & 0xFF));
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts)
{
    std::tm t{};
    isc_decode_timestamp(const_cast<ISC_TIMESTAMP *>(&ts), &t);
    const int msecs = int((ts.timestamp_time % 10000) / 10);
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                     QTime(t.tm_hour, t.tm_min, t.tm_sec, msecs));
}

ISC_TIMESTAMP encodeTimestamp(const QDateTime &dt)
{
    std::tm t{};
    const QDate d = dt.date();
    const QTime tm = dt.time();
    t.tm_year = d.year() - 1900;
    t.tm_mon = d.month() - 1;
    t.tm_mday = d.day();
    t.tm_hour = tm.hour();
    t.tm_min = tm.minute();
    t.tm_sec = tm.second();
    ISC_TIMESTAMP ts{};
    isc_encode_timestamp(&t, &ts);
    ts.timestamp_time += ISC_TIME(tm.msec() * 10);
    return ts;
}

double scaled(qint64 value, short scale)
{
    double result = double(value);
    for (short s = scale; s < 0; ++s)
        result /= 10.0;
    return result;
}

} // namespace

// ---------------------------------------------------------------------------
// Database

Database::Database() = default;

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report; the attachment is released by the library anyway.
    }
    for (Query *q : std::as_const(m_queries))
        q->m_db = nullptr;
    for (Transaction *t : std::as_const(m_transactions))
        t->detachFromDatabase();
}

void Database::attach(const ConnectionParams &params, bool create, int pageSize,
                      const QList<QPair<char, char>> &options)
{
    if (isOpen())
        close();
    prepareEmbeddedEngine();

    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    appendDpbString(dpb, isc_dpb_user_name, win1251::encode(params.user));
    appendDpbString(dpb, isc_dpb_password, win1251::encode(params.password));
    appendDpbString(dpb, isc_dpb_lc_ctype, kCharset);
    if (!params.role.isEmpty())
        appendDpbString(dpb, isc_dpb_sql_role_name, win1251::encode(params.role));
    if (namesAServer(params.database))
        appendDpbString(dpb, isc_dpb_config, QByteArray(kServerClientConfig));
    appendDpbInt(dpb, isc_dpb_sql_dialect, kDialect);
    for (const auto &[tag, value] : options) {
        dpb.append(tag);
        dpb.append(char(1));
        dpb.append(value);
    }
    if (create) {
        appendDpbInt(dpb, isc_dpb_page_size, quint32(pageSize));
        appendDpbString(dpb, isc_dpb_set_db_charset, kCharset);
    }

    const QByteArray name = QFile::encodeName(params.database);
    StatusVector status;
    if (create)
        isc_create_database(&status, 0, name.constData(), &m_handle, short(dpb.size()), dpb.constData(), 0);
    else
        isc_attach_database(&status, 0, name.constData(), &m_handle, short(dpb.size()), dpb.constData());
    if (status.failed()) {
        m_handle = 0;
        status.raise(create ? "create database" : "attach database");
    }
    m_params = params;
}

void Database::open(const ConnectionParams &params)
{
    attach(params, false, 0);
}

void Database::openWith(const ConnectionParams &params, const QList<QPair<char, char>> &options)
{
    attach(params, false, 0, options);
}

void Database::create(const ConnectionParams &params, int pageSize)
{
    attach(params, true, pageSize);
}

int Database::activeTransactionCount() const
{
    int active = 0;
    for (const Transaction *t : m_transactions)
        active += t->isActive() ? 1 : 0;
    return active;
}

void setConnectionLostListener(std::function<void()> listener)
{
    const std::lock_guard lock(s_lostListenerMutex);
    s_lostListener = std::move(listener);
}

void Database::reconnect()
{
    // The old handles belong to an attachment the server no longer knows: forget them
    // without asking it anything, then attach again with the same parameters.
    for (Query *q : std::as_const(m_queries))
        q->invalidate();
    for (Transaction *t : std::as_const(m_transactions))
        t->forgetLostHandle();
    if (m_handle) {
        StatusVector ignored;
        isc_detach_database(&ignored, &m_handle);
        m_handle = 0;
    }
    attach(m_params, false, 0);
}

bool Database::isAlive()
{
    if (!isOpen())
        return false;
    const char items[] = {isc_info_ods_version, isc_info_end};
    char buffer[32] = {};
    StatusVector status;
    isc_database_info(&status, &m_handle, short(sizeof items), items, short(sizeof buffer), buffer);
    return !status.failed();
}

void Database::cancelOperation()
{
    if (!isOpen())
        return;
    // Nothing to report: a statement that had ended already has nothing to stop.
    StatusVector status;
    fb_cancel_operation(&status, &m_handle, fb_cancel_raise);
}

void Database::close()
{
    if (!isOpen())
        return;
    for (Query *q : std::as_const(m_queries))
        q->invalidate();
    for (Transaction *t : std::as_const(m_transactions)) {
        if (t->isActive()) {
            try {
                t->rollback();
            } catch (const Error &) {
                // The attachment goes away next; its transactions go with it.
            }
        }
    }
    StatusVector status;
    isc_detach_database(&status, &m_handle);
    // A cancel from another thread may stop the detach as it stops any next call.
    if (status.code() == isc_cancelled) {
        status = StatusVector();
        isc_detach_database(&status, &m_handle);
    }
    m_handle = 0;
    status.check("detach database");
}

void Database::drop()
{
    if (!isOpen())
        return;
    for (Query *q : std::as_const(m_queries))
        q->invalidate();
    for (Transaction *t : std::as_const(m_transactions)) {
        if (t->isActive())
            t->rollback();
    }
    StatusVector status;
    isc_drop_database(&status, &m_handle);
    status.check("drop database");
    m_handle = 0;
}

void Database::executeImmediate(const QString &sql)
{
    Transaction tr(*this);
    WriteGuard guard(tr);
    const QByteArray text = win1251::encode(sql);
    StatusVector status;
    isc_dsql_execute_immediate(&status, &m_handle, tr.handle(), 0, text.constData(), kDialect, nullptr);
    status.check("execute immediate");
    guard.commit();
}

QString Database::clientVersion()
{
    prepareEmbeddedEngine();
    char buffer[256] = {};
    isc_get_client_version(buffer);
    return QString::fromLatin1(buffer);
}

// ---------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database &db, TransactionOptions options)
    : m_db(db)
    , m_options(options)
{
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

void Transaction::start()
{
    if (isActive())
        throw Error(QStringLiteral("Transaction is already active"), 0, Error::Kind::Usage);
    if (!m_db.isOpen())
        throw Error(QStringLiteral("Няма връзка с базата данни"), 0, Error::Kind::Usage);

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
        if (m_options.lockTimeoutSeconds > 0) {
            tpb.append(char(isc_tpb_lock_timeout));
            tpb.append(char(4));
            const quint32 seconds = quint32(m_options.lockTimeoutSeconds);
            for (int i = 0; i < 4; ++i)
                tpb.append(char((seconds >> (8 * i)) & 0xFF));
        }
    } else {
        tpb.append(char(isc_tpb_nowait));
    }

    StatusVector status;
    isc_start_transaction(&status, &m_handle, 1, m_db.handle(), unsigned(tpb.size()), tpb.constData());
    if (status.failed()) {
        m_handle = 0;
        status.raise("start transaction");
    }
}

void Transaction::startIfInactive()
{
    if (isActive())
        return;
    if (!m_startsImplicitly)
        throw Error(QStringLiteral("The transaction of this action has already ended"), 0, Error::Kind::Usage);
    start();
}

Scope::Scope(Database &db, TransactionOptions options)
    : Transaction(db, options)
{
    start();
    m_startsImplicitly = false;
}

void Transaction::commit()
{
    if (!isActive())
        return;
    StatusVector status;
    isc_commit_transaction(&status, &m_handle);
    status.check("commit");
    m_handle = 0;
    ++m_generation;
}

void Transaction::commitRetaining()
{
    if (!isActive())
        return;
    StatusVector status;
    isc_commit_retaining(&status, &m_handle);
    status.check("commit retaining");
}

void Transaction::rollback()
{
    if (!isActive())
        return;
    StatusVector status;
    isc_rollback_transaction(&status, &m_handle);
    // A cancel from another thread that came as the last statement ended stops the
    // next call instead, this rollback: the transaction is still there to end.
    if (status.code() == isc_cancelled) {
        status = StatusVector();
        isc_rollback_transaction(&status, &m_handle);
    }
    // A rollback that fails still ends the transaction for us: the handle is unusable.
    m_handle = 0;
    ++m_generation;
    status.check("rollback");
}

void Transaction::rollbackRetaining()
{
    if (!isActive())
        return;
    StatusVector status;
    isc_rollback_retaining(&status, &m_handle);
    status.check("rollback retaining");
}

// ---------------------------------------------------------------------------
// WriteGuard

WriteGuard::WriteGuard(Transaction &tr)
    : m_tr(tr)
{
    m_tr.startIfInactive();
}

WriteGuard::~WriteGuard()
{
    if (!m_done && m_tr.isActive()) {
        try {
            m_tr.rollback();
        } catch (const Error &) {
            // The original error is already on its way; a failed rollback adds nothing.
        }
    }
}

void WriteGuard::commit()
{
    m_tr.commit();
    m_done = true;
}

void backOffAfterConflict(int attempt)
{
    const int ceiling = qMin(5 * attempt, 100);
    QThread::msleep(static_cast<unsigned long>(1 + QRandomGenerator::global()->bounded(ceiling)));
}

// ---------------------------------------------------------------------------
// Named parameters

QString translateNamedParameters(const QString &sql, QStringList *namesInOrder)
{
    QString out;
    out.reserve(sql.size());
    namesInOrder->clear();
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isNameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal: doubled quote characters stay inside it.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            namesInOrder->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            i = j;
        } else if (c == QLatin1Char('?')) {
            namesInOrder->append(QString());
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Query

struct Query::Buffers
{
    explicit Buffers(int count)
        : da(allocSqlda(qMax(count, 1)))
    {
    }
    ~Buffers() { std::free(da); }
    void resize(int count)
    {
        std::free(da);
        da = allocSqlda(qMax(count, 1));
    }
    void allocate()
    {
        data.assign(size_t(da->sqld), {});
        indicators.assign(size_t(da->sqld), 0);
        original.assign(size_t(da->sqld), {});
        for (int i = 0; i < da->sqld; ++i) {
            XSQLVAR &v = da->sqlvar[i];
            original[size_t(i)] = {v.sqltype, v.sqllen, v.sqlscale, v.sqlsubtype};
            const int base = v.sqltype & ~1;
            size_t size = size_t(v.sqllen);
            if (base == SQL_VARYING)
                size += 2;
            data[size_t(i)].assign(qMax<size_t>(size, 8), 0);
            v.sqldata = data[size_t(i)].data();
            v.sqlind = &indicators[size_t(i)];
            v.sqltype = short(v.sqltype | 1); // always nullable, so sqlind is honoured
        }
    }
    struct Described
    {
        short type, len, scale, subtype;
    };
    XSQLDA *da;
    std::vector<std::vector<char>> data;
    std::vector<short> indicators;
    std::vector<Described> original;
};

Query::Query(Transaction &tr, const QString &sql)
    : m_tr(&tr)
    , m_db(&tr.database())
{
    m_db->registerQuery(this);
    m_tr->m_queries.insert(this);
    if (!sql.isEmpty())
        setSql(sql);
}

Query::~Query()
{
    try {
        freeStatement();
    } catch (...) {
    }
    if (m_tr)
        m_tr->m_queries.remove(this);
    if (m_db)
        m_db->unregisterQuery(this);
}

void Query::detachFromTransaction()
{
    try {
        freeStatement();
    } catch (...) {
    }
    m_tr = nullptr;
}

Transaction &Query::tr() const
{
    if (!m_tr || !m_db)
        throw Error(QStringLiteral("The statement's transaction no longer exists: %1").arg(m_sql), 0,
                    Error::Kind::Usage);
    return *m_tr;
}

void Query::setSql(const QString &sql)
{
    freeStatement();
    m_sql = sql;
    QStringList names;
    const QString translated = translateNamedParameters(sql, &names);
    m_preparedSql = win1251::encode(translated);
    m_paramOrder.clear();
    m_paramPositions.clear();
    m_positionalCount = int(names.size());
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty())
            continue;
        if (!m_paramPositions.contains(name))
            m_paramOrder.append(name);
        m_paramPositions[name].append(i);
    }
    m_inputValues = QList<QVariant>(m_positionalCount);
    m_inputSet = QList<bool>(m_positionalCount, false);
}

void Query::invalidate()
{
    // The attachment is going away: its statement handles die with it.
    m_stmt = 0;
    m_cursorOpen = m_singletonPending = m_haveRow = false;
}

void Query::freeStatement()
{
    if (m_stmt && m_db && m_db->isOpen()) {
        StatusVector status;
        isc_dsql_free_statement(&status, &m_stmt, DSQL_drop);
    }
    m_stmt = 0;
    m_cursorOpen = m_singletonPending = m_haveRow = false;
    m_in.reset();
    m_out.reset();
    m_columns.clear();
    m_columnIndex.clear();
}

void Query::prepare()
{
    ensurePrepared();
}

void Query::ensurePrepared()
{
    if (m_stmt)
        return;
    if (m_sql.isEmpty())
        throw Error(QStringLiteral("Empty statement"), 0, Error::Kind::Usage);
    Database &db = tr().database();
    tr().startIfInactive();

    StatusVector status;
    isc_dsql_allocate_statement(&status, db.handle(), &m_stmt);
    status.check("allocate statement");

    m_out = std::make_unique<Buffers>(16);
    isc_dsql_prepare(&status, tr().handle(), &m_stmt, 0, m_preparedSql.constData(), kDialect, m_out->da);
    if (status.failed()) {
        StatusVector ignored;
        isc_dsql_free_statement(&ignored, &m_stmt, DSQL_drop);
        m_stmt = 0;
        status.raise("prepare");
    }
    describe();
}

void Query::describe()
{
    StatusVector status;
    if (m_out->da->sqld > m_out->da->sqln) {
        m_out->resize(m_out->da->sqld);
        isc_dsql_describe(&status, &m_stmt, kDialect, m_out->da);
        status.check("describe");
    }
    m_out->allocate();

    m_in = std::make_unique<Buffers>(qMax(m_positionalCount, 1));
    isc_dsql_describe_bind(&status, &m_stmt, kDialect, m_in->da);
    status.check("describe parameters");
    if (m_in->da->sqld > m_in->da->sqln) {
        m_in->resize(m_in->da->sqld);
        isc_dsql_describe_bind(&status, &m_stmt, kDialect, m_in->da);
        status.check("describe parameters");
    }
    m_in->allocate();
    if (m_in->da->sqld != m_positionalCount) {
        // Text that looked like a parameter but was not one to the server (or the reverse).
        m_positionalCount = m_in->da->sqld;
        m_inputValues.resize(m_positionalCount);
        m_inputSet.resize(m_positionalCount);
    }

    const char item = isc_info_sql_stmt_type;
    char buffer[16] = {};
    isc_dsql_sql_info(&status, &m_stmt, 1, &item, sizeof buffer, buffer);
    status.check("statement info");
    if (buffer[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(buffer + 1, 2));
        m_statementType = int(isc_vax_integer(buffer + 3, len));
    }

    m_columns.clear();
    m_columnIndex.clear();
    for (int i = 0; i < m_out->da->sqld; ++i) {
        const XSQLVAR &v = m_out->da->sqlvar[i];
        const QString name = QString::fromLatin1(v.aliasname, v.aliasname_length);
        m_columns.append(name);
        const QString key = name.toUpper();
        if (!m_columnIndex.contains(key))
            m_columnIndex.insert(key, i);
    }
    m_row = QVariantList(m_columns.size());
}

int Query::parameterCount()
{
    ensurePrepared();
    return m_positionalCount;
}

void Query::bind(const QString &name, const QVariant &value)
{
    const auto it = m_paramPositions.constFind(name.toUpper());
    if (it == m_paramPositions.constEnd())
        throw Error(QStringLiteral("Unknown parameter :%1 in statement %2").arg(name, m_sql), 0, Error::Kind::Usage);
    for (int position : *it) {
        m_inputValues[position] = value;
        m_inputSet[position] = true;
    }
}

void Query::bind(int index, const QVariant &value)
{
    if (index < 0 || index >= m_inputValues.size())
        throw Error(QStringLiteral("Parameter %1 out of range in statement %2").arg(index).arg(m_sql), 0,
                    Error::Kind::Usage);
    m_inputValues[index] = value;
    m_inputSet[index] = true;
}

void Query::clearBindings()
{
    for (qsizetype i = 0; i < m_inputValues.size(); ++i) {
        m_inputValues[i] = QVariant();
        m_inputSet[i] = false;
    }
}

void Query::setInputValue(int position, const QVariant &value)
{
    XSQLVAR &v = m_in->da->sqlvar[position];
    auto &storage = m_in->data[size_t(position)];
    const auto &orig = m_in->original[size_t(position)];
    const int origBase = orig.type & ~1;
    auto setRaw = [&](short type, const void *bytes, size_t size, short len, short scale = 0, short subtype = 0) {
        storage.assign(qMax<size_t>(size, 8), 0);
        std::memcpy(storage.data(), bytes, size);
        v.sqltype = short(type | 1);
        v.sqllen = len;
        v.sqlscale = scale;
        v.sqlsubtype = subtype;
        v.sqldata = storage.data();
        *v.sqlind = 0;
    };
    auto writeBlob = [&](const QByteArray &bytes) {
        ISC_QUAD blobId{};
        isc_blob_handle blob = 0;
        StatusVector status;
        isc_create_blob2(&status, tr().database().handle(), tr().handle(), &blob, &blobId, 0, nullptr);
        status.check("create blob");
        constexpr qsizetype kSegment = 32 * 1024;
        for (qsizetype offset = 0; offset < bytes.size(); offset += kSegment) {
            const qsizetype chunk = qMin(kSegment, bytes.size() - offset);
            isc_put_segment(&status, &blob, static_cast<unsigned short>(chunk), bytes.constData() + offset);
            if (status.failed()) {
                StatusVector ignored;
                isc_cancel_blob(&ignored, &blob);
                status.raise("write blob");
            }
        }
        isc_close_blob(&status, &blob);
        status.check("close blob");
        setRaw(SQL_BLOB, &blobId, sizeof blobId, short(sizeof blobId), 0, orig.subtype);
    };
    auto setText = [&](const QByteArray &bytes, short charset) {
        if (bytes.size() > 32765)
            throw Error(QStringLiteral("Текстът е твърде дълъг за полето"), 0, Error::Kind::Usage);
        const bool keepCharset = origBase == SQL_TEXT || origBase == SQL_VARYING;
        // Said here, with the field and its limit, rather than as the engine's "string right truncation".
        if (keepCharset && bytes.size() > orig.len)
            throw Error(QStringLiteral("Полето %1 допуска най-много %2 знака, а въведените са %3")
                            .arg(fieldCaptionAt(position))
                            .arg(orig.len)
                            .arg(bytes.size()),
                        0, Error::Kind::TooLong);
        setRaw(SQL_TEXT, bytes.constData(), size_t(bytes.size()), short(bytes.size()), 0,
               keepCharset ? orig.subtype : charset);
    };

    if (!value.isValid() || value.isNull()) {
        storage.assign(qMax<size_t>(size_t(orig.len) + 2, 8), 0);
        v.sqltype = short(orig.type | 1);
        v.sqllen = orig.len;
        v.sqlscale = orig.scale;
        v.sqlsubtype = orig.subtype;
        v.sqldata = storage.data();
        *v.sqlind = -1;
        return;
    }

    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar: {
        const QByteArray bytes = win1251::encode(value.toString());
        if (origBase == SQL_BLOB)
            writeBlob(bytes);
        else
            setText(bytes, kWin1251CharsetId);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (origBase == SQL_BLOB)
            writeBlob(bytes);
        else
            setText(bytes, kOctetsCharsetId);
        break;
    }
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        const ISC_LONG n = value.toInt();
        setRaw(SQL_LONG, &n, sizeof n, short(sizeof n));
        break;
    }
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const ISC_INT64 n = value.toLongLong();
        setRaw(SQL_INT64, &n, sizeof n, short(sizeof n));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        setRaw(SQL_DOUBLE, &d, sizeof d, short(sizeof d));
        break;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                 : value.toDateTime();
        const ISC_TIMESTAMP ts = encodeTimestamp(dt);
        setRaw(SQL_TIMESTAMP, &ts, sizeof ts, short(sizeof ts));
        break;
    }
    default:
        setText(win1251::encode(value.toString()), kWin1251CharsetId);
        break;
    }
}

void Query::setParameterCaption(const QString &name, const QString &caption)
{
    m_paramCaptions.insert(name.toUpper(), caption);
}

QString Query::fieldCaptionAt(int position) const
{
    const QString name = parameterNameAt(position);
    const auto caption = m_paramCaptions.constFind(name.toUpper());
    return caption == m_paramCaptions.constEnd() ? name : QStringLiteral("„%1“").arg(*caption);
}

QString Query::parameterNameAt(int position) const
{
    for (auto it = m_paramPositions.cbegin(); it != m_paramPositions.cend(); ++it) {
        if (it.value().contains(position))
            return it.key();
    }
    return QString::number(position + 1);
}

Query &Query::exec()
{
    ensurePrepared();
    tr().startIfInactive();
    closeCursor();
    m_haveRow = false;
    m_rowsAffected = 0;

    const bool isSelect = m_statementType == isc_info_sql_stmt_select
                          || m_statementType == isc_info_sql_stmt_select_for_upd;
    try {
        for (int i = 0; i < m_positionalCount; ++i)
            setInputValue(i, m_inputSet.value(i) ? m_inputValues.value(i) : QVariant());
    } catch (const Error &e) {
        // Text the database cannot hold (a character outside WIN1251, more than the column
        // takes) equals nothing stored in it: a search for it finds nothing instead of failing.
        if (isSelect && (e.kind() == Error::Kind::Encoding || e.kind() == Error::Kind::TooLong))
            return *this;
        throw;
    }
    XSQLDA *in = m_positionalCount > 0 ? m_in->da : nullptr;

    StatusVector status;
    if (isSelect) {
        isc_dsql_execute(&status, tr().handle(), &m_stmt, kDialect, in);
        status.check("open");
        m_cursorOpen = true;
        m_cursorGeneration = tr().generation();
        return *this;
    }

    if (m_out->da->sqld > 0) {
        isc_dsql_execute2(&status, tr().handle(), &m_stmt, kDialect, in, m_out->da);
        status.check("execute");
        readRow();
        m_singletonPending = true;
    } else {
        isc_dsql_execute(&status, tr().handle(), &m_stmt, kDialect, in);
        status.check("execute");
    }

    const char item = isc_info_sql_records;
    char buffer[64] = {};
    isc_dsql_sql_info(&status, &m_stmt, 1, &item, sizeof buffer, buffer);
    if (!status.failed() && buffer[0] == isc_info_sql_records) {
        const char *p = buffer + 3;
        while (*p != isc_info_end && p < buffer + sizeof buffer - 3) {
            const char code = *p++;
            const short len = short(isc_vax_integer(p, 2));
            p += 2;
            const int count = int(isc_vax_integer(p, len));
            p += len;
            if (code == isc_info_req_insert_count || code == isc_info_req_update_count
                || code == isc_info_req_delete_count)
                m_rowsAffected += count;
        }
    }
    return *this;
}

bool Query::next()
{
    return fetch(true);
}

bool Query::nextRaw()
{
    return fetch(false);
}

bool Query::fetch(bool convert)
{
    if (m_singletonPending) {
        m_singletonPending = false;
        m_haveRow = true;
        return true;
    }
    if (!m_cursorOpen || !m_tr || m_cursorGeneration != m_tr->generation() || !m_tr->isActive()) {
        m_cursorOpen = false;
        m_haveRow = false;
        return false;
    }
    StatusVector status;
    const ISC_STATUS rc = isc_dsql_fetch(&status, &m_stmt, kDialect, m_out->da);
    if (rc == 100) {
        closeCursor();
        m_haveRow = false;
        return false;
    }
    status.check("fetch");
    if (convert)
        readRow();
    m_haveRow = true;
    return true;
}

void Query::closeCursor()
{
    if (m_cursorOpen && m_stmt) {
        StatusVector status;
        // The server closes cursors itself when their transaction ends; nothing to report then.
        if (m_tr && m_cursorGeneration == m_tr->generation() && m_tr->isActive())
            isc_dsql_free_statement(&status, &m_stmt, DSQL_close);
    }
    m_cursorOpen = false;
    m_singletonPending = false;
}

void Query::close()
{
    closeCursor();
    m_haveRow = false;
}

void Query::readRow()
{
    // A new list for every row: a caller that kept the last one through row() shares
    // it, and filling it in place would first copy every value of it.
    QVariantList row;
    row.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row.append(columnValue(i));
    m_row = std::move(row);
}

QVariant Query::columnValue(int i)
{
    const XSQLVAR &v = m_out->da->sqlvar[i];
    if (*v.sqlind < 0)
        return {};
    const char *data = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
        if (v.sqlsubtype == kOctetsCharsetId)
            return QByteArray(data, v.sqllen);
        return win1251::decode(data, v.sqllen);
    case SQL_VARYING: {
        short len;
        std::memcpy(&len, data, sizeof len);
        if (v.sqlsubtype == kOctetsCharsetId)
            return QByteArray(data + 2, len);
        return win1251::decode(data + 2, len);
    }
    case SQL_SHORT: {
        short n;
        std::memcpy(&n, data, sizeof n);
        return v.sqlscale < 0 ? QVariant(scaled(n, v.sqlscale)) : QVariant(int(n));
    }
    case SQL_LONG: {
        ISC_LONG n;
        std::memcpy(&n, data, sizeof n);
        return v.sqlscale < 0 ? QVariant(scaled(n, v.sqlscale)) : QVariant(int(n));
    }
    case SQL_INT64: {
        ISC_INT64 n;
        std::memcpy(&n, data, sizeof n);
        return v.sqlscale < 0 ? QVariant(scaled(n, v.sqlscale)) : QVariant(qlonglong(n));
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, data, sizeof f);
        return double(f);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d;
        std::memcpy(&d, data, sizeof d);
        return d;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof ts);
        return decodeTimestamp(ts);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, data, sizeof d);
        std::tm t{};
        isc_decode_sql_date(&d, &t);
        return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME tm;
        std::memcpy(&tm, data, sizeof tm);
        std::tm t{};
        isc_decode_sql_time(&tm, &t);
        return QTime(t.tm_hour, t.tm_min, t.tm_sec, int((tm % 10000) / 10));
    }
    case SQL_BOOLEAN: {
        return bool(*data);
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        isc_blob_handle blob = 0;
        StatusVector status;
        isc_open_blob2(&status, tr().database().handle(), tr().handle(), &blob, &id, 0, nullptr);
        status.check("open blob");
        QByteArray bytes;
        char segment[32 * 1024];
        for (;;) {
            unsigned short got = 0;
            const ISC_STATUS rc = isc_get_segment(&status, &blob, &got, sizeof segment, segment);
            if (rc == isc_segstr_eof)
                break;
            if (rc != 0 && rc != isc_segment) {
                StatusVector ignored;
                isc_close_blob(&ignored, &blob);
                status.raise("read blob");
            }
            bytes.append(segment, got);
        }
        isc_close_blob(&status, &blob);
        if (v.sqlsubtype == 1)
            return win1251::decode(bytes);
        return bytes;
    }
    default:
        return {};
    }
}

Query::RawCell Query::rawCell(int i) const
{
    RawCell cell;
    const XSQLVAR &v = m_out->da->sqlvar[i];
    if (*v.sqlind < 0)
        return cell;
    const char *data = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
        cell.kind = v.sqlsubtype == kOctetsCharsetId ? RawCell::Kind::Other : RawCell::Kind::Text;
        cell.text = data;
        cell.size = v.sqllen;
        break;
    case SQL_VARYING: {
        short len;
        std::memcpy(&len, data, sizeof len);
        cell.kind = v.sqlsubtype == kOctetsCharsetId ? RawCell::Kind::Other : RawCell::Kind::Text;
        cell.text = data + 2;
        cell.size = len;
        break;
    }
    case SQL_SHORT: {
        short n;
        std::memcpy(&n, data, sizeof n);
        cell.number = n;
        break;
    }
    case SQL_LONG: {
        ISC_LONG n;
        std::memcpy(&n, data, sizeof n);
        cell.number = n;
        break;
    }
    case SQL_INT64: {
        ISC_INT64 n;
        std::memcpy(&n, data, sizeof n);
        cell.number = n;
        break;
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, data, sizeof f);
        cell.kind = RawCell::Kind::Real;
        cell.real = f;
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        cell.kind = RawCell::Kind::Real;
        std::memcpy(&cell.real, data, sizeof cell.real);
        break;
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof ts);
        cell.kind = RawCell::Kind::Timestamp;
        cell.number = (qint64(ts.timestamp_date) << 32) | qint64(ts.timestamp_time);
        break;
    }
    default:
        cell.kind = RawCell::Kind::Other;
        break;
    }
    const int type = v.sqltype & ~1;
    if (type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) {
        // The same types value() gives: a scaled number is a double.
        if (v.sqlscale < 0) {
            cell.kind = RawCell::Kind::Real;
            cell.real = scaled(cell.number, v.sqlscale);
        } else {
            cell.kind = type == SQL_INT64 ? RawCell::Kind::LongLong : RawCell::Kind::Int;
        }
    }
    return cell;
}

QVariant Query::timestampValue(qint64 key)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = ISC_DATE(key >> 32);
    ts.timestamp_time = ISC_TIME(key & 0xFFFFFFFF);
    return decodeTimestamp(ts);
}

QString Query::columnName(int i) const
{
    return m_columns.value(i);
}

int Query::columnIndex(const QString &name) const
{
    return m_columnIndex.value(name.toUpper(), -1);
}

QVariant Query::value(int i) const
{
    if (!m_haveRow || i < 0 || i >= m_row.size())
        return {};
    return m_row.at(i);
}

QVariant Query::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Unknown column %1 in statement %2").arg(name, m_sql), 0, Error::Kind::Usage);
    return value(i);
}

int Query::toInt(const QString &name, int ifNull) const
{
    const QVariant v = value(name);
    return v.isValid() ? v.toInt() : ifNull;
}

double Query::toDouble(const QString &name, double ifNull) const
{
    const QVariant v = value(name);
    return v.isValid() ? v.toDouble() : ifNull;
}

// ---------------------------------------------------------------------------
// ScriptRunner

QStringList ScriptRunner::split(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clientOnly(
        QStringLiteral("^(SET\\s+(AUTODDL|NAMES|SQL\\s+DIALECT|ECHO|BAIL|LIST|STATS|PLAN)\\b|COMMIT(\\s+WORK)?$)"),
        QRegularExpression::CaseInsensitiveOption);

    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    bool hasCode = false;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto finish = [&]() {
        const QString text = current.trimmed();
        current.clear();
        const bool code = hasCode;
        hasCode = false;
        if (!code)
            return;
        // Leading comments would hide a SET TERM from the checks below.
        QString bare = text;
        static const QRegularExpression leadingComments(QStringLiteral("^(\\s*(--[^\\n]*\\n|/\\*.*?\\*/))*\\s*"),
                                                        QRegularExpression::DotMatchesEverythingOption);
        bare.remove(leadingComments);
        const auto m = setTerm.match(bare);
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        if (clientOnly.match(bare).hasMatch())
            return;
        statements.append(text);
    };

    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n && script.at(j) != c)
                ++j;
            current += script.mid(i, j - i + 1);
            hasCode = true;
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j + 1;
            current += script.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current += script.mid(i, j - i);
            i = j;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
        } else {
            if (!c.isSpace())
                hasCode = true;
            current += c;
            ++i;
        }
    }
    finish();
    return statements;
}

void ScriptRunner::run(Database &db, const QString &script)
{
    for (const QString &statement : split(script)) {
        try {
            db.executeImmediate(statement);
        } catch (const Error &e) {
            const QString head = statement.left(200);
            throw Error(QStringLiteral("%1\n-- in statement:\n%2").arg(e.message(), head), e.gdsCode(), e.kind(),
                        e.sqlCode());
        }
    }
}

} // namespace fb
