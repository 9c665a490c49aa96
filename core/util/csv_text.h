#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma- or semicolon-separated lists that municipalities keep in their own files
// and that the program ships, read the same way.
namespace csvtext {

// A file's text: UTF-8 when its bytes are valid UTF-8 (a byte order mark is dropped),
// otherwise Windows-1251, the code page of the spreadsheets Bulgarian offices save.
QString decode(const QByteArray &bytes);

struct Row
{
    int line = 0; // 1-based, as an editor shows it
    QStringList fields;
};

// The rows of the text, empty lines and lines starting with '#' left out. The separator
// is the first ';' or ',' of the first row (';' wins when a line has both); a field in
// double quotes may hold the separator, "" stands for one quote. Fields are trimmed.
QList<Row> parse(const QString &text);

} // namespace csvtext
