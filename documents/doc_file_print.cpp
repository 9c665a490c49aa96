/*
 * Prints one issued document to an RTF or PDF file with no window. Checks that can refuse the job
 * come first, then the report is generated in a temporary directory, converted when a PDF is
 * wanted, and copied to the target last. Refusals travel back as text, with an empty text for
 * success.
 */
#include "doc_file_print.h"

#include "data/owner_options_store.h"
#include "doc_card_store.h"
#include "doc_print.h"
#include "program/app_paths.h"
#include "report/office.h"
#include "report/print_text.h"
#include "report/rtf_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// Whether the file can be written, asked before a conversion that takes seconds.
QString cannotWrite(const QString &file)
{
    // QSaveFile writes to a temporary file until commit, so opening and cancelling the probe
    // leaves an existing target as it was.
    QSaveFile probe(file);
    if (!probe.open(QIODevice::WriteOnly))
        return QStringLiteral("Не мога да запиша %1: %2").arg(QDir::toNativeSeparators(file), probe.errorString());
    probe.cancelWriting();
    return {};
}

// The target is replaced only by the commit at the end of the chain; a failed open or a short
// write stops before it and keeps the old file.
QString copyInto(const QString &from, const QString &file)
{
    QFile in(from);
    QSaveFile out(file);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size()
        || !out.commit())
        return QStringLiteral("Не мога да запиша %1: %2").arg(QDir::toNativeSeparators(file), out.errorString());
    return {};
}

} // namespace

QString PrintIssuedDocToFile(fb::Database &db, int docId, const QString &file, const QStringList &templateDirectories)
{
    // Lower case lets "Act.PDF" pass as pdf.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("rtf"))
        return QStringLiteral("Файлът трябва да е .pdf или .rtf: %1").arg(QDir::toNativeSeparators(file));
    const std::optional<IssuedDocRow> doc = DocCardStore(db).document(docId);
    if (!doc || !doc->id)
        return QStringLiteral("Няма издаден документ с Id %1 в базата данни.").arg(docId);
    const QString templateName = DocTemplate(doc->kind, DocPrintCommand::Document);
    if (templateName.isEmpty())
        return QStringLiteral("За вида на документ %1 (%2) няма шаблон.").arg(docId).arg(doc->kindName.trimmed());
    const bool pdf = suffix == QLatin1String("pdf");
    if (pdf && office::program().isEmpty())
        return office::missingText();
    if (const QString error = cannotWrite(file); !error.isEmpty())
        return error;

    // The file stands in when the database gives no options. The argument of value_or is evaluated
    // regardless, so Owners.ini is read in both cases.
    const QList<TRegSetting> owners =
        OwnerOptionsStore(db).load().value_or(ReadOwnerOptionsFile(apppaths::findDataFile(QStringLiteral("Owners.ini"))));
    report::RtfReport run(templateName,
                          report::documentFileName(doc->kindName, doc->docNum, printtext::date(doc->docDate)),
                          report::TemplatePurpose::GenerateDocument);
    if (!templateDirectories.isEmpty())
        run.setTemplateDirectories(templateDirectories);
    // Asked after the directories are set, because the search depends on them.
    if (run.templatePath().isEmpty())
        return report::RtfReport::missingTemplateText(templateName, report::TemplatePurpose::GenerateDocument,
                                                      run.templateDirectories());
    run.variables() = DocVariables(ReadDocPrintData(db, owners, doc));
    // The directory is deleted with its contents when this object goes out of scope, so the result
    // must be copied out before returning.
    QTemporaryDir work;
    run.setOutputDirectory(work.path());
    const QString rtf = run.generate();
    if (!pdf)
        return copyInto(rtf, file);
    QString error;
    const QString made = office::convertToPdf(rtf, work.path(), nullptr, &error);
    // An empty path means the conversion failed, and its reason is returned instead.
    return made.isEmpty() ? error : copyInto(made, file);
}
