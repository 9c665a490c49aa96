/*
 * Completes the lists of kinds in the database and reads them into one RegisterKinds. load() first
 * runs the three ensure steps, each in a write scope of its own, then reads object kinds,
 * attachment names and legal forms in a single read scope, so the result carries the database's
 * ids. Object and attachment kinds are added only to an empty table; sanction kinds are matched by
 * name, and their step returns the ids directly.
 */
#include "register_kinds.h"

#include "db/query.h"

namespace {

const char kCountObjVid[] = "Select count(*) n from ObjVid";
const char kInsertObjVid[] = "Insert into ObjVid(Name) values(?)";
const char kSelectObjVid[] = "Select Id, Name from ObjVid order by Id";
const char kCountAttach[] = "Select count(*) n from KindAttachDocs";
// ObjVid_id is fixed at 0; the two marks are Name and then ReqKind, and ensureAttachmentKinds()
// binds in that order.
const char kInsertAttach[] = "Insert into KindAttachDocs(ObjVid_id,Name,ReqKind) values(0,?,?)";
const char kSelectAttach[] = "Select ReqKind, Name from KindAttachDocs order by Id";
const char kSelectRvid[] = "Select Id, F_Ini from T_rvid where Id>0 order by Id";
const char kSelectSanctionKinds[] = "Select Id, Name from KindSanction order by Id";
const char kInsertSanctionKind[] = "Insert into KindSanction(Name) values(?) returning Id";

// How common each legal form is among the traders of a municipality.
int weightOf(const QString &abbreviation)
{
    static const QHash<QString, int> weights = {
        {QStringLiteral("ЕТ"), 30}, {QStringLiteral("ООД"), 35}, {QStringLiteral("ЕООД"), 27},
        {QStringLiteral("АД"), 3},  {QStringLiteral("ЕАД"), 2},  {QStringLiteral("К-ВА"), 2},
    };
    // The listed weights are relative and add up to 99; a form outside the table, or an empty
    // abbreviation, weighs 1 and not 0.
    return weights.value(abbreviation, 1);
}

int countOf(fb::Transaction &tr, const char *sql)
{
    fb::Query q(tr, QString::fromLatin1(sql));
    q.execFirst();
    return q.toInt(QStringLiteral("n"));
}

} // namespace

RegisterKinds KindsLoader::load()
{
    ensureObjectKinds();
    ensureAttachmentKinds();
    RegisterKinds kinds;
    kinds.sanctionKinds = ensureSanctionKinds();
    fb::ReadScope tr(m_db);
    {
        fb::Query q(tr, QString::fromLatin1(kSelectObjVid));
        q.exec();
        while (q.next()) {
            ObjectKindRow row;
            row.id = q.toInt(QStringLiteral("Id"));
            const QString name = q.str(QStringLiteral("Name")).trimmed();
            // A kind the name book does not know keeps these defaults, built on its own name; an
            // exact match on the trimmed name replaces the whole value.
            row.kind = {name, {name}, QString(), 10, 60};
            for (const namebook::ObjectKind &k : namebook::objectKinds()) {
                if (k.name == name)
                    row.kind = k;
            }
            kinds.objectKinds.append(row);
        }
    }
    {
        fb::Query q(tr, QString::fromLatin1(kSelectAttach));
        q.exec();
        while (q.next())
            kinds.attachments[q.toInt(QStringLiteral("ReqKind"))].append(q.str(QStringLiteral("Name")).trimmed());
    }
    {
        fb::Query q(tr, QString::fromLatin1(kSelectRvid));
        q.exec();
        while (q.next()) {
            const QString abbreviation = q.str(QStringLiteral("F_Ini")).trimmed();
            kinds.legalForms.append({q.toInt(QStringLiteral("Id")), abbreviation, weightOf(abbreviation)});
        }
    }
    return kinds;
}

void KindsLoader::ensureObjectKinds()
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        if (countOf(tr, kCountObjVid) > 0)
            return;
        fb::Query insert(tr, QString::fromLatin1(kInsertObjVid));
        for (const namebook::ObjectKind &k : namebook::objectKinds()) {
            insert.bind(0, k.name);
            insert.exec();
        }
    });
}

void KindsLoader::ensureAttachmentKinds()
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        if (countOf(tr, kCountAttach) > 0)
            return;
        fb::Query insert(tr, QString::fromLatin1(kInsertAttach));
        for (const auto &[reqKind, name] : namebook::attachmentKinds()) {
            insert.bind(0, name);
            insert.bind(1, reqKind);
            insert.exec();
        }
    });
}

// The ids follow the order of namebook::sanctionKinds(), whether found or added: the id of kind 3
// is at index 2.
QList<int> KindsLoader::ensureSanctionKinds()
{
    QList<int> ids;
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        QHash<QString, int> held;
        fb::Query q(tr, QString::fromLatin1(kSelectSanctionKinds));
        q.exec();
        // Case and extra spaces in the stored names do not count. When two rows share a name, the
        // one with the higher Id wins, because it is inserted later.
        while (q.next())
            held.insert(q.str(QStringLiteral("Name")).simplified().toUpper(), q.toInt(QStringLiteral("Id")));
        fb::Query insert(tr, QString::fromLatin1(kInsertSanctionKind));
        for (const QString &name : namebook::sanctionKinds()) {
            // Zero stands for not held. The name is only upper-cased here, so an entry of the name
            // book with doubled or outer spaces would never match a stored one.
            int id = held.value(name.toUpper(), 0);
            if (id == 0) {
                insert.bind(0, name);
                insert.execFirst();
                id = insert.toInt(QStringLiteral("Id"));
            }
            ids << id;
        }
    });
    return ids;
}
