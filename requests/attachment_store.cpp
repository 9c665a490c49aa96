/*
 * Reads and writes the AttachedDocs and AttachedTaxes rows of a request. Single rows go through
 * field tables, whose records carry the version read with the row into the update, so a row is to
 * be loaded before it is saved. Deletions and the preload procedure are plain statements that work
 * by id or request alone. The two list statements are handed out as text, and the form that opens
 * one binds pRuniq itself.
 */
#include "attachment_store.h"

#include "db/statement_texts.h"
#include "fee_table.h"

namespace {

const char kAttachedDocs[] = "Select * from AttachedDocs Where Runiq=:pRuniq Order by Id";
const char kRemoveAttachedDoc[] = "Delete from AttachedDocs where id=:pid";
const char kRequestKind[] = "Select ReqKind from Request where Runiq=:nRuniq";
const char kPreload[] = "Execute procedure PRELOADATTACHEDDOCS(:NRuniq, :nReqKind)";
const char kTaxes[] = "Select * from AttachedTaxes where Runiq=:pRuniq Order by Id";
const char kRemoveTax[] = "Delete from AttachedTaxes where id=:pid";

// A document to attach as it is marked presented: the number and the date given.
const fb::FieldTable<PresentedDoc> &presentedFields()
{
    using namespace fb;
    using R = PresentedDoc;
    // Built on the first call and shared by later ones. ID and NAME are only read, while DOCEXIST
    // is written as the fixed value 1 on update: saving the number and date is what marks the
    // document present.
    static const FieldTable<R> table(
        QStringLiteral("AttachedDocs"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read), textField("NAME", &R::name, true, Read), fixedField<R>("DOCEXIST", 1, Update),
         textField("DOCNUM", &R::number, false), textField("DOCDATE", &R::date, false), versionField(&R::version)},
        {{QStringLiteral("DOCNUM"), QStringLiteral("Номер на документа")}});
    return table;
}

} // namespace

AttachmentStore::AttachmentStore(fb::Database &db) : m_db(db) {}

QStringList AttachmentStore::statements()
{
    // A statement constant added above has to be listed here as well to be part of the result.
    QStringList out = feeTable().statements();
    out << presentedFields().selectByKey() << presentedFields().update() << presentedFields().rowExists();
    out << fb::statementTexts({kAttachedDocs, kRemoveAttachedDoc, kRequestKind, kPreload, kTaxes, kRemoveTax});
    return out;
}

QString AttachmentStore::attachedDocsSql()
{
    return QString::fromUtf8(kAttachedDocs);
}

QString AttachmentStore::taxesSql()
{
    return QString::fromUtf8(kTaxes);
}

bool AttachmentStore::loadPresented(int id, PresentedDoc &out)
{
    fb::ReadScope tr(m_db);
    return presentedFields().readRow(tr, id, out);
}

void AttachmentStore::markPresent(const PresentedDoc &doc)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { presentedFields().updateRow(tr, doc, doc.id); });
}

void AttachmentStore::removeAttachedDoc(int id)
{
    // Deletes by id without comparing versions; an id that is already gone matches no row and is
    // no error.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kRemoveAttachedDoc);
        q.bind(QStringLiteral("pid"), id);
        q.exec();
    });
}

std::optional<int> AttachmentStore::requestKind(int runiq)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kRequestKind);
    q.bind(QStringLiteral("nRuniq"), runiq);
    // A missing request and a null kind give the same empty result, so a stored kind of 0 stays
    // distinguishable from an unknown one.
    if (!q.execFirst() || q.isNull(QStringLiteral("REQKIND")))
        return std::nullopt;
    return q.toInt(QStringLiteral("REQKIND"));
}

void AttachmentStore::preloadAttachedDocs(int runiq, int reqKind)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kPreload);
        q.bind(QStringLiteral("NRuniq"), runiq);
        q.bind(QStringLiteral("nReqKind"), reqKind);
        q.exec();
    });
}

bool AttachmentStore::loadTax(int id, FeeRow &tax)
{
    fb::ReadScope tr(m_db);
    return feeTable().readRow(tr, id, tax);
}

int AttachmentStore::insertTax(const FeeRow &tax)
{
    // The new key is taken inside the write scope and passed out as the lambda's result.
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) { return feeTable().insertRow(tr, tax).toInt(); });
}

void AttachmentStore::updateTax(const FeeRow &tax)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { feeTable().updateRow(tr, tax, tax.id); });
}

void AttachmentStore::removeTax(int id)
{
    // As with attached documents, the id alone decides: a fee changed since the list was read is
    // deleted too.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kRemoveTax);
        q.bind(QStringLiteral("pid"), id);
        q.exec();
    });
}
