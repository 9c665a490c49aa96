#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace fb {
class Database;
}

// The documents with a term that ends between today and N days on: the list's
// statement with its two days as bound texts "dd.mm.yyyy", and its description.
struct TermsQuery
{
    QString sql;
    QVariantHash parameters;
    QString description;
    int days = 0;
};

TermsQuery BuildTermsQuery(int days, const QDate &today = QDate::currentDate());

// The operator, its representative and the object shown below the list, and the rows
// printed in "srok.Rtf".
class TermsStore
{
public:
    explicit TermsStore(fb::Database &db);

    static QStringList statements();

    // One row (its fields in `fields`) of a detail procedure for an id; empty for a null id.
    QVariantHash operatorOf(const QVariant &id);
    QVariantHash representativeOf(const QVariant &id);
    QVariantHash objectOf(const QVariant &id);

    // Every row of the list with its operator's, representative's and object's columns.
    QList<QVariantList> printRows(const TermsQuery &query, QStringList *fields);

private:
    QVariantHash oneRow(const char *sql, const QVariant &id);

    fb::Database &m_db;
};
