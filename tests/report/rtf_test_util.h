#pragma once

#include <QByteArray>
#include <QString>

// Helpers the template tests share.
namespace rtftest {

// Whether every group of the document closes and none closes early.
inline bool balanced(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

// A minimal document around a body, in Windows-1251.
inline QByteArray document(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n" + body + "\n}";
}

// The part of a rendered document() between its header and its last brace.
inline QByteArray body(const QByteArray &rtf)
{
    const qsizetype start = rtf.indexOf("}}\n");
    return rtf.mid(start + 3, rtf.size() - start - 5);
}

} // namespace rtftest
