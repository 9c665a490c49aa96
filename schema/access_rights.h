#pragma once

#include "auth/server_login.h"
#include "db/database.h"

#include <QString>
#include <QStringList>

// What each access level's role may do in the database, and what the schema's own code
// (procedures, triggers, functions, views) may use. On a server a clerk's login holds the
// role of his level, so the database refuses whatever his level's commands never do.
namespace schema {

inline constexpr int kAccessLevels = serverlogin::kLevels;
using serverlogin::levelRole;

// The statements that give every level's role exactly its declared rights (each role's
// earlier grants revoked first) and every procedure, trigger, function and view of the
// schema the rights on what it uses. Read from the database's own dependencies, so they
// fit the code objects it holds now.
QStringList accessStatements(fb::Database &db);

// Runs them in one transaction. Called on a new database and on every upgrade, after the
// scripts: a view or procedure made afresh has lost its grants.
void grantAccess(fb::Database &db);

} // namespace schema
