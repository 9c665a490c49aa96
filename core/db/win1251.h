#pragma once

#include <QByteArray>
#include <QString>

namespace fb {

// The database speaks Windows-1251; these convert between it and QString.
// Encoding refuses text that the code page cannot hold instead of replacing it,
// so that a clerk's input is never stored altered.
namespace win1251 {

QString decode(const char *data, qsizetype size);
inline QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

// The code page's byte for one UTF-16 unit; false for NUL and for a unit the code page lacks.
bool encodeUnit(char16_t unit, char *byte);

// Returns false and leaves the first offending character in *bad when text cannot be encoded.
bool tryEncode(const QString &text, QByteArray *out, QChar *bad = nullptr);

// Throws fb::Error with a clear message when text cannot be encoded.
QByteArray encode(const QString &text);

} // namespace win1251
} // namespace fb
