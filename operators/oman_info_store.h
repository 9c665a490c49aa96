#pragma once

#include "annual/annual_fee_row.h"
#include "db/query.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

// How the operator search looks an operator up.
enum class OmanSearchType { Dnom = 0, Bulstat = 1, Name = 2 };

// The captions of the search types, in the order of OmanSearchType.
QStringList omanSearchTypeNames();

// One operator found by the search, as the result list shows it.
struct OmanFoundRow
{
    int id = 0;
    QString name;    // the name and the short form of the kind of trader
    QString dnom;    // the tax number, EGN or ENCh
    QString bulstat;
    QString seat;    // the settlement's full name
    QString address;
    QString phone;
};

// The statement of a search: the text is a bound parameter, matched as the
// register's search matches it (identifiers by equality, the name by any part,
// letter case ignored). Outer joins keep operators whose settlement or kind of
// trader is missing, as every person operator's kind is.
struct OmanFindStatement
{
    QString sql;
    QVariantHash parameters;
};
OmanFindStatement BuildOmanFind(OmanSearchType type, const QString &text);

// The result row of one row of the search statement.
OmanFoundRow omanFoundRow(const fb::Query &q);

// What the operator's information window and the annual fees read.
class OmanInfoStore
{
public:
    explicit OmanInfoStore(fb::Database &db) : m_db(db) {}

    // Parameter and value lines: the operator, then each document issued to it
    // with its object.
    QList<QStringList> infoLines(int omanId);
    // Whether any document names the operator.
    bool hasDocuments(int omanId);
    // The annual sums of every document issued to the operator, one row a year.
    QList<AnnualFeeRow> annualFees(int omanId);

    static QStringList statements();

private:
    fb::Database &m_db;
};
