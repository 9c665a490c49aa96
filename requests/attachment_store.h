#pragma once

#include "db/database.h"
#include "request_store.h"

#include <QString>
#include <QStringList>

#include <optional>

// A document to attach to a request (ATTACHEDDOCS) as it is marked presented: its
// number and the text of its date box.
struct PresentedDoc
{
    int id = 0;
    QString name; // what is to be attached, as the kind names it
    QString number;
    QString date;       // "dd.mm.yyyy" or empty
    qint64 version = 0; // the row's, as read
};

// The documents to attach to a request and the fees paid for it. Each call reads
// in a read scope of its own or writes in one write scope committed before it returns.
class AttachmentStore
{
public:
    explicit AttachmentStore(fb::Database &db);

    static QStringList statements();
    // The lists the forms show: the request's documents to attach, its fees.
    static QString attachedDocsSql();
    static QString taxesSql();

    // The document to attach with that id; false when there is none.
    bool loadPresented(int id, PresentedDoc &out);
    // Marks the document present with its number and date; a row another station
    // removed or changed since it was read is reported, not saved over.
    void markPresent(const PresentedDoc &doc);
    void removeAttachedDoc(int id);
    // The request's kind; nothing when the request or its kind is unknown.
    std::optional<int> requestKind(int runiq);
    // Adds the required documents of the kind that the list does not hold yet, in a
    // short write transaction of its own, committed at once.
    void preloadAttachedDocs(int runiq, int reqKind);

    // The fee with that id; false when there is none (another station removed it).
    bool loadTax(int id, FeeRow &tax);
    // Returns the new fee's id.
    int insertTax(const FeeRow &tax);
    // Never over another station's change since the fee was read (fb::RecordChangedMeanwhile).
    void updateTax(const FeeRow &tax);
    void removeTax(int id);

private:
    fb::Database &m_db;
};
