#pragma once

#include "register_snapshot.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <memory>

namespace web {

// Keeps the snapshot of the published register that the searches read, and reads it
// again on a thread of its own every few seconds: a search sees data at most that old
// and never waits for the database. A reading that fails keeps the snapshot there was.
class RegisterIndex
{
public:
    using Reader = std::function<std::shared_ptr<const RegisterSnapshot>()>;

    explicit RegisterIndex(Reader reader) : m_reader(std::move(reader)) {}
    ~RegisterIndex() { stop(); }
    RegisterIndex(const RegisterIndex &) = delete;
    RegisterIndex &operator=(const RegisterIndex &) = delete;

    // Reads the register now; false (and the cause in the log) when that failed.
    bool refresh();
    // Refreshes at once and then every `seconds`, until stop().
    void start(int seconds);
    // Waits for a reading under way to end.
    void stop();

    // The latest snapshot; null until a reading first succeeded.
    std::shared_ptr<const RegisterSnapshot> current() const;

private:
    const Reader m_reader;
    mutable QMutex m_mutex;
    std::shared_ptr<const RegisterSnapshot> m_current;
    bool m_lastFailed = false;

    QMutex m_stopMutex;
    QWaitCondition m_stopRequested;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};

} // namespace web
