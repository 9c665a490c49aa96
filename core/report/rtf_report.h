#pragma once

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

// One printing run: a template, its variables and data bands, and the ".Doc"
// file made from them, which is then opened with the desktop's program for it.
class RtfReport
{
public:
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

    // The usual run: warns "Не намирам файл ..." and returns false when the
    // template is missing; otherwise writes the document and opens it, and says
    // where it was written when no program opens it. Errors of the template or of
    // writing are thrown as TemplateError.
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
    QString outputPath() const;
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
    QStringList m_unresolved;
};

} // namespace report
