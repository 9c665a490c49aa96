#pragma once

#include "db/transaction.h"
#include "objects/representative_fields.h"

#include <QString>
#include <QStringList>

// Kinds of an operator, the same codes as the kinds of owners.
enum OperatorKind { PersonOperator = 0, TraderOperator = 1, ForeignPersonOperator = 2 };

// One operator of the register (OMANAGERS): a trader, a person or a foreign person.
struct OperatorRecord
{
    int id = 0;
    QString name;
    int rvid = 0;                          // kind of trader, 0 when none
    QString fdelo;
    QString bulstat;
    QString dnom;                          // tax number of a trader, EGN or ENCh of a person
    QString courtReg = QStringLiteral("0"); // region code of the registering court, "0" when none
    QString region;
    QString nasme;
    QString addr;
    QString jk;
    QString num;
    QString blok;
    QString vh;
    QString et;
    QString ap;
    int pkod = 0;
    QString phone;
    QString fax;
    QString email;
    int kindCust = TraderOperator;
    qint64 version = 0; // the row's, as read
};

// A manager or representative of an operator (MANAGER).
struct ManagerRecord : RepresentativeRecord
{
    int operatorId = 0;
    QString addr;
};

// What keeps an operator in the register.
enum class OperatorUse { None, Documents, Applications };

// The operators register and the operators' managers. Each call reads in a read
// scope of its own, or writes in one write scope committed before it returns.
class OperatorStore
{
public:
    explicit OperatorStore(fb::Database &db);

    // Every statement the store runs, for checking them against the schema.
    static QStringList statements();

    bool load(int id, OperatorRecord &out);
    // Whether an operator with this BULSTAT / tax number or EGN is registered.
    bool bulstatTaken(const QString &bulstat);
    bool dnomTaken(const QString &dnom);

    // A trader; the new key as the insert returned it.
    int insertFirm(const OperatorRecord &r);
    // A person operator together with the manager row that repeats him, both or neither.
    int insertPerson(const OperatorRecord &r);
    // Never over another station's change since the record was read (fb::RecordChangedMeanwhile).
    void update(const OperatorRecord &r);

    // Documents (and their copies) first, then applications and their letters.
    OperatorUse usage(int id);
    // Deletes the operator with his managers unless something names him; the
    // test and the deletes run in the one write transaction. Returns what kept
    // him (None: deleted).
    OperatorUse remove(int id);

    bool loadManager(int id, ManagerRecord &out);
    int insertManager(const ManagerRecord &m);
    // Never over another station's change since the record was read.
    void updateManager(const ManagerRecord &m);
    // Deletes the manager unless a document, an application or a letter names him
    // (the test and the delete in one write transaction). Returns what kept him.
    OperatorUse deleteManager(int id);

    // Gives the document another operator; its manager no longer applies.
    void changeDocOperator(int docId, int operatorId);

private:
    OperatorUse usage(fb::Transaction &tr, int id);

    fb::Database &m_db;
};
