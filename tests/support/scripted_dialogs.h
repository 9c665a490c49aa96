#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

// The program's own modal windows (forms it opens with exec()) answered from a
// script, in the order they are expected. A window that opens while no step
// expects it fails the test at once and is closed, so no test waits on a window
// nobody answers; a step still waiting when the script ends fails the test too.
// Each script is in force from its construction to its end.
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // The next modal window is a D: fn fills and closes it (it is rejected if fn
    // leaves it open). Windows that fn itself opens take the next steps.
    template<typename D>
    void expect(std::function<void(D *)> fn)
    {
        m_steps.append({QString::fromLatin1(D::staticMetaObject.className()),
                        [](QWidget *w) { return qobject_cast<D *>(w) != nullptr; },
                        [fn](QWidget *w) { fn(qobject_cast<D *>(w)); }});
    }
    bool allAnswered() const { return m_steps.isEmpty(); }
    // Every modal window, however many open, goes to fn (and is rejected if fn leaves it
    // open); for a test that walks windows it does not know one by one.
    void answerEvery(std::function<void(QWidget *)> fn) { m_every = std::move(fn); }

    // The script in force, or nullptr.
    static ScriptedDialogs *current();
    // Called for every modal window that opens: runs its step (once the window's
    // own event loop runs) or fails the test.
    void windowOpened(QWidget *window);

private:
    struct Step
    {
        QString type;
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> run;
    };
    QList<Step> m_steps;
    std::function<void(QWidget *)> m_every;
    ScriptedDialogs *m_previous;
};

// Watches every window of the test binary (installed once, by the test's main):
// a modal window goes to the script in force; without one it fails the test.
class ModalWindowGuard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Fails the test because of a window nobody expected, and closes it.
    static void refuse(QWidget *window, const QString &why);
};
