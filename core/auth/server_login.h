#pragma once

#include <QString>

// A program user's own login on a database server. Firebird's users belong to the whole
// server and its names are plain identifiers, so a program user's server login is the
// database's prefix (chosen when the server is set up, kept in PROPS.KV_LOGINPREFIX and
// in each station's settings) followed by his login name in Latin letters: ИВАНОВ of the
// database with prefix KOVENTA_ is KOVENTA_IVANOV. Several databases on one server never
// share a login, and nobody types the server's name of his login.
namespace serverlogin {

// Longest name of a server login.
inline constexpr int kMaxLength = 31;

// The login name in Latin capitals (the Bulgarian alphabet transliterated, digits kept,
// anything else as "_").
QString latinOf(const QString &login);

// The server login of a program user, or empty when there is none (see problemOf).
QString loginOf(const QString &prefix, const QString &programLogin);

// Why a prefix and login name give no server login, in the administrator's words;
// empty when they give one.
QString problemOf(const QString &prefix, const QString &programLogin);

// Whether a prefix can begin the server logins of a database (letters, digits, "_",
// beginning with a letter).
bool isValidPrefix(const QString &prefix);

// The role of an access level (1 to 3), held by the server logins of that level and named
// at connection: KV_LEVEL1 ... KV_LEVEL3. The role of Firebird's database administrators,
// which the administrators' users form connects with to manage the server's logins.
QString levelRole(int level);
int levelOfRole(const QString &role);
inline constexpr int kLevels = 3;
inline const char kAdminRole[] = "RDB$ADMIN";

} // namespace serverlogin
