#pragma once

#include "db/transaction.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The extra data of an object, edited in a dialog of its own.
struct MobjExtra
{
    QString sNum, sDate, sprObjNum, sprObjDate;
};

// One row of MOBJ as the object forms edit it. Empty region, settlement,
// kind or street means nothing chosen.
struct MobjRecord
{
    int id = 0;
    QVariant vid;         // OBJVID.ID, invalid when none
    QString name;
    QString regionCode;
    QString nasmeCode;
    QString addrCommon;
    QVariant streetCode;  // STREETS.ID, invalid when none
    QString addrNum;
    QString workTimeAm;
    QString workTimePm;
    double numRooms = 0;
    double areaCommon = 0;
    double areaSales = 0;
    double areaStore = 0;
    int hasToilet = 0;    // 0 "НЕ", 1 "ДА"
    QString activityShort;
    QString activity;
    QString directorName;
    QString directorEgn;
    MobjExtra extra;
    int category = 0;     // 0..5 stars
    qint64 version = 0;   // the row's, as read
};

// An object's notes, edited apart from its other fields.
struct MobjNotes
{
    int id = 0;
    QString notes;
    qint64 version = 0; // the row's, as read
};

// The link of an additional object to a document (DOCOBJ).
struct DocObjLink
{
    int docId = 0;
    int mobjId = 0;
    int mobjIdx = 0;
    QDate fromDate; // invalid: no date
};

// Why an object may not be deleted.
enum class MobjInUse { No, MainObjectOfDocument, AdditionalObject, WaitingApplication };

// The objects register: reading, writing and deleting MOBJ rows and their links
// to documents. Each call reads in a read scope of its own, or writes in one
// write scope committed before it returns.
class ObjectStore
{
public:
    explicit ObjectStore(fb::Database &db);

    // Every statement the store runs, for checking them against the schema.
    static QStringList statements();

    // False when there is no such object.
    bool load(int id, MobjRecord &out);
    // The new object's key, read back from the insert itself.
    int insert(const MobjRecord &m, bool withCategory = true);
    // Never over another station's change since the record was read (fb::RecordChangedMeanwhile).
    void update(const MobjRecord &m, bool withCategory = true);

    MobjInUse usage(int id);
    // Deletes the object with its owner links unless something names it (see usage);
    // owner records made for it and used nowhere else go with their representatives.
    // The test and the deletes run in one write transaction. Returns what kept it.
    MobjInUse remove(int id);

    // The notes of an object; false when the object is gone.
    bool notes(int id, MobjNotes &out);
    // Saved in a short write transaction of its own: a long-lived edit would hold
    // the row's lock and make the next editor of the object wait. Never over another
    // station's change since they were read (fb::RecordChangedMeanwhile).
    void saveNotes(const MobjNotes &notes);

    // Highest sequence number of the document's additional objects (0 for none).
    int maxMobjIdx(int docId);
    bool link(int docId, int mobjId, DocObjLink &out);
    // A new object and its link to the document, in one transaction: both or neither.
    // The link's sequence number is the document's highest plus 1, read in that
    // transaction (link.mobjIdx is not used).
    int insertWithLink(const MobjRecord &m, const DocObjLink &link);
    // The object and the date of its link, in one transaction; an object the document
    // does not list yet gets its link (the next sequence number), never a second one.
    void updateWithLink(const MobjRecord &m, const DocObjLink &link);
    // Removes the link row of the document (by its own key); the object stays in the register.
    void removeLink(int docId, int linkId);
    // Makes the object the document's main object; the update must find the document.
    void setMainObject(int docId, int mobjId);

private:
    MobjInUse usage(fb::Transaction &tr, int id);
    int maxMobjIdx(fb::Transaction &tr, int docId);
    int insertIn(fb::Transaction &tr, const MobjRecord &m, bool withCategory);
    void updateIn(fb::Transaction &tr, const MobjRecord &m, bool withCategory);

    fb::Database &m_db;
};
