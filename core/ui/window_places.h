#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

// Every window of the program opens whole on the screen it is on, in the size and place
// the clerk last left it (kept per user), and when a dialog closes the window that opened
// it has the keyboard again, with or without a window manager. Installed on the
// application, it watches the windows being shown and hidden; the forms do nothing.
class WindowPlaces : public QObject
{
    Q_OBJECT
public:
    // `settingsFile`: the INI file the places are kept in; `user`: whose places are read and
    // written (the logged-in user, empty before the login).
    WindowPlaces(QString settingsFile, std::function<QString()> user, QObject *parent = nullptr);
    ~WindowPlaces() override;

    // The one installed on the application, if any.
    static WindowPlaces *installed();
    // Puts a window where its user left it: for the main window, shown before the login.
    void placeAgain(QWidget *window);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The window's name in the settings: its class, and for a window of a general class
    // its object name or title.
    static QString keyOf(const QWidget *window);
    // `wanted` moved and shrunk to lie inside `available`, never below `minimum`.
    static QRect fitted(const QRect &wanted, const QSize &minimum, const QRect &available);

private:
    void place(QWidget *window);
    // Moves a shown window whose window manager's frame reaches off the screen back inside.
    static void correctFrame(QWidget *window);
    void remember(QWidget *window);
    void giveKeyboardBack(QWidget *closed);
    QString settingsKey(const QWidget *window) const;

    QString m_settingsFile;
    std::function<QString()> m_user;
    QHash<const QWidget *, QPointer<QWidget>> m_callers;
};
