/*
 * Finds the classifier's tables in a folder, reads the ones that have a path and passes them to a
 * single EkatteImporter run. A table without a path reaches the importer as a null pointer and is
 * left out; loading the shipped set insists on all three.
 */
#include "ekatte_files.h"

#include "ekatte_table.h"
#include "program/app_paths.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

QString findTable(const QDir &dir, const QString &stem)
{
    const QStringList files = dir.entryList(QDir::Files);
    // The suffixes form the outer loop, so an xls wins over a csv or txt of the same stem wherever
    // it stands in the listing.
    for (const QString &suffix : {QStringLiteral("xls"), QStringLiteral("csv"), QStringLiteral("txt")}) {
        for (const QString &name : files) {
            if (name.compare(stem + QLatin1Char('.') + suffix, Qt::CaseInsensitive) == 0)
                return dir.filePath(name);
        }
    }
    return {};
}

} // namespace

EkatteFiles EkatteFiles::inFolder(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    return {findTable(dir, QStringLiteral("Ek_obl")), findTable(dir, QStringLiteral("Ek_obst")),
            findTable(dir, QStringLiteral("Ek_atte"))};
}

EkatteFiles EkatteFiles::shipped()
{
    // A folder lacking one of the tables is passed over, so the set comes from one folder and is
    // not mixed from two.
    for (const QString &dir : apppaths::dataDirs()) {
        const EkatteFiles files = inFolder(QDir(dir).filePath(QStringLiteral("ekatte")));
        if (files.isComplete())
            return files;
    }
    return {};
}

EkatteImportReport ImportEkatteFiles(fb::Database &db, const EkatteFiles &files,
                                     std::function<void(int done, int total)> progress)
{
    std::optional<EkatteTable> tables[3];
    const QString names[] = {files.regions, files.municipalities, files.settlements};
    // Reading is finished before the importer opens its write scope: an unreadable file throws
    // while the database is still untouched.
    for (int i = 0; i < 3; ++i) {
        if (!names[i].isEmpty())
            tables[i] = ReadEkatteTable(names[i]);
    }
    EkatteImporter importer(db);
    importer.progress = std::move(progress);
    return importer.run(tables[0] ? &*tables[0] : nullptr, tables[1] ? &*tables[1] : nullptr,
                        tables[2] ? &*tables[2] : nullptr);
}

EkatteImportReport LoadShippedEkatte(fb::Database &db)
{
    const EkatteFiles files = EkatteFiles::shipped();
    if (!files.isComplete())
        throw EkatteReadError(QStringLiteral("Липсват файловете на класификатора ЕКАТТЕ (папка ekatte) в инсталацията"));
    return ImportEkatteFiles(db, files);
}
