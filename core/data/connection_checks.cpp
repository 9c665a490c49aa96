#include "connection_checks.h"

#include "db/forced_writes.h"
#include "util/messages.h"

namespace connectionchecks {

bool ensureForcedWrites(fb::Database &db)
{
    try {
        if (fb::forcedWritesOn(db))
            return true;
        fb::setForcedWrites(db.params(), true);
        if (fb::forcedWritesOn(db))
            return true;
    } catch (const fb::Error &) {
        // Not the owner of the database: only its administrator can switch them on.
    }
    ShowWarning(QStringLiteral("Базата данни работи без принудителен запис на диска (forced writes): при срив на "
                               "компютъра или спиране на тока въведеното може да се загуби, а базата да се повреди.\n"
                               "Моля обърнете се към Администратора да го включи (gfix -write sync)."));
    return false;
}

QString attachFailureText(const fb::Error &error)
{
    return error.message();
}

} // namespace connectionchecks
