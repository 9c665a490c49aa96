#pragma once

#include "db/query.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace grid {

// The rows of a grid kept column by column: each column's values side by side, a
// text as the engine's WIN1251 bytes and a number as a number. A value becomes a
// QVariant (a text a QString) only when it is asked for, so reading a long list
// costs no allocation per cell and no decoding of cells never shown.
class ColumnStore
{
public:
    void reset(int columnCount);
    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }

    // Appends the query's current row, fetched with nextRaw().
    void appendRaw(const fb::Query &query);
    // Appends a row built in code.
    void appendRow(const QVariantList &row);

    // The value as the database layer gives it (QString, int, qlonglong, double,
    // QDateTime ...); an invalid QVariant for NULL or a column the row lacks.
    QVariant value(int row, int column) const;
    // Whether the column holds only texts (and NULLs) as the database gave them.
    bool holdsTexts(int column) const;
    // The WIN1251 bytes of a text cell, without decoding it; false for NULL or another kind.
    bool textBytes(int row, int column, const char **data, qsizetype *size) const;

private:
    struct Column
    {
        using Kind = fb::Query::RawCell::Kind;
        Kind kind = Kind::Null; // Null: not known yet (only NULLs so far)
        std::vector<bool> nulls;
        // Text, a column whose texts repeat (kinds, statuses, places): each row holds
        // the number of its text in the column's list of distinct texts, decoded once
        // when first shown and then shared by every row that shows it.
        bool repeats = true;
        std::vector<quint16> codes; // a column shares at most kMostDistinctTexts texts
        QHash<QByteArray, quint16> codeOfText;
        std::vector<QByteArray> distinct;
        mutable std::vector<std::optional<QString>> decoded;
        // Text, a column of mostly different texts: every row's bytes one after another.
        std::vector<char> bytes;
        std::vector<quint32> ends;    // where each row's bytes end
        // Int (the engine's 16- and 32-bit integers) in 16 bits until a value needs 32,
        // a timestamp as its day while every time of day is midnight (a DATE column): kinds,
        // statuses, years and flags take a quarter of the room of a 64-bit number.
        bool wideInts = false;
        std::vector<qint16> shorts;
        std::vector<qint32> ints;
        bool wideTimes = false;
        std::vector<qint32> days;     // Timestamp, the engine's day, while all times are midnight
        std::vector<qint64> numbers;  // LongLong; Timestamp once one has a time of day
        std::vector<double> reals;    // Real
        QList<QVariant> variants;     // Other: values of other types, or rows built in code

        void appendNull();
        void appendCell(const fb::Query::RawCell &cell, const fb::Query &query, int column);
        void appendVariant(const QVariant &v);
        QVariant value(int row) const;

    private:
        void becomeKind(Kind k);
        void appendText(const char *text, qsizetype size);
        void stopSharingTexts();
        void becomeVariants();
        void appendPlaceholder();
        void appendInt(qint64 number);
        void appendTimestamp(qint64 key);
    };

    std::vector<Column> m_columns;
    int m_rows = 0;
};

} // namespace grid
