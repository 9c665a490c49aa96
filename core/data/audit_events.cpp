/*
 * Writes the program's own events through a stored procedure, either within the caller's
 * transaction or in a separate one whose database errors become a false result.
 */
#include "audit_events.h"
#include "db/query.h"

namespace auditevents {

void recordIn(fb::Transaction &tr, const QString &action, const QString &subject, const QString &details)
{
    fb::Query q(tr, kRecordEvent);
    q.bind(QStringLiteral("pAction"), action);
    // Longer texts are cut to 40 and 4000 characters, so their length does not make the call fail.
    q.bind(QStringLiteral("pSubject"), subject.left(40));
    q.bind(QStringLiteral("pDetails"), details.left(4000));
    q.exec();
}

bool record(fb::Database &db, const QString &action, const QString &subject, const QString &details)
{
    if (!db.isOpen())
        return false;
    try {
        fb::inWriteScope(db, [&](fb::Transaction &tr) { recordIn(tr, action, subject, details); });
        return true;
    } catch (const fb::Error &) {
        return false;
    }
}

} // namespace auditevents
