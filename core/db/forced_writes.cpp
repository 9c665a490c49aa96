/*
 * Reads or changes a database's forced-writes setting and counts who else is attached.
 */
#include "forced_writes.h"

namespace fb {

bool forcedWritesOn(Database &db)
{
    Transaction tr(db, TransactionOptions::readOnlyCommitted());
    Query q(tr, QStringLiteral("select MON$FORCED_WRITES FW from MON$DATABASE"));
    return q.execFirst() && q.toInt(QStringLiteral("FW")) != 0;
}

void setForcedWrites(const ConnectionParams &params, bool on)
{
    Database db;
    // The setting travels as an attachment option, so attaching makes the change and no statement
    // has to run.
    db.openWith(params, {{isc_dpb_force_write, on ? 1 : 0}});
    db.close();
}

int otherAttachments(Database &db)
{
    Transaction tr(db, TransactionOptions::readOnlyCommitted());
    // Leaves out this connection and the engine's own system attachments.
    Query q(tr, QStringLiteral("select count(*) N from MON$ATTACHMENTS "
                               "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0"));
    q.execFirst();
    return q.toInt(QStringLiteral("N"));
}

} // namespace fb
