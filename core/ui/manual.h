#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

// The user's manual (docs/manual, built to HTML and installed in share/koventa/manual):
// "Помощ" → "Ръководство" and F1 open it at the page of the window the clerk is in.
namespace manual {

// The page (file name without ".html") that tells about each window, by the window's class.
const QHash<QString, QString> &pagesOfWindows();
// The page of a window: its "manualPage" property when it sets one, else its class's page,
// else the page of the window that opened it; the contents when none tells about it.
QString pageFor(const QWidget *window);
// The folder of the installed manual; empty when the manual is not installed.
QString folder();
// The HTML file of a page (the contents for an unknown page); empty when not installed.
QString pageFile(const QString &page);
// Opens the page through the seam with the desktop's browser; says so when it cannot.
bool open(const QString &page);
// Opens the page of the window the clerk is in (the modal one, else the active one, else `fallback`).
bool openForActiveWindow(const QWidget *fallback = nullptr);

} // namespace manual

// F1 in any window opens the manual at that window's page. Installed on the application.
class ManualKey : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
