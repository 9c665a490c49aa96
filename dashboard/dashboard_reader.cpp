#include "dashboard_reader.h"

#include <atomic>
#include <mutex>

// What the window's thread and the reading thread share. The attachment is used by the
// reading thread alone; the window's thread only cancels on it, under the lock that
// keeps it from being opened or closed meanwhile.
struct DashboardReader::Shared
{
    explicit Shared(fb::ConnectionParams p) : params(std::move(p)) {}

    const fb::ConnectionParams params;
    std::atomic_bool closing{false};
    std::atomic_int latest{0};
    std::mutex attachment;
    fb::Database db;

    bool stale(int request) const { return closing.load() || latest.load() != request; }
};

class DashboardReader::Worker : public QObject
{
    Q_OBJECT
public:
    explicit Worker(Shared &shared) : m_shared(shared) {}

    void run(int request, int year, const QDate &today)
    {
        if (m_shared.stale(request))
            return;
        try {
            if (!attached())
                return;
            DashboardStore store(m_shared.db);
            const DashboardData data = store.read(year, today, [this, request] { return m_shared.stale(request); });
            if (!m_shared.stale(request))
                emit ready(data);
        } catch (const fb::Error &e) {
            if (m_shared.closing.load())
                return;
            // A lost server gets a new attachment at the next reading.
            if (e.isConnectionLost())
                detach();
            emit failed(e.message());
        }
    }

    void detach()
    {
        const std::lock_guard lock(m_shared.attachment);
        try {
            m_shared.db.close();
        } catch (const fb::Error &) {
            // The attachment was dead already.
        }
    }

signals:
    void ready(const DashboardData &data);
    void failed(const QString &message);

private:
    // Attaches at the first reading; false when the window is closing.
    bool attached()
    {
        const std::lock_guard lock(m_shared.attachment);
        if (m_shared.closing.load())
            return false;
        if (!m_shared.db.isOpen())
            m_shared.db.open(m_shared.params);
        return true;
    }

    Shared &m_shared;
};

DashboardReader::DashboardReader(const fb::ConnectionParams &params, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_unique<Shared>(params))
    , m_worker(new Worker(*m_shared))
{
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &Worker::ready, this, &DashboardReader::ready, Qt::QueuedConnection);
    connect(m_worker, &Worker::failed, this, &DashboardReader::failed, Qt::QueuedConnection);
    m_thread.start();
}

DashboardReader::~DashboardReader()
{
    m_shared->closing = true;
    {
        const std::lock_guard lock(m_shared->attachment);
        m_shared->db.cancelOperation();
    }
    m_thread.quit();
    m_thread.wait();
    // Its thread has ended: nothing runs on the worker or the attachment any more.
    delete m_worker;
}

void DashboardReader::read(int year, const QDate &today)
{
    const int request = ++m_shared->latest;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, year, today] { worker->run(request, year, today); }, Qt::QueuedConnection);
}

#include "dashboard_reader.moc"
