/*
 * Turns passwords into salted Argon2id strings with libsodium and checks typed passwords against
 * them. The string carries its own salt and cost, so verify needs only the stored text, and hashes
 * made under other limits still verify.
 */
#include "password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace passwordhash {
namespace {

void ensureSodium()
{
    // The static runs sodium_init once per process; a failed result is kept too, so later calls
    // throw as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// Interactive limits: a login stays well under a second on a clerk's machine.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), size_t(utf8.size()), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString &password, const QString &stored)
{
    ensureSodium();
    // Text without the Argon2id prefix is refused before libsodium sees it, so a clear-text value
    // does not match even itself.
    if (!isHash(stored))
        return false;
    const QByteArray encoded = stored.trimmed().toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(encoded.constData(), utf8.constData(), size_t(utf8.size())) == 0;
}

bool isHash(const QString &stored)
{
    return stored.trimmed().startsWith(QLatin1String("$argon2id$"));
}

} // namespace passwordhash
