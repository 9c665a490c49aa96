#pragma once

#include <QStringView>

// The pieces of SQL text inside which nothing is a statement's structure: a quoted
// literal or name, and a comment. The parameter translation and the script runner
// read statements past them alike.
namespace fb::sqltext {

// How many characters the literal or quoted name starting at i takes (a doubled quote
// stays inside it; an unclosed one runs to the end); 0 when none starts there.
qsizetype quotedLength(QStringView sql, qsizetype i);
// How many characters the comment starting at i takes ("--" to the end of its line,
// the line end with it, or "/* ... */"); 0 when none starts there.
qsizetype commentLength(QStringView sql, qsizetype i);

} // namespace fb::sqltext
