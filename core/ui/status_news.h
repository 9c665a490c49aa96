#pragma once

#include <QObject>
#include <QString>

// What the clerk's last action achieved, told where the clerk looks next: the main
// window's status bar. Forms call the functions below; the main window shows what
// `board()` announces. Without a main window (a test, Tervona) the news goes nowhere.
namespace news {

class Board : public QObject
{
    Q_OBJECT
signals:
    void told(const QString &text);
};

Board &board();

// Any short sentence.
void tell(const QString &text);
// A record written to the database: "Записано: <what>".
void saved(const QString &what);
// A document issued under its outgoing number: "Издаден документ N <number>: <what>".
void numberIssued(const QString &number, const QString &what);
// A document written from its template and handed to the desktop to open and print.
void printed(const QString &path);

} // namespace news
