#include "starter_lists.h"

#include "db/query.h"
#include "program/app_paths.h"
#include "util/csv_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace starter {

namespace {

const char kObjectKinds[] = "Select Name from ObjVid";
const char kInsertObjectKind[] = "Insert into ObjVid(Name) values(:name)";
const char kRequestKinds[] = "Select Id from ReqKind";
const char kRequiredDocuments[] = "Select ReqKind, Name from KindAttachDocs";
const char kInsertRequiredDocument[] = "Insert into KindAttachDocs(ObjVid_id,Name,ReqKind) values(0,:name,:kind)";

constexpr int kObjectKindLength = 60;
constexpr int kDocumentLength = 100;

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

[[noreturn]] void badLine(const QString &path, int line, const QString &why)
{
    throw FileError(QStringLiteral("%1, ред %2: %3").arg(QFileInfo(path).fileName()).arg(line).arg(why));
}

QString folded(const QString &name)
{
    return name.simplified().toUpper();
}

} // namespace

Lists readFolder(const QString &folder)
{
    Lists lists;
    const QString kinds = QDir(folder).filePath(QStringLiteral("object_kinds.csv"));
    for (const csvtext::Row &row : rowsOf(kinds)) {
        const QString name = row.fields.value(0);
        if (name.isEmpty() || name.size() > kObjectKindLength)
            badLine(kinds, row.line, QStringLiteral("видът обект трябва да е от 1 до %1 знака").arg(kObjectKindLength));
        lists.objectKinds << name;
    }
    const QString documents = QDir(folder).filePath(QStringLiteral("required_documents.csv"));
    for (const csvtext::Row &row : rowsOf(documents)) {
        bool isNumber = false;
        const int kind = row.fields.value(0).toInt(&isNumber);
        const QString name = row.fields.value(1);
        if (!isNumber || row.fields.size() != 2)
            badLine(documents, row.line, QStringLiteral("очаквам вид заявление (число) и име на документ"));
        if (name.isEmpty() || name.size() > kDocumentLength)
            badLine(documents, row.line, QStringLiteral("името на документа трябва да е от 1 до %1 знака").arg(kDocumentLength));
        lists.requiredDocuments.append({kind, name});
    }
    return lists;
}

Lists readShipped()
{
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
    fb::inWriteScope(db, [&](fb::Transaction &tr) {
        QSet<QString> kinds;
        fb::Query existingKinds(tr, kObjectKinds);
        existingKinds.exec();
        while (existingKinds.next())
            kinds.insert(folded(existingKinds.str(QStringLiteral("Name"))));
        fb::Query insertKind(tr, kInsertObjectKind);
        for (const QString &name : lists.objectKinds) {
            if (kinds.contains(folded(name)))
                continue;
            kinds.insert(folded(name));
            insertKind.bind(QStringLiteral("name"), name);
            insertKind.exec();
            ++report.objectKinds;
        }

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
        fb::Query insertDocument(tr, kInsertRequiredDocument);
        for (const RequiredDocument &d : lists.requiredDocuments) {
            const QString key = QString::number(d.requestKind) + QLatin1Char('|') + folded(d.name);
            // A kind of application this database does not have (a municipality removed it) takes nothing.
            if (!requestKinds.contains(d.requestKind) || documents.contains(key))
                continue;
            documents.insert(key);
            insertDocument.bind(QStringLiteral("name"), d.name);
            insertDocument.bind(QStringLiteral("kind"), d.requestKind);
            insertDocument.exec();
            ++report.requiredDocuments;
        }
    });
    return report;
}

QStringList statements()
{
    QStringList out;
    for (const char *s : {kObjectKinds, kInsertObjectKind, kRequestKinds, kRequiredDocuments, kInsertRequiredDocument})
        out << QString::fromUtf8(s);
    return out;
}

} // namespace starter
