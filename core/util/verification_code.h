#pragma once

#include <QString>
#include <QStringView>

// The code printed on an issued document with which anyone checks it in the public
// register (<base URL>/verify/<code>). It is drawn from the operating system's secure
// random source, so that knowing any number of codes tells nothing of another, and the
// database keeps it unique and unchanged.
namespace verificationcode {

inline constexpr int kLength = 12; // 60 bits: a guess hits one of a million codes once in 10^12 tries
// Crockford's base 32: digits and capitals without I, L, O and U, which are read
// for 1, 1, 0 and V or make words.
inline constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// A new code (libsodium's randombytes).
QString generate();
// The code as a person may type it: small letters, blanks and dashes allowed, O for 0
// and I or L for 1. Empty when it cannot be a code.
QString normalized(QStringView typed);
// Whether the text is a code as stored.
bool isCode(QStringView text);
// The code in groups of four, as printed: "7K2M-9QXR-4TBD".
QString grouped(const QString &code);

} // namespace verificationcode
