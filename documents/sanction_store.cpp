/*
 * Loads, saves and deletes single sanctions, with a single field table tying the members of
 * SanctionRecord to their columns. Reading, inserting and updating take their SQL from that table,
 * while the delete is a statement of its own. SanctionStore keeps only a reference to the
 * database, so the database must outlive it.
 */
#include "sanction_store.h"

#include "db/field_table.h"
#include "db/statement_texts.h"

namespace {

// An act is changed only under its own document.
const fb::FieldTable<SanctionRecord> &sanctionTable()
{
    using R = SanctionRecord;
    using namespace fb;
    // Built on the first call and shared by the later ones, so the returned reference stays valid
    // between calls.
    static const FieldTable<R> table(
        QStringLiteral("Sanction"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read), intField("DOC_ID", &R::docId, 0, Read | Insert | Match),
         fixedField<R>("MOBJID", 0), optionalField("KINDMAYORACTS", &R::kind),
         textField("DOC_NUM", &R::number, false), dateField("DOC_DATE", &R::date),
         textField("DOC_COMMENT", &R::comment, false), optionalField("SANCTIONEDBY", &R::imposedBy),
         intField("ISLIMITED", &R::isLimited), dayTextField("SANCTIONFROMDATE", &R::fromDate),
         dayTextField("SANCTIONTODATE", &R::toDate), versionField(&R::version)},
        {{QStringLiteral("DOC_NUM"), QStringLiteral("Номер на акта")},
         {QStringLiteral("DOC_COMMENT"), QStringLiteral("Кратко описание")}});
    return table;
}

// Both keys must match: remove(4, 7) deletes nothing when act 7 belongs to document 3.
const char kDeleteSanction[] = "Delete from Sanction where Id=:pId and Doc_id=:Doc_id";

} // namespace

SanctionStore::SanctionStore(fb::Database &db) : m_db(db) {}

QStringList SanctionStore::statements()
{
    // The delete is not part of the field table, so its text has to be appended here.
    return sanctionTable().statements() << fb::statementTexts({kDeleteSanction});
}

bool SanctionStore::load(int id, SanctionRecord &out)
{
    fb::ReadScope tr(m_db);
    return sanctionTable().readRow(tr, id, out);
}

int SanctionStore::save(const SanctionRecord &s)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // A record not yet stored has id 0 and goes on to the insert, whose result is the new Id.
        if (s.id > 0) {
            sanctionTable().updateRow(tr, s, s.id);
            return s.id;
        }
        return sanctionTable().insertRow(tr, s).toInt();
    });
}

void SanctionStore::remove(int docId, int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kDeleteSanction);
        q.bind(QStringLiteral("pId"), id);
        q.bind(QStringLiteral("Doc_id"), docId);
        q.exec();
    });
}
