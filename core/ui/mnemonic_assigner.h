#pragma once

#include <QChar>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Gives every button, check box, group box, labelled field, tab and menu item a mnemonic
// (Alt+letter) of its own window when its text has none, as a desktop's accelerator manager
// does: the forms keep their captions as the clerks know them, and a caption written with
// "&" keeps its letter. Installed on the application, it assigns each window's letters when
// the window is shown: the buttons first, then the menu bar, tabs, group boxes, check boxes and the labels
// of fields; each takes the first free initial of its words, else its first free letter.
// A caption the form changes while its window is open ("Старт" becoming "Стоп", a label
// naming another number) gets its letter again a moment later: a changed caption asks its
// layout for room, and the request tells the assigner which window to look at again.
class MnemonicAssigner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Assigns the letters of one window (a dialog, a main window or a menu).
    static void assign(QWidget *window);

private:
    // Assigns the window's letters again once the events now queued are handled.
    void assignLater(QWidget *window);

    QList<QPointer<QWidget>> m_pending;
};

namespace mnemonics {

// The mnemonic letter of a caption, upper case; null when it has none ("&&" is a plain "&").
QChar letterOf(const QString &text);
// The caption with the first free letter (of `taken`, upper case) marked, preferring the
// initials of its words; the caption as it is when every letter is taken.
QString withFreeLetter(const QString &text, QString &taken);

} // namespace mnemonics
