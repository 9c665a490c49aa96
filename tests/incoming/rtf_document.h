#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

// Reading the documents the forms generate, and a template that prints every variable.

// The visible text of a generated RTF document: \uN characters decoded, codes dropped.
inline QString visibleText(const QByteArray &rtf)
{
    QString s = QString::fromLatin1(rtf);
    static const QRegularExpression unicode(QStringLiteral("\\\\u(-?\\d+)(\\\\'[0-9a-fA-F]{2}|\\?)?"));
    QString out;
    qsizetype pos = 0;
    for (auto it = unicode.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += s.mid(pos, m.capturedStart() - pos);
        int code = m.captured(1).toInt();
        if (code < 0)
            code += 65536;
        out += QChar(code);
        pos = m.capturedEnd();
    }
    out += s.mid(pos);
    return out.remove(QStringLiteral("{\\uc1 ")).remove(QLatin1Char('}'));
}

// A template printing "cN=<value>" for each variable numbered from `first` to `last`,
// leaving out those in `absent`.
inline QByteArray variableTemplate(int first = 1, int last = 58, const QList<int> &absent = {})
{
    QByteArray body;
    for (int n = first; n <= last; ++n)
        if (!absent.contains(n))
            body += "c" + QByteArray::number(n) + "=<[[c" + QByteArray::number(n) + "]]>\\par\n";
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n" + body + "}";
}
