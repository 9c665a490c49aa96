#pragma once

#include <QChar>
#include <QObject>
#include <QString>

class QWidget;

// Gives every button, check box, group box, labelled field, tab and menu item a mnemonic
// (Alt+letter) of its own window when its text has none, as a desktop's accelerator manager
// does: the forms keep their captions as the clerks know them, and a caption written with
// "&" keeps its letter. Installed on the application, it assigns each window's letters when
// the window is shown: the buttons first, then the menu bar, tabs, group boxes, check boxes and the labels
// of fields; each takes the first free initial of its words, else its first free letter.
class MnemonicAssigner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Assigns the letters of one window (a dialog, a main window or a menu).
    static void assign(QWidget *window);
};

namespace mnemonics {

// The mnemonic letter of a caption, upper case; null when it has none ("&&" is a plain "&").
QChar letterOf(const QString &text);
// The caption with the first free letter (of `taken`, upper case) marked, preferring the
// initials of its words; the caption as it is when every letter is taken.
QString withFreeLetter(const QString &text, QString &taken);

} // namespace mnemonics
