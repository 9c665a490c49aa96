#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

// A region of the country.
struct RegionRecord
{
    QString code; // REGIONCODE, two characters
    QString name;
};

// A municipality: the EKNM row whose code is its region's code followed by cObs.
struct MunicipalityRecord
{
    QString code; // NASMECODE
    QString cObl;
    QString cObs;
    QString name;
};

// A settlement (five-character code) of the national classifier.
struct SettlementRecord
{
    QString code; // NASMECODE
    QString cObl;
    QString cObs;
    QString name;
    QString prefix;
    QString allName;
    qint64 version = 0; // the row's, as read
};

struct StreetRecord
{
    int id = 0;
    QString prefix;
    QString name;
    QString allName;
    qint64 version = 0; // the row's, as read
};

// The full name of a settlement: prefix and name, both trimmed, with no blank
// between (the prefix carries its own point: "гр.Плевен").
QString SettlementFullName(const QString &prefix, const QString &name);
// The full name of a street: prefix, a blank and the name, the name in double
// quotes when asked.
QString StreetFullName(const QString &prefix, const QString &name, bool quoted);

// Regions, municipalities, settlements and streets. Each call reads in a read
// scope of its own, or writes in one write scope committed before it returns.
class AddressStore
{
public:
    explicit AddressStore(fb::Database &db);

    // Every statement the store runs, for checking them against the schema.
    static QStringList statements();

    QList<RegionRecord> regions();
    // The municipalities of a region, by name when asked (else in key order).
    QList<MunicipalityRecord> municipalities(const QString &region, bool byName);

    // Settlements only (five-character codes); an empty region or municipality
    // code does not filter.
    QList<SettlementRecord> settlements(const QString &region, const QString &cObs);
    // Every row with this code: more than one means the classifier is broken.
    QList<SettlementRecord> settlementsWithCode(const QString &code);

    void insertSettlement(const SettlementRecord &s);
    // Never over another station's change since it was read (fb::RecordChangedMeanwhile),
    // nor over a settlement deleted meanwhile.
    void updateSettlement(const SettlementRecord &s);
    // Deletes the settlement unless a register still refers to it; returns the
    // names of those registers (empty: deleted).
    QStringList deleteSettlement(const QString &code);

    QList<StreetRecord> streets();
    bool street(int id, StreetRecord &out);
    int insertStreet(const StreetRecord &s);
    // Several streets in one write transaction: all of them or, on an error, none.
    void insertStreets(const QList<StreetRecord> &streets);
    // Never over another station's change since it was read, nor over a street deleted meanwhile.
    void updateStreet(const StreetRecord &s);
    // False, and nothing deleted, when an object's address still names the street.
    bool deleteStreet(int id);

private:
    QStringList settlementUsers(const QString &code);
    bool streetInUse(int id);

    fb::Database &m_db;
};
