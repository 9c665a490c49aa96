#pragma once

#include "name_book.h"
#include "party_factory.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace fb {
class Database;
}

struct ObjectKindRow
{
    int id = 0; // OBJVID.ID
    namebook::ObjectKind kind;
};

struct RegisterKinds
{
    QList<ObjectKindRow> objectKinds;
    QHash<int, QStringList> attachments; // REQKIND -> names of the documents to attach
    QList<LegalForm> legalForms;
};

// The kinds lists that the data set refers to: the object kinds and the
// documents to attach are added when the database has none; the legal forms of
// traders are the installed ones.
class KindsLoader
{
public:
    explicit KindsLoader(fb::Database &db) : m_db(db) {}

    RegisterKinds load();

private:
    void ensureObjectKinds();
    void ensureAttachmentKinds();

    fb::Database &m_db;
};
