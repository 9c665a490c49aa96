#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

#include <optional>

// A document presented with a request: its number and the text of its date box.
struct PresentedDoc
{
    QString number;
    QString date; // "dd.mm.yyyy" or empty
};

// One fee paid for a request (ATTACHEDTAXES). The sum is kept in whole cents.
struct TaxRecord
{
    int id = 0;
    int runiq = 0;
    QString name;
    double sumaPaid = 0;
    QString docNum;
    QString docDate; // "dd.mm.yyyy" or empty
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

    // Marks the document present with its number and date; a row another station
    // removed meanwhile is reported, not passed for saved.
    void markPresent(int id, const PresentedDoc &doc);
    void removeAttachedDoc(int id);
    // The request's kind; nothing when the request or its kind is unknown.
    std::optional<int> requestKind(int runiq);
    // Adds the required documents of the kind that the list does not hold yet, in a
    // short write transaction of its own, committed at once.
    void preloadAttachedDocs(int runiq, int reqKind);

    // The fee with that id; false when there is none (another station removed it).
    bool loadTax(int id, TaxRecord &tax);
    // Returns the new fee's id.
    int insertTax(const TaxRecord &tax);
    void updateTax(const TaxRecord &tax);
    void removeTax(int id);

private:
    fb::Database &m_db;
};
