#include "sanction_store.h"

#include "db/database.h"
#include "db/field_table.h"
#include "db/statement_texts.h"

namespace {

const char kSelectSanction[] = "Select * from Sanction where Id=:pId";
const char kInsertSanction[] =
    "Insert into Sanction(MOBJID,KINDMAYORACTS,DOC_NUM,DOC_DATE,DOC_COMMENT,SANCTIONEDBY,ISLIMITED,SANCTIONFROMDATE,"
    "SANCTIONTODATE,Doc_id) Values(:pMOBJID,:pKINDMAYORACTS,:pDOC_NUM,:pDOC_DATE,:pDOC_COMMENT,:pSANCTIONEDBY,"
    ":pISLIMITED,:pSANCTIONFROMDATE,:pSANCTIONTODATE,:Doc_id) returning Id";
const char kUpdateSanction[] =
    "Update Sanction set MOBJID=:pMOBJID, KINDMAYORACTS=:pKINDMAYORACTS, DOC_NUM=:pDOC_NUM, DOC_DATE=:pDOC_DATE, "
    "DOC_COMMENT=:pDOC_COMMENT, SANCTIONEDBY=:pSANCTIONEDBY, ISLIMITED=:pISLIMITED, "
    "SANCTIONFROMDATE=:pSANCTIONFROMDATE, SANCTIONTODATE=:pSANCTIONTODATE WHERE ID=:pID and Doc_id=:Doc_id";
const char kDeleteSanction[] = "Delete from Sanction where Id=:pId and Doc_id=:Doc_id";

} // namespace

SanctionStore::SanctionStore(fb::Database &db) : m_db(db) {}

QStringList SanctionStore::statements()
{
    return fb::statementTexts({kSelectSanction, kInsertSanction, kUpdateSanction, kDeleteSanction});
}

bool SanctionStore::load(int id, SanctionRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectSanction);
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    out.id = id;
    out.docId = q.toInt(QStringLiteral("DOC_ID"));
    out.kind = q.value(QStringLiteral("KINDMAYORACTS"));
    out.imposedBy = q.value(QStringLiteral("SANCTIONEDBY"));
    out.number = q.str(QStringLiteral("DOC_NUM"));
    out.date = q.isNull(QStringLiteral("DOC_DATE")) ? QDate() : q.dateTime(QStringLiteral("DOC_DATE")).date();
    out.comment = q.str(QStringLiteral("DOC_COMMENT"));
    out.isLimited = q.toInt(QStringLiteral("ISLIMITED"));
    out.fromDate = q.str(QStringLiteral("SANCTIONFROMDATE")).trimmed();
    out.toDate = q.str(QStringLiteral("SANCTIONTODATE")).trimmed();
    q.close();
    return true;
}

int SanctionStore::save(const SanctionRecord &s)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, s.id > 0 ? kUpdateSanction : kInsertSanction);
        q.bind(QStringLiteral("pMOBJID"), 0);
        q.bind(QStringLiteral("pKINDMAYORACTS"), s.kind);
        q.bind(QStringLiteral("pDOC_NUM"), s.number);
        q.setParameterCaption(QStringLiteral("pDOC_NUM"), QStringLiteral("Номер на акта"));
        q.bind(QStringLiteral("pDOC_DATE"), s.date.isValid() ? QVariant(QDateTime(s.date, QTime(0, 0))) : QVariant());
        q.bind(QStringLiteral("pDOC_COMMENT"), s.comment);
        q.setParameterCaption(QStringLiteral("pDOC_COMMENT"), QStringLiteral("Кратко описание"));
        q.bind(QStringLiteral("pSANCTIONEDBY"), s.imposedBy);
        q.bind(QStringLiteral("pISLIMITED"), s.isLimited);
        q.bind(QStringLiteral("pSANCTIONFROMDATE"), s.fromDate);
        q.bind(QStringLiteral("pSANCTIONTODATE"), s.toDate);
        q.bind(QStringLiteral("Doc_id"), s.docId);
        if (s.id > 0) {
            q.bind(QStringLiteral("pID"), s.id);
            q.exec();
            fb::requireUpdated(q);
            return s.id;
        }
        if (!q.execFirst())
            throw fb::Error(QStringLiteral("Базата данни не върна ключа на акта"), 0, fb::Error::Kind::Usage);
        const int id = q.toInt(QStringLiteral("ID"));
        q.close();
        return id;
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
