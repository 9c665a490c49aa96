/*
 * Answers modal windows from the current script, or fails the test and closes them. The guard's
 * filter sees the Show event of a top-level modal widget and passes the widget to the script in
 * g_current, which picks a step and queues it on a zero timer. The step thus runs inside the
 * window's own event loop, once showing is over. Scripts chain through m_previous, so they must be
 * destroyed in the reverse order of their construction.
 */
#include "scripted_dialogs.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

ScriptedDialogs *g_current = nullptr;

QString describe(QWidget *window)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
}

// Ends a window's modal loop; only from within that loop, so exec() returns.
void closeLater(QWidget *window)
{
    // The window is the timer's context, so the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible())
            return;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    });
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(g_current)
{
    g_current = this;
}

ScriptedDialogs::~ScriptedDialogs()
{
    g_current = m_previous;
    for (const Step &step : std::as_const(m_steps))
        ADD_FAILURE() << "The test expected a " << step.type.toStdString() << " window that never opened";
}

ScriptedDialogs *ScriptedDialogs::current()
{
    return g_current;
}

void ScriptedDialogs::windowOpened(QWidget *window)
{
    // Queued steps come before the function of answerEvery(), which takes over once they run out.
    if (m_every && m_steps.isEmpty()) {
        const std::function<void(QWidget *)> every = m_every;
        QTimer::singleShot(0, window, [window, every] {
            every(window);
            closeLater(window);
        });
        return;
    }
    if (m_steps.isEmpty()) {
        ModalWindowGuard::refuse(window, QStringLiteral("no window was expected"));
        return;
    }
    if (!m_steps.first().matches(window)) {
        ModalWindowGuard::refuse(window, QStringLiteral("a %1 was expected").arg(m_steps.first().type));
        return;
    }
    // Taken off the list before it runs, so a window opened inside step.run() meets the next step.
    const Step step = m_steps.takeFirst();
    QTimer::singleShot(0, window, [window, step] {
        step.run(window);
        closeLater(window);
    });
}

bool ModalWindowGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->isModal()) {
            if (ScriptedDialogs *script = ScriptedDialogs::current())
                script->windowOpened(w);
            else
                refuse(w, QStringLiteral("the test has no script of windows"));
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalWindowGuard::refuse(QWidget *window, const QString &why)
{
    ADD_FAILURE() << "A window opened that the test did not expect (" << why.toStdString()
                  << "): " << describe(window).toStdString();
    closeLater(window);
}
