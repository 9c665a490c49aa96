/*
 * Keeps the windows painted while a server call is unanswered: first in a bare event loop, then,
 * if the call outlasts the delay, behind a modal form that counts the seconds. In both stages the
 * callback given to the wait posts the end of the loop or form to the event queue, and it is
 * cleared before the object it captures is destroyed. Cancelling only asks the call to stop; the
 * form stays until the call has finished.
 */
#include "server_wait_form.h"

#include "db/server_wait.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Before this the clerk sees only the windows kept painted: most slow answers come sooner.
constexpr int kFormDelayMs = 1000;

} // namespace

ServerWaitForm::ServerWaitForm(fb::ServerWait &wait, qint64 waitedMs, QWidget *parent)
    : QDialog(parent)
    , m_wait(wait)
    , m_waitedBefore(waitedMs)
{
    setWindowTitle(QStringLiteral("Ковента"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    lblWaiting = new QLabel(wait.kind() == fb::ServerWait::Kind::Connect
                                ? QStringLiteral("Свързвам се със сървъра на базата данни…")
                                : QStringLiteral("Чакам отговор от сървъра на базата данни…"),
                            this);
    layout->addWidget(lblWaiting);
    auto *bar = new QProgressBar(this);
    // An empty range makes Qt draw a busy bar, since the moment of the answer is unknown.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    lblSeconds = new QLabel(this);
    layout->addWidget(lblSeconds);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnStop = new QPushButton(QStringLiteral("Прекъсни"), this);
    btnStop->setVisible(wait.canCancel());
    row->addWidget(btnStop);
    layout->addLayout(row);
    connect(btnStop, &QPushButton::clicked, this, &ServerWaitForm::btnStopClick);

    m_clock.start();
    auto *tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, &ServerWaitForm::showSeconds);
    tick->start(1000);
    showSeconds();
    setMinimumWidth(360);
}

void ServerWaitForm::showSeconds()
{
    // The time before the form opened counts too: 1000 ms earlier plus 2500 ms here shows 3.
    const qint64 seconds = (m_waitedBefore + m_clock.elapsed()) / 1000;
    if (m_wait.limitSeconds() <= 0) {
        lblSeconds->setText(QStringLiteral("%1 с").arg(seconds));
        return;
    }
    const QString limit = m_wait.kind() == fb::ServerWait::Kind::Connect
                              ? QStringLiteral("до %1 с, след това връзката се отказва")
                              : QStringLiteral("до %1 с, след това действието се прекъсва");
    lblSeconds->setText(QStringLiteral("%1 с (%2)").arg(seconds).arg(limit.arg(m_wait.limitSeconds())));
}

void ServerWaitForm::btnStopClick()
{
    m_wait.cancel();
    // The disabled button also tells reject() that a stop was already requested, so a second
    // Escape does not cancel again.
    btnStop->setEnabled(false);
    lblWaiting->setText(QStringLiteral("Прекъсвам чакането на сървъра…"));
}

void ServerWaitForm::reject()
{
    // Escape and closing stop waiting as the button does; the form goes when the call has.
    if (m_wait.finished())
        QDialog::reject();
    else if (m_wait.canCancel() && btnStop->isEnabled())
        btnStopClick();
}

void WaitForServerKeepingWindowsPainted(fb::ServerWait &wait)
{
    QElapsedTimer clock;
    clock.start();
    {
        QEventLoop loop;
        // Queued, so that a call finishing just before exec() still ends the loop once it runs; a
        // direct quit() would be lost by then.
        wait.onFinished([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
        QTimer::singleShot(kFormDelayMs, &loop, &QEventLoop::quit);
        if (!wait.finished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // The callback holds a reference to loop, which dies with this block.
        wait.onFinished({});
    }
    if (wait.finished())
        return;
    ServerWaitForm form(wait, clock.elapsed(), QApplication::activeWindow());
    wait.onFinished([&form] { QMetaObject::invokeMethod(&form, &QDialog::accept, Qt::QueuedConnection); });
    if (!wait.finished())
        form.exec();
    wait.onFinished({});
}
