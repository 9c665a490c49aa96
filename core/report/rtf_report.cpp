/*
 * Runs one printing job from template lookup to delivery. execute() warns and stops when no
 * template is found; otherwise generate() parses the template, picks an output path and renders
 * into a temporary file that takes the final name on commit, and deliver() gets the result.
 * Directories set on the report replace the program's own for lookup and output. The path of the
 * last written document is remembered, and outputPath() answers with it until the next generate()
 * clears it.
 */
#include "rtf_report.h"

#include "program/app_paths.h"
#include "ui/interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace report {

namespace templates {

QStringList directories()
{
    return apppaths::dataDirs();
}

QString choosingDirectory()
{
    const QStringList dirs = directories();
    for (const QString &dir : dirs) {
        if (dir.endsWith(QStringLiteral("/templates/")) && QFileInfo(dir).isDir())
            return dir;
    }
    // With no templates folder on disk the first lookup folder is the answer, or an empty string
    // when there is no folder at all.
    return dirs.value(0);
}

QString find(const QString &name, const QStringList &directories)
{
    return apppaths::findFileIn(name, directories);
}

QString outputDirectory()
{
    return apppaths::outputDir();
}

} // namespace templates

RtfReport::RtfReport(QString templateName, QString outputName, TemplatePurpose purpose)
    : m_templateName(std::move(templateName)), m_outputName(std::move(outputName)), m_purpose(purpose)
{
}

QString RtfReport::missingTemplateText(const QString &templateName, TemplatePurpose purpose,
                                      const QStringList &directories)
{
    QString what;
    switch (purpose) {
    case TemplatePurpose::CreateDocument:
        what = QStringLiteral(" за създаване на документа");
        break;
    case TemplatePurpose::GenerateDocument:
        what = QStringLiteral(" за генериране на документа");
        break;
    case TemplatePurpose::CreateLabels:
        what = QStringLiteral(" за създаване на етикети");
        break;
    }
    QStringList shown;
    for (const QString &d : directories)
        shown << QDir::toNativeSeparators(d);
    // Where it was looked for, so that the administrator knows where to put it.
    return QStringLiteral("Не намирам файл ") + templateName + what + QStringLiteral("\nТърсих в: ")
           + shown.join(QStringLiteral("; "));
}

QStringList RtfReport::templateDirectories() const
{
    return m_templateDirs.isEmpty() ? templates::directories() : m_templateDirs;
}

QString RtfReport::templatePath() const
{
    return templates::find(m_templateName, templateDirectories());
}

QStringList RtfReport::fieldNames() const
{
    const QString path = templatePath();
    if (path.isEmpty())
        return {};
    try {
        return RtfTemplate::fromFile(path).fieldNames();
    } catch (const TemplateError &) {
        return {};
    }
}

QString RtfReport::outputPath() const
{
    if (!m_written.isEmpty())
        return m_written;
    const QString dir = m_outputDir.isEmpty() ? templates::outputDirectory() : m_outputDir;
    // fileName() drops folders given with the name, so the document stays in dir.
    QString base = QFileInfo(m_outputName).fileName();
    // "OutDoc.Doc" named what the file is wrongly: the document is RTF whatever was asked.
    static const QStringList suffixes{QStringLiteral(".doc"), QStringLiteral(".rtf")};
    // Each suffix is tried once, in this order: "a.rtf.doc" becomes "a", while "a.doc.rtf" keeps
    // "a.doc".
    for (const QString &suffix : suffixes)
        if (base.endsWith(suffix, Qt::CaseInsensitive))
            base.chop(suffix.size());
    return freePath(dir, base, QStringLiteral(".rtf"));
}

bool RtfReport::execute(QWidget *parent)
{
    if (templatePath().isEmpty()) {
        Interaction::Message message;
        message.icon = QMessageBox::Warning;
        message.title = QStringLiteral("Внимание");
        message.text = missingTemplateText(m_templateName, m_purpose, templateDirectories());
        Interaction::current().showMessage(parent, message);
        return false;
    }
    const QString path = generate();
    // The document is made all the same when it does not reach the clerk: deliver()
    // then says where it is.
    m_delivered = deliver(path, m_delivery, parent);
    // True means the document was written; whether it was delivered is told by delivered().
    return true;
}

QString RtfReport::generate()
{
    const QString source = templatePath();
    if (source.isEmpty())
        throw TemplateError(QStringLiteral("Template %1 not found").arg(m_templateName));
    const RtfTemplate tpl = RtfTemplate::fromFile(source);

    // Written as it is made; the file is replaced only once it is whole.
    m_written.clear();
    // With the earlier path cleared, outputPath() picks a free one now instead of returning the
    // last document's.
    const QString path = outputPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const auto cannotWrite = [&] {
        return TemplateError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite();
    try {
        tpl.render(file, m_variables, m_bands, m_hook, &m_unresolved);
    } catch (const TemplateError &) {
        // render() reports a failed write as a TemplateError too. The file's own error state tells
        // the two apart, so that a full disk is reported with the path and a template error with
        // its own message.
        if (file.error() != QFileDevice::NoError)
            throw cannotWrite();
        throw;
    }
    if (!file.commit())
        throw cannotWrite();
    // Set after the commit, so a failed run leaves no path behind.
    m_written = path;
    return path;
}

} // namespace report
