#include "latin_mnemonics.h"

#include "bulgarian_layouts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <functional>

// QtGui's entry that runs a key through the shortcut map as if typed (QTest delivers its
// keys through it). Qt has no public way to offer a key of another layout to the map.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace {

// The character of the US key the event comes from; null for a key that carries no letter
// in a Bulgarian layout, and for a key that typed a Cyrillic letter itself.
QChar latinKeyOf(const QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(u'a' + (key - Qt::Key_A));
    switch (key) {
    case Qt::Key_QuoteLeft:
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight:
    case Qt::Key_Backslash:
    case Qt::Key_Semicolon:
    case Qt::Key_Apostrophe:
    case Qt::Key_Comma:
    case Qt::Key_Period:
    case Qt::Key_Slash:
        return QChar(key);
    default:
        return {};
    }
}

int mnemonicKey(const QString &text)
{
    const QKeySequence sequence = QKeySequence::mnemonic(text);
    return sequence.isEmpty() ? 0 : sequence[0].key();
}

int keyOf(QChar letter)
{
    return letter.toUpper().unicode();
}

// Whether an open menu or the menu bar has an item with that letter as its mnemonic.
bool hasItemWith(const QWidget *menu, QChar letter)
{
    for (const QAction *action : menu->actions()) {
        if (action->isVisible() && action->isEnabled() && mnemonicKey(action->text()) == keyOf(letter))
            return true;
    }
    return false;
}

bool hasButtonWith(const QMessageBox *box, QChar letter)
{
    for (const QAbstractButton *button : box->buttons()) {
        const QKeySequence shortcut = button->shortcut();
        if (!shortcut.isEmpty() && shortcut[0].key() == keyOf(letter))
            return true;
    }
    return false;
}

} // namespace

bool LatinMnemonics::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_resending || !watched->isWidgetType())
        return false;
    // Offered again at each parent the press travels up to: a key no shortcut took stays so.
    auto *key = static_cast<QKeyEvent *>(event);
    if (latinKeyOf(key).isNull())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers == Qt::AltModifier)
        return offerAsShortcut(receiver, key);
    if (modifiers == Qt::NoModifier)
        return offerToMenuOrMessageBox(receiver, key);
    return false;
}

bool LatinMnemonics::offerAsShortcut(QWidget *receiver, QKeyEvent *event)
{
    for (QChar letter : keyboard::cyrillicCandidates(latinKeyOf(event))) {
        if (qt_sendShortcutOverrideEvent(receiver, event->timestamp(), keyOf(letter), Qt::AltModifier, QString(letter),
                                         false, 1)) {
            event->accept();
            return true;
        }
    }
    return false;
}

bool LatinMnemonics::offerToMenuOrMessageBox(QWidget *receiver, QKeyEvent *event)
{
    QWidget *target = nullptr;
    std::function<bool(QChar)> answers;
    if (auto *menu = qobject_cast<QMenu *>(receiver)) {
        target = menu;
        answers = [menu](QChar c) { return hasItemWith(menu, c); };
    } else if (auto *bar = qobject_cast<QMenuBar *>(receiver); bar && bar->hasFocus()) {
        // The menu bar has the keys after Alt alone was pressed and let go.
        target = bar;
        answers = [bar](QChar c) { return hasItemWith(bar, c); };
    } else if (auto *box = qobject_cast<QMessageBox *>(receiver->window())) {
        target = box;
        answers = [box](QChar c) { return hasButtonWith(box, c); };
    }
    if (!target)
        return false;
    for (QChar letter : keyboard::cyrillicCandidates(latinKeyOf(event))) {
        if (!answers(letter))
            continue;
        QKeyEvent cyrillic(QEvent::KeyPress, keyOf(letter), Qt::NoModifier, QString(letter));
        m_resending = true;
        QCoreApplication::sendEvent(target, &cyrillic);
        m_resending = false;
        event->accept();
        return true;
    }
    return false;
}
