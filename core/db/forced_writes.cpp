/*
 * Answers its two questions from the engine's monitoring tables, each in a read scope of its own,
 * and changes the setting through a short-lived attachment.
 */
#include "forced_writes.h"

#include "query.h"

namespace fb {

bool forcedWritesOn(Database &db)
{
    ReadScope tr(db);
    Query q(tr, QStringLiteral("select MON$FORCED_WRITES FW from MON$DATABASE"));
    // No row counts as off, and the column is read only after execFirst() succeeds.
    return q.execFirst() && q.toInt(QStringLiteral("FW")) != 0;
}

void setForcedWrites(const ConnectionParams &params, bool on)
{
    Database db;
    db.openSettingForcedWrites(params, on);
    db.close();
}

int otherAttachments(Database &db)
{
    ReadScope tr(db);
    Query q(tr, QStringLiteral("select count(*) N from MON$ATTACHMENTS "
                               "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0"));
    q.execFirst();
    return q.toInt(QStringLiteral("N"));
}

} // namespace fb
