#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// LibreOffice as the program's converter and printer of documents. It runs headless in
// a QProcess of its own, on a private profile, so that a LibreOffice the clerk has open
// neither blocks the conversion nor sees it; while it works the event loop goes on (the
// window repaints and the clerk may cancel).
namespace office {

// LibreOffice's program on the search path ("soffice", then "libreoffice"); empty when
// it is not installed.
QString program();

// What became of a run of an external program.
struct RunResult
{
    bool started = false;
    bool finished = false;  // ended by itself (not cancelled, not out of time)
    bool cancelled = false; // the clerk pressed "Отказ"
    int exitCode = -1;
    QString output; // what it wrote, its errors after its output
};

// Runs the program with its arguments (never through a shell) without blocking the
// event loop. With a parent, a progress window with the text and "Отказ" shows while
// it runs; without one (the command line) nothing is shown. Ended after timeoutMs.
RunResult run(const QString &program, const QStringList &arguments, const QString &progressText, QWidget *parent,
              int timeoutMs);

// The arguments that start LibreOffice headless on the program's private profile; the
// profile stays locked while the returned object lives (another conversion at the same
// time gets a profile of its own).
class HeadlessProfile
{
public:
    HeadlessProfile();
    ~HeadlessProfile();
    HeadlessProfile(const HeadlessProfile &) = delete;
    HeadlessProfile &operator=(const HeadlessProfile &) = delete;

    QStringList arguments() const;

private:
    struct Private;
    Private *d;
};

// Converts the document to PDF in the folder given; returns the PDF's path, or empty
// with the reason in *error (in Bulgarian). LibreOffice must be installed.
QString convertToPdf(const QString &source, const QString &outputDirectory, QWidget *progressParent, QString *error);

// Whether the installed LibreOffice can show a document in a window: its "nogui" build
// (libreoffice-writer-nogui) converts and prints but never opens a window.
bool showsWindows();

// The message when LibreOffice is missing.
QString missingText();

} // namespace office
