#include "mnemonic_assigner.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

namespace mnemonics {

namespace {

bool isMnemonicCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

} // namespace

QChar letterOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

QString withFreeLetter(const QString &text, QString &taken)
{
    // A menu item's shortcut follows a tab; its letters are not the caption's.
    const qsizetype end = text.contains(QLatin1Char('\t')) ? text.indexOf(QLatin1Char('\t')) : text.size();
    QList<qsizetype> initials, others;
    QChar previous;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&') && i + 1 < end && text.at(i + 1) == QLatin1Char('&')) {
            previous = c;
            ++i;
            continue;
        }
        if (isMnemonicCharacter(c)) {
            // Letters come before digits: Alt+digit is harder to find on a keyboard.
            if (c.isLetter() && (previous.isNull() || !isMnemonicCharacter(previous)))
                initials << i;
            else
                others << i;
        }
        previous = c;
    }
    std::stable_partition(others.begin(), others.end(), [&text](qsizetype i) { return text.at(i).isLetter(); });
    for (qsizetype i : initials + others) {
        const QChar letter = text.at(i).toUpper();
        if (taken.contains(letter))
            continue;
        taken += letter;
        QString marked = text;
        marked.insert(i, QLatin1Char('&'));
        return marked;
    }
    return text;
}

} // namespace mnemonics

namespace {

// The text of an action whose icon text (a tool button's caption) the assigner wrote.
const char *const kIconTextOf = "koventaIconTextOf";

// One caption that can carry a mnemonic, and how to write it back.
struct Caption
{
    QString text;
    std::function<void(const QString &)> write;
};

// Widgets whose inner buttons and labels belong to the widget, not to the form.
bool insideCompositeEditor(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QCalendarWidget *>(w)
            || qobject_cast<const QComboBox *>(w))
            return true;
    }
    return false;
}

template<typename T>
QList<T *> ownWidgets(QWidget *window)
{
    QList<T *> out;
    for (T *w : window->findChildren<T *>()) {
        if (w->window() == window && !insideCompositeEditor(w, window))
            out << w;
    }
    return out;
}

// A toolbar button of a main window whose command is in its menu: the menu has its letter.
bool isMenuCommandButton(const QToolButton *button)
{
    const QAction *action = button->defaultAction();
    if (!action || !qobject_cast<const QToolBar *>(button->parentWidget()))
        return false;
    for (const QObject *o : action->associatedObjects()) {
        if (qobject_cast<const QMenu *>(o))
            return true;
    }
    return false;
}

void addActions(QList<Caption> &out, const QList<QAction *> &actions)
{
    for (QAction *a : actions) {
        if (!a->isSeparator() && !a->text().isEmpty())
            out << Caption{a->text(), [a](const QString &t) { a->setText(t); }};
    }
}

QList<Caption> captionsOf(QWidget *window)
{
    QList<Caption> out;
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        addActions(out, menu->actions());
        return out;
    }
    QList<QAbstractButton *> buttons = ownWidgets<QAbstractButton>(window);
    // Push and tool buttons are a form's commands: they choose first.
    std::stable_partition(buttons.begin(), buttons.end(), [](const QAbstractButton *b) {
        return !b->isCheckable() || qobject_cast<const QToolButton *>(b);
    });
    QList<Caption> checkable;
    for (QAbstractButton *b : std::as_const(buttons)) {
        auto *tool = qobject_cast<QToolButton *>(b);
        if (tool && isMenuCommandButton(tool))
            continue;
        if (tool && tool->defaultAction()) {
            QAction *a = tool->defaultAction();
            // The button's caption with its letter is the action's icon text, which once set no
            // longer follows the action's text: when the form gives the action a new text, the
            // letter is given again to that.
            const QVariant source = a->property(kIconTextOf);
            if (source.isValid() && source.toString() != a->text())
                a->setIconText(QString());
            if (!a->iconText().isEmpty())
                out << Caption{a->iconText(), [a](const QString &t) {
                                   a->setIconText(t);
                                   a->setProperty(kIconTextOf, a->text());
                               }};
            continue;
        }
        if (b->text().isEmpty())
            continue;
        Caption c{b->text(), [b](const QString &t) { b->setText(t); }};
        if (b->isCheckable() && !tool)
            checkable << c;
        else
            out << c;
    }
    // The menu bar after the buttons: a crowded window gives its letters to what is used most.
    for (QMenuBar *bar : ownWidgets<QMenuBar>(window))
        addActions(out, bar->actions());
    for (QTabBar *bar : ownWidgets<QTabBar>(window)) {
        for (int i = 0; i < bar->count(); ++i)
            out << Caption{bar->tabText(i), [bar, i](const QString &t) { bar->setTabText(i, t); }};
    }
    for (QGroupBox *box : ownWidgets<QGroupBox>(window)) {
        if (!box->title().isEmpty())
            out << Caption{box->title(), [box](const QString &t) { box->setTitle(t); }};
    }
    out += checkable;
    for (QLabel *label : ownWidgets<QLabel>(window)) {
        if (!label->buddy() || label->text().isEmpty() || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            continue;
        out << Caption{label->text(), [label](const QString &t) { label->setText(t); }};
    }
    return out;
}

} // namespace

void MnemonicAssigner::assign(QWidget *window)
{
    const QList<Caption> captions = captionsOf(window);
    QString taken;
    for (const Caption &c : captions) {
        const QChar letter = mnemonics::letterOf(c.text);
        if (!letter.isNull() && !taken.contains(letter))
            taken += letter;
    }
    for (const Caption &c : captions) {
        if (!mnemonics::letterOf(c.text).isNull())
            continue;
        const QString marked = mnemonics::withFreeLetter(c.text, taken);
        if (marked != c.text)
            c.write(marked);
    }
}

bool MnemonicAssigner::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Show:
        if (widget->isWindow())
            assign(widget);
        break;
    // A caption changed in an open window: a button's, label's, group's or tab's text asks its
    // layout for room; an action's text reaches its tool button, menu bar or menu.
    case QEvent::LayoutRequest:
    case QEvent::ActionChanged:
        if (widget->window()->isVisible())
            assignLater(widget->window());
        break;
    default:
        break;
    }
    return false;
}

void MnemonicAssigner::assignLater(QWidget *window)
{
    if (m_pending.contains(window))
        return;
    const bool first = m_pending.isEmpty();
    m_pending << window;
    if (!first)
        return;
    // Once for every window whose captions changed meanwhile, after the form's handler is done.
    QTimer::singleShot(0, this, [this] {
        const QList<QPointer<QWidget>> windows = std::exchange(m_pending, {});
        for (const QPointer<QWidget> &w : windows) {
            if (w && w->isVisible())
                assign(w);
        }
    });
}
