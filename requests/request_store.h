#pragma once

#include "db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <optional>

// One request of the incoming register as its card shows it. A column that is
// NULL in the database is an empty optional (or an invalid QVariant / null date).
struct RequestRecord
{
    int runiq = 0;
    QVariant number;               // R_IN, invalid when NULL
    QDate date;                    // R_DATE, null when NULL
    std::optional<int> kind;       // REQKIND
    std::optional<int> omanagers;  // the operator
    std::optional<int> manager;    // the applicant
    std::optional<int> mobjId;     // the object
    std::optional<int> status;     // REQSTATUS
    std::optional<int> docId;      // DOCID
    qint64 version = 0;            // the row's, as read
};

// The rows the cards of a request and of its issued document read, as the register's
// procedures give them. A column whose NULL the cards or the printed documents tell
// apart from an empty text or a zero is an optional; an empty optional row member
// `id` means the procedure found nothing.

// An operator as ShowOmanagers gives it.
struct OperatorRow
{
    std::optional<int> id;                 // RID
    std::optional<QString> name;           // RONAME
    QString traderKind;                    // RNAMEORVID
    QString traderKindShort;               // RNAMEINIORVID
    QString courtName;                     // RONAMECOURTREG
    QString companyCase;                   // ROFDELO
    QString bulstat;                       // ROBULSTAT
    QString taxNumber;                     // RODNOM
    QString regionName;                    // ROREGIONNAME
    QString municipalityName;              // ROOBSTNAME
    std::optional<QString> settlementName; // RONASMENAME
    std::optional<int> postalCode;         // RADDR_PKOD
    QString quarter;                       // RADDR_JK
    std::optional<QString> street;         // ROADDR
    QString streetNumber;                  // RADDR_NUM
    QString block;                         // RADDR_BLOK
    QString entrance;                      // RADDR_VH
    QString floor;                         // RADDR_ET
    QString flat;                          // RADDR_AP
    QString phone;                         // RPHONE
    QString fax;                           // RFAX
    QString email;                         // REMAIL
};

// A manager or representative of an operator (the applicant of a request) as ViewManager gives it.
struct ManagerRow
{
    std::optional<int> id;             // RID
    QString name;                      // RONAME
    std::optional<QString> egn;        // REGN
    std::optional<QString> kindName;   // RKINDPERSONNAME, the kind of representation
    QString regionName;                // ROREGIONNAME
    QString municipalityName;          // ROOBSTNAME
    QString settlementName;            // RONASMENAME
    QString postalCode;                // RPOSTALCODE
    QString address;                   // ROADDR
    QString phone;                     // RPHONE
    QString fax;                       // RFAX
    QString email;                     // REMAIL
};

// An object of activity as GetMyObj gives it.
struct ObjectRow
{
    std::optional<int> id;                 // RID
    std::optional<QString> name;           // RNAME
    std::optional<int> number;             // RNUM, the object's number in the register
    std::optional<int> kind;               // RVID
    QString kindName;                      // RVIDNAME
    QString regionCode;                    // RREGIONCODE
    QString regionName;                    // RREGIONNAME
    QString municipalityName;              // ROBSTNAME
    QString settlementCode;                // RNASMECODE
    QString settlementName;                // RNASMENAME
    std::optional<int> streetCode;         // RADDR_STREATCODE
    QString streetName;                    // RADDR_STREATNAME
    QString streetNumber;                  // RADDR_NUM
    QString address;                       // RADDR_COMMON
    QString phone;                         // RPHONE
    std::optional<QString> workTimeAm;     // RWORKTIME_AM
    QString workTimePm;                    // RWORKTIME_PM
    std::optional<double> rooms;           // RNUM_ROOMS
    std::optional<double> areaCommon;      // RAREA_COMMON
    std::optional<double> areaSales;       // RAREA_SALES
    std::optional<double> areaStore;       // RAREA_STORE
    std::optional<int> hasToilet;          // RHASTOILET, 1 yes
    QString activityShort;                 // RACTIVITY_SHORT
    std::optional<QString> directorName;   // RDIRECTOR_NAME
    QString directorEgn;                   // RDIRECTOR_EGN
    QString sanitaryPermitNum;             // RSNUM
    QString sanitaryPermitDate;            // RSDATE
    QString objectReportNum;               // RSPROBJNUM
    QString objectReportDate;              // RSPROBJDATE
    std::optional<int> category;           // RCATEGORY
};

// An owner of an object as ShowObjOwnersMain gives it.
struct OwnerRow
{
    QString name;           // RONAME
    QString egn;            // REGN
    QString settlementName; // RONASMENAME
    QString address;        // ROADDR
};

// A document to attach to a request as GetAttachedDocs gives it.
struct AttachedDocRow
{
    int id = 0;                       // RID
    std::optional<QString> name;      // RNAME
    std::optional<QString> docNum;    // RDOCNUM
    QString docDate;                  // RDOCDATE
    std::optional<int> present;       // RDOCEXIST, 1 when presented

    bool isPresent() const { return present == 1; }
};

// A fee paid for a request (ATTACHEDTAXES), as the cards show it and its editor writes it.
struct FeeRow
{
    int id = 0;                          // ID
    int runiq = 0;                       // RUNIQ, the request
    std::optional<QString> name;         // NAME
    std::optional<QString> docNum;       // DOCNUM
    QString docDate;                     // DOCDATE, "dd.mm.yyyy" or empty
    std::optional<qint64> sumPaidCents;  // SUMAPAID, in whole cents
    qint64 version = 0;                  // the row's, as read
};

// A document issued on a request as ShowMyDoc gives it.
struct IssuedDocRow
{
    std::optional<int> id;          // RID
    QString kindName;               // RKINDDOCNAME
    QString docNum;                 // RDOCNUM
    QString docDate;                // RDOCDATE, the day as the register keeps it
    QDate validTo;                  // RDOCTODATE, null when NULL
    int hasTerm = 0;                // RHASSROK, 1 when the document is valid for a term
    QString statusName;             // RDOCSTATUSNAME
    std::optional<int> runiq;       // RRUNIQ, its application
    std::optional<int> kind;        // RKINDDOC
    std::optional<int> mobjId;      // RMOBJ_ID
    std::optional<int> operatorId;  // ROMANAGERS
    std::optional<int> managerId;   // RMANAGER
    QString workTimeAm;             // RWORKTIME_AM
    QString workTimePm;             // RWORKTIME_PM
};

// The statements of a new request, of the cards of a request and of its issued
// document, and of the issued-document search. Each call runs in a scope of its own:
// reads in a read scope, each write in one write scope committed before the call returns.
class RequestStore
{
public:
    explicit RequestStore(fb::Database &db);

    static QStringList statements();

    // The kinds of issued document a request can concern (0 to 4).
    static QString docKindsStatement();
    QString kindName(int kind);

    // Whether a request with this number and date is registered already.
    bool numberTaken(const QString &number, const QDate &date);
    // Inserts a new request (status 0 by the column's default); false when the number
    // and date were registered by another station meanwhile (the unique key refused it).
    bool insertRequest(int runiq, const QString &number, const QDate &date, int kind);
    // A request about an issued document, created by LOADR with that document's data;
    // false as above.
    bool loadRequest(int runiq, const QString &number, const QDate &date, int kind, int docId);

    // The request; empty when there is no such row.
    std::optional<RequestRecord> load(int runiq);
    // The applications filed about an issued document, by their number.
    QList<RequestRecord> requestsOfDoc(int docId);

    // The writes of the card's editors; each throws when the request is gone.
    void setOperator(int runiq, int omanId);
    void setManager(int runiq, int managerId);
    void setObject(int runiq, int mobjId);
    // The incoming number and date of the request as read; never over another station's
    // change since (fb::RecordChangedMeanwhile). A number and date another request has
    // are refused by the unique key (IsDuplicateRequestNumber).
    void setNumber(const RequestRecord &r);

    // The section rows: empty when the procedure gives none. Each reads in a scope of its
    // own, or in the caller's transaction (a print reads them all in one).
    std::optional<OperatorRow> operatorRow(int omanId);
    std::optional<OperatorRow> operatorRow(fb::Transaction &tr, int omanId);
    std::optional<ManagerRow> managerRow(int managerId);
    std::optional<ManagerRow> managerRow(fb::Transaction &tr, int managerId);
    std::optional<ObjectRow> objectRow(int mobjId);
    std::optional<ObjectRow> objectRow(fb::Transaction &tr, int mobjId);
    // The first owner of the object, empty when it has none.
    std::optional<OwnerRow> firstOwnerRow(int mobjId);
    // The documents to attach, after their list was brought to the kind's (LOADATTACHEDDOCS,
    // committed at once).
    QList<AttachedDocRow> attachedDocs(int runiq, int kind);
    // The documents to attach as they are, without loading anything.
    QList<AttachedDocRow> attachedDocsAsStored(int runiq);
    // The fees paid, the first entered first.
    QList<FeeRow> fees(int runiq);
    // The first fee paid for the request, the oldest entered; empty when none.
    std::optional<FeeRow> firstFee(int runiq);
    std::optional<FeeRow> firstFee(fb::Transaction &tr, int runiq);
    // The document issued on a request; empty when there is none.
    std::optional<IssuedDocRow> issuedDoc(int docId);
    std::optional<IssuedDocRow> issuedDoc(fb::Transaction &tr, int docId);
    // The municipality of the configuration; empty when none is entered.
    QString municipality();
    QString municipality(fb::Transaction &tr);
    // The code with which the public register checks the document; empty for none.
    QString verificationCode(fb::Transaction &tr, int docId);
    fb::Database &database() { return m_db; }

private:
    template<typename Write>
    bool onceForNumber(Write &&write);
    void updateOne(const char *sql, int runiq, const QVariant &value);

    fb::Database &m_db;
};

// Whether a database error is the refusal of a second request with the same
// incoming number and date.
bool IsDuplicateRequestNumber(const fb::Error &e);
