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
    QList<int> sanctionKinds; // KINDSANCTION.ID of the data set's kinds 1 to 5
};

// The kinds lists that the data set refers to: the object kinds and the
// documents to attach are added when the database has none, the kinds of sanction
// the data set records when the database lacks them (by name); the legal forms of
// traders are the installed ones.
class KindsLoader
{
public:
    explicit KindsLoader(fb::Database &db) : m_db(db) {}

    RegisterKinds load();

private:
    void ensureObjectKinds();
    void ensureAttachmentKinds();
    QList<int> ensureSanctionKinds();

    fb::Database &m_db;
};
