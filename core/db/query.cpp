/*
 * Runs one SQL statement through the Firebird client library, from its text to its rows. The text
 * is translated when it is set and prepared at first use; two descriptors, one for input and one
 * for output, then point at raw storage the library reads and writes directly. exec() converts the
 * bound values into the input storage and leaves an open cursor, one pending row or just a count.
 * next() turns each row into QVariants, while nextRaw() leaves it in the buffers for rawCell(). On
 * a server, rows may be fetched ahead in batches. A cursor serves only the transaction generation
 * it was opened in.
 */
#include "query.h"

#include "engine.h"
#include "named_parameters.h"
#include "server_calls.h"
#include "win1251.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace fb {
namespace {

using engine::Calls;
using engine::StatusVector;

// A value of the engine's buffer, which need not be aligned for its type.
template<typename T>
T stored(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// calloc leaves every pointer and length zero, and the owner must release the block with
// std::free. sqln is the room for columns; sqld, the number really in use, is filled in by the
// engine.
XSQLDA *allocSqlda(int count)
{
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(count)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(count);
    return da;
}

// The unscaled number of a SMALLINT, INTEGER or BIGINT column.
qint64 integerAt(const XSQLVAR &v)
{
    // The lowest bit of sqltype only says that the column may be NULL, so it is masked off before
    // comparing. Types not named here are read as 64 bits, so the caller must have checked that
    // the column is an integer.
    switch (v.sqltype & ~1) {
    case SQL_SHORT:
        return stored<short>(v.sqldata);
    case SQL_LONG:
        return stored<ISC_LONG>(v.sqldata);
    default:
        return stored<ISC_INT64>(v.sqldata);
    }
}

} // namespace

// A descriptor together with the storage its columns point into. A query has one for parameters
// and one for the row, and the descriptor's memory belongs to this object.
struct Query::Buffers
{
    explicit Buffers(int count)
        : da(allocSqlda(qMax(count, 1)))
    {
    }
    ~Buffers() { std::free(da); }
    // The old descriptions are thrown away, not copied, so the statement must be described again
    // before allocate() is called.
    void resize(int count)
    {
        std::free(da);
        da = allocSqlda(qMax(count, 1));
    }
    // Needs a described area, since it works from sqld and the column lengths. The descriptor then
    // holds raw pointers into these vectors; whoever reassigns an element of data must set sqldata
    // again.
    void allocate()
    {
        data.assign(size_t(da->sqld), {});
        indicators.assign(size_t(da->sqld), 0);
        original.assign(size_t(da->sqld), {});
        for (int i = 0; i < da->sqld; ++i) {
            XSQLVAR &v = da->sqlvar[i];
            // Saved before the type is altered below: binding a value overwrites the descriptor,
            // and a later NULL or length check needs the declared form.
            original[size_t(i)] = {v.sqltype, v.sqllen, v.sqlscale, v.sqlsubtype};
            const int base = v.sqltype & ~1;
            size_t size = size_t(v.sqllen);
            // A VARCHAR is a two-byte length followed by its bytes, so a declared length of 10
            // needs 12.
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

// Rows fetched on the database layer's thread for the windows' thread: each row as the
// output buffers had it (every column's indicator, then the bytes of a value that is not
// NULL, a VARCHAR only as long as it is), so that handing over costs one wait a batch.
struct Query::Prefetch
{
    std::vector<char> bytes;
    // Offsets into bytes, one per row; next is the index of the first row not yet handed over.
    std::vector<size_t> rowStarts;
    size_t next = 0;
    // ended and failed tell what stopped the batch. They count only after its remaining rows have
    // been handed over.
    bool ended = false;
    bool failed = false;
    StatusVector failure;

    bool empty() const { return next >= rowStarts.size(); }
    // Leaves ended and failed alone; fetchRow() asks for a new batch only when both are down.
    void clear()
    {
        bytes.clear();
        rowStarts.clear();
        next = 0;
    }

    static size_t valueSize(const XSQLVAR &v)
    {
        if ((v.sqltype & ~1) == SQL_VARYING)
            return 2 + size_t(stored<unsigned short>(v.sqldata));
        return size_t(v.sqllen);
    }

    // Measures the row first, so that the buffer grows once per row, then writes the columns in
    // order. An INTEGER, a NULL and a VARCHAR holding "abc" take 2+4, 2 and 2+2+3 bytes, 15 in
    // all.
    void keep(const XSQLDA &da)
    {
        size_t size = 0;
        for (int i = 0; i < da.sqld; ++i)
            size += sizeof(short) + (*da.sqlvar[i].sqlind >= 0 ? valueSize(da.sqlvar[i]) : 0);
        const size_t start = bytes.size();
        rowStarts.push_back(start);
        bytes.resize(start + size);
        char *p = bytes.data() + start;
        for (int i = 0; i < da.sqld; ++i) {
            const XSQLVAR &v = da.sqlvar[i];
            std::memcpy(p, v.sqlind, sizeof(short));
            p += sizeof(short);
            if (*v.sqlind >= 0) {
                const size_t n = valueSize(v);
                std::memcpy(p, v.sqldata, n);
                p += n;
            }
        }
    }

    // The reverse of keep(). It relies on the same column types and lengths, because the stored
    // bytes do not repeat them, and on empty() having been checked. For a NULL only the indicator
    // is written; the value bytes of an earlier row stay in the buffer.
    void restore(XSQLDA &da)
    {
        const char *p = bytes.data() + rowStarts[next++];
        for (int i = 0; i < da.sqld; ++i) {
            XSQLVAR &v = da.sqlvar[i];
            std::memcpy(v.sqlind, p, sizeof(short));
            p += sizeof(short);
            if (*v.sqlind < 0)
                continue;
            size_t size = size_t(v.sqllen);
            // The length is taken from the stored bytes, because the output buffer still holds
            // another row's value.
            if ((v.sqltype & ~1) == SQL_VARYING)
                size = 2 + size_t(stored<unsigned short>(p));
            std::memcpy(v.sqldata, p, size);
            p += size;
        }
    }
};

// The database and the transaction are both given this object's address, so it must not move in
// memory while they hold it. With an empty text nothing is set, and preparing throws until
// setSql() supplies one.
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
    // An exception leaving a destructor would end the program. Swallowing it also lets both
    // registrations below be withdrawn.
    try {
        freeStatement();
    } catch (...) {
    }
    if (m_tr)
        m_tr->m_queries.remove(this);
    if (m_db)
        m_db->unregisterQuery(this);
}

// The statement is freed while the transaction pointer is still set. Afterwards tr() throws, so
// the query can no longer be executed, though its text and bound values remain.
void Query::detachFromTransaction()
{
    try {
        freeStatement();
    } catch (...) {
    }
    m_tr = nullptr;
}

// Code that needs a live transaction goes through here, so that a query which has outlived it
// reports a usage error with its text instead of following a null pointer.
Transaction &Query::tr() const
{
    if (!m_tr || !m_db)
        throw Error(QStringLiteral("The statement's transaction no longer exists: %1").arg(m_sql), 0,
                    Error::Kind::Usage);
    return *m_tr;
}

// Drops the old statement with its buffers and columns, then rebuilds the bindings. For "A=:x and
// B=? and C=:X" there are three positions: X owns 0 and 2, and the unnamed one can be bound only
// by index 1. Captions set earlier are kept.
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
    // Sized from the text alone, so values can be bound before the engine has seen the statement.
    m_inputValues = QList<QVariant>(m_positionalCount);
    m_inputSet = QList<bool>(m_positionalCount, false);
}

// Makes no call to the engine. The text and the bound values stay, so a later exec() prepares the
// statement again.
void Query::invalidate()
{
    // The attachment is going away: its statement handles die with it.
    m_stmt = 0;
    m_prefetch.reset();
    m_cursorOpen = m_singletonPending = m_haveRow = false;
}

void Query::freeStatement()
{
    // On a closed or lost attachment the handle is merely forgotten. The status is not checked,
    // because the local state below is reset in either case.
    if (m_stmt && m_db && m_db->isOpen() && !m_db->isLost()) {
        StatusVector status;
        Calls::run(*m_db, status, [&] { isc_dsql_free_statement(&status, &m_stmt, DSQL_drop); });
    }
    m_stmt = 0;
    m_cursorOpen = m_singletonPending = m_haveRow = false;
    m_prefetch.reset();
    m_in.reset();
    m_out.reset();
    m_columns.clear();
    m_columnIndex.clear();
}

void Query::prepare()
{
    ensurePrepared();
}

// A nonzero handle means the statement is prepared, so repeated calls cost nothing. Both the
// transaction and its being active are checked before the engine is asked for a handle.
void Query::ensurePrepared()
{
    if (m_stmt)
        return;
    if (m_sql.isEmpty())
        throw Error(QStringLiteral("Empty statement"), 0, Error::Kind::Usage);
    Database &db = tr().database();
    tr().requireActive();

    StatusVector status;
    Calls::run(db, status, [&] { isc_dsql_allocate_statement(&status, db.handle(), &m_stmt); });
    status.check("allocate statement");

    // 16 columns is a first guess that spares most statements a second description; describe()
    // enlarges the area when it is too small.
    m_out = std::make_unique<Buffers>(16);
    Calls::run(db, status, [&] {
        isc_dsql_prepare(&status, tr().handle(), &m_stmt, 0, m_preparedSql.constData(), engine::kDialect, m_out->da);
    });
    // The handle already exists when the prepare fails. Left nonzero, it would make the next call
    // take the statement for prepared. Dropping it uses a separate status, so that the error
    // raised below is still the one from the prepare.
    if (status.failed()) {
        if (!db.isLost()) {
            StatusVector ignored;
            Calls::run(db, ignored, [&] { isc_dsql_free_statement(&ignored, &m_stmt, DSQL_drop); });
        }
        m_stmt = 0;
        status.raise("prepare");
    }
    describe();
}

// Completes what the prepare began: storage for both descriptors, the parameter count as the
// server sees it, the statement's type and the column names. exec() and fetch() depend on all of
// these.
void Query::describe()
{
    Database &db = *m_db;
    StatusVector status;
    // sqld above sqln means that not all columns fitted. With 20 columns and room for 16, the area
    // is rebuilt for 20 and filled by a second describe, before any storage is allocated from it.
    if (m_out->da->sqld > m_out->da->sqln) {
        m_out->resize(m_out->da->sqld);
        Calls::run(db, status, [&] { isc_dsql_describe(&status, &m_stmt, engine::kDialect, m_out->da); });
        status.check("describe");
    }
    m_out->allocate();

    m_in = std::make_unique<Buffers>(qMax(m_positionalCount, 1));
    Calls::run(db, status, [&] { isc_dsql_describe_bind(&status, &m_stmt, engine::kDialect, m_in->da); });
    status.check("describe parameters");
    if (m_in->da->sqld > m_in->da->sqln) {
        m_in->resize(m_in->da->sqld);
        Calls::run(db, status, [&] { isc_dsql_describe_bind(&status, &m_stmt, engine::kDialect, m_in->da); });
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
    Calls::run(db, status, [&] { isc_dsql_sql_info(&status, &m_stmt, 1, &item, sizeof buffer, buffer); });
    status.check("statement info");
    // The answer is an item code, a two-byte length and then the value, which therefore starts at
    // offset 3.
    if (buffer[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(buffer + 1, 2));
        m_statementType = int(isc_vax_integer(buffer + 3, len));
    }

    m_columns.clear();
    m_columnIndex.clear();
    // When two columns share a name, the name leads to the first and the second is reached by
    // index. Keys are in upper case, as columnIndex() looks them up.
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

// Prepares the statement if necessary, because the server's count replaces the one taken from the
// text.
int Query::parameterCount()
{
    ensurePrepared();
    return m_positionalCount;
}

// Fills each position where the name occurs, whatever its letter case. The value is only stored
// here; exec() converts it on every run, so it stays bound until it is replaced or cleared.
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

// The index counts from 0 over named and unnamed placeholders together.
void Query::bind(int index, const QVariant &value)
{
    if (index < 0 || index >= m_inputValues.size())
        throw Error(QStringLiteral("Parameter %1 out of range in statement %2").arg(index).arg(m_sql), 0,
                    Error::Kind::Usage);
    m_inputValues[index] = value;
    m_inputSet[index] = true;
}

// A cleared position goes to the server as NULL, just like one that was never bound.
void Query::clearBindings()
{
    for (qsizetype i = 0; i < m_inputValues.size(); ++i) {
        m_inputValues[i] = QVariant();
        m_inputSet[i] = false;
    }
}

// Describes the value by its own QVariant type rather than the column's and leaves the conversion
// to the engine. The declared type matters for blobs, for text and for NULL. It runs for every
// position on each exec(), so nothing here may rely on what the previous run left in the
// descriptor.
void Query::setInputValue(int position, const QVariant &value)
{
    XSQLVAR &v = m_in->da->sqlvar[position];
    auto &storage = m_in->data[size_t(position)];
    const auto &orig = m_in->original[size_t(position)];
    const int origBase = orig.type & ~1;
    // Copies the value, because the callers pass locals that are gone by the time the statement
    // executes. Assigning may move the storage, so sqldata is set anew each time.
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
    // Writes the content to a new blob in the current transaction and binds only its id. Segment
    // lengths are 16-bit, hence the pieces: 70000 bytes go out as 32768, 32768 and 4464. Empty
    // content still creates a blob, one without segments.
    auto writeBlob = [&](const QByteArray &bytes) {
        ISC_QUAD blobId{};
        isc_blob_handle blob = 0;
        Database &db = tr().database();
        StatusVector status;
        Calls::run(db, status, [&] { isc_create_blob2(&status, db.handle(), tr().handle(), &blob, &blobId, 0, nullptr); });
        status.check("create blob");
        constexpr qsizetype kSegment = 32 * 1024;
        for (qsizetype offset = 0; offset < bytes.size(); offset += kSegment) {
            const qsizetype chunk = qMin(kSegment, bytes.size() - offset);
            Calls::run(db, status, [&] {
                isc_put_segment(&status, &blob, static_cast<unsigned short>(chunk), bytes.constData() + offset);
            });
            if (status.failed()) {
                // The half-written blob is cancelled under a separate status, so that the write
                // error is the one raised.
                if (!db.isLost()) {
                    StatusVector ignored;
                    Calls::run(db, ignored, [&] { isc_cancel_blob(&ignored, &blob); });
                }
                status.raise("write blob");
            }
        }
        Calls::run(db, status, [&] { isc_close_blob(&status, &blob); });
        status.check("close blob");
        setRaw(SQL_BLOB, &blobId, sizeof blobId, short(sizeof blobId), 0, orig.subtype);
    };
    // The general limit is checked first, whatever the target. A text column then also enforces
    // its declared length and keeps its own character set; for another target the set passed in is
    // used.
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

    // An earlier value may have changed the descriptor, so a NULL restores the declared type,
    // length and scale. The two extra bytes are room for a VARCHAR's length.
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
            setText(bytes, engine::kWin1251CharsetId);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (origBase == SQL_BLOB)
            writeBlob(bytes);
        else
            setText(bytes, engine::kOctetsCharsetId);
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
    // UInt belongs here because a value such as 3000000000 does not fit a signed 32-bit number.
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
    // A plain date is sent as midnight of that day, so both types share the timestamp form.
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                 : value.toDateTime();
        const ISC_TIMESTAMP ts = engine::encodeTimestamp(dt);
        setRaw(SQL_TIMESTAMP, &ts, sizeof ts, short(sizeof ts));
        break;
    }
    // Types not listed above, QTime among them, travel as the text that QVariant makes of them.
    default:
        setText(win1251::encode(value.toString()), engine::kWin1251CharsetId);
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

// Looks through the name map in reverse, from position to name. An unnamed position gives its
// number counted from 1, so position 0 becomes "1".
QString Query::parameterNameAt(int position) const
{
    for (auto it = m_paramPositions.cbegin(); it != m_paramPositions.cend(); ++it) {
        if (it.value().contains(position))
            return it.key();
    }
    return QString::number(position + 1);
}

// Prepares once and reuses the statement on later runs. A cursor left from the previous run is
// closed first, since the same handle is about to be executed again. Every parameter is converted
// before the execution, so a value that cannot be converted stops the run before the statement
// reaches the server.
Query &Query::exec()
{
    ensurePrepared();
    tr().requireActive();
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

    Database &db = tr().database();
    StatusVector status;
    if (isSelect) {
        Calls::run(db, status, [&] { isc_dsql_execute(&status, tr().handle(), &m_stmt, engine::kDialect, in); });
        status.check("open");
        // The generation is noted so that fetch() and closeCursor() leave the cursor alone once
        // the transaction has moved on to another one.
        m_cursorOpen = true;
        m_cursorGeneration = tr().generation();
        return *this;
    }

    // A statement that returns values without being a select delivers its single row with the
    // execution itself. The row is converted at once and kept pending for next().
    if (m_out->da->sqld > 0) {
        Calls::run(db, status, [&] {
            isc_dsql_execute2(&status, tr().handle(), &m_stmt, engine::kDialect, in, m_out->da);
        });
        status.check("execute");
        readRow();
        m_singletonPending = true;
    } else {
        Calls::run(db, status, [&] { isc_dsql_execute(&status, tr().handle(), &m_stmt, engine::kDialect, in); });
        status.check("execute");
    }

    const char item = isc_info_sql_records;
    char buffer[64] = {};
    Calls::run(db, status, [&] { isc_dsql_sql_info(&status, &m_stmt, 1, &item, sizeof buffer, buffer); });
    // Without the count the caller cannot tell a row that was written from one that was
    // not there (a connection lost right after the statement is no deleted record).
    status.check("records");
    if (buffer[0] == isc_info_sql_records) {
        // After a three-byte header come entries of a code, a two-byte length and a count; with a
        // four-byte count each takes 7 bytes. Inserts, updates and deletes are added together, and
        // other counts are stepped over by their length.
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

// Skips the conversion to QVariants, including the reading of blobs. The row must then be read
// with rawCell(), because value() works from the last converted row.
bool Query::nextRaw()
{
    return fetch(false);
}

bool Query::fetch(bool convert)
{
    // exec() has already filled the row, so it is handed over without a fetch. The next call finds
    // no open cursor and returns false.
    if (m_singletonPending) {
        m_singletonPending = false;
        m_haveRow = true;
        return true;
    }
    // When the transaction has ended or been replaced, the cursor is gone too. That reads as the
    // end of the rows, and the engine is not called.
    if (!m_cursorOpen || !m_tr || m_cursorGeneration != m_tr->generation() || !m_tr->isActive()) {
        m_cursorOpen = false;
        m_haveRow = false;
        return false;
    }
    StatusVector status;
    const long rc = fetchRow(&status);
    // 100 is the client library's code for the end of a cursor and not an error, so it is handled
    // before the status is checked.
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

// Returns 0 for a row and 100 for the end. A database that is not on a server is called directly;
// otherwise rows come one call at a time or, where calls can be dispatched from this thread, out
// of a batch. Errors of a batch are raised here instead of being left in the caller's status.
long Query::fetchRow(void *statusVector)
{
    StatusVector &status = *static_cast<StatusVector *>(statusVector);
    if (!m_db || !m_db->isServer())
        return isc_dsql_fetch(&status, &m_stmt, engine::kDialect, m_out->da);
    if (!engine::dispatchesFromHere()) {
        ISC_STATUS rc = 0;
        Calls::run(*m_db, status, [&] { rc = isc_dsql_fetch(&status, &m_stmt, engine::kDialect, m_out->da); });
        return rc;
    }
    if (!m_prefetch)
        m_prefetch = std::make_unique<Prefetch>();
    Prefetch &rows = *m_prefetch;
    // The engine is asked again only after the last row of the batch is used up, and not when the
    // cursor has ended or an error is still waiting to be raised.
    if (rows.empty() && !rows.ended && !rows.failed)
        fillPrefetch();
    if (!rows.empty()) {
        rows.restore(*m_out->da);
        return 0;
    }
    if (rows.ended)
        return 100;
    // What stopped the batch comes after the rows it did bring.
    rows.failed = false;
    // The flag was lowered first, so the error is raised once and a further fetch asks the engine
    // again.
    rows.failure.raise("fetch");
}

// Each row lands in the output descriptor and is copied from there into the batch. Afterwards the
// descriptor holds the last row fetched, until restore() puts back the one whose turn it is.
void Query::fillPrefetch()
{
    using Clock = std::chrono::steady_clock;
    // A batch is short in rows and in time, so that the first rows of a slow statement show at once.
    constexpr size_t kRows = 256;
    constexpr auto kTime = std::chrono::milliseconds(10);
    Database &db = *m_db;
    Prefetch &rows = *m_prefetch;
    rows.clear();
    const EngineHandle attachment = engine::Calls::attachmentOf(db);
    const int limit = engine::Calls::limitOf(db);
    engine::dispatch(ServerWait::Kind::Answer, limit, [&] {
        StatusVector failure;
        // One watch for the batch: it holds at most one wait for the server, the rest of
        // its rows are the client library's own.
        const engine::CallEnd end = engine::watched(attachment, limit, [&] {
            const auto started = Clock::now();
            // A cancel is looked for before each row, so it takes effect between rows even while
            // the server keeps answering.
            while (rows.rowStarts.size() < kRows && !engine::cancelRequested()) {
                const ISC_STATUS rc = isc_dsql_fetch(&failure, &m_stmt, engine::kDialect, m_out->da);
                if (rc == 100) {
                    rows.ended = true;
                    return;
                }
                if (rc != 0)
                    return;
                rows.keep(*m_out->da);
                // The clock is read at every 16th row only. At 1 ms a row the batch ends after 16
                // rows; fast rows run on to the limit of 256.
                if (rows.rowStarts.size() % 16 == 0 && Clock::now() - started >= kTime)
                    return;
            }
        });
        // Rows kept before the trouble stay in the batch and are handed over first. ended is
        // lowered because fetchRow() tests it before the failure and would otherwise report an
        // ordinary end.
        if (end != engine::CallEnd::Answered || failure.failed()) {
            failure.capture();
            failure.setEnd(end, limit);
            rows.failure = failure;
            rows.failed = true;
            rows.ended = false;
        } else if (rows.empty() && !rows.ended && engine::cancelRequested()) {
            // Stopped between two rows: as a cancel of the statement would have.
            rows.failure.setEnd(engine::CallEnd::CancelledByClerk, limit);
            rows.failed = true;
        }
    });
    if (rows.failed)
        engine::Calls::noteEnd(db, rows.failure);
}

// Rows fetched ahead belong to the cursor and go with it. DSQL_close ends the cursor but leaves
// the statement prepared for another exec(), unlike the DSQL_drop in freeStatement().
void Query::closeCursor()
{
    m_prefetch.reset();
    if (m_cursorOpen && m_stmt) {
        StatusVector status;
        // The server closes cursors itself when their transaction ends; nothing to report then.
        if (m_tr && m_cursorGeneration == m_tr->generation() && m_tr->isActive() && m_db && !m_db->isLost())
            Calls::run(*m_db, status, [&] { isc_dsql_free_statement(&status, &m_stmt, DSQL_close); });
    }
    m_cursorOpen = false;
    m_singletonPending = false;
}

// The statement and its bindings survive; value() gives invalid QVariants until another row has
// been read.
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

// Converts one column of the row now in the output buffers. NULL and types not handled here give
// an invalid QVariant. A blob column holds only an id, so its content costs further calls within
// the transaction.
QVariant Query::columnValue(int i)
{
    const XSQLVAR &v = m_out->da->sqlvar[i];
    if (*v.sqlind < 0)
        return {};
    const char *data = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
        // Columns in the OCTETS character set hold raw bytes, so they are returned undecoded.
        if (v.sqlsubtype == engine::kOctetsCharsetId)
            return QByteArray(data, v.sqllen);
        return win1251::decode(data, v.sqllen);
    case SQL_VARYING: {
        const auto len = stored<short>(data);
        if (v.sqlsubtype == engine::kOctetsCharsetId)
            return QByteArray(data + 2, len);
        return win1251::decode(data + 2, len);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 n = integerAt(v);
        // A negative scale marks decimal places: a stored 1234 with scale -2 stands for 12.34.
        if (v.sqlscale < 0)
            return engine::scaled(n, v.sqlscale);
        return (v.sqltype & ~1) == SQL_INT64 ? QVariant(qlonglong(n)) : QVariant(int(n));
    }
    case SQL_FLOAT:
        return double(stored<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return stored<double>(data);
    case SQL_TIMESTAMP:
        return engine::decodeTimestamp(stored<ISC_TIMESTAMP>(data));
    case SQL_TYPE_DATE: {
        auto d = stored<ISC_DATE>(data);
        std::tm t{};
        isc_decode_sql_date(&d, &t);
        // std::tm counts years from 1900 and months from 0, so 5 March 2024 arrives as 124, 2 and
        // 5.
        return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    case SQL_TYPE_TIME: {
        auto tm = stored<ISC_TIME>(data);
        std::tm t{};
        isc_decode_sql_time(&tm, &t);
        // The engine's time counts ten-thousandths of a second, and std::tm has no fractions. For
        // 12345678 the remainder is 5678, which gives 567 milliseconds.
        return QTime(t.tm_hour, t.tm_min, t.tm_sec, int((tm % 10000) / 10));
    }
    case SQL_BOOLEAN:
        return bool(*data);
    case SQL_BLOB: {
        auto id = stored<ISC_QUAD>(data);
        isc_blob_handle blob = 0;
        Database &db = tr().database();
        StatusVector status;
        Calls::run(db, status, [&] { isc_open_blob2(&status, db.handle(), tr().handle(), &blob, &id, 0, nullptr); });
        status.check("open blob");
        QByteArray bytes;
        char segment[32 * 1024];
        for (;;) {
            unsigned short got = 0;
            ISC_STATUS rc = 0;
            Calls::run(db, status, [&] { rc = isc_get_segment(&status, &blob, &got, sizeof segment, segment); });
            if (rc == isc_segstr_eof)
                break;
            // isc_segment says that only part of a segment fitted the buffer. Its bytes are valid
            // and the next call brings the rest, so it is handled like success.
            if (rc != 0 && rc != isc_segment) {
                if (!db.isLost()) {
                    StatusVector ignored;
                    Calls::run(db, ignored, [&] { isc_close_blob(&ignored, &blob); });
                }
                status.raise("read blob");
            }
            bytes.append(segment, got);
        }
        Calls::run(db, status, [&] { isc_close_blob(&status, &blob); });
        // Subtype 1 is a text blob; the others are returned as bytes.
        if (v.sqlsubtype == 1)
            return win1251::decode(bytes);
        return bytes;
    }
    default:
        return {};
    }
}

// Describes a value without copying it. text points into the output buffer, has no terminating
// zero and holds only until the next fetch overwrites the buffer, so size must be used with it.
Query::RawCell Query::rawCell(int i) const
{
    RawCell cell;
    const XSQLVAR &v = m_out->da->sqlvar[i];
    if (*v.sqlind < 0)
        return cell;
    const char *data = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
        cell.kind = v.sqlsubtype == engine::kOctetsCharsetId ? RawCell::Kind::Other : RawCell::Kind::Text;
        cell.text = data;
        cell.size = v.sqllen;
        break;
    case SQL_VARYING:
        cell.kind = v.sqlsubtype == engine::kOctetsCharsetId ? RawCell::Kind::Other : RawCell::Kind::Text;
        cell.text = data + 2;
        cell.size = stored<short>(data);
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // The same types value() gives: a scaled number is a double.
        cell.number = integerAt(v);
        if (v.sqlscale < 0) {
            cell.kind = RawCell::Kind::Real;
            cell.real = engine::scaled(cell.number, v.sqlscale);
        } else {
            cell.kind = (v.sqltype & ~1) == SQL_INT64 ? RawCell::Kind::LongLong : RawCell::Kind::Int;
        }
        break;
    case SQL_FLOAT:
        cell.kind = RawCell::Kind::Real;
        cell.real = stored<float>(data);
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        cell.kind = RawCell::Kind::Real;
        cell.real = stored<double>(data);
        break;
    case SQL_TIMESTAMP: {
        const auto ts = stored<ISC_TIMESTAMP>(data);
        cell.kind = RawCell::Kind::Timestamp;
        // The day goes into the high 32 bits and the time of day into the low 32, so keys compare
        // in order of time. Day 1 with time 5 gives 4294967301.
        cell.number = (qint64(ts.timestamp_date) << 32) | qint64(ts.timestamp_time);
        break;
    }
    // Blobs, booleans, plain dates and plain times end up here without a value; next() and value()
    // convert them.
    default:
        cell.kind = RawCell::Kind::Other;
        break;
    }
    return cell;
}

// Splits a key made by rawCell() back into its day and time halves, so a timestamp is decoded only
// when its value is wanted.
QVariant Query::timestampValue(qint64 key)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = ISC_DATE(key >> 32);
    ts.timestamp_time = ISC_TIME(key & 0xFFFFFFFF);
    return engine::decodeTimestamp(ts);
}

QString Query::columnName(int i) const
{
    return m_columns.value(i);
}

// Ignores letter case and gives -1 for an unknown name.
int Query::columnIndex(const QString &name) const
{
    return m_columnIndex.value(name.toUpper(), -1);
}

// An index out of range and the absence of a current row both give an invalid QVariant, which
// looks the same as NULL.
QVariant Query::value(int i) const
{
    if (!m_haveRow || i < 0 || i >= m_row.size())
        return {};
    return m_row.at(i);
}

// An unknown name throws, unlike an index out of range, so a misspelt column is not mistaken for a
// NULL.
QVariant Query::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Unknown column %1 in statement %2").arg(name, m_sql), 0, Error::Kind::Usage);
    return value(i);
}

// ifNull is returned for NULL and also when there is no current row.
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

} // namespace fb
