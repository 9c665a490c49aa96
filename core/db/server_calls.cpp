#include "server_calls.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace fb {
namespace {

using Clock = std::chrono::steady_clock;
using engine::CallEnd;

// How long the windows' thread simply waits before it lets the presenter keep the
// windows painted: most calls are answered well within it.
constexpr auto kShortWait = std::chrono::milliseconds(150);
// After the clerk stopped waiting: how long the server has to answer the cancel before
// the attachment is closed.
constexpr auto kCancelGrace = std::chrono::seconds(2);
// How often the watchdog looks at the calls in flight.
constexpr auto kWatchInterval = std::chrono::milliseconds(200);

// Closes the attachment of a call that the server leaves unanswered. A server that is
// stopped or cut off never answers, and the client library would wait in the kernel for
// as long as the socket lives; closing the connection on the client's side is what makes
// that call return (a cancel request would need the server's answer too).
class Watchdog
{
public:
    // Never destroyed: a call still hanging when the program ends must not hold its exit.
    static Watchdog &instance()
    {
        static auto *watchdog = new Watchdog;
        return *watchdog;
    }

    int watch(EngineHandle attachment, int seconds)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        const int id = ++m_lastId;
        const auto deadline = seconds > 0 ? Clock::now() + std::chrono::seconds(seconds) : Clock::time_point::max();
        m_calls.push_back({id, attachment, deadline});
        return id;
    }

    CallEnd unwatch(int id)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_calls.begin(), m_calls.end(), [id](const Call &c) { return c.id == id; });
        if (it == m_calls.end())
            return CallEnd::Answered;
        const CallEnd end = it->end;
        m_calls.erase(it);
        return end;
    }

    // The clerk stopped waiting: the statement is cancelled at once, and the attachment
    // closed if the server does not answer that either.
    void cancelByClerk(int id)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_calls.begin(), m_calls.end(), [id](const Call &c) { return c.id == id; });
        if (it == m_calls.end() || it->end == CallEnd::CancelledByClerk)
            return;
        it->end = CallEnd::CancelledByClerk;
        EngineHandle attachment = it->attachment;
        ISC_STATUS_ARRAY status{};
        fb_cancel_operation(status, &attachment, fb_cancel_raise);
        it->deadline = std::min(it->deadline, Clock::now() + kCancelGrace);
    }

private:
    struct Call
    {
        int id;
        EngineHandle attachment;
        Clock::time_point deadline;
        CallEnd end = CallEnd::Answered;
        bool closed = false;
    };

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait_for(lock, kWatchInterval);
            const auto now = Clock::now();
            for (Call &call : m_calls) {
                if (call.closed || call.deadline > now)
                    continue;
                // Under the lock: the caller cannot finish its call and detach meanwhile.
                EngineHandle attachment = call.attachment;
                ISC_STATUS_ARRAY status{};
                fb_cancel_operation(status, &attachment, fb_cancel_abort);
                call.closed = true;
                if (call.end == CallEnd::Answered)
                    call.end = CallEnd::NoAnswer;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Call> m_calls;
    int m_lastId = 0;
    std::thread m_thread;
};

// A job of the windows' thread, run on the engine thread while that thread waits.
class PendingCall final : public ServerWait
{
public:
    PendingCall(Kind kind, int limitSeconds, const std::function<void()> &job)
        : m_kind(kind)
        , m_limit(limitSeconds)
        , m_job(job)
    {
    }

    Kind kind() const override { return m_kind; }
    int limitSeconds() const override { return m_limit; }

    bool finished() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_finished;
    }

    bool waitFinished(int ms) override
    {
        std::unique_lock lock(m_mutex);
        if (ms < 0) {
            m_done.wait(lock, [this] { return m_finished; });
            return true;
        }
        return m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; });
    }

    void onFinished(std::function<void()> notify) override
    {
        const std::lock_guard lock(m_mutex);
        if (m_finished && notify)
            notify();
        else
            m_notify = std::move(notify);
    }

    void cancel() override
    {
        if (m_kind != Kind::Answer)
            return;
        m_cancelled = true;
        const int watching = m_watching;
        if (watching > 0)
            Watchdog::instance().cancelByClerk(watching);
    }

    bool cancelled() const { return m_cancelled; }
    void setWatching(int id)
    {
        m_watching = id;
        if (id > 0 && m_cancelled)
            Watchdog::instance().cancelByClerk(id);
    }

    void run()
    {
        m_job();
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_done.notify_all();
        // Under the lock, so that a presenter that removed its notice is never called after.
        if (m_notify)
            m_notify();
    }

private:
    const Kind m_kind;
    const int m_limit;
    const std::function<void()> &m_job;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::function<void()> m_notify;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_watching = 0;
};

// The thread on which the windows' calls to servers run, one at a time.
class EngineThread
{
public:
    // Never destroyed, as the watchdog.
    static EngineThread &instance()
    {
        static auto *thread = new EngineThread;
        return *thread;
    }

    void post(PendingCall *call)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_queue.push_back(call);
        m_wake.notify_one();
    }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<PendingCall *> m_queue;
    std::thread m_thread;
};

// The job the engine thread runs now; none on every other thread.
thread_local PendingCall *t_job = nullptr;
// Whether this thread waits for a server now (its presenter is on screen).
thread_local bool t_waiting = false;

void EngineThread::run()
{
    for (;;) {
        PendingCall *call = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty(); });
            call = m_queue.front();
            m_queue.pop_front();
        }
        t_job = call;
        call->run();
        t_job = nullptr;
    }
}

std::mutex s_presenterMutex;
std::function<void(ServerWait &)> s_presenter;
std::atomic<std::thread::id> s_presenterThread{};

} // namespace

void setServerWaitPresenter(std::function<void(ServerWait &)> present)
{
    const std::lock_guard lock(s_presenterMutex);
    s_presenterThread = present ? std::this_thread::get_id() : std::thread::id();
    s_presenter = std::move(present);
}

bool waitingForServer()
{
    return t_waiting;
}

namespace engine {

bool dispatchesFromHere()
{
    return s_presenterThread.load() == std::this_thread::get_id();
}

void dispatch(ServerWait::Kind kind, int limitSeconds, const std::function<void()> &job)
{
    // A call made while this thread already waits (a timer that fired meanwhile) runs here:
    // it queues behind the one in flight in the client library, and that one is bounded.
    if (t_waiting || !dispatchesFromHere()) {
        job();
        return;
    }
    std::function<void(ServerWait &)> present;
    {
        const std::lock_guard lock(s_presenterMutex);
        present = s_presenter;
    }
    PendingCall call(kind, limitSeconds, job);
    EngineThread::instance().post(&call);
    if (call.waitFinished(int(kShortWait.count())))
        return;
    struct Waiting
    {
        Waiting() { t_waiting = true; }
        ~Waiting() { t_waiting = false; }
    } waiting;
    if (present)
        present(call);
    call.onFinished({});
    // The job refers to the caller's variables: it must have ended before they go.
    call.waitFinished(-1);
}

CallEnd watched(EngineHandle attachment, int limitSeconds, const std::function<void()> &call)
{
    const int id = Watchdog::instance().watch(attachment, limitSeconds);
    if (t_job)
        t_job->setWatching(id);
    call();
    if (t_job)
        t_job->setWatching(0);
    return Watchdog::instance().unwatch(id);
}

bool cancelRequested()
{
    return t_job && t_job->cancelled();
}

void Calls::runOnServer(Database &db, StatusVector &status, const std::function<void()> &call, int limit)
{
    // A status used for an earlier call must not keep what was read of that one.
    status = StatusVector();
    // Unbounded and on a thread of its own (a tool, the web service): nothing to watch.
    if (limit <= 0 && !dispatchesFromHere()) {
        call();
        noteEnd(db, status);
        return;
    }
    const EngineHandle attachment = db.m_handle;
    CallEnd end = CallEnd::Answered;
    dispatch(ServerWait::Kind::Answer, limit, [&] {
        end = watched(attachment, limit, call);
        if (status.failed())
            status.capture();
    });
    status.setEnd(end, limit);
    noteEnd(db, status);
}

void Calls::noteEnd(Database &db, const StatusVector &status)
{
    // A call given up closed the attachment, even one answered just as it was closed.
    if (status.connectionLost() || status.end() == CallEnd::NoAnswer)
        db.m_lost = true;
}

} // namespace engine
} // namespace fb
