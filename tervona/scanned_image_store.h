#pragma once

#include "db/database.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// The images stored against an entry of the register of issued documents
// (table SCANNEDIMG, MOBJID the entry's id, OBJIMG the JPEG file's bytes).
class ScannedImageStore
{
public:
    explicit ScannedImageStore(fb::Database &db) : m_db(db) {}

    static QStringList statements();

    // Whether an issued document with this id is in the register.
    bool entryExists(int entryId);
    // Stores the JPEG bytes as a new image of the entry; the id is drawn from
    // the image counter and the row written in one transaction, committed
    // before the call returns. Returns the new image's id; throws fb::Error.
    int store(int entryId, const QByteArray &jpeg);
    // The entry's image ids in the order the database gives them.
    QList<int> imageIds(int entryId);
    // The bytes of one image; empty when the image has none (or is gone).
    QByteArray image(int imageId);

private:
    fb::Database &m_db;
};
