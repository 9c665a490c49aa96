// The desktop's wait for a slow server: the windows keep their events, a form appears
// after a second and "Прекъсни" stops waiting; an answer within the second shows nothing.

#include "db/server_wait.h"
#include "support/scripted_dialogs.h"
#include "ui/server_wait_form.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A call that ends when the test says so (or when it is cancelled).
class FakeWait : public fb::ServerWait
{
public:
    explicit FakeWait(Kind kind = Kind::Answer) : m_kind(kind) {}
    Kind kind() const override { return m_kind; }
    int limitSeconds() const override { return 20; }
    bool finished() const override { return m_finished; }
    bool waitFinished(int) override { return m_finished; }
    void onFinished(std::function<void()> notify) override
    {
        m_notify = std::move(notify);
        if (m_finished && m_notify)
            m_notify();
    }
    void cancel() override
    {
        ++cancels;
        finish();
    }
    void finish()
    {
        m_finished = true;
        if (m_notify)
            m_notify();
    }
    int cancels = 0;

private:
    Kind m_kind;
    bool m_finished = false;
    std::function<void()> m_notify;
};

TEST(ServerWait, TheWindowsKeepTheirEventsAndTheFormOffersToStopWaiting)
{
    ScriptedDialogs dialogs;
    FakeWait wait;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    dialogs.expect<ServerWaitForm>([](ServerWaitForm *form) {
        EXPECT_TRUE(form->lblWaiting->text().startsWith(QStringLiteral("Чакам отговор от сървъра на базата данни")));
        EXPECT_TRUE(form->lblSeconds->text().contains(QStringLiteral("до 20 с")));
        ASSERT_TRUE(form->btnStop->isVisibleTo(form));
        form->btnStop->click();
    });
    QElapsedTimer clock;
    clock.start();
    WaitForServerKeepingWindowsPainted(wait);
    EXPECT_EQ(wait.cancels, 1);
    EXPECT_GE(clock.elapsed(), 900) << "the form waits a second before it shows";
    EXPECT_GT(ticks, 10) << "timers ran while the call was waited for";
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST(ServerWait, AConnectIsWaitedForWithoutAStop)
{
    ScriptedDialogs dialogs;
    FakeWait wait(fb::ServerWait::Kind::Connect);
    dialogs.expect<ServerWaitForm>([&wait](ServerWaitForm *form) {
        EXPECT_TRUE(form->lblWaiting->text().startsWith(QStringLiteral("Свързвам се със сървъра на базата данни")));
        EXPECT_FALSE(form->btnStop->isVisibleTo(form));
        // Escape does not end a connect: the form stays until the call has.
        form->reject();
        EXPECT_TRUE(form->isVisible());
        wait.finish();
    });
    WaitForServerKeepingWindowsPainted(wait);
    EXPECT_EQ(wait.cancels, 0);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST(ServerWait, AnAnswerWithinTheSecondShowsNoForm)
{
    // No window is expected: a form that opened would fail the test.
    FakeWait wait;
    QTimer::singleShot(300, [&wait] { wait.finish(); });
    QElapsedTimer clock;
    clock.start();
    WaitForServerKeepingWindowsPainted(wait);
    EXPECT_TRUE(wait.finished());
    EXPECT_LT(clock.elapsed(), 900);
}

} // namespace
