#pragma once

#include <QString>

// Passwords of the program's users are kept only as salted Argon2id hashes in the
// standard encoded form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash").
namespace passwordhash {

QString hash(const QString &password);
bool verify(const QString &password, const QString &stored);
// Whether a stored value is a hash at all (older installations kept clear text).
bool isHash(const QString &stored);

} // namespace passwordhash
