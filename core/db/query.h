#pragma once

#include "transaction.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace fb {

// A day bound to a DATE parameter (which in dialect 1 holds a time of day too): midnight
// of the day, NULL when the date is invalid.
inline QVariant dayOrNull(const QDate &day)
{
    return day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant();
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

    // Runs the statement in its transaction, which must still be running.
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
    struct Prefetch;
    void ensurePrepared();
    void freeStatement();
    void describe();
    void setInputValue(int position, const QVariant &value);
    QString parameterNameAt(int position) const;
    QString fieldCaptionAt(int position) const;
    void readRow();
    bool fetch(bool convert);
    // One row into the output buffers: 0, 100 at the end, else the failure in `status`.
    long fetchRow(void *status);
    void fillPrefetch();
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

    EngineHandle m_stmt = 0;
    int m_statementType = 0;
    std::unique_ptr<Buffers> m_in;
    std::unique_ptr<Buffers> m_out;
    // The rows of a server brought over to the windows' thread a batch at a time.
    std::unique_ptr<Prefetch> m_prefetch;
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

} // namespace fb
