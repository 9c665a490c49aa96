#include "form_opening_guard.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QThread>

#include <atomic>

namespace {

// Failures shown so far; a dialog made before the last of them was made for an action
// that failed.
std::atomic<quint64> s_failuresShown = 0;

int actionLoopLevel()
{
    // The main window's loop at least: what is made before it runs belongs to the start.
    return qMax(1, QThread::currentThread()->loopLevel());
}

} // namespace

FormOpeningGuard::FormOpeningGuard(QObject *parent)
    : QObject(parent)
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &FormOpeningGuard::forgetEndedActions,
                Qt::DirectConnection);
}

void FormOpeningGuard::failureShown()
{
    ++s_failuresShown;
}

bool FormOpeningGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // What a form's constructor does first: a title, a layout, its first widgets.
    case QEvent::ChildAdded:
    case QEvent::WindowTitleChange:
        noteMaking(watched);
        break;
    case QEvent::Show:
        return refuseUnread(watched);
    default:
        break;
    }
    return false;
}

void FormOpeningGuard::noteMaking(QObject *watched)
{
    if (!watched->isWidgetType() || m_making.contains(watched))
        return;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow() || dialog->isVisible() || dialog->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    m_making.insert(watched, {dialog, s_failuresShown, actionLoopLevel()});
    connect(dialog, &QObject::destroyed, this, [this, watched] { m_making.remove(watched); });
}

bool FormOpeningGuard::refuseUnread(QObject *watched)
{
    const auto it = m_making.constFind(watched);
    if (it == m_making.constEnd())
        return false;
    const Making making = *it;
    m_making.erase(it);
    QDialog *dialog = making.dialog;
    if (!dialog || making.failuresBefore == s_failuresShown)
        return false;
    // Never on the screen: its event loop, which exec() is about to run, ends it at once.
    dialog->setAttribute(Qt::WA_DontShowOnScreen, true);
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
            dialog->reject();
            dialog->setAttribute(Qt::WA_DontShowOnScreen, false);
        },
        Qt::QueuedConnection);
    return true;
}

void FormOpeningGuard::forgetEndedActions()
{
    if (m_making.isEmpty())
        return;
    const int level = QThread::currentThread()->loopLevel();
    for (auto it = m_making.begin(); it != m_making.end();) {
        if (!it->dialog || level <= it->loopLevel)
            it = m_making.erase(it);
        else
            ++it;
    }
}

void InstallFormOpeningGuard(QApplication &app)
{
    app.installEventFilter(new FormOpeningGuard(&app));
}
