#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace report {

// Where a printed document goes once it is written: "Печат" opens it in the word
// processor, "Печат в PDF" makes a PDF beside it and opens that, "Печат на принтер"
// sends it to a printer chosen in the print dialog.
enum class Delivery { Open, Pdf, Printer };

// A file name for a printed document: its kind, number and date ("Разрешение N 42 от
// 10.03.2026"), or a report's name and the time it was made ("Изтичащи срокове
// 2026-03-10 14-05-33"); characters no file name may hold are replaced.
QString documentFileName(const QString &kind, const QString &number, const QString &date);
QString reportFileName(const QString &name, const QDateTime &made = QDateTime::currentDateTime());
// A name no file of the folder that a word processor holds open has: "<name>.rtf", or
// "<name> (2).rtf" ... while LibreOffice's lock file ".~lock.<name>#" says it is open
// (a lock that a crashed LibreOffice of this computer left behind does not).
QString freePath(const QString &folder, const QString &baseName, const QString &suffix);

// Hands the written document to the clerk. Every way that fails says in Bulgarian what
// happened and where the file is, with a button that opens its folder.
// - Open: the desktop's program for it; when the desktop has none, LibreOffice if it is
//   installed; else the message.
// - Pdf: LibreOffice converts it (the window goes on working, with progress and
//   "Отказ"); the PDF is opened, or its place is told.
// - Printer: the print dialog, then the PDF sent with the print system's lp (copies,
//   pages and both sides as chosen); without lp LibreOffice prints it to that printer.
// Returns the file the clerk got (the document or its PDF), empty when nothing came of it.
QString deliver(const QString &path, Delivery delivery, QWidget *parent);

// Tells where a file was written, with the button that opens its folder.
void tellWhereWritten(const QString &path, const QString &why, QWidget *parent);

} // namespace report
