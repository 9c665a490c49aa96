#include "rtf_report.h"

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
    const QString program = QCoreApplication::applicationDirPath();
    QStringList dirs{program, QDir::cleanPath(program + QStringLiteral("/../share/koventa/templates"))};
    for (const QString &shared : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << shared + QStringLiteral("/koventa/templates");
#ifdef KOVENTA_DATA_DIR
    // A build tree is a portable installation.
    dirs << QStringLiteral(KOVENTA_DATA_DIR "/templates");
#endif
    dirs.removeDuplicates();
    return dirs;
}

QString find(const QString &name, const QStringList &directories)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    for (const QString &dir : directories) {
        const QString exact = QDir(dir).filePath(name);
        if (QFileInfo(exact).isFile())
            return exact;
        // Municipalities keep their own copies, named as they please.
        const QStringList entries = QDir(dir).entryList(QDir::Files);
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return QDir(dir).filePath(entry);
        }
    }
    return {};
}

QString outputDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return base + QStringLiteral("/Koventa");
}

} // namespace templates

RtfReport::RtfReport(QString templateName, QString outputName)
    : m_templateName(std::move(templateName)), m_outputName(std::move(outputName))
{
}

QString RtfReport::templatePath() const
{
    return templates::find(m_templateName, m_templateDirs.isEmpty() ? templates::directories() : m_templateDirs);
}

QString RtfReport::outputPath() const
{
    const QString dir = m_outputDir.isEmpty() ? templates::outputDirectory() : m_outputDir;
    return QDir(dir).filePath(QFileInfo(m_outputName).fileName());
}

bool RtfReport::execute(QWidget *parent)
{
    if (templatePath().isEmpty()) {
        Interaction::Message message;
        message.icon = QMessageBox::Warning;
        message.title = QStringLiteral("Внимание");
        message.text = QStringLiteral("Не намирам файл ") + m_templateName + QStringLiteral(" за създаване на документа");
        Interaction::current().showMessage(parent, message);
        return false;
    }
    const QString path = generate();
    Interaction::current().openDocument(path);
    return true;
}

QString RtfReport::generate()
{
    const QString source = templatePath();
    if (source.isEmpty())
        throw TemplateError(QStringLiteral("Template %1 not found").arg(m_templateName));
    const RtfTemplate tpl = RtfTemplate::fromFile(source);
    const QByteArray document = tpl.render(m_variables, m_bands, m_hook, &m_unresolved);

    const QString path = outputPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
        throw TemplateError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return path;
}

} // namespace report
