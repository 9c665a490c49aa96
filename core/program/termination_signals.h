#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program in order when it is asked to from outside: SIGTERM when the
// desktop session ends, SIGINT from a terminal, SIGHUP when the terminal goes.
//
// The database client library puts handlers of its own on these signals the
// first time it attaches; they shut its engine down under the running program,
// which then stays open on a dead connection and hangs when it finally
// detaches. Installed after the first attachment, these handlers take their
// place and turn the signal into `requested`, delivered through the event loop,
// so that the program leaves its event loop and closes its database normally.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Puts the handlers on the signals (again, if the library has replaced
    // them); the one instance lives as long as the application.
    static TerminationSignals *install();

    // The last signal received, 0 before any: for work that runs outside the
    // event loop and asks between its steps.
    static int requestedSignal();

    // Before the main event loop runs, the program waits in modal windows (the
    // login, its messages, the connection settings) that leaving the event loop
    // does not end. After a request every modal window is rejected, and so is any
    // shown later, so that the code waiting on them returns and the program ends.
    static void closeModalWindowsOnRequest();

signals:
    void requested(int signalNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TerminationSignals(QObject *parent);
    void readSignal();
    void closeModalWindows();

    QSocketNotifier *m_notifier = nullptr;
};
