#pragma once

#include "database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace fb {

// Where a column of a record takes part.
enum FieldUse { Read = 1, Insert = 2, Update = 4, Written = Insert | Update, Everywhere = Read | Insert | Update };

// One column of a record: its name in the table, the value of the record that is
// bound to it, and how a read value goes back into the record. The parameter of a
// column is the column's own name.
template<typename R>
struct Field
{
    QString column;
    std::function<QVariant(const R &)> get;  // bound on insert and update
    std::function<void(R &, const QVariant &)> set; // read back; NULL comes as an invalid QVariant
    int use = Everywhere;
};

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
        const QStringList cols = columns(Insert);
        QStringList params;
        for (const QString &c : cols)
            params << QLatin1Char(':') + c;
        QString sql = QStringLiteral("Insert into %1(%2) values(%3)")
                          .arg(m_table, cols.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
        if (!cols.contains(m_key, Qt::CaseInsensitive))
            sql += QStringLiteral(" Returning ") + m_key;
        return sql;
    }
    // "Update TABLE set C=:C, ... where KEY=:KEY"
    QString update() const
    {
        QStringList sets;
        for (const QString &c : columns(Update))
            sets << c + QStringLiteral("=:") + c;
        return QStringLiteral("Update %1 set %2 where %3=:%3").arg(m_table, sets.join(QStringLiteral(", ")), m_key);
    }

    // Binds the record to an insert() or update() statement (and the key to an update).
    void bind(Query &q, const R &r, FieldUse statement, const QVariant &key = {}) const
    {
        for (const Field<R> &f : m_fields) {
            if (f.use & statement) {
                q.bind(f.column, f.get(r));
                const auto caption = m_captions.constFind(f.column);
                if (caption != m_captions.constEnd())
                    q.setParameterCaption(f.column, *caption);
            }
        }
        if (statement == Update)
            q.bind(m_key, key);
    }
    // Reads the current row of a selectByKey() statement into the record.
    void read(const Query &q, R &r) const
    {
        for (const Field<R> &f : m_fields) {
            if ((f.use & Read) && f.set)
                f.set(r, q.value(f.column));
        }
    }

    // The record's values of those columns, in their order: a row of a printed band.
    QVariantList values(const R &r, FieldUse use) const
    {
        QVariantList out;
        for (const Field<R> &f : m_fields) {
            if (f.use & use)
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

// After an update() by key: a row that another station deleted meanwhile updates
// nothing, which must not pass for a save.
inline void requireUpdated(const Query &q)
{
    if (q.rowsAffected() == 0)
        throw Error(QStringLiteral("Записът не е намерен: изтрит е от друга работна станция. Промените не са записани."),
                    0, Error::Kind::Usage);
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

// A number with decimals; NULL reads as 0.
template<typename R>
Field<R> doubleField(const char *column, double R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column), [member](const R &r) { return QVariant(r.*member); },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? v.toDouble() : 0.0; }, use};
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

// A value of any kind that QVariant converts to (a date from a dialect-1 DATE, say); NULL
// reads as the kind's empty value.
template<typename R, typename T>
Field<R> valueField(const char *column, T R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column), [member](const R &r) { return QVariant::fromValue(r.*member); },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? v.value<T>() : T(); }, use};
}

// A value where NULL says something else than an empty text or a zero: NULL is an empty
// optional, read and written.
template<typename R, typename T>
Field<R> optionalField(const char *column, std::optional<T> R::*member, int use = Everywhere)
{
    return {QString::fromLatin1(column),
            [member](const R &r) {
                const std::optional<T> &v = r.*member;
                return v ? QVariant::fromValue(*v) : QVariant();
            },
            [member](R &r, const QVariant &v) { r.*member = v.isValid() ? std::optional<T>(v.value<T>()) : std::nullopt; },
            use};
}

// A column the forms do not edit, always written with the same value.
template<typename R>
Field<R> fixedField(const char *column, QVariant value, int use = Written)
{
    return {QString::fromLatin1(column), [value](const R &) { return value; }, {}, use & Written};
}

} // namespace fb
