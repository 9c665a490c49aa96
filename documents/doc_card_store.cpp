/*
 * Reads and writes what an issued document's card needs beyond the request store. Static field
 * tables tie the columns of the procedures and of Docs to struct members, and the reading methods
 * pass them to the shared fb helpers or run a short query themselves. Writes go through
 * fb::inWriteScope, where an exception from the lambda undoes the work. Notes have a required
 * order: setNotes needs the version that notes() read.
 */
#include "doc_card_store.h"

#include "db/field_table.h"
#include "db/statement_texts.h"
#include "requests/object_fields.h"

namespace {

const char kMoreObjects[] = "Select * from ViewDocMoreObj(:nDocId) Order by Rname";
// No order is asked for here or for the duties, so rows appear as the procedures return them.
const char kSanctions[] = "Select * from DocSanction(:nDocId)";
const char kDuties[] = "Select * from ShowDocDuties(:nDocId)";
// Serves requestStatus, and finishRequest when its update has matched nothing.
const char kRequestStatus[] = "Select ReqStatus from Request where Runiq=:pRuniq";
const char kSetManager[] = "Update Docs set manager=:pM where Id=:pId";
const char kVerifyCode[] = "Select Kv_VerifyCode from Docs where Id=:pId";
// Only an open application is closed: one another station finished meanwhile is left as it is.
const char kFinishRequest[] = "Update REquest Set ReqStatus=1 where Runiq=:pRuniq and coalesce(ReqStatus,0)<=0";

// The notes of a document.
const fb::FieldTable<DocNotes> &notesFields()
{
    using namespace fb;
    using R = DocNotes;
    // Built on the first call and kept for the life of the program, as are the tables below. ID is
    // marked as read only, which leaves NOTES as the column an edit writes.
    static const FieldTable<R> table(QStringLiteral("Docs"), QStringLiteral("ID"),
                                     {intField("ID", &R::id, 0, Read), textField("NOTES", &R::notes, false),
                                      versionField(&R::version)});
    return table;
}

// The columns of each row, declared once; the tables are those of the procedures.
const fb::FieldTable<DocObjectRow> &moreObjectFields()
{
    using namespace fb;
    using R = DocObjectRow;
    // Starts from the columns shared with the main object, instantiated for the derived row, and
    // adds the procedure's own four. A column added here also reaches the printed annex, through
    // moreObjectColumns and moreObjectValues.
    static const FieldTable<R> table(
        QStringLiteral("ViewDocMoreObj"), QStringLiteral("RID"),
        objectFields<R>()
            << QList<Field<R>>{dateField<R>("VFROMDATE", &R::includedFrom, Read),
                               optionalField<R, int>("RDOCOBJID", &R::docObjectId, Read),
                               optionalField<R, int>("RMOBJIDX", &R::objectIndex, Read),
                               optionalField<R, int>("RDOCID", &R::docId, Read)});
    return table;
}

const fb::FieldTable<SanctionRow> &sanctionFields()
{
    using namespace fb;
    using R = SanctionRow;
    // RISLIMITED stays optional so that NULL is kept apart from 0, which the card shows as a
    // permanent measure. The start and end of the measure are texts, unlike the date of the act.
    static const FieldTable<R> table(
        QStringLiteral("DocSanction"), QStringLiteral("RID"),
        {textField("RKINDMAYORACTSNAME", &R::actKindName, false, Read),
         textField("RKINDAGENCYNAME", &R::agencyName, false, Read), textField("RDOC_NUM", &R::actNum, false, Read),
         dateField("RDOC_DATE", &R::actDate, Read), textField("RDOC_COMMENT", &R::comment, false, Read),
         optionalField("RISLIMITED", &R::isLimited, Read), textField("RSANCTIONFROMDATE", &R::fromDate, false, Read),
         textField("RSANCTIONTODATE", &R::toDate, false, Read)});
    return table;
}

const fb::FieldTable<DutyRow> &dutyFields()
{
    using namespace fb;
    using R = DutyRow;
    // The year and the sums stay empty when NULL; what to show for them is left to the card.
    static const FieldTable<R> table(
        QStringLiteral("ShowDocDuties"), QStringLiteral("RID"),
        {optionalField("RNY", &R::year, Read), optionalField("RSUMATOPAY", &R::toPay, Read),
         optionalField("RSUMAPAID", &R::paid, Read), optionalField("RSUMAREMAINING", &R::remaining, Read),
         textField("RNOTES", &R::notes, false, Read)});
    return table;
}


} // namespace

// The database is held by reference and must outlive the store.
DocCardStore::DocCardStore(fb::Database &db) : m_db(db) {}

QStringList DocCardStore::statements()
{
    // The notes' statements come from their table, the others are listed by hand: a new constant
    // above has to be added here as well.
    return notesFields().statements()
           << fb::statementTexts({kMoreObjects, kSanctions, kDuties, kRequestStatus, kSetManager, kVerifyCode,
                                  kFinishRequest});
}

std::optional<IssuedDocRow> DocCardStore::document(int docId)
{
    return RequestStore(m_db).issuedDoc(docId);
}

QString DocCardStore::verifyCode(int docId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kVerifyCode);
    q.bind(QStringLiteral("pId"), docId);
    // A missing document and a code of nothing but blanks both end as an empty text, so the caller
    // cannot tell them apart.
    if (!q.execFirst())
        return {};
    const QString code = q.str(QStringLiteral("KV_VERIFYCODE")).trimmed();
    q.close();
    return code;
}

QList<DocObjectRow> DocCardStore::moreObjects(int docId)
{
    return fb::selectRows(m_db, kMoreObjects, QStringLiteral("nDocId"), docId, moreObjectFields());
}

QStringList DocCardStore::moreObjectColumns()
{
    return moreObjectFields().columns(fb::Read);
}

QVariantList DocCardStore::moreObjectValues(const DocObjectRow &object)
{
    // Takes the same table and the same fb::Read filter as moreObjectColumns, so values and column
    // names pair up by position. Changing the filter in one alone would shift the annex.
    return moreObjectFields().values(object, fb::Read);
}

QList<SanctionRow> DocCardStore::sanctions(int docId)
{
    return fb::selectRows(m_db, kSanctions, QStringLiteral("nDocId"), docId, sanctionFields());
}

QList<DutyRow> DocCardStore::duties(int docId)
{
    return fb::selectRows(m_db, kDuties, QStringLiteral("nDocId"), docId, dutyFields());
}

std::optional<QVariant> DocCardStore::requestStatus(int runiq)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kRequestStatus);
    q.bind(QStringLiteral("pRuniq"), runiq);
    if (!q.execFirst())
        return std::nullopt;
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
        // An update that matches no row is not an error to the database, so the count must be
        // checked for a vanished document to be noticed.
        fb::requireUpdated(q);
    });
}

std::optional<DocNotes> DocCardStore::notes(int docId)
{
    fb::ReadScope tr(m_db);
    DocNotes n;
    if (!notesFields().readRow(tr, docId, n))
        return std::nullopt;
    return n;
}

void DocCardStore::setNotes(const DocNotes &notes)
{
    // The record is const, so its version remains the one from the read; read the notes again
    // before saving a second time.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { notesFields().updateRow(tr, notes, notes.id); });
}

FinishResult DocCardStore::finishRequest(int runiq)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kFinishRequest);
        q.bind(QStringLiteral("pRuniq"), runiq);
        q.exec();
        // The update carries the condition itself, so no other station can slip in between a check
        // and the write. A status of NULL or 0 matches and becomes 1; a status of 1 or 2 does not
        // match and falls through to the query below.
        if (q.rowsAffected() == 1)
            return FinishResult::Finished;
        // Nothing was updated, either because the application is no longer open or because it does
        // not exist; whether the row is found tells which. A NULL status still counts as found,
        // since only the row matters.
        fb::Query check(tr, kRequestStatus);
        check.bind(QStringLiteral("pRuniq"), runiq);
        const bool found = check.execFirst();
        check.close();
        return found ? FinishResult::AlreadyFinished : FinishResult::Missing;
    });
}
