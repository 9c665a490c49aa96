#include "audit_store.h"

#include "db/query.h"
#include "db/statement_texts.h"

namespace {

const char kColumns[] = "select first :pLimit ID, AT_TIME, PROGRAM_USER, DB_USER, STATION, ADDRESS, APPLICATION, "
                        "ACTION, TABLE_NAME, RECORD_KEY, PARENT_TABLE, PARENT_KEY, CHANGES from KV_AUDIT";
const char kHistory[] =
    "select first :pLimit ID, AT_TIME, PROGRAM_USER, DB_USER, STATION, ADDRESS, APPLICATION, ACTION, TABLE_NAME, "
    "RECORD_KEY, PARENT_TABLE, PARENT_KEY, CHANGES from KV_AUDIT where (TABLE_NAME = :pTable and RECORD_KEY = :pKey) "
    "or (PARENT_TABLE = :pTable and PARENT_KEY = :pKey) or (PARENT_TABLE in (select distinct C.TABLE_NAME from "
    "KV_AUDIT C where C.PARENT_TABLE = :pTable and C.PARENT_KEY = :pKey) and PARENT_KEY in (select C.RECORD_KEY "
    "from KV_AUDIT C where C.PARENT_TABLE = :pTable and C.PARENT_KEY = :pKey)) order by ID desc";
const char kPurge[] = "Execute procedure KV_AUDIT_PURGE(:pBefore)";

QVariant midnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

} // namespace

QStringList AuditStore::statements()
{
    QStringList out = fb::statementTexts({kHistory, kPurge});
    // The search as find() puts it together when every field is filled.
    out << QString::fromUtf8(kColumns)
               + QStringLiteral(" where AT_TIME >= :pFrom and AT_TIME < :pTo and (PROGRAM_USER = :pUser or DB_USER = "
                                ":pUser) and ((TABLE_NAME = :pTable and RECORD_KEY = :pKey) or (PARENT_TABLE = :pTable "
                                "and PARENT_KEY = :pKey)) and ACTION <> 'CONNECT' order by ID desc");
    return out;
}

QList<audit::Entry> AuditStore::find(const AuditCriteria &c, int limit, bool *more)
{
    QStringList conditions;
    QVariantHash parameters;
    if (c.from.isValid()) {
        conditions << QStringLiteral("AT_TIME >= :pFrom");
        parameters.insert(QStringLiteral("pFrom"), midnight(c.from));
    }
    if (c.to.isValid()) {
        conditions << QStringLiteral("AT_TIME < :pTo");
        parameters.insert(QStringLiteral("pTo"), midnight(c.to.addDays(1)));
    }
    if (!c.user.trimmed().isEmpty()) {
        conditions << QStringLiteral("(PROGRAM_USER = :pUser or DB_USER = :pUser)");
        parameters.insert(QStringLiteral("pUser"), c.user.trimmed().toUpper());
    }
    if (!c.table.isEmpty() && !c.key.trimmed().isEmpty()) {
        conditions << QStringLiteral("((TABLE_NAME = :pTable and RECORD_KEY = :pKey) or "
                                     "(PARENT_TABLE = :pTable and PARENT_KEY = :pKey))");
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
    return read(QString::fromUtf8(kColumns) + where + QStringLiteral(" order by ID desc"), parameters, limit, more);
}

QList<audit::Entry> AuditStore::history(const QString &table, const QString &key, int limit, bool *more)
{
    return read(QString::fromUtf8(kHistory), {{QStringLiteral("pTable"), table}, {QStringLiteral("pKey"), key}}, limit,
                more);
}

QList<audit::Entry> AuditStore::read(const QString &sql, const QVariantHash &parameters, int limit, bool *more)
{
    fb::ReadScope tr(m_db);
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
        audit::Entry e;
        e.id = q.toInt(QStringLiteral("ID"));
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
        e.changesText = q.str(QStringLiteral("CHANGES"));
        entries << e;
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
