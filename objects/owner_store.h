#pragma once

#include "db/database.h"
#include "representative_fields.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// An owner record (OOWNERS): a person (kind 0), a trader (1) or a foreign person (2).
struct OwnerRecord
{
    int id = 0;
    int mobjId = 0;   // the object the record was made for
    int kind = 0;
    QString name;
    QString region;
    QString nasme;
    QString addr;
    QString egn;      // EGN or ENCh; empty for a trader
    int postalCode = 0;
    QString phone;
    QString fax;
    QVariant rind;    // kept as stored
    QVariant orvid;   // kind of trader, invalid when none
    QString fdelo;
    QString bulstat;
    QString dnom;
    QString courtReg;
    qint64 version = 0; // the row's, as read
};

// A representative of a trader owner (OREG).
struct OregRecord : RepresentativeRecord
{
    int ownerId = 0;
    QString street;
    QString num;
};

// What keeps a representative in the register.
enum class PersonInUse { No, Documents, Applications };

// Owners of objects and the representatives of trader owners. Each call reads in
// a read scope of its own, or writes in one write scope committed before it returns.
class OwnerStore
{
public:
    explicit OwnerStore(fb::Database &db);

    // Every statement the store runs, for checking them against the schema.
    static QStringList statements();

    // A new owner record and its link to the object, both or neither; the new
    // record's key as the insert returned it.
    int addOwner(const OwnerRecord &o);
    bool load(int id, OwnerRecord &out);
    // Never over another station's change since the record was read (fb::RecordChangedMeanwhile).
    void update(const OwnerRecord &o);
    // Whether another owner record (not `exceptId`) already has this EGN / BULSTAT;
    // both sides are compared trimmed.
    bool egnTaken(const QString &egn, int exceptId);
    bool bulstatTaken(const QString &bulstat, int exceptId);
    // Removes the owner from the object: the link only, the record stays.
    void unlink(int objOwnersId);

    bool loadOreg(int id, OregRecord &out);
    int insertOreg(const OregRecord &r);
    // Never over another station's change since the record was read.
    void updateOreg(const OregRecord &r);
    // Deletes the representative unless a document or an application names him (the
    // test and the delete in one write transaction). Returns what kept him.
    PersonInUse deleteOreg(int id);

private:
    fb::Database &m_db;
};
