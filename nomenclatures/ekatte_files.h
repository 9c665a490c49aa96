#pragma once

#include "ekatte_import.h"

#include <QString>

#include <functional>

namespace fb {
class Database;
}

// The files of the three tables of the national classifier that the import reads.
struct EkatteFiles
{
    QString regions;        // Ek_obl
    QString municipalities; // Ek_obst
    QString settlements;    // Ek_atte

    bool isEmpty() const { return regions.isEmpty() && municipalities.isEmpty() && settlements.isEmpty(); }
    bool isComplete() const { return !regions.isEmpty() && !municipalities.isEmpty() && !settlements.isEmpty(); }

    // The tables in a folder by their published names, any letter case, ".xls"
    // before the same table saved as text; a table that is not there stays empty.
    static EkatteFiles inFolder(const QString &folder);
    // The tables shipped with the program (the "ekatte" folder of the
    // installation); empty when the installation has none.
    static EkatteFiles shipped();
};

// Reads the tables that are named and imports them in one transaction.
// Throws EkatteReadError for a file it cannot read and fb::Error for the database.
EkatteImportReport ImportEkatteFiles(fb::Database &db, const EkatteFiles &files,
                                     std::function<void(int done, int total)> progress = {});

// Fills a newly created database with the shipped classifier, so that the
// first object or operator of any municipality can be saved at once. Throws
// EkatteReadError when the installation has no complete set of tables.
EkatteImportReport LoadShippedEkatte(fb::Database &db);
