#pragma once

namespace fb {
class Database;
}

// What the program does when it finds its database made by an older version of itself
// (the package was upgraded, the database not yet). A database of this computer, which
// its owner may change, is upgraded in place after the clerk agrees and after a backup
// beside it; one on a server is left to the administrator, whom the message names the
// command. Returns whether the program may go on with the database.
bool OfferSchemaUpgrade(fb::Database &db, int recordedVersion);

// Sets the offer as the connection's answer to an older schema.
void InstallSchemaUpgradeOffer();
