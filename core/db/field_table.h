#pragma once

#include "query.h"
#include "util/day_text.h"
#include "util/numbers_dates.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace fb {

// Where a column of a record takes part. Match: the column also picks the row that an
// update changes (a payment of its document, never of another), and is not updated.
// Version: the row's version, read with it and required unchanged by the update.
enum FieldUse {
    Read = 1,
    Insert = 2,
    Update = 4,
    Match = 8,
    Version = 16,
    Written = Insert | Update,
    Everywhere = Read | Insert | Update
};

// The row's version as the database keeps it: RDB$RECORD_VERSION, the number of the
// transaction that wrote the row as it was read (in dialect 1 too a BIGINT, never a
// DOUBLE). It changes with every committed update, and a rolled-back or killed
// transaction leaves the version before it in force.
inline constexpr char kRowVersionColumn[] = "RDB$RECORD_VERSION";
// The parameter the update compares it with.
inline constexpr char kRowVersionParameter[] = "ROW_VERSION";

// One column of a record: its name in the table, the value of the record that is
// bound to it, and how a read value goes back into the record. The parameter of a
// column is the column's own name; a column with an `expression` is written as that
// text of the program instead (a counter raised by the update), never with a value.
template<typename R>
struct Field
{
    QString column;
    std::function<QVariant(const R &)> get;  // bound on insert and update
    std::function<void(R &, const QVariant &)> set; // read back; NULL comes as an invalid QVariant
    int use = Everywhere;
    QString expression = {};
};

// After an update() by key: a row that another station deleted meanwhile updates
// nothing, which must not pass for a save.
inline void requireUpdated(const Query &q)
{
    if (q.rowsAffected() == 0)
        throw Error(QStringLiteral("Записът не е намерен: изтрит е от друга работна станция. Промените не са записани."),
                    0, Error::Kind::Usage);
}

// The columns of one record, declared once: the select, insert and update texts
// and the binding and reading of a row all come from it, with bound parameters only.
template<typename R>
class FieldTable
{
public:
    // `captions`: column -> the form's caption of the field, named to the clerk when
    // a value does not fit its column.
    FieldTable(QString table, QString key, QList<Field<R>> fields, QHash<QString, QString> captions = {})
        : m_table(std::move(table))
        , m_key(std::move(key))
        , m_fields(std::move(fields))
        , m_captions(std::move(captions))
    {
    }

    const QString &table() const { return m_table; }
    const QString &key() const { return m_key; }

    // The same record without some columns (a form that leaves them to the table's default).
    FieldTable without(const QStringList &columns) const
    {
        QList<Field<R>> kept;
        for (const Field<R> &f : m_fields) {
            if (!columns.contains(f.column, Qt::CaseInsensitive))
                kept.append(f);
        }
        return FieldTable(m_table, m_key, kept, m_captions);
    }

    // "Select KEY, ... from TABLE where KEY=:KEY"
    QString selectByKey() const
    {
        QStringList cols = columns(Read);
        if (!cols.contains(m_key, Qt::CaseInsensitive))
            cols.prepend(m_key);
        return QStringLiteral("Select %1 from %2 where %3=:%3").arg(cols.join(QStringLiteral(", ")), m_table, m_key);
    }
    // "Insert into TABLE(...) values(:...) Returning KEY"; without the Returning
    // when the record brings its own key (a code rather than a generated number).
    QString insert() const
    {
        QStringList cols;
        QStringList values;
        for (const Field<R> &f : m_fields) {
            if (f.use & Insert) {
                cols << f.column;
                values << valueOf(f);
            }
        }
        QString sql = QStringLiteral("Insert into %1(%2) values(%3)")
                          .arg(m_table, cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
        if (!cols.contains(m_key, Qt::CaseInsensitive))
            sql += QStringLiteral(" Returning ") + m_key;
        return sql;
    }
    // "Update TABLE set C=:C, ... where KEY=:KEY [and M=:M ...] [and RDB$RECORD_VERSION=:ROW_VERSION]"
    QString update() const
    {
        QStringList sets;
        for (const Field<R> &f : m_fields) {
            if (f.use & Update)
                sets << f.column + QLatin1Char('=') + valueOf(f);
        }
        return QStringLiteral("Update %1 set %2 where %3").arg(m_table, sets.join(QStringLiteral(", ")), rowCondition());
    }

    // "Select KEY from TABLE where KEY=:KEY [and M=:M ...]": whether the row an update()
    // missed is there still, at another version.
    QString rowExists() const
    {
        return QStringLiteral("Select %1 from %2 where %3").arg(m_key, m_table, keyCondition());
    }
    // Whether the record carries its row's version, so that an update never saves over
    // another station's change.
    bool isVersioned() const { return !columns(Version).isEmpty(); }

    // Every statement the table gives: what a store's statements() lists of it.
    QStringList statements() const
    {
        QStringList out{selectByKey(), insert(), update()};
        if (isVersioned())
            out << rowExists();
        return out;
    }

    // Binds the record to an insert() or update() statement (and the row's key to an update).
    void bind(Query &q, const R &r, FieldUse statement, const QVariant &key = {}) const
    {
        for (const Field<R> &f : m_fields) {
            if ((f.use & statement) && f.expression.isEmpty()) {
                q.bind(f.column, f.get(r));
                const auto caption = m_captions.constFind(f.column);
                if (caption != m_captions.constEnd())
                    q.setParameterCaption(f.column, *caption);
            }
        }
        if (statement == Update)
            bindRowCondition(q, r, key);
    }
    // Reads the current row of a selectByKey() statement into the record.
    void read(const Query &q, R &r) const
    {
        for (const Field<R> &f : m_fields) {
            if ((f.use & Read) && f.set)
                f.set(r, q.value(f.column));
        }
    }

    // The current row of a statement over the table's columns, as a record.
    R recordOf(const Query &q) const
    {
        R r;
        read(q, r);
        return r;
    }

    // The record of the row with that key; false (the record untouched) when there is none.
    bool readRow(Transaction &tr, const QVariant &key, R &r) const
    {
        Query q(tr, selectByKey());
        q.bind(m_key, key);
        if (!q.execFirst())
            return false;
        read(q, r);
        q.close();
        return true;
    }
    // Inserts the record; the key the database gave the row (or the record's own key).
    QVariant insertRow(Transaction &tr, const R &r) const
    {
        Query q(tr, insert());
        bind(q, r, Insert);
        if (!columns(Insert).contains(m_key, Qt::CaseInsensitive)) {
            if (!q.execFirst())
                throw Error(QStringLiteral("Базата данни не върна ключа на новия запис в %1").arg(m_table), 0,
                            Error::Kind::Usage);
            const QVariant key = q.value(m_key);
            q.close();
            return key;
        }
        q.exec();
        for (const Field<R> &f : m_fields) {
            if (f.column.compare(m_key, Qt::CaseInsensitive) == 0)
                return f.get(r);
        }
        return {};
    }
    // Updates the row of that key with the record; a row that another station deleted
    // meanwhile (or that belongs to another owner) is refused, never saved over, and so is
    // a row of a versioned record that another station changed since the record was read
    // (RecordChangedMeanwhile).
    void updateRow(Transaction &tr, const R &r, const QVariant &key) const
    {
        Query q(tr, update());
        bind(q, r, Update, key);
        q.exec();
        if (q.rowsAffected() == 0 && isVersioned()) {
            Query found(tr, rowExists());
            bindRowCondition(found, r, key, false);
            if (found.execFirst())
                throw RecordChangedMeanwhile();
        }
        requireUpdated(q);
    }

    // The record's values of those columns, in their order: a row of a printed band.
    QVariantList values(const R &r, FieldUse use) const
    {
        QVariantList out;
        for (const Field<R> &f : m_fields) {
            if ((f.use & use) && f.get)
                out << f.get(r);
        }
        return out;
    }

    QStringList columns(FieldUse use) const
    {
        QStringList out;
        for (const Field<R> &f : m_fields) {
            if (f.use & use)
                out << f.column;
        }
        return out;
    }

private:
    static QString valueOf(const Field<R> &f)
    {
        return f.expression.isEmpty() ? QLatin1Char(':') + f.column : f.expression;
    }
    // Which row an update changes, and the binding of it: the one place that decides
    // whether an update may change the row: its key and owner are the record's, and a
    // versioned record's row is still at the version read with it.
    QString keyCondition() const
    {
        QStringList conditions{m_key + QStringLiteral("=:") + m_key};
        for (const QString &c : columns(Match))
            conditions << c + QStringLiteral("=:") + c;
        return conditions.join(QStringLiteral(" and "));
    }
    QString rowCondition() const
    {
        if (!isVersioned())
            return keyCondition();
        return keyCondition() + QStringLiteral(" and %1=:%2").arg(QLatin1String(kRowVersionColumn),
                                                                  QLatin1String(kRowVersionParameter));
    }
    void bindRowCondition(Query &q, const R &r, const QVariant &key, bool withVersion = true) const
    {
        q.bind(m_key, key);
        for (const Field<R> &f : m_fields) {
            if (f.use & Match)
                q.bind(f.column, f.get(r));
            else if ((f.use & Version) && withVersion)
                q.bind(QLatin1String(kRowVersionParameter), f.get(r));
        }
    }

    QString m_table;
    QString m_key;
    QList<Field<R>> m_fields;
    QHash<QString, QString> m_captions;
};

// The rows of a select with one parameter, each read into a record, in the caller's transaction.
template<typename R>
QList<R> selectRows(Transaction &tr, const char *sql, const QString &param, const QVariant &value,
                    const FieldTable<R> &table)
{
    Query q(tr, sql);
    q.bind(param, value);
    q.exec();
    QList<R> out;
    while (q.next()) {
        R r;
        table.read(q, r);
        out << r;
    }
    return out;
}

// The same in a read scope of their own.
template<typename R>
QList<R> selectRows(Database &db, const char *sql, const QString &param, const QVariant &value,
                    const FieldTable<R> &table)
{
    ReadScope tr(db);
    return selectRows(static_cast<Transaction &>(tr), sql, param, value, table);
}

// The first of them in the caller's transaction; empty when there is none.
template<typename R>
std::optional<R> selectFirstRow(Transaction &tr, const char *sql, const QString &param, const QVariant &value,
                                const FieldTable<R> &table)
{
    Query q(tr, sql);
    q.bind(param, value);
    if (!q.execFirst())
        return std::nullopt;
    R r;
    table.read(q, r);
    q.close();
    return r;
}

// The same in a read scope of its own.
template<typename R>
std::optional<R> selectFirstRow(Database &db, const char *sql, const QString &param, const QVariant &value,
                                const FieldTable<R> &table)
{
    ReadScope tr(db);
    return selectFirstRow(static_cast<Transaction &>(tr), sql, param, value, table);
}

// Fields of the usual kinds, each over one member of the record.

// Text; read back trimmed (fixed-width CHAR columns come padded) unless asked not to.
template<typename R>
Field<R> textField(const char *column, QString R::*member, bool trimmed = true, int use = Everywhere)
{
    return {QString::fromLatin1(column), [member](const R &r) { return QVariant(r.*member); },
            [member, trimmed](R &r, const QVariant &v) {
                r.*member = trimmed ? v.toString().trimmed() : v.toString();
            },
            use};
}

// A whole number; NULL reads as ifNull.
template<typename R>
Field<R> intField(const char *column, int R::*member, int ifNull = 0, int use = Everywhere)
{
    return {QString::fromLatin1(column), [member](const R &r) { return QVariant(r.*member); },
            [member, ifNull](R &r, const QVariant &v) { r.*member = v.isValid() ? v.toInt() : ifNull; }, use};
}

// A value that may be missing, where NULL says something else than an empty text or a zero
// (a kind not chosen, a number the procedure did not give): an empty optional is NULL, and
// NULL reads as empty.
template<typename R, typename T>
Field<R> optionalField(const char *column, std::optional<T> R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column),
            [member](const R &r) {
                const std::optional<T> &v = r.*member;
                return v ? QVariant::fromValue(*v) : QVariant();
            },
            [member](R &r, const QVariant &v) {
                r.*member = v.isValid() ? std::optional<T>(v.value<T>()) : std::nullopt;
            },
            use};
}

// A number with decimals; NULL reads as 0.
template<typename R>
Field<R> doubleField(const char *column, double R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column), [member](const R &r) { return QVariant(r.*member); },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? v.toDouble() : 0.0; }, use};
}

// A sum of money, kept by the record in whole cents and by the column in leva (DOUBLE
// PRECISION): rounded to the cent once, as it is read (Cents, half a cent away from
// zero); written as the leva of its cents. NULL reads as 0.
template<typename R>
Field<R> moneyField(const char *column, qint64 R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column), [member](const R &r) { return QVariant(LevaOf(r.*member)); },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? Cents(v.toDouble()) : 0; }, use};
}

// The same for a sum that may be missing: NULL reads as empty, and empty is written as NULL.
template<typename R>
Field<R> moneyField(const char *column, std::optional<qint64> R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column),
            [member](const R &r) { return (r.*member) ? QVariant(LevaOf(*(r.*member))) : QVariant(); },
            [member](R &r, const QVariant &v) {
                r.*member = v.isValid() ? std::optional<qint64>(Cents(v.toDouble())) : std::nullopt;
            },
            use};
}

// A day in a DATE column (which in dialect 1 holds a time of day too, written as
// midnight): an invalid QDate is NULL, and NULL reads as an invalid QDate.
template<typename R>
Field<R> dateField(const char *column, QDate R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column),
            [member](const R &r) { return dayOrNull(r.*member); },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? v.toDateTime().date() : QDate(); }, use};
}

// A moment, day and time, in a DATE column: an invalid QDateTime is NULL.
template<typename R>
Field<R> dateField(const char *column, QDateTime R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column),
            [member](const R &r) {
                const QDateTime &t = r.*member;
                return t.isValid() ? QVariant(t) : QVariant();
            },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? v.toDateTime() : QDateTime(); }, use};
}

// A day as the register keeps it in text, "dd.mm.yyyy" (VARCHAR(10)): no day is written
// as an empty text. A day without its leading zeros ("5.3.2024") is read as the day it
// names and written back in full; a text that is no whole date (a stray note) is read
// into DayText::unparsed and written back as it was while no day replaces it, never lost.
template<typename R>
Field<R> dayTextField(const char *column, DayText R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column), [member](const R &r) { return QVariant((r.*member).text()); },
            [member](R &r, const QVariant &v) { r.*member = DayText::fromStored(v.toString()); }, use};
}

// The row's version (RDB$RECORD_VERSION), read with the row; an update changes the row
// only while it is still at that version. 0 before the record was read.
template<typename R>
Field<R> versionField(qint64 R::*member)
{
    return {QString::fromLatin1(kRowVersionColumn), [member](const R &r) { return QVariant(qlonglong(r.*member)); },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? v.toLongLong() : 0; }, Read | Version};
}

// The key of a chosen row of another table: an invalid QVariant (NULL) when nothing is chosen.
template<typename R>
Field<R> keyField(const char *column, QVariant R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column),
            [member](const R &r) {
                const QVariant &k = r.*member;
                return k.isValid() && !k.isNull() ? QVariant(k.toInt()) : QVariant();
            },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? QVariant(v.toInt()) : QVariant(); }, use};
}

// A value written as it is and read back unchanged.
template<typename R>
Field<R> rawField(const char *column, QVariant R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column), [member](const R &r) { return r.*member; },
            [member](R &r, const QVariant &v) { r.*member = v; }, use};
}

// A column the forms do not edit, always written with the same value.
template<typename R>
Field<R> fixedField(const char *column, QVariant value, int use = Written)
{
    return {QString::fromLatin1(column), [value](const R &) { return value; }, {}, use & Written};
}

// A column written as an expression of the program's own (a counter raised by each
// update, "MODIFYLEVEL+1"), never from the record and never read back.
template<typename R>
Field<R> expressionField(const char *column, const char *expression, int use = Update)
{
    return {QString::fromLatin1(column), {}, {}, use & Written, QString::fromLatin1(expression)};
}

} // namespace fb
