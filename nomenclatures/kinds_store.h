#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A kind of economic entity (legal form).
struct EntityKindRecord
{
    int id = 0;
    QString fIni; // short form, "ООД"
    QString name;
    qint64 version = 0; // the row's, as read
};

// A row of a code table of names: a kind of object, a kind of sanction.
struct NamedKindRecord
{
    int id = 0;
    QString name;
    qint64 version = 0; // the row's, as read
};
using ObjectKindRecord = NamedKindRecord;
using SanctionKindRecord = NamedKindRecord;

// A document that applications of one kind must come with.
struct AttachKindRecord
{
    int id = 0;
    int objVidId = 0;
    QString name;
    int reqKind = 0;
    qint64 version = 0; // the row's, as read
};

// A kind of incoming document.
struct ReqKindRecord
{
    int id = 0;
    QString name;
};

// The code tables of kinds. Each call reads in a read scope of its own, or
// writes in one write scope committed before it returns.
class KindsStore
{
public:
    explicit KindsStore(fb::Database &db);

    // Every statement the store runs, for checking them against the schema.
    static QStringList statements();

    QList<EntityKindRecord> entityKinds();
    bool entityKind(int id, EntityKindRecord &out);
    // The key comes from the database's generator.
    int insertEntityKind(const EntityKindRecord &k);
    // Every update below is refused when the row is gone, or was changed by another station
    // since it was read (fb::RecordChangedMeanwhile).
    void updateEntityKind(const EntityKindRecord &k);
    // False, and nothing deleted, while firms or operators are of this kind.
    bool deleteEntityKind(int id);

    QList<ObjectKindRecord> objectKinds();
    // The row as stored now; nothing when it is gone.
    std::optional<ObjectKindRecord> objectKind(int id);
    int insertObjectKind(const QString &name);
    void updateObjectKind(const ObjectKindRecord &k);
    // False, and nothing deleted, while objects of the register are of this kind.
    bool deleteObjectKind(int id);

    // The kinds of sanction, a starter list the municipality keeps.
    QList<SanctionKindRecord> sanctionKinds();
    std::optional<SanctionKindRecord> sanctionKind(int id);
    int insertSanctionKind(const QString &name);
    void updateSanctionKind(const SanctionKindRecord &k);
    // False, and nothing deleted, while acts of this kind are recorded.
    bool deleteSanctionKind(int id);

    QList<ReqKindRecord> reqKinds();
    bool reqKind(int id, ReqKindRecord &out);
    QList<AttachKindRecord> attachKinds(int reqKind);
    bool attachKind(int id, AttachKindRecord &out);
    int insertAttachKind(const AttachKindRecord &k);
    void updateAttachKind(const AttachKindRecord &k);
    void deleteAttachKind(int id);

    // The names of one of the other code tables (index 1 to 5 of their list).
    QStringList otherKindNames(int index);

private:
    fb::Database &m_db;
};
