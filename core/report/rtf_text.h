#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Turns values into RTF text that can only ever be text: every backslash and
// brace is escaped, so a typed value cannot start a control word, a group or a
// field of the document it lands in.
namespace rtftext {

// Characters outside ASCII are written as \uN with the Windows-1251 byte as the
// fallback (\'xx) when the document is in that code page, '?' otherwise; readers
// that know \u (every current word processor) take the exact character whatever
// the font's character set. Line breaks become \line, tabs \tab; other control
// characters are dropped.
QByteArray escape(const QString &text, bool cp1251 = true);
// The same, added to the end of out.
void appendEscaped(QByteArray &out, QStringView text, bool cp1251 = true);

// The text a value prints as: NULL prints nothing, dates as dd.MM.yyyy, numbers
// with a fraction with two decimals (sums and areas are kept to cents).
QString displayText(const QVariant &value);

} // namespace rtftext
