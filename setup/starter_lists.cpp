/*
 * Reads the starter lists from CSV files and adds to the database what it does not hold yet.
 * readShipped finds the folder, readFolder checks every line and throws FileError at the first bad
 * one, and load writes only after the lists have been read whole. Names are compared in one folded
 * form, both against the tables and within the lists, so loading the same lists again adds nothing
 * new.
 */
#include "starter_lists.h"

#include "nomenclatures/kind_tables.h"
#include "program/app_paths.h"
#include "util/csv_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace starter {

namespace {

const char kObjectKinds[] = "Select Name from ObjVid";
const char kRequestKinds[] = "Select Id from ReqKind";
const char kRequiredDocuments[] = "Select ReqKind, Name from KindAttachDocs";
const char kSanctionKinds[] = "Select Name from KindSanction";

// The longest names accepted, in QString units; a longer one is refused while reading, before any
// insert is tried.
constexpr int kObjectKindLength = 60;
constexpr int kDocumentLength = 100;
constexpr int kSanctionKindLength = 60;

// The data rows of a CSV file without its header. A file with only a header, or with nothing in
// it, gives an empty list and no error.
QList<csvtext::Row> rowsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Не мога да прочета %1: %2").arg(path, file.errorString()));
    QList<csvtext::Row> rows = csvtext::parse(csvtext::decode(file.readAll()));
    if (!rows.isEmpty())
        rows.removeFirst(); // the header
    return rows;
}

// Does not return, so the callers go on below it knowing that the line passed their check.
[[noreturn]] void badLine(const QString &path, int line, const QString &why)
{
    throw FileError(QStringLiteral("%1, ред %2: %3").arg(QFileInfo(path).fileName()).arg(line).arg(why));
}

// The form in which names are compared, never stored: outer blanks go, inner runs of blanks become
// one, and letters become capitals. "  Малък   обект" and "малък обект" both give "МАЛЪК ОБЕКТ".
QString folded(const QString &name)
{
    return name.simplified().toUpper();
}

// A list of one name a line, each at most `length` characters.
QStringList namesOf(const QString &path, int length, const QString &what)
{
    QStringList names;
    for (const csvtext::Row &row : rowsOf(path)) {
        // value(0) gives an empty string for a row without fields, so such a row ends in badLine
        // as well.
        const QString name = row.fields.value(0);
        if (name.isEmpty() || name.size() > length)
            badLine(path, row.line, QStringLiteral("%1 трябва да е от 1 до %2 знака").arg(what).arg(length));
        names << name;
    }
    return names;
}

// Adds the names the table does not hold yet (any letter case); the number added.
// Runs a table's insert prepared once for many rows.
template<typename R>
void insertPrepared(fb::Query &insert, const fb::FieldTable<R> &table, const R &row)
{
    table.bind(insert, row, fb::Insert);
    insert.execFirst();
    insert.close();
}

// Reads the existing names once and decides in memory, instead of asking the table for each name.
// Returns how many rows were inserted.
int addNames(fb::Transaction &tr, const char *existing, const fb::FieldTable<NamedKindRecord> &table,
             const QStringList &names)
{
    QSet<QString> held;
    fb::Query current(tr, existing);
    current.exec();
    while (current.next())
        held.insert(folded(current.str(QStringLiteral("Name"))));
    fb::Query add(tr, table.insert());
    int added = 0;
    for (const QString &name : names) {
        if (held.contains(folded(name)))
            continue;
        // Marks the name as held at once, so a second spelling of it later in the same list is
        // skipped too.
        held.insert(folded(name));
        NamedKindRecord kind;
        kind.name = name;
        insertPrepared(add, table, kind);
        ++added;
    }
    return added;
}

} // namespace

Lists readFolder(const QString &folder)
{
    Lists lists;
    lists.objectKinds = namesOf(QDir(folder).filePath(QStringLiteral("object_kinds.csv")), kObjectKindLength,
                                QStringLiteral("видът обект"));
    const QString documents = QDir(folder).filePath(QStringLiteral("required_documents.csv"));
    for (const csvtext::Row &row : rowsOf(documents)) {
        bool isNumber = false;
        // A missing or non-numeric first field leaves isNumber false. Exactly two fields are
        // required, so a row with a third one is refused rather than cut short.
        const int kind = row.fields.value(0).toInt(&isNumber);
        const QString name = row.fields.value(1);
        if (!isNumber || row.fields.size() != 2)
            badLine(documents, row.line, QStringLiteral("очаквам вид заявление (число) и име на документ"));
        if (name.isEmpty() || name.size() > kDocumentLength)
            badLine(documents, row.line, QStringLiteral("името на документа трябва да е от 1 до %1 знака").arg(kDocumentLength));
        lists.requiredDocuments.append({kind, name});
    }
    lists.sanctionKinds = namesOf(QDir(folder).filePath(QStringLiteral("sanction_kinds.csv")), kSanctionKindLength,
                                  QStringLiteral("видът санкция"));
    return lists;
}

Lists readShipped()
{
    // The first data folder that has object_kinds.csv wins. The other two files must lie beside
    // it: they are not looked for in later folders.
    for (const QString &dir : apppaths::dataDirs()) {
        const QString folder = QDir(dir).filePath(QStringLiteral("starter"));
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("object_kinds.csv"))))
            return readFolder(folder);
    }
    throw FileError(QStringLiteral("Липсват началните номенклатури (папка starter) в инсталацията"));
}

LoadReport load(fb::Database &db, const Lists &lists)
{
    LoadReport report;
    // All three lists go through the same transaction; the report is filled inside it and returned
    // after it.
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        report.objectKinds = addNames(tr, kObjectKinds, objectKindFields(), lists.objectKinds);
        report.sanctionKinds = addNames(tr, kSanctionKinds, sanctionKindFields(), lists.sanctionKinds);

        QSet<int> requestKinds;
        fb::Query kindsOfRequests(tr, kRequestKinds);
        kindsOfRequests.exec();
        while (kindsOfRequests.next())
            requestKinds.insert(kindsOfRequests.toInt(QStringLiteral("Id")));
        QSet<QString> documents;
        fb::Query existingDocuments(tr, kRequiredDocuments);
        existingDocuments.exec();
        while (existingDocuments.next())
            documents.insert(existingDocuments.str(QStringLiteral("ReqKind")) + QLatin1Char('|')
                             + folded(existingDocuments.str(QStringLiteral("Name"))));
        fb::Query insertDocument(tr, attachKindFields().insert());
        for (const RequiredDocument &d : lists.requiredDocuments) {
            // The same document name may occur under several kinds of application, so the key
            // joins both: kind 3 and "Скица" give "3|СКИЦА". The keys read from the table above
            // are built the same way and must stay so.
            const QString key = QString::number(d.requestKind) + QLatin1Char('|') + folded(d.name);
            // A kind of application this database does not have (a municipality removed it) takes nothing.
            if (!requestKinds.contains(d.requestKind) || documents.contains(key))
                continue;
            documents.insert(key);
            // Required documents hold for every kind of object: ObjVid_id is always 0.
            insertPrepared(insertDocument, attachKindFields(), AttachKindRecord{0, 0, d.name, d.requestKind});
            ++report.requiredDocuments;
        }
    });
    return report;
}

QStringList statements()
{
    // Kept by hand in step with load: a query added there has to be added here to be checked.
    QStringList out{objectKindFields().insert(), sanctionKindFields().insert(), attachKindFields().insert()};
    for (const char *s : {kObjectKinds, kRequestKinds, kRequiredDocuments, kSanctionKinds})
        out << QString::fromUtf8(s);
    return out;
}

} // namespace starter
