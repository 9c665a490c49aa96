/*
 * Runs the statements behind the card of an issued document. The list reads go through one helper
 * that binds the document id and copies the result into hashes, while the single-value reads and
 * the updates bind their parameters by name. The store holds only a database reference, and each
 * call opens its own scope, so what one call read may have changed by the next. Closing an
 * application therefore repeats its condition inside the update instead of relying on an earlier
 * status read.
 */
#include "doc_card_store.h"

#include "db/field_table.h"

namespace {

// The statements passed to rows() must take the document id as their first parameter: rows() binds
// by position, which is why the name may be :n here and :nDocId in the others.
const char kShowMyDoc[] = "Select * from ShowMyDoc(:n)";
const char kMoreObjects[] = "Select * from ViewDocMoreObj(:nDocId) Order by Rname";
const char kRequestsOfDoc[] = "Select * from request Where DocId=:nDocId Order by Runiq";
const char kSanctions[] = "Select * from DocSanction(:nDocId)";
const char kDuties[] = "Select * from ShowDocDuties(:nDocId)";
const char kRequestStatus[] = "Select ReqStatus from Request where Runiq=:pRuniq";
const char kSetManager[] = "Update Docs set manager=:pM where Id=:pId";
const char kNotes[] = "Select Notes from Docs where Id=:pId";
const char kSetNotes[] = "Update Docs set Notes=:pNotes where Id=:pId";
// Only an open application is closed: one another station finished meanwhile is left as it is.
const char kFinishRequest[] = "Update REquest Set ReqStatus=1 where Runiq=:pRuniq and coalesce(ReqStatus,0)<=0";

CardRow currentRow(const fb::Query &q)
{
    CardRow row;
    // Upper-casing the names lets callers look up "RID" however the column is spelled in the
    // statement. If two columns share a name, the later one replaces the earlier.
    for (int i = 0; i < q.columnCount(); ++i)
        row.insert(q.columnName(i).toUpper(), q.value(i));
    return row;
}

} // namespace

// The database is referenced, not owned, so it must outlive the store.
DocCardStore::DocCardStore(fb::Database &db) : m_db(db) {}

// The list is kept by hand: a statement constant added above must be added here too, or it will
// not be reported.
QStringList DocCardStore::statements()
{
    QStringList out;
    for (const char *s : {kShowMyDoc, kMoreObjects, kRequestsOfDoc, kSanctions, kDuties, kRequestStatus, kSetManager,
                          kNotes, kSetNotes, kFinishRequest})
        out << QString::fromUtf8(s);
    return out;
}

QList<CardRow> DocCardStore::rows(const char *sql, int id)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql);
    q.bind(0, id);
    q.exec();
    QList<CardRow> out;
    while (q.next())
        out << currentRow(q);
    return out;
}

std::optional<CardRow> DocCardStore::document(int docId)
{
    // Only the first row is used; further rows would be dropped silently.
    const QList<CardRow> found = rows(kShowMyDoc, docId);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<CardRow> DocCardStore::moreObjects(int docId)
{
    return rows(kMoreObjects, docId);
}

QList<CardRow> DocCardStore::requestsOfDoc(int docId)
{
    return rows(kRequestsOfDoc, docId);
}

QList<CardRow> DocCardStore::sanctions(int docId)
{
    return rows(kSanctions, docId);
}

QList<CardRow> DocCardStore::duties(int docId)
{
    return rows(kDuties, docId);
}

std::optional<QVariant> DocCardStore::requestStatus(int runiq)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kRequestStatus);
    q.bind(QStringLiteral("pRuniq"), runiq);
    if (!q.execFirst())
        return std::nullopt;
    // The value is copied into a local before the query is closed, and the copy is what the caller
    // gets.
    const QVariant status = q.value(0);
    q.close();
    return status;
}

void DocCardStore::setManager(int docId, int managerId)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kSetManager);
        q.bind(QStringLiteral("pM"), managerId);
        q.bind(QStringLiteral("pId"), docId);
        q.exec();
        // Checked inside the write scope, so a missing document raises its error before anything
        // is committed.
        fb::requireUpdated(q);
    });
}

std::optional<QString> DocCardStore::notes(int docId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kNotes);
    q.bind(QStringLiteral("pId"), docId);
    if (!q.execFirst())
        return std::nullopt;
    const QString text = q.str(QStringLiteral("NOTES"));
    q.close();
    return text;
}

void DocCardStore::setNotes(int docId, const QString &notes)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kSetNotes);
        q.bind(QStringLiteral("pNotes"), notes);
        q.bind(QStringLiteral("pId"), docId);
        q.exec();
        fb::requireUpdated(q);
    });
}

FinishResult DocCardStore::finishRequest(int runiq)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kFinishRequest);
        q.bind(QStringLiteral("pRuniq"), runiq);
        q.exec();
        // One changed row means this call closed the application; a NULL status counts as open
        // through the coalesce. Zero rows can mean two things, so the second query looks for the
        // row itself: an application with ReqStatus 1 is found and gives AlreadyFinished, an
        // unknown Runiq gives Missing.
        if (q.rowsAffected() == 1)
            return FinishResult::Finished;
        fb::Query check(tr, kRequestStatus);
        check.bind(QStringLiteral("pRuniq"), runiq);
        const bool found = check.execFirst();
        check.close();
        return found ? FinishResult::AlreadyFinished : FinishResult::Missing;
    });
}
