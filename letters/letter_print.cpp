/*
 * Turns an application, the letter's own data and the sender into the variables c1 to c10 and the
 * sender's lines of an RTF template, then runs the report. The two text helpers can be used
 * without printing: MotivesOpening gives the dialog its first line of motives, and
 * ApplicantFamilyName fills c6.
 */
#include "letter_print.h"

#include "report/print_text.h"
#include "report/rtf_report.h"

#include <QFileInfo>

// Drops the first two words and falls back to the whole name when nothing is left. "A B C" gives
// "B C" and then "C"; "A B" gives "B" and then nothing, so "A B" is returned.
QString ApplicantFamilyName(const QString &name)
{
    // Blanks typed twice count once, so that they never shift the words.
    const QString whole = name.simplified();
    const QString afterFirst = whole.section(QLatin1Char(' '), 1);
    const QString afterSecond = afterFirst.section(QLatin1Char(' '), 1);
    return afterSecond.isEmpty() ? whole : afterSecond;
}

QString MotivesOpening(const QString &kindName)
{
    const QString kind = kindName.simplified();
    // Lowers the first letter alone, as the kind now stands inside a sentence; the empty check
    // keeps s[0] within the string.
    auto lowerFirst = [](QString s) {
        if (!s.isEmpty())
            s[0] = s.at(0).toLower();
        return s;
    };
    // The word must end where the kind ends or at a character that is no letter: "Заявление за
    // ремонт" matches "заявление", "Заявлението" does not. The size is compared first, so at() is
    // not asked past the end.
    auto startsWithWord = [&](const QString &word) {
        return kind.startsWith(word, Qt::CaseInsensitive) && (kind.size() == word.size() || !kind.at(word.size()).isLetter());
    };
    if (startsWithWord(QStringLiteral("заявление")))
        return QStringLiteral("Във връзка с подаденото от Вас ") + lowerFirst(kind);
    if (startsWithWord(QStringLiteral("молба")))
        return QStringLiteral("Във връзка с подадената от Вас ") + lowerFirst(kind);
    // A kind that starts with neither word follows "заявление" with its own capitals kept.
    return QStringLiteral("Във връзка с подаденото от Вас заявление ") + kind;
}

bool PrintLetter(const LetterRequest &request, const QString &motives, int numDays, const LetterNumber &letter,
                 const Sender &sender, const QString &templatePath, QWidget *parent, report::Delivery delivery)
{
    const QFileInfo chosen(templatePath);
    // A slash marks a file the clerk chose. For "/a/b.rtf" the report is given the name "b.rtf"
    // and the directory "/a"; a bare name is left to the report's usual directories.
    const bool ownFile = templatePath.contains(QLatin1Char('/'));
    const QString letterDate = printtext::date(letter.date);
    // The document is named by the letter's number and date, or by the application's while the
    // letter has no number.
    const QString fileName = letter.number.trimmed().isEmpty()
                                 ? report::documentFileName(QStringLiteral("Уведомително писмо по заявление"),
                                                            request.number, printtext::date(request.date))
                                 : report::documentFileName(QStringLiteral("Уведомително писмо"), letter.number, letterDate);
    report::RtfReport run(ownFile ? chosen.fileName() : templatePath, fileName, report::TemplatePurpose::GenerateDocument);
    run.setDelivery(delivery);
    if (ownFile)
        run.setTemplateDirectories({chosen.absolutePath()});
    run.setVariable(QStringLiteral("c1"), request.applicantName.simplified());
    run.setVariable(QStringLiteral("c2"), printtext::street(request.applicantAddress));
    run.setVariable(QStringLiteral("c3"), request.applicantPlace.trimmed());
    run.setVariable(QStringLiteral("c4"), request.number.trimmed());
    run.setVariable(QStringLiteral("c5"), printtext::date(request.date));
    run.setVariable(QStringLiteral("c6"), ApplicantFamilyName(request.applicantName));
    run.setVariable(QStringLiteral("c7"), motives);
    run.setVariable(QStringLiteral("c8"), QString::number(numDays));
    // Left for the pen when the clerk typed none.
    const QString dots = QStringLiteral("....................");
    run.setVariable(QStringLiteral("c9"), letter.number.trimmed().isEmpty() ? dots : letter.number.trimmed());
    run.setVariable(QStringLiteral("c10"), letterDate.isEmpty() ? dots : letterDate);
    // Added to the same variables as c1 to c10, so it must come before execute.
    setSenderVariables(run.variables(), sender);
    return run.execute(parent);
}
