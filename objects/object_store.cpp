/*
 * Keeps the register of objects in the MOBJ table, together with their notes and their links to
 * documents. Field tables map the record structs to columns and supply most of the SQL; the
 * constants hold the statements that do not fit that pattern. Public calls open a read or write
 * scope on the shared database, and the private overloads take the running transaction, so a
 * change of several steps can reuse them and still commit as a whole. Deleting depends on order:
 * usage is tested first, then owner links, unused owner records and finally the object go.
 */
#include "object_store.h"

#include "db/field_table.h"
#include "db/statement_texts.h"

namespace {

// The three usage tests share the parameter name MobjId, so hasRow can run each of them with the
// same arguments; one found row is enough, hence "first 1".
const char kDocOfObject[] = "Select first 1 Id from Docs Where Mobj_id=:MobjId";
const char kLinkOfObject[] = "Select first 1 Id from DocObj where MobjId=:MobjId";
// Only an application with ReqStatus 0 keeps the object; one in another status does not stop the
// delete.
const char kWaitingRequestOfObject[] = "Select first 1 Runiq from Request where Mobj_id=:MobjId and ReqStatus=0";
const char kDeleteMobj[] = "Delete from Mobj where Id=:pId";
// An object goes with its owner links; an owner record made for it goes too, with its
// representatives, once no other object links it and no application or document names
// it or one of its representatives.
const char kDeleteOwnerLinks[] = "Delete from ObjOwners where MobjId=:pId";
// The owner records made for the object that nothing else uses: no other object's link,
// no document, copy or application naming them or one of their representatives.
const char kUnusedOwnersOfObject[] =
    "Select o.Id from OOwners o where o.MobjId=:pId and not exists(select 1 from ObjOwners l where l.OownersId=o.Id)"
    " and not exists(select 1 from Docs d where d.Oowners_id=o.Id)"
    " and not exists(select 1 from Docs2 d2 where d2.Oowners_id=o.Id)"
    " and not exists(select 1 from Request q where q.Oowners_id=o.Id)"
    " and not exists(select 1 from Oreg r where r.Owners_id=o.Id and (exists(select 1 from Docs d where "
    "d.Oreg_id=r.Id) or exists(select 1 from Docs2 d2 where d2.Oreg_id=r.Id) or exists(select 1 from "
    "Request q where q.Oreg_id=r.Id)))";
// Runs before kDeleteOwner for the same owner, because the rows of OREG point to their owner
// through Owners_id.
const char kDeleteOwnersOreg[] = "Delete from Oreg where Owners_id=:pOwner";
const char kDeleteOwner[] = "Delete from OOwners where Id=:pOwner";

// The alias is unquoted, so Firebird returns it in upper case and maxMobjIdx reads it as NMAX.
const char kMaxMobjIdx[] = "Select Max(MobjIdx) nMax from DocObj where DocId=:DocId";
// Selects the four columns that linkFields() maps, so its read() can fill a DocObjLink from this
// row; a column added there has to be added here too.
const char kSelectLink[] = "Select DocId, MobjId, MobjIdx, FromDate from DocObj Where DocId=:DocId and MobjId=:MobjId";
// Both keys must match, so a link id that belongs to another document deletes nothing.
const char kDeleteLink[] = "Delete from DocObj where Id=:pId and DocId=:DocId";
const char kSetMainObject[] = "Update Docs set Mobj_id=:Mobj_Id where Id=:Id";

// The link of an additional object to its document, found by the document and the object
// (one link each); an edit changes only its date, the sequence number stays.
const fb::FieldTable<DocObjLink> &linkFields()
{
    using namespace fb;
    using R = DocObjLink;
    // The key column is DOCID, which many links can share; Match on MOBJID is what narrows an
    // update to one link. Without it, saving one date would change the date of every additional
    // object of the document.
    static const FieldTable<R> table(
        QStringLiteral("DocObj"), QStringLiteral("DOCID"),
        {intField("DOCID", &R::docId, 0, Read | Insert), intField("MOBJID", &R::mobjId, 0, Read | Insert | Match),
         intField("MOBJIDX", &R::mobjIdx, 0, Read | Insert), dateField("FROMDATE", &R::fromDate)});
    return table;
}

// The notes of an object, edited apart from its other fields.
const fb::FieldTable<MobjNotes> &notesFields()
{
    using namespace fb;
    using R = MobjNotes;
    // The notes sit in the same MOBJ row as the fields of mobjFields(), but only NOTES is mapped
    // for writing here, so saving them cannot put back old values of the other columns.
    static const FieldTable<R> table(QStringLiteral("Mobj"), QStringLiteral("ID"),
                                     {intField("ID", &R::id, 0, Read), textField("NOTES", &R::notes, false),
                                      versionField(&R::version)});
    return table;
}

// The statement must have exactly one parameter, named by param. The query is closed before
// returning, as the caller goes on to run others in the same transaction.
bool hasRow(fb::Transaction &tr, const char *statement, const QString &param, int id)
{
    fb::Query q(tr, statement);
    q.bind(param, id);
    const bool found = q.execFirst();
    q.close();
    return found;
}

// The columns of MOBJ as the forms edit them.
const fb::FieldTable<MobjRecord> &mobjFields()
{
    using namespace fb;
    using R = MobjRecord;
    // Built once, on the first call, and shared afterwards. ID is read but not written, since the
    // key of a new row comes back from the insert. The four columns of MobjExtra have hand-written
    // getters and setters because a member pointer of MobjRecord cannot reach into the nested
    // struct. The second list gives captions by column name, so renaming a column means changing
    // both lists.
    static const FieldTable<R> table(
        QStringLiteral("Mobj"), QStringLiteral("ID"),
        {intField("ID", &R::id, 0, Read),
         keyField("VID", &R::vid),
         textField("NAME", &R::name, false),
         textField("REGIONCODE", &R::regionCode),
         textField("NASMECODE", &R::nasmeCode),
         textField("ADDR_COMMON", &R::addrCommon, false),
         keyField("ADDR_STREATCODE", &R::streetCode),
         textField("ADDR_NUM", &R::addrNum, false),
         fixedField<R>("PHONE", QString(QStringLiteral(""))), // no longer asked; empty, not NULL
         textField("WORKTIME_AM", &R::workTimeAm, false),
         textField("WORKTIME_PM", &R::workTimePm, false),
         doubleField("NUM_ROOMS", &R::numRooms),
         doubleField("AREA_COMMON", &R::areaCommon),
         doubleField("AREA_SALES", &R::areaSales),
         doubleField("AREA_STORE", &R::areaStore),
         intField("HASTOILET", &R::hasToilet),
         textField("ACTIVITY_SHORT", &R::activityShort, false),
         textField("ACTIVITY", &R::activity, false),
         textField("DIRECTOR_NAME", &R::directorName, false),
         textField("DIRECTOR_EGN", &R::directorEgn, false),
         {QStringLiteral("SNUM"), [](const R &m) { return QVariant(m.extra.sNum); },
          [](R &m, const QVariant &v) { m.extra.sNum = v.toString(); }},
         {QStringLiteral("SDATE"), [](const R &m) { return QVariant(m.extra.sDate); },
          [](R &m, const QVariant &v) { m.extra.sDate = v.toString(); }},
         {QStringLiteral("SPROBJNUM"), [](const R &m) { return QVariant(m.extra.sprObjNum); },
          [](R &m, const QVariant &v) { m.extra.sprObjNum = v.toString(); }},
         {QStringLiteral("SPROBJDATE"), [](const R &m) { return QVariant(m.extra.sprObjDate); },
          [](R &m, const QVariant &v) { m.extra.sprObjDate = v.toString(); }},
         intField("CATEGORY", &R::category),
         versionField(&R::version)},
        {{QStringLiteral("NAME"), QStringLiteral("Име на обекта")},
         {QStringLiteral("REGIONCODE"), QStringLiteral("Област")},
         {QStringLiteral("NASMECODE"), QStringLiteral("Населено място")},
         {QStringLiteral("ADDR_COMMON"), QStringLiteral("Бл./Вх./Ет.")},
         {QStringLiteral("ADDR_NUM"), QStringLiteral("Номер")},
         {QStringLiteral("WORKTIME_AM"), QStringLiteral("Преди обяд")},
         {QStringLiteral("WORKTIME_PM"), QStringLiteral("След обяд")},
         {QStringLiteral("ACTIVITY_SHORT"), QStringLiteral("Предмет на дейност или асортимент[накратко]")},
         {QStringLiteral("ACTIVITY"), QStringLiteral("Предмет на дейност [разширено]")},
         {QStringLiteral("DIRECTOR_NAME"), QStringLiteral("Трите имена")},
         {QStringLiteral("DIRECTOR_EGN"), QStringLiteral("Егн")},
         {QStringLiteral("SNUM"), QStringLiteral("Санитарно разрешително - номер")},
         {QStringLiteral("SDATE"), QStringLiteral("Дата")},
         {QStringLiteral("SPROBJNUM"), QStringLiteral("Справка за обекта - номер")},
         {QStringLiteral("SPROBJDATE"), QStringLiteral("Дата")}});
    return table;
}

// The additional objects of a document are saved without a category.
fb::FieldTable<MobjRecord> mobjFields(bool withCategory)
{
    // Without CATEGORY in the table, an insert leaves the column to its default and an update
    // leaves the stored value alone; m.category is then ignored rather than written as 0.
    return withCategory ? mobjFields() : mobjFields().without({QStringLiteral("CATEGORY")});
}

} // namespace

QStringList ObjectStore::statements()
{
    // The list is put together by hand: a new statement constant, or a newly used field table
    // variant, has to be added here or it goes unchecked. The table without a category adds only
    // its insert and update, since reading uses the full one. Links add no select, because link()
    // reads with kSelectLink.
    QStringList out = mobjFields().statements();
    const fb::FieldTable<MobjRecord> withoutCategory = mobjFields(false);
    out << withoutCategory.insert() << withoutCategory.update();
    out << notesFields().selectByKey() << notesFields().update() << notesFields().rowExists();
    out << linkFields().insert() << linkFields().update();
    out << fb::statementTexts({kDocOfObject, kLinkOfObject, kWaitingRequestOfObject, kDeleteMobj, kDeleteOwnerLinks,
                               kUnusedOwnersOfObject, kDeleteOwnersOreg, kDeleteOwner, kMaxMobjIdx, kSelectLink,
                               kDeleteLink, kSetMainObject});
    return out;
}

ObjectStore::ObjectStore(fb::Database &db) : m_db(db) {}

bool ObjectStore::load(int id, MobjRecord &out)
{
    fb::ReadScope tr(m_db);
    // Filled locally first, so out keeps its old content when the object is not found.
    MobjRecord m;
    if (!mobjFields().readRow(tr, id, m))
        return false;
    out = m;
    return true;
}

// Runs in the caller's transaction, so insertWithLink can put the object and its link into one
// commit. Any m.id passed in has no effect; the key returned is the new one.
int ObjectStore::insertIn(fb::Transaction &tr, const MobjRecord &m, bool withCategory)
{
    return mobjFields(withCategory).insertRow(tr, m).toInt();
}

// The row is found by m.id, and m.version must still be the one that was read with the record, or
// the change of another station is reported instead of overwritten.
void ObjectStore::updateIn(fb::Transaction &tr, const MobjRecord &m, bool withCategory)
{
    mobjFields(withCategory).updateRow(tr, m, m.id);
}

int ObjectStore::insert(const MobjRecord &m, bool withCategory)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) { return insertIn(tr, m, withCategory); });
}

void ObjectStore::update(const MobjRecord &m, bool withCategory)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { updateIn(tr, m, withCategory); });
}

MobjInUse ObjectStore::usage(int id)
{
    fb::ReadScope tr(m_db);
    return usage(tr, id);
}

// The first hit decides, in the order main object, additional object, waiting application. An
// object that is the main one of document 3 and also linked to document 8 is reported as
// MainObjectOfDocument, and the link is not looked for.
MobjInUse ObjectStore::usage(fb::Transaction &tr, int id)
{
    const QString param = QStringLiteral("MobjId");
    if (hasRow(tr, kDocOfObject, param, id))
        return MobjInUse::MainObjectOfDocument;
    if (hasRow(tr, kLinkOfObject, param, id))
        return MobjInUse::AdditionalObject;
    if (hasRow(tr, kWaitingRequestOfObject, param, id))
        return MobjInUse::WaitingApplication;
    return MobjInUse::No;
}

MobjInUse ObjectStore::remove(int id)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // Tested again in the write: a document may have named the object since the question.
        const MobjInUse use = usage(tr, id);
        // Leaves the lambda before the first delete, so an object in use keeps its owner links as
        // well.
        if (use != MobjInUse::No)
            return use;
        // The links must go before the search for unused owners: that query skips an owner with
        // any row left in ObjOwners, so the object's own links would make its owners look used.
        fb::Query links(tr, kDeleteOwnerLinks);
        links.bind(QStringLiteral("pId"), id);
        links.exec();
        // The ids are collected before anything is deleted, so the deletes do not change tables
        // the open query is still reading. Example: owners 10 and 11 were made for object 5, and
        // 11 is also linked to object 7. After the links of 5 are gone, only 10 can be listed; 11
        // stays for object 7.
        QList<int> unusedOwners;
        fb::Query unused(tr, kUnusedOwnersOfObject);
        unused.bind(QStringLiteral("pId"), id);
        unused.exec();
        while (unused.next())
            unusedOwners << unused.toInt(QStringLiteral("ID"));
        for (const int owner : std::as_const(unusedOwners)) {
            // Representatives first, then the owner they belong to. The query has already ruled
            // out owners whose representatives are named by a document, a copy or an application.
            for (const char *statement : {kDeleteOwnersOreg, kDeleteOwner}) {
                fb::Query q(tr, statement);
                q.bind(QStringLiteral("pOwner"), owner);
                q.exec();
            }
        }
        // The number of deleted rows is not checked, so an id that no longer exists also ends with
        // No.
        fb::Query object(tr, kDeleteMobj);
        object.bind(QStringLiteral("pId"), id);
        object.exec();
        return MobjInUse::No;
    });
}

bool ObjectStore::notes(int id, MobjNotes &out)
{
    fb::ReadScope tr(m_db);
    return notesFields().readRow(tr, id, out);
}

void ObjectStore::saveNotes(const MobjNotes &notes)
{
    // notes.version has to be the one notes() returned; it is what shows that the row has changed
    // since.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { notesFields().updateRow(tr, notes, notes.id); });
}

int ObjectStore::maxMobjIdx(int docId)
{
    fb::ReadScope tr(m_db);
    return maxMobjIdx(tr, docId);
}

int ObjectStore::maxMobjIdx(fb::Transaction &tr, int docId)
{
    fb::Query q(tr, kMaxMobjIdx);
    q.bind(QStringLiteral("DocId"), docId);
    // Max without grouping gives one row even for a document without links, with nMax then NULL.
    // The result is 0 in that case, so the first additional object gets number 1.
    const int max = q.execFirst() ? q.toInt(QStringLiteral("NMAX")) : 0;
    q.close();
    return max;
}

bool ObjectStore::link(int docId, int mobjId, DocObjLink &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSelectLink);
    q.bind(QStringLiteral("DocId"), docId);
    q.bind(QStringLiteral("MobjId"), mobjId);
    // Returns before out is touched, so it keeps its old content when the document does not list
    // the object.
    if (!q.execFirst())
        return false;
    linkFields().read(q, out);
    q.close();
    return true;
}

int ObjectStore::insertWithLink(const MobjRecord &m, const DocObjLink &link)
{
    // Read committed, no wait: a document's objects are written as its insert transaction always wrote them.
    return fb::inWriteScope(m_db, fb::TransactionOptions::readCommittedNoWait(), [&](fb::Transaction &tr) {
        // The sequence number is taken here, not when the form opened: two clerks adding
        // objects to one document at the same time must not get the same number.
        DocObjLink added = link;
        // With 3 as the document's highest number the new link gets 4. Numbers are not filled up:
        // after removing 2 from 1, 2, 3 the next is still 4.
        added.mobjIdx = maxMobjIdx(tr, link.docId) + 1;
        // The object goes in before the link, because the link needs the new key; whatever
        // link.mobjId held is replaced.
        added.mobjId = insertIn(tr, m, false);
        linkFields().insertRow(tr, added);
        return added.mobjId;
    });
}

void ObjectStore::updateWithLink(const MobjRecord &m, const DocObjLink &link)
{
    // The object is saved first; if that fails because another station changed it, the exception
    // leaves the scope before the link is touched.
    fb::inWriteScope(m_db, fb::TransactionOptions::readCommittedNoWait(), [&](fb::Transaction &tr) {
        updateIn(tr, m, false);
        DocObjLink edited = link;
        // The link follows the object being saved, whatever mobjId the caller put in it.
        edited.mobjId = m.id;
        fb::Query q(tr, linkFields().update());
        linkFields().bind(q, edited, fb::Update, edited.docId);
        q.exec();
        // A row was hit, so the link existed and only its date changed. Otherwise the document
        // does not list the object yet, and a link is added below with the next number: 3 when the
        // highest is 2.
        if (q.rowsAffected() > 0)
            return;
        edited.mobjIdx = maxMobjIdx(tr, link.docId) + 1;
        linkFields().insertRow(tr, edited);
    });
}

void ObjectStore::removeLink(int docId, int linkId)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kDeleteLink);
        q.bind(QStringLiteral("pId"), linkId);
        q.bind(QStringLiteral("DocId"), docId);
        q.exec();
    });
}

void ObjectStore::setMainObject(int docId, int mobjId)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kSetMainObject);
        q.bind(QStringLiteral("Mobj_Id"), mobjId);
        q.bind(QStringLiteral("Id"), docId);
        q.exec();
        // An update that matches no row is not an error in SQL; this check makes it one, so a
        // missing document does not pass as a saved change.
        fb::requireUpdated(q);
    });
}
