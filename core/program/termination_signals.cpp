#include "termination_signals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read by the event loop.
int s_pipe[2] = {-1, -1};
volatile std::sig_atomic_t s_requested = 0;

void onSignal(int signalNumber)
{
    // Only what is safe in a signal handler: a flag and one byte into the socket.
    s_requested = signalNumber;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[0], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pipe) != 0)
        return;
    // A burst of signals must never block the handler.
    ::fcntl(s_pipe[0], F_SETFL, ::fcntl(s_pipe[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(s_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

namespace {

// The database engine's threads must never take these signals: one interrupted in
// a wait left the engine spinning when the program detached. They are blocked in
// the calling thread, so every thread started from it later (the engine's too)
// inherits the block, and one thread of ours takes them with sigwait.
void takeSignalsInOwnThread()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : kSignals)
        sigaddset(&set, signalNumber);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (;;) {
            int signalNumber = 0;
            if (sigwait(&set, &signalNumber) == 0)
                onSignal(signalNumber);
        }
    }).detach();
}

} // namespace

TerminationSignals *TerminationSignals::install()
{
    static TerminationSignals *instance = new TerminationSignals(QCoreApplication::instance());
    if (s_pipe[0] < 0)
        return instance;
    static std::once_flag once;
    std::call_once(once, takeSignalsInOwnThread);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
    return instance;
}

int TerminationSignals::requestedSignal()
{
    return int(s_requested);
}

void TerminationSignals::closeModalWindowsOnRequest()
{
    TerminationSignals *instance = install();
    connect(instance, &TerminationSignals::requested, instance, &TerminationSignals::closeModalWindows,
            Qt::UniqueConnection);
}

void TerminationSignals::closeModalWindows()
{
    QCoreApplication::instance()->installEventFilter(this);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}

bool TerminationSignals::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        // Queued: the dialog's own loop must be running for the rejection to end it.
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
            QTimer::singleShot(0, dialog, &QDialog::reject);
    }
    return QObject::eventFilter(watched, event);
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    if (::read(s_pipe[1], &byte, 1) == 1)
        emit requested(static_cast<unsigned char>(byte));
}
