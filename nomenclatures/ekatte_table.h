#pragma once

#include "util/clerk_error.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// A classifier's file that cannot be read, said to the administrator.
class EkatteReadError : public ClerkError
{
public:
    using ClerkError::ClerkError;
};

// Reads an ".xls" file (its first sheet) or a text table: comma, semicolon or
// tab separated, quoted as spreadsheets save it, in UTF-8 or Windows-1251.
// Throws EkatteReadError with a message for the user.
EkatteTable ReadEkatteTable(const QString &path);

// The same for text already in memory (the encoding is found from the bytes).
EkatteTable ParseEkatteText(const QByteArray &bytes, const QString &fileName);
