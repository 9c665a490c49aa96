#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

// An issued document printed to a file without a window, for the administrator's scripts
// (koventa --print-document): the template its card's "Печат" would choose, the same
// variables, written as RTF, or as PDF through LibreOffice when the file's name ends in
// ".pdf". Empty on success, else why not, in Bulgarian; a database error is thrown.
// The templates are looked for in templateDirectories, the installation's folders unless given.
QString PrintIssuedDocToFile(fb::Database &db, int docId, const QString &file,
                             const QStringList &templateDirectories = {});
