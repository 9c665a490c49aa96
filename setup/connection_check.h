#pragma once

#include "data/connection_settings.h"

// A database the first start is given, tried before it is kept: it must attach, be
// Koventa's, and be of a schema this program works with.
namespace setup {

// Empty when the database can be worked; else what is wrong, in Bulgarian, for the clerk.
QString connectionProblem(const ConnectionSettings &settings);

// A server's database: the clerk's own login tried as the program's login dialog tries it
// (and recorded there as a login). Empty when he is in.
QString clerkLoginProblem(const ConnectionSettings &settings, const QString &login, const QString &password);

} // namespace setup
