/*
 * Fills the letter's template with the application's data, the motives and the term, and runs the
 * report that produces the document. The template refers to the values by the names c1 to c8, so
 * these names must stay in step with the template files.
 */
#include "letter_print.h"

#include "report/rtf_report.h"

#include <QFileInfo>

// Cuts off the first word twice. "A B C" gives "B C" and then "C"; "A B C D" ends as "C D"; "A B"
// leaves nothing after the second cut, so the whole name is returned.
QString ApplicantFamilyName(const QString &name)
{
    // Blanks typed twice count once, so that they never shift the words.
    const QString whole = name.simplified();
    const QString afterFirst = whole.section(QLatin1Char(' '), 1);
    const QString afterSecond = afterFirst.section(QLatin1Char(' '), 1);
    return afterSecond.isEmpty() ? whole : afterSecond;
}

bool PrintLetter(const LetterRequest &request, const QString &motives, int numDays, const QString &templatePath,
                 QWidget *parent)
{
    const QFileInfo chosen(templatePath);
    // A slash marks a file chosen by the clerk. "/docs/My.rtf" is split into the name "My.rtf" and
    // the directory "/docs", while "DefMail.rtf" has no slash and is looked up in the report's own
    // directories.
    const bool ownFile = templatePath.contains(QLatin1Char('/'));
    report::RtfReport run(ownFile ? chosen.fileName() : templatePath, QStringLiteral("Mail.Doc"),
                          report::TemplatePurpose::GenerateDocument);
    if (ownFile)
        run.setTemplateDirectories({chosen.absolutePath()});
    run.setVariable(QStringLiteral("c1"), request.applicantName.trimmed());
    run.setVariable(QStringLiteral("c2"), request.applicantAddress.trimmed());
    run.setVariable(QStringLiteral("c3"), request.applicantPlace.trimmed());
    run.setVariable(QStringLiteral("c4"), request.number.trimmed());
    run.setVariable(QStringLiteral("c5"), request.date.toString(QStringLiteral("dd.MM.yyyy")));
    run.setVariable(QStringLiteral("c6"), ApplicantFamilyName(request.applicantName));
    run.setVariable(QStringLiteral("c7"), motives);
    run.setVariable(QStringLiteral("c8"), QString::number(numDays));
    return run.execute(parent);
}
