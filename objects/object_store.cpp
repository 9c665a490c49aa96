#include "object_store.h"

namespace {

const char kSelectMobj[] = "Select * from Mobj Where Id=:pId";

const char kInsertMobj[] =
    "Insert into Mobj(VID,NAME,REGIONCODE,NASMECODE,ADDR_common,ADDR_STREATCODE,ADDR_NUM,"
    "PHONE,WorkTime_am,WorkTime_pm,Num_rooms,Area_Common,Area_sales,Area_store,HasToilet,"
    "Activity_short,Activity,DIRECTOR_NAME,DIRECTOR_EGN,sNum,sDate,sprObjNum,sprObjDate%1) "
    "Values (:VID,:NAME,:REGIONCODE,:NASMECODE,:ADDR_common,:ADDR_STREATCODE,:ADDR_NUM,"
    ":PHONE,:WorkTime_am,:WorkTime_pm,:Num_rooms,:Area_Common,:Area_sales,:Area_store,:HasToilet,"
    ":Activity_short,:Activity,:DIRECTOR_NAME,:DIRECTOR_EGN,:sNum,:sDate,:sprObjNum,:sprObjDate%2) "
    "Returning ID";

const char kUpdateMobj[] =
    "Update Mobj set VID=:VID, NAME=:NAME, REGIONCODE=:REGIONCODE, NASMECODE=:NASMECODE,"
    " ADDR_common=:ADDR_common, ADDR_STREATCODE=:ADDR_STREATCODE, ADDR_NUM=:ADDR_NUM, PHONE=:PHONE,"
    " WorkTime_am=:WorkTime_am, WorkTime_pm=:WorkTime_pm, Num_rooms=:Num_rooms, Area_Common=:Area_Common,"
    " Area_sales=:Area_sales, Area_store=:Area_store, HasToilet=:HasToilet, Activity_short=:Activity_short,"
    " Activity=:Activity, DIRECTOR_NAME=:DIRECTOR_NAME, DIRECTOR_EGN=:DIRECTOR_EGN, sNum=:sNum,"
    " sDate=:sDate, SprObjNum=:sprObjNum, SprObjDate=:sprObjDate%1 where Id=:pid";

const char kDocOfObject[] = "Select first 1 Id from Docs Where Mobj_id=:MobjId";
const char kLinkOfObject[] = "Select first 1 Id from DocObj where MobjId=:MobjId";
const char kWaitingRequestOfObject[] = "Select first 1 Runiq from Request where Mobj_id=:MobjId and ReqStatus=0";
const char kDeleteMobj[] = "Delete from Mobj where Id=:pId";

const char kSelectNotes[] = "Select Id, Notes from Mobj where Id=:pId";
const char kUpdateNotes[] = "Update Mobj set Notes=:pNotes where Id=:pId";

const char kMaxMobjIdx[] = "Select Max(MobjIdx) nMax from DocObj where DocId=:DocId";
const char kSelectLink[] = "Select * from DocObj Where DocId=:DocId and MobjId=:MobjId";
const char kInsertLink[] =
    "Insert Into DocObj(DocId,MobjId,MobjIdx,FromDate) values(:DocId,:MobjId,:MobjIdx,:FromDate)";
const char kUpdateLink[] = "Update DocObj set FromDate=:FromDate where DocId=:DocId and MobjId=:MobjId";

QString sql(const char *text)
{
    return QString::fromUtf8(text);
}

// A chosen key, or NULL when nothing is chosen.
QVariant keyOrNull(const QVariant &key)
{
    return key.isValid() && !key.isNull() ? QVariant(key.toInt()) : QVariant();
}

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

void bindRecord(fb::Query &q, const MobjRecord &m, bool withCategory)
{
    q.bind(QStringLiteral("VID"), keyOrNull(m.vid));
    q.bind(QStringLiteral("NAME"), m.name);
    q.bind(QStringLiteral("REGIONCODE"), m.regionCode);
    q.bind(QStringLiteral("NASMECODE"), m.nasmeCode);
    q.bind(QStringLiteral("ADDR_common"), m.addrCommon);
    q.bind(QStringLiteral("ADDR_STREATCODE"), keyOrNull(m.streetCode));
    q.bind(QStringLiteral("ADDR_NUM"), m.addrNum);
    q.bind(QStringLiteral("PHONE"), QString(""));
    q.bind(QStringLiteral("WorkTime_am"), m.workTimeAm);
    q.bind(QStringLiteral("WorkTime_pm"), m.workTimePm);
    q.bind(QStringLiteral("Num_rooms"), m.numRooms);
    q.bind(QStringLiteral("Area_Common"), m.areaCommon);
    q.bind(QStringLiteral("Area_sales"), m.areaSales);
    q.bind(QStringLiteral("Area_store"), m.areaStore);
    q.bind(QStringLiteral("HasToilet"), m.hasToilet);
    q.bind(QStringLiteral("Activity_short"), m.activityShort);
    q.bind(QStringLiteral("Activity"), m.activity);
    q.bind(QStringLiteral("DIRECTOR_NAME"), m.directorName);
    q.bind(QStringLiteral("DIRECTOR_EGN"), m.directorEgn);
    q.bind(QStringLiteral("sNum"), m.extra.sNum);
    q.bind(QStringLiteral("sDate"), m.extra.sDate);
    q.bind(QStringLiteral("sprObjNum"), m.extra.sprObjNum);
    q.bind(QStringLiteral("sprObjDate"), m.extra.sprObjDate);
    if (withCategory)
        q.bind(QStringLiteral("Category"), m.category);
}

bool hasRow(fb::Transaction &tr, const char *statement, const QString &param, int id)
{
    fb::Query q(tr, sql(statement));
    q.bind(param, id);
    const bool found = q.execFirst();
    q.close();
    return found;
}

} // namespace

ObjectStore::ObjectStore(fb::Database &db) : m_db(db) {}

bool ObjectStore::load(int id, MobjRecord &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql(kSelectMobj));
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    auto key = [&q](const char *field) {
        const QVariant v = q.value(QString::fromLatin1(field));
        return v.isValid() ? QVariant(v.toInt()) : QVariant();
    };
    MobjRecord m;
    m.id = q.toInt(QStringLiteral("ID"));
    m.vid = key("VID");
    m.name = q.str(QStringLiteral("NAME"));
    m.regionCode = q.str(QStringLiteral("REGIONCODE")).trimmed();
    m.nasmeCode = q.str(QStringLiteral("NASMECODE")).trimmed();
    m.addrCommon = q.str(QStringLiteral("ADDR_COMMON"));
    m.streetCode = key("ADDR_STREATCODE");
    m.addrNum = q.str(QStringLiteral("ADDR_NUM"));
    m.workTimeAm = q.str(QStringLiteral("WORKTIME_AM"));
    m.workTimePm = q.str(QStringLiteral("WORKTIME_PM"));
    m.numRooms = q.toDouble(QStringLiteral("NUM_ROOMS"));
    m.areaCommon = q.toDouble(QStringLiteral("AREA_COMMON"));
    m.areaSales = q.toDouble(QStringLiteral("AREA_SALES"));
    m.areaStore = q.toDouble(QStringLiteral("AREA_STORE"));
    m.hasToilet = q.toInt(QStringLiteral("HASTOILET"));
    m.activityShort = q.str(QStringLiteral("ACTIVITY_SHORT"));
    m.activity = q.str(QStringLiteral("ACTIVITY"));
    m.directorName = q.str(QStringLiteral("DIRECTOR_NAME"));
    m.directorEgn = q.str(QStringLiteral("DIRECTOR_EGN"));
    m.extra.sNum = q.str(QStringLiteral("SNUM"));
    m.extra.sDate = q.str(QStringLiteral("SDATE"));
    m.extra.sprObjNum = q.str(QStringLiteral("SPROBJNUM"));
    m.extra.sprObjDate = q.str(QStringLiteral("SPROBJDATE"));
    m.category = q.toInt(QStringLiteral("CATEGORY"));
    q.close();
    out = m;
    return true;
}

int ObjectStore::insertIn(fb::Transaction &tr, const MobjRecord &m, bool withCategory)
{
    fb::Query q(tr, sql(kInsertMobj)
                        .arg(withCategory ? QStringLiteral(",Category") : QString(),
                             withCategory ? QStringLiteral(",:Category") : QString()));
    bindRecord(q, m, withCategory);
    if (!q.execFirst())
        throw fb::Error(QStringLiteral("Error in Insert Mobj"), 0, fb::Error::Kind::Usage);
    const int id = q.value(0).toInt();
    q.close();
    return id;
}

void ObjectStore::updateIn(fb::Transaction &tr, const MobjRecord &m, bool withCategory)
{
    fb::Query q(tr, sql(kUpdateMobj).arg(withCategory ? QStringLiteral(", Category=:Category") : QString()));
    bindRecord(q, m, withCategory);
    q.bind(QStringLiteral("pid"), m.id);
    q.exec();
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
    const QString param = QStringLiteral("MobjId");
    if (hasRow(tr, kDocOfObject, param, id))
        return MobjInUse::MainObjectOfDocument;
    if (hasRow(tr, kLinkOfObject, param, id))
        return MobjInUse::AdditionalObject;
    if (hasRow(tr, kWaitingRequestOfObject, param, id))
        return MobjInUse::WaitingApplication;
    return MobjInUse::No;
}

void ObjectStore::remove(int id)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kDeleteMobj));
        q.bind(QStringLiteral("pId"), id);
        q.exec();
    });
}

bool ObjectStore::notes(int id, QString &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql(kSelectNotes));
    q.bind(QStringLiteral("pId"), id);
    if (!q.execFirst())
        return false;
    out = q.str(QStringLiteral("NOTES"));
    q.close();
    return true;
}

void ObjectStore::saveNotes(int id, const QString &notes)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, sql(kUpdateNotes));
        q.bind(QStringLiteral("pNotes"), notes);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
    });
}

int ObjectStore::maxMobjIdx(int docId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql(kMaxMobjIdx));
    q.bind(QStringLiteral("DocId"), docId);
    const int max = q.execFirst() ? q.toInt(QStringLiteral("NMAX")) : 0;
    q.close();
    return max;
}

bool ObjectStore::link(int docId, int mobjId, DocObjLink &out)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, sql(kSelectLink));
    q.bind(QStringLiteral("DocId"), docId);
    q.bind(QStringLiteral("MobjId"), mobjId);
    if (!q.execFirst())
        return false;
    out.docId = docId;
    out.mobjIdx = q.toInt(QStringLiteral("MOBJIDX"));
    out.fromDate = q.isNull(QStringLiteral("FROMDATE")) ? QDate() : q.dateTime(QStringLiteral("FROMDATE")).date();
    q.close();
    return true;
}

int ObjectStore::insertWithLink(const MobjRecord &m, const DocObjLink &link)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        const int id = insertIn(tr, m, false);
        fb::Query q(tr, sql(kInsertLink));
        q.bind(QStringLiteral("DocId"), link.docId);
        q.bind(QStringLiteral("MobjId"), id);
        q.bind(QStringLiteral("MobjIdx"), link.mobjIdx);
        q.bind(QStringLiteral("FromDate"), dateOrNull(link.fromDate));
        q.exec();
        return id;
    });
}

void ObjectStore::updateWithLink(const MobjRecord &m, const DocObjLink &link)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        updateIn(tr, m, false);
        fb::Query q(tr, sql(kUpdateLink));
        q.bind(QStringLiteral("FromDate"), dateOrNull(link.fromDate));
        q.bind(QStringLiteral("DocId"), link.docId);
        q.bind(QStringLiteral("MobjId"), m.id);
        q.exec();
    });
}
