/*
 * Draws random codes and brings typed text back into the stored form. Both work from one alphabet:
 * generate picks symbols by index, while normalized turns each typed character into its index
 * through valueOf and writes the alphabet's own symbol for it, so different spellings of a code
 * become equal strings. isCode accepts that stored form alone and does no such mapping.
 */
#include "verification_code.h"

#include <sodium.h>

#include <stdexcept>

namespace verificationcode {
namespace {

constexpr int kAlphabetSize = int(sizeof(kAlphabet)) - 1;
static_assert(kAlphabetSize == 32);

int valueOf(QChar c)
{
    const char letter = c.toUpper().toLatin1();
    switch (letter) {
    case 'O':
        return 0;
    case 'I':
    case 'L':
        return 1;
    default:
        break;
    }
    for (int i = 0; i < kAlphabetSize; ++i) {
        if (kAlphabet[i] == letter && letter != 0)
            return i;
    }
    return -1;
}

} // namespace

QString generate()
{
    // Initialised on the first call and kept, so a failure makes each later call throw too.
    // sodium_init returns 1 when the library was already set up, hence only a negative result
    // counts.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
    QString code;
    code.reserve(kLength);
    for (int i = 0; i < kLength; ++i)
        code += QLatin1Char(kAlphabet[randombytes_uniform(kAlphabetSize)]);
    return code;
}

QString normalized(QStringView typed)
{
    QString code;
    for (const QChar c : typed) {
        if (c == QLatin1Char('-') || c.isSpace())
            continue;
        const int value = valueOf(c);
        // A thirteenth symbol makes the whole text invalid; it is not cut off.
        if (value < 0 || code.size() >= kLength)
            return {};
        code += QLatin1Char(kAlphabet[value]);
    }
    return code.size() == kLength ? code : QString();
}

bool isCode(QStringView text)
{
    if (text.size() != kLength)
        return false;
    for (const QChar c : text) {
        // The range is tested before the cast to char, which would drop the high byte: U+0141
        // would become 0x41 and pass as "A".
        if (c.unicode() == 0 || c.unicode() > 0x7f || !QByteArrayView(kAlphabet).contains(char(c.unicode())))
            return false;
    }
    return true;
}

QString grouped(const QString &code)
{
    QString out;
    for (int i = 0; i < code.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            out += QLatin1Char('-');
        out += code.at(i);
    }
    return out;
}

} // namespace verificationcode
