#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fb {
class Query;
}

namespace report {

// The records of one data band of a template. A band is rewound each time it is
// printed, so a detail band inside a master band starts over for every master
// record (after the report's record hook has rebound its parameters).
class BandSource
{
public:
    virtual ~BandSource() = default;

    // Positions before the first record.
    virtual void rewind() = 0;
    // Steps to the next record; false after the last.
    virtual bool next() = 0;
    // Column of the current record by name, letter case ignored; -1 when absent. A band
    // keeps its columns while a document is written: the answer for a name is kept.
    virtual int fieldIndex(const QString &name) const = 0;
    virtual QVariant value(int index) const = 0;
    // The value as the document prints it (rtftext::displayText).
    virtual QString displayText(int index) const;

    QVariant value(const QString &name) const;
};

// Column names looked up with letter case ignored. The template asks for every
// field of every record, so each answer is kept.
class ColumnIndex
{
public:
    explicit ColumnIndex(QStringList columns = {}) : m_columns(std::move(columns)) {}

    int of(const QString &name) const;
    const QStringList &names() const { return m_columns; }

private:
    QStringList m_columns;
    mutable QHash<QString, int> m_known;
};

// A band over a statement: rewinding runs it again with its current parameters.
class QueryBand : public BandSource
{
public:
    explicit QueryBand(fb::Query &query) : m_query(query) {}

    void rewind() override;
    bool next() override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int index) const override;

private:
    fb::Query &m_query;
};

// A band over rows built in code (lists that are not one statement).
class RowsBand : public BandSource
{
public:
    explicit RowsBand(QStringList columns, QList<QVariantList> rows = {});

    void addRow(const QVariantList &row) { m_rows.append(row); }
    void setRows(QList<QVariantList> rows) { m_rows = std::move(rows); }
    int rowCount() const { return m_rows.size(); }

    void rewind() override { m_current = -1; }
    bool next() override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int index) const override;
    QString displayText(int index) const override;

private:
    ColumnIndex m_columns;
    QList<QVariantList> m_rows;
    int m_current = -1;
};

} // namespace report
