/*
 * Reads and writes the scanned images kept against a register entry, with each database call
 * opening its own read or write scope on the handle given at construction. The SQL texts stand
 * together as constants, so that the queries and the list from statements() use the same strings.
 * A new image's id is drawn first, becomes the key of the inserted row and is handed back, and
 * image() later finds the bytes by it.
 */
#include "scanned_image_store.h"

#include "db/query.h"
#include "db/statement_texts.h"

namespace {

const char kEntryExists[] = "Select Id from Docs where Id=:Id";
const char kNewImageId[] = "Select RID from GetScannedImgId";
const char kInsertImage[] = "Insert into ScannedImg(Id,MobjId,ObjImg) values(:Id,:MobjId,:ObjImg)";
const char kEntryImages[] = "Select Id from ScannedImg where MobjId=:MobjId order by Id";
const char kImage[] = "Select ObjImg from ScannedImg where Id=:Id";

} // namespace

QStringList ScannedImageStore::statements()
{
    return fb::statementTexts({kEntryExists, kNewImageId, kInsertImage, kEntryImages, kImage});
}

bool ScannedImageStore::entryExists(int entryId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kEntryExists);
    q.bind(QStringLiteral("Id"), entryId);
    return q.execFirst();
}

int ScannedImageStore::store(int entryId, const QByteArray &jpeg)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        // The generator never hands one id to two stations, and needs no lock.
        fb::Query id(tr, kNewImageId);
        // Without a row there is no id to insert under; the throw leaves the scope before the
        // insert is reached.
        if (!id.execFirst())
            throw fb::Error(QStringLiteral("Няма нов номер на изображение"), 0);
        const int imageId = id.toInt(QStringLiteral("RID"));
        fb::Query insert(tr, kInsertImage);
        insert.bind(QStringLiteral("Id"), imageId);
        insert.bind(QStringLiteral("MobjId"), entryId);
        insert.bind(QStringLiteral("ObjImg"), jpeg);
        insert.exec();
        return imageId;
    });
}

QList<int> ScannedImageStore::imageIds(int entryId)
{
    // An entry without images gives an empty list, not an error.
    QList<int> out;
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kEntryImages);
    q.bind(QStringLiteral("MobjId"), entryId);
    q.exec();
    while (q.next())
        out << q.toInt(QStringLiteral("Id"));
    return out;
}

QByteArray ScannedImageStore::image(int imageId)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kImage);
    q.bind(QStringLiteral("Id"), imageId);
    if (!q.execFirst())
        return {};
    return q.value(QStringLiteral("ObjImg")).toByteArray();
}
