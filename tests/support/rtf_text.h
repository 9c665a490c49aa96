#pragma once

#include "db/win1251.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// The text of a generated RTF document as a reader sees its letters: \uN characters
// and \'xx code page bytes decoded, the "{\uc1 " that opens a run of them dropped.
// Control words and braces are left as they are.
inline QString rtfLetters(const QByteArray &rtf)
{
    const QString s = QString::fromLatin1(rtf);
    static const QRegularExpression code(
        QStringLiteral("\\{\\\\uc1 |\\\\u(-?\\d+)(\\\\'[0-9a-fA-F]{2}|\\?)?|\\\\'([0-9a-fA-F]{2})"));
    QString out;
    qsizetype pos = 0;
    for (auto it = code.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += s.mid(pos, m.capturedStart() - pos);
        if (!m.captured(1).isEmpty()) {
            const int n = m.captured(1).toInt();
            out += QChar(n < 0 ? n + 65536 : n);
        } else if (!m.captured(3).isEmpty()) {
            const char byte = static_cast<char>(m.captured(3).toInt(nullptr, 16));
            out += fb::win1251::decode(&byte, 1);
        }
        pos = m.capturedEnd();
    }
    return out + s.mid(pos);
}
