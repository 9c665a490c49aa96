#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;

namespace fb {
class ServerWait;
}

// "Чакам сървъра на базата данни…": shown while a call to the server stays unanswered,
// with the seconds waited and "Прекъсни", which stops waiting. It closes by itself when
// the call has finished, answered or given up.
class ServerWaitForm : public QDialog
{
    Q_OBJECT
public:
    ServerWaitForm(fb::ServerWait &wait, qint64 waitedMs, QWidget *parent = nullptr);

    QLabel *lblWaiting = nullptr;
    QLabel *lblSeconds = nullptr;
    QPushButton *btnStop = nullptr;

    void reject() override;

private:
    void showSeconds();
    void btnStopClick();

    fb::ServerWait &m_wait;
    QElapsedTimer m_clock;
    qint64 m_waitedBefore;
};

// The desktop's wait (Interaction::waitForServer): the windows keep painting while the
// clerk's input waits for the answer; after a second the form above appears.
void WaitForServerKeepingWindowsPainted(fb::ServerWait &wait);
