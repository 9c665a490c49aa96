#include "audit_store.h"

#include "db/query.h"
#include "db/statement_texts.h"

#include <algorithm>

namespace {

// The entry's columns, newest first (the descending index of the numbers lists them so).
const char kColumns[] = "select first :pLimit ID, AT_TIME, PROGRAM_USER, DB_USER, STATION, ADDRESS, APPLICATION, "
                        "ACTION, TABLE_NAME, RECORD_KEY, PARENT_TABLE, PARENT_KEY, CHANGES, CHANGES_LONG from KV_AUDIT";
// A record's own entries and those of the rows that belong to it, through the one index of histories.
const char kOfRecord[] =
    "select first :pLimit ID, AT_TIME, PROGRAM_USER, DB_USER, STATION, ADDRESS, APPLICATION, ACTION, TABLE_NAME, "
    "RECORD_KEY, PARENT_TABLE, PARENT_KEY, CHANGES, CHANGES_LONG from KV_AUDIT where PARENT_TABLE = :pTable and "
    "PARENT_KEY = :pKey order by ID desc";
// The rows that belong to a record and have rows of their own below them (an object's owners).
const char kChildren[] = "select distinct TABLE_NAME, RECORD_KEY from KV_AUDIT where PARENT_TABLE = :pTable and "
                         "PARENT_KEY = :pKey and TABLE_NAME <> :pTable";
// The first entry at or after a number, and at or before one: the halving of a period.
const char kFirstFrom[] = "select first 1 ID, AT_TIME from KV_AUDIT where ID <= :pId order by ID desc";
const char kNewest[] = "select first 1 ID from KV_AUDIT order by ID desc";
const char kPurge[] = "Execute procedure KV_AUDIT_PURGE(:pBefore)";

QVariant midnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

audit::Entry entryOf(const fb::Query &q)
{
    audit::Entry e;
    e.id = q.value(QStringLiteral("ID")).toLongLong();
    e.at = q.dateTime(QStringLiteral("AT_TIME"));
    e.programUser = q.str(QStringLiteral("PROGRAM_USER")).trimmed();
    e.dbUser = q.str(QStringLiteral("DB_USER")).trimmed();
    e.station = q.str(QStringLiteral("STATION")).trimmed();
    e.address = q.str(QStringLiteral("ADDRESS")).trimmed();
    e.application = q.str(QStringLiteral("APPLICATION")).trimmed();
    e.action = q.str(QStringLiteral("ACTION")).trimmed();
    e.table = q.str(QStringLiteral("TABLE_NAME")).trimmed();
    e.key = q.str(QStringLiteral("RECORD_KEY")).trimmed();
    e.parentTable = q.str(QStringLiteral("PARENT_TABLE")).trimmed();
    e.parentKey = q.str(QStringLiteral("PARENT_KEY")).trimmed();
    e.changesText = q.isNull(QStringLiteral("CHANGES")) ? q.str(QStringLiteral("CHANGES_LONG"))
                                                        : q.str(QStringLiteral("CHANGES"));
    return e;
}

} // namespace

QStringList AuditStore::statements()
{
    QStringList out = fb::statementTexts({kOfRecord, kChildren, kFirstFrom, kNewest, kPurge});
    // The search as find() puts it together when every field is filled.
    out << QString::fromUtf8(kColumns)
               + QStringLiteral(" where ID >= :pFromId and ID < :pToId and AT_TIME >= :pFrom and AT_TIME < :pTo and "
                                "(PROGRAM_USER = :pUser or DB_USER = :pUser) and ((PARENT_TABLE = :pTable and "
                                "PARENT_KEY = :pKey) or (TABLE_NAME = :pTable and RECORD_KEY = :pKey)) and "
                                "ACTION <> 'CONNECT' order by ID desc");
    return out;
}

qint64 AuditStore::firstIdAtOrAfter(fb::Transaction &tr, const QDateTime &moment)
{
    fb::Query newest(tr, kNewest);
    if (!newest.execFirst())
        return 1;
    qint64 high = newest.value(0).toLongLong() + 1; // an entry at or after the moment comes before this
    newest.close();
    qint64 low = 0; // every entry at or below this is before the moment
    fb::Query probe(tr, kFirstFrom);
    // The times follow the numbers: the first number whose entry is not before the moment.
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        probe.bind(QStringLiteral("pId"), middle);
        if (!probe.execFirst()) {
            low = middle;
            continue;
        }
        const qint64 found = probe.value(QStringLiteral("ID")).toLongLong();
        const bool before = probe.dateTime(QStringLiteral("AT_TIME")) < moment;
        probe.close();
        if (before)
            low = std::max(found, middle);
        else
            high = found;
    }
    return high;
}

QList<audit::Entry> AuditStore::find(const AuditCriteria &c, int limit, bool *more)
{
    fb::ReadScope tr(m_db);
    QStringList conditions;
    QVariantHash parameters;
    // The period narrowed to the numbers of its entries first, so that no search reads
    // the whole record; the times themselves are compared as well.
    if (c.from.isValid()) {
        conditions << QStringLiteral("ID >= :pFromId") << QStringLiteral("AT_TIME >= :pFrom");
        parameters.insert(QStringLiteral("pFromId"), firstIdAtOrAfter(tr, midnight(c.from).toDateTime().addSecs(-60)));
        parameters.insert(QStringLiteral("pFrom"), midnight(c.from));
    }
    if (c.to.isValid()) {
        conditions << QStringLiteral("ID < :pToId") << QStringLiteral("AT_TIME < :pTo");
        parameters.insert(QStringLiteral("pToId"),
                          firstIdAtOrAfter(tr, midnight(c.to.addDays(1)).toDateTime().addSecs(60)));
        parameters.insert(QStringLiteral("pTo"), midnight(c.to.addDays(1)));
    }
    if (!c.user.trimmed().isEmpty()) {
        conditions << QStringLiteral("(PROGRAM_USER = :pUser or DB_USER = :pUser)");
        parameters.insert(QStringLiteral("pUser"), c.user.trimmed().toUpper());
    }
    if (!c.table.isEmpty() && !c.key.trimmed().isEmpty()) {
        conditions << QStringLiteral("((PARENT_TABLE = :pTable and PARENT_KEY = :pKey) or "
                                     "(TABLE_NAME = :pTable and RECORD_KEY = :pKey))");
        parameters.insert(QStringLiteral("pTable"), c.table);
        parameters.insert(QStringLiteral("pKey"), c.key.trimmed());
    } else if (!c.table.isEmpty()) {
        conditions << QStringLiteral("TABLE_NAME = :pTable");
        parameters.insert(QStringLiteral("pTable"), c.table);
    } else if (!c.key.trimmed().isEmpty()) {
        conditions << QStringLiteral("RECORD_KEY = :pKey");
        parameters.insert(QStringLiteral("pKey"), c.key.trimmed());
    }
    if (!c.attachments)
        conditions << QStringLiteral("ACTION <> 'CONNECT'");
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return read(tr, QString::fromUtf8(kColumns) + where + QStringLiteral(" order by ID desc"), parameters, limit, more);
}

QList<audit::Entry> AuditStore::history(const QString &table, const QString &key, int limit, bool *more)
{
    fb::ReadScope tr(m_db);
    const QVariantHash own{{QStringLiteral("pTable"), table}, {QStringLiteral("pKey"), key}};
    bool anyMore = false;
    QList<audit::Entry> entries = read(tr, QString::fromUtf8(kOfRecord), own, limit, &anyMore);
    // And the rows below the rows that belong to it (an object's owners' representatives).
    QList<QPair<QString, QString>> children;
    {
        fb::Query q(tr, kChildren);
        q.bind(QStringLiteral("pTable"), table);
        q.bind(QStringLiteral("pKey"), key);
        q.exec();
        while (q.next())
            children.append({q.str(QStringLiteral("TABLE_NAME")).trimmed(), q.str(QStringLiteral("RECORD_KEY")).trimmed()});
    }
    for (const auto &[childTable, childKey] : std::as_const(children)) {
        bool childMore = false;
        entries += read(tr, QString::fromUtf8(kOfRecord),
                        {{QStringLiteral("pTable"), childTable}, {QStringLiteral("pKey"), childKey}}, limit, &childMore);
        anyMore = anyMore || childMore;
    }
    std::sort(entries.begin(), entries.end(), [](const audit::Entry &a, const audit::Entry &b) { return a.id > b.id; });
    if (entries.size() > limit) {
        entries.resize(limit);
        anyMore = true;
    }
    if (more)
        *more = anyMore;
    return entries;
}

QList<audit::Entry> AuditStore::read(fb::Transaction &tr, const QString &sql, const QVariantHash &parameters, int limit,
                                     bool *more)
{
    fb::Query q(tr, sql);
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        q.bind(it.key(), it.value());
    // One more than asked for says whether there are more.
    q.bind(QStringLiteral("pLimit"), limit + 1);
    q.exec();
    QList<audit::Entry> entries;
    while (q.next()) {
        if (entries.size() == limit) {
            if (more)
                *more = true;
            return entries;
        }
        entries << entryOf(q);
    }
    if (more)
        *more = false;
    return entries;
}

int AuditStore::purge(const QDate &before)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, kPurge);
        q.bind(QStringLiteral("pBefore"), midnight(before));
        return q.execFirst() ? q.toInt(QStringLiteral("REMOVED")) : 0;
    });
}
