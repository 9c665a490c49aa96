#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QStringList>

class QFontMetrics;
class QPushButton;

// The text with break opportunities (zero-width spaces) between the letters of every
// word wider than maxWidth, so that a long unbroken name wraps instead of being cut.
QString WrappableText(const QString &text, const QFontMetrics &metrics, int maxWidth);

// The dialog behind a message with buttons of its own, laid out the way the
// desktop's classic message dialog is: icon at the upper left, text wrapped to
// at most half the screen width, a centred row of equal buttons named
// "Button0", "Button1", ..., every measure taken from the font's average
// character size. exec() returns the index of the pressed button; Escape and
// closing the window press the last one.
class MessageForm : public QDialog
{
    Q_OBJECT
public:
    MessageForm(const QString &text, const QString &caption, QMessageBox::Icon icon,
                const QStringList &buttonCaptions, QWidget *parent = nullptr);

    QPushButton *button(int index) const { return m_buttons.value(index); }
    qsizetype buttonCount() const { return m_buttons.size(); }

    void reject() override;

private:
    void buttonClicked(int index);

    QList<QPushButton *> m_buttons;
};
