#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// Lets a clerk whose keyboard is in its Latin layout reach the Cyrillic mnemonics: Qt
// matches a mnemonic by the character the key produces, so Alt+D opens nothing where the
// button says "&Да". Installed on the application, this filter takes a key press that no
// shortcut took, and for each Bulgarian layout in turn (keyboard::bulgarianLayouts():
// traditional phonetic, BDS, new phonetic) offers the shortcuts the Cyrillic letter on that
// key, until one answers. The same holds for the letters of an open menu, of the menu bar
// after Alt, and of a message box's buttons, which take the letter without Alt.
class LatinMnemonics : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool offerAsShortcut(QWidget *receiver, QKeyEvent *event);
    bool offerToMenuOrMessageBox(QWidget *receiver, QKeyEvent *event);

    bool m_resending = false;
};
