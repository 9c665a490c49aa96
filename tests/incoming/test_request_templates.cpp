/*
 * Fills the application templates of the source tree with values that can be recognised and checks
 * the documents in two ways: on the RTF bytes, and on the text LibreOffice makes of them. Both
 * tests go through fill, which gives [[c12]] the value "<c12>", so each value found in a document
 * tells which variable it came from. The first test reads the names out of the template itself and
 * looks for their values in the output. The second is skipped where LibreOffice is not installed.
 */
#include "report/rtf_report.h"
#include "support/scripted_interaction.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The application templates of the request kinds 0 to 10, in that order.
const char *const kTemplates[] = {"zt.rtf", "za.rtf", "wt.rtf", "zto.rtf", "z4.rtf", "z5.rtf",
                                  "z6.rtf", "z7.rtf", "z8.rtf", "z9.rtf", "zua.rtf"};

// Gives an empty array when the file cannot be opened, so the tests check for empty content before
// they rely on it.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Checks that the RTF groups close in order. Text such as "}{" fails at once, since the depth
// drops to -1, although it would end at 0.
bool balanced(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// The variables a template names, "c1" ... as written in it.
QStringList variablesOf(const QByteArray &rtf)
{
    // Allows spaces inside the brackets and takes only c followed by digits, so cOwner is not
    // among the names. Reading the bytes as Latin-1 maps each to one character, whatever the
    // encoding of the text.
    static const QRegularExpression marker(QStringLiteral("\\[\\[\\s*(c\\d+)\\s*\\]\\]"));
    QStringList names;
    for (const auto &m : marker.globalMatch(QString::fromLatin1(rtf)))
        if (!names.contains(m.captured(1)))
            names << m.captured(1);
    return names;
}

// A value that can be found again in the document: "<c12>".
QString valueOf(int n)
{
    // The brackets mark both ends: "<c1>" is not contained in "<c12>", so a short number cannot be
    // found inside a longer one.
    return QStringLiteral("<c%1>").arg(n);
}

// Fills a template with every variable the request card sets and writes its document.
QString fill(const QString &name, const QString &outDir, QStringList *unresolved)
{
    report::RtfReport run(name, QFileInfo(name).completeBaseName() + QStringLiteral(".Doc"),
                          report::TemplatePurpose::GenerateDocument);
    run.setTemplateDirectories({QStringLiteral(KOVENTA_SOURCE_DIR "/templates")});
    run.setOutputDirectory(outDir);
    // Covers c1 to c58. A template that uses a number beyond this range ends up with a name in
    // unresolved, which fails the first test.
    for (int n = 1; n <= 58; ++n)
        run.setVariable(QStringLiteral("c%1").arg(n), valueOf(n));
    run.setVariable(QStringLiteral("cOwner"), QStringLiteral("<cOwner>"));
    // The values must be set before this call, and the unresolved names are read after it.
    const QString path = run.generate();
    *unresolved = run.unresolved();
    return path;
}

TEST(RequestTemplates, EveryTemplateIsFilledWholeAndStaysValidRtf)
{
    // One directory is enough for all the documents, because the base names of the templates
    // differ: zt.rtf becomes zt.Doc, za.rtf becomes za.Doc.
    QTemporaryDir dir;
    for (const char *t : kTemplates) {
        const QString name = QString::fromLatin1(t);
        const QByteArray source = readFile(QStringLiteral(KOVENTA_SOURCE_DIR "/templates/") + name);
        ASSERT_FALSE(source.isEmpty()) << t;
        const QStringList names = variablesOf(source);
        // The applicant, the date and all ten attached documents, addressed to the municipality.
        for (const char *needed : {"c1", "c2", "c9", "c10", "c12", "c19", "c48", "c49"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(needed))) << t << " lacks " << needed;
        EXPECT_TRUE(source.contains("[[cOwner]]")) << t << " names the municipality it is addressed to";

        QStringList unresolved;
        const QString path = fill(name, dir.path(), &unresolved);
        EXPECT_TRUE(unresolved.isEmpty()) << t << ": " << unresolved.join(QLatin1Char(',')).toStdString();
        const QByteArray out = readFile(path);
        EXPECT_TRUE(out.startsWith("{\\rtf1")) << t;
        EXPECT_TRUE(balanced(out)) << t;
        EXPECT_FALSE(out.contains("[[")) << t;
        // Turns the name back into its value: "c12" without its first letter is 12, which gives
        // "<c12>".
        for (const QString &v : names)
            EXPECT_TRUE(out.contains(valueOf(v.mid(1).toInt()).toLatin1())) << t << " " << v.toStdString();
    }
}

// LibreOffice must read each filled document and find the values in it.
TEST(RequestTemplates, LibreOfficeReadsEveryFilledTemplate)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ScriptedInteraction ui;
    QStringList documents;
    for (const char *t : kTemplates) {
        QStringList unresolved;
        documents << fill(QString::fromLatin1(t), dir.path(), &unresolved);
    }
    QProcess convert;
    // The profile lies in the temporary directory, so the conversion neither shares the user's
    // profile nor meets an instance that is already running on it. All the documents go into one
    // start of the program.
    convert.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("p")),
                                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                       QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                                       dir.filePath(QStringLiteral("txt"))}
                                + documents);
    // The limit is in milliseconds, five minutes for the whole batch.
    ASSERT_TRUE(convert.waitForFinished(300000)) << "LibreOffice did not finish";
    for (const char *t : kTemplates) {
        // LibreOffice keeps the base name and changes the extension, so zt.Doc is looked for as
        // txt/zt.txt.
        const QString txt = dir.filePath(QStringLiteral("txt/") + QFileInfo(QString::fromLatin1(t)).completeBaseName()
                                         + QStringLiteral(".txt"));
        const QString text = QString::fromUtf8(readFile(txt));
        ASSERT_FALSE(text.isEmpty()) << t << convert.readAllStandardError().constData();
        // Case is ignored in the comparison, so a heading may write the words in capitals or not.
        for (const char *expected : {"КМЕТА НА <cOwner>", "<c2>", "<c19>", "<c48>", "<c49>"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected), Qt::CaseInsensitive)) << t << " lacks " << expected;
        EXPECT_FALSE(text.contains(QStringLiteral("[["))) << t;
    }
}

} // namespace
