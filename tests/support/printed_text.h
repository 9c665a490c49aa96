#pragma once

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The printed documents read back as a clerk reads them: converted to plain text by
// LibreOffice, and the faults a signed document must not show.
namespace printedtext {

// The plain text of each RTF document, by its path, all converted in one run of
// LibreOffice (each on its own would start it again). Empty when LibreOffice is missing.
inline QMap<QString, QString> convertAll(const QStringList &documents, const QString &workFolder)
{
    QMap<QString, QString> texts;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || documents.isEmpty())
        return texts;
    const QString out = QDir(workFolder).filePath(QStringLiteral("text"));
    QDir().mkpath(out);
    QProcess convert;
    convert.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") + QDir(workFolder).filePath(QStringLiteral("profile")),
                                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                       QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), out}
                           + documents);
    convert.waitForFinished(600000);
    for (const QString &document : documents) {
        QFile f(QDir(out).filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".txt")));
        if (f.open(QIODevice::ReadOnly))
            texts.insert(document, QString::fromUtf8(f.readAll()));
    }
    return texts;
}

// What a clerk would have to correct by hand before the document could be signed; empty
// when nothing. `headings` are lines that end in a colon on purpose ("Издава се на:").
inline QStringList faults(const QString &text, const QStringList &headings = {})
{
    QStringList found;
    auto check = [&](const char *what, const QString &pattern) {
        const QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
        for (auto it = re.globalMatch(text); it.hasNext();)
            found << QStringLiteral("%1: «%2»").arg(QString::fromUtf8(what), it.next().captured(0));
    };
    check("a marker left", QStringLiteral("\\[\\[[^\\]]*\\]\\]"));
    static const QString forms = QStringLiteral("(?:ЕТ|ООД|ЕООД|АД|ЕАД|СД|КД|КДА)");
    check("the legal form twice", QStringLiteral("(?<![\\p{L}])(%1)[\"“”»]?\\s+[\"„«]?\\1(?![\\p{L}])").arg(forms));
    check("the street type twice",
          QStringLiteral("(?<![\\p{L}])(?:ул|бул|пл|жк|ж\\.к|кв)\\.?(?:/бул\\.)?\\s+(?:ул|бул|пл|жк|ж\\.к|кв)\\.(?=\\s)"));
    // An object's kind in front of a name that begins with it ("Магазин „Магазин Иглика“");
    // table cells stand on lines of their own and are not compared.
    {
        const QRegularExpression re(QStringLiteral("(?<![\\p{L}])(\\p{L}{3,})[\"“”»]?[ \\t\\x{A0}]+[\"„«]?\\1(?![\\p{L}])"),
                                    QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(text); it.hasNext();)
            found << QStringLiteral("a word twice: «%1»").arg(it.next().captured(0));
    }
    check("quotes in quotes", QStringLiteral("„[^“\\n]*[„\"][^“\\n]*“"));
    check("two quotes together", QStringLiteral("[\"„“”«»]{2}"));
    check("a two-digit year", QStringLiteral("(?<![\\d.])\\d{1,2}\\.\\d{1,2}\\.\\d{2}(?![\\d])"));
    check("an empty value between separators", QStringLiteral("[:,;]\\s*[,;]|\\(\\s*\\)|№\\s*[,;]|№\\s*$"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        // A sentence may introduce what follows; a short line ending in a colon is a label.
        if (l.endsWith(QLatin1Char(':')) && l.size() < 60 && !headings.contains(l))
            found << QStringLiteral("a label with nothing after it: «%1»").arg(l);
        // A number or a date that should follow is missing (a short line is a table's heading).
        if (l.size() > 15 && (l.endsWith(QStringLiteral(" №")) || l.endsWith(QStringLiteral(" от"))))
            found << QStringLiteral("a line that stops short: «%1»").arg(l);
    }
    return found;
}

} // namespace printedtext
