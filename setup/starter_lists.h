#pragma once

#include "db/database.h"
#include "util/clerk_error.h"

#include <QList>
#include <QString>
#include <QStringList>

// The starter lists a municipality can take when it creates its database: the kinds of
// object commonly licensed, the documents each kind of application requires, the kinds
// of sanction. They are data files shipped in share/koventa/starter (data/starter in
// the sources).
namespace starter {

struct RequiredDocument
{
    int requestKind = 0; // REQKIND.ID
    QString name;
};

struct Lists
{
    QStringList objectKinds;
    QList<RequiredDocument> requiredDocuments;
    QStringList sanctionKinds;
};

// A starter file that cannot be read or holds a bad line: the file and line are named.
class FileError : public ClerkError
{
public:
    using ClerkError::ClerkError;
};

// The lists of a folder (object_kinds.csv, required_documents.csv, sanction_kinds.csv);
// throws FileError.
Lists readFolder(const QString &folder);
// The shipped ones; throws FileError when the installation has none.
Lists readShipped();

struct LoadReport
{
    int objectKinds = 0;
    int requiredDocuments = 0;
    int sanctionKinds = 0;
};

// Adds the rows the database does not hold yet (the same name, any letter case, is not
// added again), in one write transaction.
LoadReport load(fb::Database &db, const Lists &lists);

// Every statement the loader runs, for checking them against the schema.
QStringList statements();

} // namespace starter
