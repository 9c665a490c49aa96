#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

// The user's manual (docs/manual, built to HTML and installed in share/koventa/manual):
// "Помощ" → "Ръководство" and F1 open it in the program's own help window (manual_window.h)
// at the section about the window the clerk is in.
namespace manual {

// What tells about each window, by the window's class: its page (the file name without
// ".html") and, where the page has one about the window, its section: "page#section".
const QHash<QString, QString> &pagesOfWindows();
// What tells about a window: its "manualPage" property when it sets one, else its class's
// entry, else that of the window that opened it; the contents ("index") when none does.
QString pageFor(const QWidget *window);
// The folder of the installed manual; empty when the manual is not installed.
QString folder();
// The HTML file of a page ("page" or "page#section"; the contents for an unknown page);
// empty when not installed.
QString pageFile(const QString &page);
// Opens the help window over `over` at `target` ("page" or "page#section"); says so when
// the manual is not installed.
bool open(const QString &target, QWidget *over = nullptr);
// Opens the help window at the section of the window the clerk is in (the modal one, else
// the active one, else `fallback`).
bool openForActiveWindow(QWidget *fallback = nullptr);

} // namespace manual

// F1 in any window opens the manual at that window's page. Installed on the application.
class ManualKey : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
