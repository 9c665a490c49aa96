/*
 * Names the files of generated documents and delivers a written one to the word processor, as a
 * PDF or to a printer. A caller builds a name with documentFileName() or reportFileName(), gets a
 * path from freePath(), writes the file there and passes it to deliver(). The helpers return the
 * path of what was opened, made or printed, and an empty string when there is nothing to announce.
 * On failure they have already told the user through tellWhereWritten(), so their callers stay
 * silent.
 */
#include "document_delivery.h"

#include "office.h"
#include "office_lock.h"
#include "ui/interaction.h"
#include "ui/status_news.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace report {

namespace {

// File names stay readable in every file manager and on a shared folder of Windows.
QString safeFileName(QString name)
{
    // The class covers control characters as well, so a tab or line break inside a name becomes
    // "-" before simplified() could turn it into a space.
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    name.replace(forbidden, QStringLiteral("-"));
    name = name.simplified();
    // A leading dot would hide the file in Linux file managers.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // A Cyrillic letter takes two bytes in UTF-8, so 120 of them make 240. That leaves 15 of the
    // usual 255-byte limit for the " (2)" and the suffix that freePath() adds afterwards.
    if (name.size() > 120)
        name = name.left(120).trimmed();
    return name.isEmpty() ? QStringLiteral("Документ") : name;
}

// A lock that a crashed LibreOffice left goes, so that the reprinted document opens
// without LibreOffice asking about it.
bool lockedByWordProcessor(const QString &folder, const QString &fileName)
{
    const QString lock = officelock::lockPathFor(folder, fileName);
    if (!QFileInfo::exists(lock))
        return false;
    if (officelock::isHeld(lock))
        return true;
    // Asking has a side effect: a lock file nobody holds is deleted here, and the name then counts
    // as free.
    QFile::remove(lock);
    return false;
}

QString openInWordProcessor(const QString &path, QWidget *parent)
{
    Interaction &ui = Interaction::current();
    if (ui.openDocument(path))
        return path;
    // The desktop names no program for the file: LibreOffice opens it as the clerk's
    // own document (the clerk's profile, not the headless one).
    const QString soffice = office::program();
    if (office::showsWindows() && ui.startProgram(soffice, {QStringLiteral("--writer"), path}))
        return path;
    QString why = QStringLiteral("На този компютър няма програма, която да отваря такива документи. Инсталирайте "
                                 "LibreOffice Writer или отворете файла с програма за текстови документи.");
    // A LibreOffice without windows still makes PDFs and prints.
    if (!soffice.isEmpty())
        why += QStringLiteral(" Документът може и да се отпечата с „Печат в PDF“ или „Печат на принтер“.");
    tellWhereWritten(path, why, parent);
    return {};
}

// Each empty return has already shown its message, which is why openPdf() and sendToPrinter() just
// return on it.
QString makePdf(const QString &path, QWidget *parent)
{
    if (office::program().isEmpty()) {
        tellWhereWritten(path, office::missingText(), parent);
        return {};
    }
    QString error;
    const QString pdf = office::convertToPdf(path, QFileInfo(path).absolutePath(), parent, &error);
    if (pdf.isEmpty())
        tellWhereWritten(path, error, parent);
    return pdf;
}

QString openPdf(const QString &path, QWidget *parent)
{
    const QString pdf = makePdf(path, parent);
    if (pdf.isEmpty())
        return {};
    // Without a viewer the PDF still exists, so its path is returned and deliver() announces it
    // all the same.
    if (!Interaction::current().openDocument(pdf))
        tellWhereWritten(pdf, QStringLiteral("PDF файлът е готов, но на този компютър няма програма, която да го покаже."),
                         parent);
    return pdf;
}

// Two copies of pages 1-3 on both sides give: -d PRINTER -n 2 -t TITLE -P 1-3 -o
// sides=two-sided-long-edge -- FILE. The "--" ends the options, so a file name beginning with a
// dash is still taken as a file.
QStringList lpArguments(const Interaction::PrinterChoice &choice, const QString &title, const QString &pdf)
{
    QStringList arguments{QStringLiteral("-d"), choice.printer, QStringLiteral("-n"), QString::number(choice.copies),
                          QStringLiteral("-t"), title};
    if (!choice.pages.isEmpty())
        arguments << QStringLiteral("-P") << choice.pages;
    if (choice.bothSides)
        arguments << QStringLiteral("-o") << QStringLiteral("sides=two-sided-long-edge");
    return arguments << QStringLiteral("--") << pdf;
}

QString sendToPrinter(const QString &path, QWidget *parent)
{
    // Both ways of printing below need the office program, one to make the PDF and the other to
    // print directly, so this is settled before the user is asked for a printer.
    if (office::program().isEmpty()) {
        tellWhereWritten(path, office::missingText(), parent);
        return {};
    }
    const std::optional<Interaction::PrinterChoice> choice =
        Interaction::current().choosePrinter(parent, QStringLiteral("Печат на принтер"));
    // Closing the printer dialog is a choice, not a failure: nothing has been converted yet and no
    // message follows.
    if (!choice)
        return {};
    const QString title = QFileInfo(path).completeBaseName();
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    office::RunResult sent;
    QString printed;
    if (!lp.isEmpty()) {
        // The PDF keeps what the dialog chose (copies, pages, both sides), which the
        // print system applies; it also stays beside the document as what was printed.
        printed = makePdf(path, parent);
        if (printed.isEmpty())
            return {};
        sent = office::run(lp, lpArguments(*choice, title, printed), QStringLiteral("Документът се изпраща на принтера…"),
                           parent, 60 * 1000);
    } else {
        // No PDF is made on this path, so the document itself is returned as what was printed.
        printed = path;
        const office::HeadlessProfile profile;
        sent = office::run(office::program(),
                           profile.arguments() + QStringList{QStringLiteral("--pt"), choice->printer, path},
                           QStringLiteral("LibreOffice изпраща документа на принтера…"), parent, 180 * 1000);
    }
    // Tested before the failure check, because a run the user stopped may also look unfinished and
    // would otherwise bring up an error message.
    if (sent.cancelled)
        return {};
    // Not starting, not finishing and a non-zero exit code all count as not sent; any output of
    // the program is added to the message as the reason.
    if (!sent.started || !sent.finished || sent.exitCode != 0) {
        QString why = QStringLiteral("Документът не беше изпратен на принтера %1.").arg(choice->printer);
        if (!sent.output.isEmpty())
            why += QLatin1Char('\n') + sent.output;
        tellWhereWritten(path, why, parent);
        return {};
    }
    return printed;
}

} // namespace

// Blank parts are left out together with their label: kind "Акт", number "12/3" and no date give
// "Акт N 12-3", the slash being replaced at the end.
QString documentFileName(const QString &kind, const QString &number, const QString &date)
{
    QString name = kind.simplified();
    if (!number.trimmed().isEmpty())
        name += QStringLiteral(" N ") + number.trimmed();
    if (!date.trimmed().isEmpty())
        name += QStringLiteral(" от ") + date.trimmed();
    return safeFileName(name);
}

// The time is written with hyphens since colons are forbidden in names, and year-first order makes
// reports of one name sort by age.
QString reportFileName(const QString &name, const QDateTime &made)
{
    return safeFileName(name.simplified() + QLatin1Char(' ') + made.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
}

// Free means not held open, not absent: an existing file without a held lock gets its own path
// back, so writing there replaces it. If "Act.odt" is held, the result is "Act (2).odt", then "Act
// (3).odt" and so on.
QString freePath(const QString &folder, const QString &baseName, const QString &suffix)
{
    const QString base = safeFileName(baseName);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + suffix : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!lockedByWordProcessor(folder, name))
            return QDir(folder).filePath(name);
    }
}

void tellWhereWritten(const QString &path, const QString &why, QWidget *parent)
{
    Interaction::Message message;
    message.icon = QMessageBox::Information;
    message.title = QStringLiteral("Информация");
    message.text = why + QStringLiteral("\n\nДокументът е записан във файл:\n") + QDir::toNativeSeparators(path);
    message.customButtons = {QStringLiteral("&Отвори папката"), QStringLiteral("&Добре")};
    Interaction &ui = Interaction::current();
    // Answer 0 is the first custom button, which opens the folder; any other answer just ends the
    // message.
    if (ui.showMessage(parent, message) == 0)
        ui.openDocument(QFileInfo(path).absolutePath());
}

QString deliver(const QString &path, Delivery delivery, QWidget *parent)
{
    QString got;
    switch (delivery) {
    case Delivery::Open:
        got = openInWordProcessor(path, parent);
        break;
    case Delivery::Pdf:
        got = openPdf(path, parent);
        break;
    case Delivery::Printer:
        got = sendToPrinter(path, parent);
        if (!got.isEmpty())
            news::tell(QStringLiteral("Изпратено на принтера: %1").arg(QDir::toNativeSeparators(got)));
        // Returns early so that a print job gets only its own status text and not the general one
        // below as well.
        return got;
    }
    // The status bar keeps where the file is after its window has gone.
    if (!got.isEmpty())
        news::printed(got);
    return got;
}

} // namespace report
