#pragma once

#include "db/database.h"
#include "requests/request_store.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An additional object of a document as ViewDocMoreObj gives it: the object's columns
// that the procedure has, and since when the document includes it. Its annex prints
// every column.
struct DocObjectRow : ObjectRow
{
    QDate includedFrom;              // VFROMDATE, null when NULL
    std::optional<int> docObjectId;  // RDOCOBJID
    std::optional<int> objectIndex;  // RMOBJIDX
    std::optional<int> docId;        // RDOCID
};

// A sanction or administrative measure under a document as DocSanction gives it.
struct SanctionRow
{
    QString actKindName;    // RKINDMAYORACTSNAME
    QString agencyName;     // RKINDAGENCYNAME, who imposed it
    QString actNum;         // RDOC_NUM
    QDate actDate;          // RDOC_DATE, null when NULL
    QString comment;        // RDOC_COMMENT
    std::optional<int> isLimited; // RISLIMITED: 0 permanent, 1 for a time
    QString fromDate;       // RSANCTIONFROMDATE
    QString toDate;         // RSANCTIONTODATE
};

// A year's sum due under a document and what was paid of it, as ShowDocDuties gives it.
struct DutyRow
{
    std::optional<int> year;           // RNY
    std::optional<double> toPay;       // RSUMATOPAY
    std::optional<double> paid;        // RSUMAPAID
    std::optional<double> remaining;   // RSUMAREMAINING
    QString notes;                     // RNOTES
};

// The outcome of finishing the application of a document.
enum class FinishResult { Finished, AlreadyFinished, Missing };

// A document's free notes, edited apart from its other columns.
struct DocNotes
{
    int id = 0;
    QString notes;
    qint64 version = 0; // the row's, as read
};

// The statements of an issued document's card that are its own; the document itself
// and the sections it shares with the entry card of a request are read by the request store. Each call
// runs in a scope of its own: reads in a read scope, each write in one write scope
// committed before the call returns and rolled back whole on any error.
class DocCardStore
{
public:
    explicit DocCardStore(fb::Database &db);

    static QStringList statements();

    // The document as ShowMyDoc gives it; empty when the procedure gives no row.
    std::optional<IssuedDocRow> document(int docId);
    // The code the public register checks the document by; empty when it has none.
    QString verifyCode(int docId);
    // The additional objects of the document, by name.
    QList<DocObjectRow> moreObjects(int docId);
    // The columns the annex of the additional objects prints, and one object's values of them.
    static QStringList moreObjectColumns();
    static QVariantList moreObjectValues(const DocObjectRow &object);
    QList<SanctionRow> sanctions(int docId);
    QList<DutyRow> duties(int docId);
    // The application's status: empty when there is no such application, an invalid
    // QVariant inside when the status is NULL.
    std::optional<QVariant> requestStatus(int runiq);

    // The representative of the document; throws when the document is gone.
    void setManager(int docId, int managerId);
    // The free notes: empty when the document is gone, an empty text when none were written.
    std::optional<DocNotes> notes(int docId);
    // Never over another station's change of the document since the notes were read
    // (fb::RecordChangedMeanwhile).
    void setNotes(const DocNotes &notes);
    // Closes the application when it is still open, checked again in the same transaction.
    FinishResult finishRequest(int runiq);

private:
    fb::Database &m_db;
};
