#include "attachment_store.h"

#include "db/field_table.h"
#include "db/statement_texts.h"
#include "util/numbers_dates.h"

namespace {

const char kAttachedDocs[] = "Select * from AttachedDocs Where Runiq=:pRuniq Order by Id";
const char kMarkPresent[] = "Update AttachedDocs set DocExist=1, DocNum=:pNum, DocDate=:pDate Where Id=:pid";
const char kRemoveAttachedDoc[] = "Delete from AttachedDocs where id=:pid";
const char kRequestKind[] = "Select ReqKind from Request where Runiq=:nRuniq";
const char kPreload[] = "Execute procedure PRELOADATTACHEDDOCS(:NRuniq, :nReqKind)";
const char kTaxes[] = "Select * from AttachedTaxes where Runiq=:pRuniq Order by Id";
const char kRemoveTax[] = "Delete from AttachedTaxes where id=:pid";

// A sum read or written anywhere is whole cents.
fb::Field<TaxRecord> centsField()
{
    return {QStringLiteral("SUMAPAID"), [](const TaxRecord &t) { return QVariant(MoneyCents(t.sumaPaid)); },
            [](TaxRecord &t, const QVariant &v) { t.sumaPaid = v.isValid() ? MoneyCents(v.toDouble()) : 0.0; },
            fb::Everywhere};
}

const fb::FieldTable<TaxRecord> &taxFields()
{
    using R = TaxRecord;
    static const fb::FieldTable<R> table(
        QStringLiteral("AttachedTaxes"), QStringLiteral("ID"),
        {fb::intField("ID", &R::id, 0, fb::Read), fb::intField("RUNIQ", &R::runiq, 0, fb::Read | fb::Insert),
         fb::textField("NAME", &R::name), centsField(), fb::textField("DOCNUM", &R::docNum),
         fb::textField("DOCDATE", &R::docDate)},
        {{QStringLiteral("NAME"), QStringLiteral("Наименование на таксата")},
         {QStringLiteral("DOCNUM"), QStringLiteral("Платежен документ N:")},
         {QStringLiteral("DOCDATE"), QStringLiteral("Дата на платеж. док.")}});
    return table;
}

} // namespace

AttachmentStore::AttachmentStore(fb::Database &db) : m_db(db) {}

QStringList AttachmentStore::statements()
{
    QStringList out{taxFields().selectByKey(), taxFields().insert(), taxFields().update()};
    out << fb::statementTexts({kAttachedDocs, kMarkPresent, kRemoveAttachedDoc, kRequestKind, kPreload, kTaxes,
                               kRemoveTax});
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

void AttachmentStore::markPresent(int id, const PresentedDoc &doc)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kMarkPresent);
        q.bind(QStringLiteral("pNum"), doc.number);
        q.setParameterCaption(QStringLiteral("pNum"), QStringLiteral("Номер на документа"));
        q.bind(QStringLiteral("pDate"), doc.date);
        q.bind(QStringLiteral("pid"), id);
        q.exec();
        fb::requireUpdated(q);
    });
}

void AttachmentStore::removeAttachedDoc(int id)
{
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

bool AttachmentStore::loadTax(int id, TaxRecord &tax)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, taxFields().selectByKey());
    q.bind(QStringLiteral("ID"), id);
    if (!q.execFirst())
        return false;
    taxFields().read(q, tax);
    return true;
}

int AttachmentStore::insertTax(const TaxRecord &tax)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, taxFields().insert());
        taxFields().bind(q, tax, fb::Insert);
        return q.execFirst() ? q.toInt(QStringLiteral("ID")) : 0;
    });
}

void AttachmentStore::updateTax(const TaxRecord &tax)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, taxFields().update());
        taxFields().bind(q, tax, fb::Update, tax.id);
        q.exec();
        fb::requireUpdated(q);
    });
}

void AttachmentStore::removeTax(int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kRemoveTax);
        q.bind(QStringLiteral("pid"), id);
        q.exec();
    });
}
