#include "register_index.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <exception>

namespace web {

bool RegisterIndex::refresh()
{
    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<const RegisterSnapshot> fresh;
    try {
        fresh = m_reader();
    } catch (const std::exception &e) {
        // On the refreshing thread nothing above would catch it; the visitors keep the older data.
        qWarning("koventa-web: reading the published register failed, the previous reading is kept: %s", e.what());
        QMutexLocker lock(&m_mutex);
        m_lastFailed = true;
        return false;
    }
    QMutexLocker lock(&m_mutex);
    // The first reading and the one after a failure are worth a line in the log; the others are routine.
    if (!m_current || m_lastFailed)
        qInfo("koventa-web: published register read: %d documents in %lld ms", fresh->documentCount(),
              clock.elapsed());
    m_current = std::move(fresh);
    m_lastFailed = false;
    return true;
}

void RegisterIndex::start(int seconds)
{
    stop();
    m_stopping = false;
    m_thread.reset(QThread::create([this, seconds] {
        QMutexLocker lock(&m_stopMutex);
        while (!m_stopping) {
            lock.unlock();
            refresh();
            lock.relock();
            const QDeadlineTimer next(qint64(seconds) * 1000);
            while (!m_stopping && !next.hasExpired())
                m_stopRequested.wait(&m_stopMutex, next);
        }
    }));
    m_thread->start();
}

void RegisterIndex::stop()
{
    if (!m_thread)
        return;
    {
        QMutexLocker lock(&m_stopMutex);
        m_stopping = true;
        m_stopRequested.wakeAll();
    }
    m_thread->wait();
    m_thread.reset();
}

std::shared_ptr<const RegisterSnapshot> RegisterIndex::current() const
{
    QMutexLocker lock(&m_mutex);
    return m_current;
}

} // namespace web
