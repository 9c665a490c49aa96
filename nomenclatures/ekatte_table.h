#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A table of the national classifier of settlements as read from its file: the
// column names of the first row (lower case) and the rows of text cells.
struct EkatteTable
{
    QString fileName;
    QStringList header;
    QList<QStringList> rows;

    // The index of the first of the names that the header has; -1 when none.
    int column(const QStringList &names) const;
};

class EkatteReadError : public std::runtime_error
{
public:
    explicit EkatteReadError(const QString &message)
        : std::runtime_error(message.toStdString())
        , text(message)
    {
    }
    QString text;
};

// Reads an ".xls" file (its first sheet) or a text table: comma, semicolon or
// tab separated, quoted as spreadsheets save it, in UTF-8 or Windows-1251.
// Throws EkatteReadError with a message for the user.
EkatteTable ReadEkatteTable(const QString &path);

// The same for text already in memory (the encoding is found from the bytes).
EkatteTable ParseEkatteText(const QByteArray &bytes, const QString &fileName);
