#pragma once

#include <functional>

namespace fb {

// A call to a database server that has not been answered after a short while, as the
// window waiting for it sees it.
class ServerWait
{
public:
    enum class Kind { Answer, Connect };

    virtual ~ServerWait() = default;
    virtual Kind kind() const = 0;
    // The seconds after which the call gives up by itself.
    virtual int limitSeconds() const = 0;
    virtual bool finished() const = 0;
    // Blocks for at most `ms` milliseconds; whether the call has finished.
    virtual bool waitFinished(int ms) = 0;
    // `notify` is called once, from any thread, when the call has finished (at once when
    // it has); an empty one removes it.
    virtual void onFinished(std::function<void()> notify) = 0;
    // The clerk stopped waiting: the statement is cancelled, and the attachment closed
    // when the server does not answer the cancel either. A connect cannot be cancelled.
    virtual void cancel() = 0;
    bool canCancel() const { return kind() == Kind::Answer; }
};

// Installs, for the calling thread (the windows' thread), what it does while one of its
// calls to a server waits for the answer. Its calls to servers then run on a thread of the
// database layer; after a short while without an answer `present` is called here with the
// waiting call, and returns once it has finished, keeping the windows painted meanwhile.
// An empty presenter: calls run on the caller's thread, bounded all the same.
void setServerWaitPresenter(std::function<void(ServerWait &)> present);

// Whether this thread is waiting for a server now: a list must not read on meanwhile.
bool waitingForServer();

} // namespace fb
