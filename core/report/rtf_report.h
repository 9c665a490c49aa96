#pragma once

#include "document_delivery.h"
#include "rtf_template.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace report {

class BandSource;

// Where the program's templates are: beside the program first (a municipality's
// own copies win), then the installed data folders.
namespace templates {

QStringList directories();
// The template of that name, letter case ignored, or empty when there is none.
QString find(const QString &name, const QStringList &directories = templates::directories());
// The folder generated documents are written to: the user's documents, "Koventa".
QString outputDirectory();
// The folder a chooser of another template opens in: the first templates folder of the
// lookup order that exists (the user's own, the municipality's, the shipped ones), never
// the program's own folder.
QString choosingDirectory();

} // namespace templates

// What the document of a printing run is, as the clerk is told when its template
// is missing ("Не намирам файл <name> за ...", then the folders searched); each
// printing form names its own.
enum class TemplatePurpose {
    CreateDocument,   // "... за създаване на документа"
    GenerateDocument, // "... за генериране на документа"
    CreateLabels,     // "... за създаване на етикети"
};

// One printing run: a template, its variables and data bands, and the RTF document
// made from them, which is then handed to the clerk (opened, made a PDF or printed).
class RtfReport
{
public:
    // outputName names the document's file (documentFileName(), reportFileName()); it
    // is written as "<outputName>.rtf", or "<outputName> (2).rtf" ... while a word
    // processor holds the first open. A suffix given with the name is replaced.
    RtfReport(QString templateName, QString outputName, TemplatePurpose purpose);

    // The warning of a missing template, naming the folders it was looked for in.
    static QString missingTemplateText(const QString &templateName, TemplatePurpose purpose,
                                       const QStringList &directories);

    Variables &variables() { return m_variables; }
    void setVariable(const QString &name, const QString &value) { m_variables.set(name, value); }
    // The data bands in template order: the first is [[band 1]].
    void setBands(QList<BandSource *> bands) { m_bands = std::move(bands); }
    void setRecordHook(RtfTemplate::RecordHook hook) { m_hook = std::move(hook); }

    void setTemplateDirectories(QStringList directories) { m_templateDirs = std::move(directories); }
    void setOutputDirectory(QString directory) { m_outputDir = std::move(directory); }
    // What becomes of the document once written; opened in the word processor unless set.
    void setDelivery(Delivery delivery) { m_delivery = delivery; }

    // The usual run: warns "Не намирам файл ..." and returns false when the
    // template is missing; otherwise writes the document and hands it to the clerk
    // (deliver()), who is told where it was written when that fails. Errors of the
    // template or of writing are thrown as TemplateError.
    bool execute(QWidget *parent = nullptr);
    // Writes the document and returns its path without opening it.
    QString generate();

    // The folders the template is looked for in, in order.
    QStringList templateDirectories() const;
    QString templatePath() const;
    // The names the template's markers print (upper case), for reading only those
    // columns; empty when the template is missing or cannot be read, which generate()
    // reports in its place.
    QStringList fieldNames() const;
    // The document's file: the one written, or before that the one the run would write.
    QString outputPath() const;
    // What the clerk got from the last execute(): the document, its PDF, or empty.
    QString delivered() const { return m_delivered; }
    // Markers of the last run that named nothing known.
    QStringList unresolved() const { return m_unresolved; }

private:
    QString m_templateName;
    QString m_outputName;
    TemplatePurpose m_purpose;
    Variables m_variables;
    QList<BandSource *> m_bands;
    RtfTemplate::RecordHook m_hook;
    QStringList m_templateDirs;
    QString m_outputDir;
    Delivery m_delivery = Delivery::Open;
    QString m_written;
    QString m_delivered;
    QStringList m_unresolved;
};

} // namespace report
