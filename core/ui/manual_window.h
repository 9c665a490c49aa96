#pragma once

#include <QDialog>
#include <QString>
#include <QTextBrowser>

class QAction;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The pages of the built manual as the help window shows them: without the column of
// contents each page carries for a browser (the window has its own), the screenshots no
// wider than the window.
class ManualBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl &name) override;
};

// The program's own help window over the manual installed in share/koventa/manual: the
// contents (pages and their sections) beside the page, links and pictures followed, back and
// forward, search in the page, and "Отвори в браузъра" for the desktop's browser. F1 and
// "Помощ" → "Ръководство" open it at the section of the window the clerk is in, with or
// without a program for HTML on the desktop.
class ManualWindow : public QDialog
{
    Q_OBJECT
public:
    // `folder`: the built manual (manual::folder()).
    explicit ManualWindow(const QString &folder, QWidget *parent = nullptr);

    // Shows `target` ("page" or "page#section"; the contents when the page is unknown).
    void openAt(const QString &target);
    // The page shown ("page" or "page#section" as it was opened or followed).
    QString shownTarget() const;

    // The one help window of the program over `caller` (made or moved there, so that a
    // modal caller does not block it), shown at `target` and given the keyboard.
    static ManualWindow *showOver(QWidget *caller, const QString &folder, const QString &target);
    // The one help window, if it is open.
    static ManualWindow *current();

    QTreeWidget *tvContents = nullptr;
    ManualBrowser *browser = nullptr;
    QAction *actBack = nullptr;
    QAction *actForward = nullptr;
    QAction *actContents = nullptr;
    QLineEdit *edFind = nullptr;
    QAction *actFindNext = nullptr;
    QAction *actFindPrevious = nullptr;
    QAction *actOpenInBrowser = nullptr;
    QLabel *lblFound = nullptr;

    // Looks for the search box's text from the selection on; false (and says so) when the
    // page does not have it.
    bool findNext(bool backwards = false);
    // Hands the page shown to the desktop's browser through the seam; says so when it cannot.
    bool openInBrowser();

private:
    void loadContents();
    void contentsChosen(QTreeWidgetItem *item);
    void sourceChanged(const QUrl &url);
    void linkClicked(const QUrl &url);
    QUrl urlOf(const QString &target) const;
    static QString targetOf(const QUrl &url);

    QString m_folder;
};
