/*
 * Runs counting queries on a thread and a database connection of their own, so that a slow count
 * does not hold up the window. Opening, counting and closing are posted to the worker's event
 * queue and run there one after another; results return as queued signals.
 */
#include "record_count_thread.h"

#include "db/query.h"

#include <memory>

class TGetRecordCount_Thread::Worker : public QObject
{
    Q_OBJECT
public:
    explicit Worker(fb::ConnectionParams params)
        : m_params(std::move(params))
    {
    }

    void open()
    {
        try {
            m_db = std::make_unique<fb::Database>();
            m_db->open(m_params);
        } catch (const fb::Error &e) {
            // From here on each run() returns at once; only a new thread object counts again.
            m_broken = true;
            emit failed(e.message());
        }
    }

    void run(const QString &sql)
    {
        // After a failure the worker stays finished, as a thread body that ended would.
        if (m_broken || !m_db)
            return;
        emit statusChanged(QStringLiteral("Resume"));
        try {
            emit countReady(count(sql));
        } catch (const fb::Error &e) {
            // Only a lost connection earns the second try; an SQL error is reported directly. If
            // the retry fails too, the message sent is that of the first error.
            if (!e.isConnectionLost() || !reconnectedAndCounted(sql)) {
                m_broken = true;
                emit failed(e.message());
                return;
            }
        }
        emit statusChanged(QStringLiteral("suspend"));
    }

    void shutdown() { m_db.reset(); }

private:
    // Each count reads in a short transaction of its own, so it holds nothing back between counts.
    int count(const QString &sql)
    {
        fb::ReadScope read(*m_db);
        fb::Query q(read, sql);
        // A query without rows counts as 0.
        return q.execFirst() ? q.value(0).toInt() : 0;
    }

    // A server that was restarted meanwhile: one new attachment, one more try.
    bool reconnectedAndCounted(const QString &sql)
    {
        try {
            m_db->reconnect();
            emit countReady(count(sql));
            return true;
        } catch (const fb::Error &) {
            return false;
        }
    }

signals:
    void statusChanged(const QString &status);
    void countReady(int count);
    void failed(const QString &message);

private:
    fb::ConnectionParams m_params;
    std::unique_ptr<fb::Database> m_db;
    bool m_broken = false;
};

TGetRecordCount_Thread::TGetRecordCount_Thread(const fb::ConnectionParams &params, QObject *parent)
    : QObject(parent)
    , m_worker(new Worker(params))
{
    // The worker has no parent because Qt does not move an object that has one; deleteLater on
    // finished frees it instead.
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &Worker::statusChanged, this, &TGetRecordCount_Thread::statusChanged, Qt::QueuedConnection);
    connect(m_worker, &Worker::countReady, this, &TGetRecordCount_Thread::countReady, Qt::QueuedConnection);
    connect(m_worker, &Worker::failed, this, &TGetRecordCount_Thread::failed, Qt::QueuedConnection);
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, &Worker::open, Qt::QueuedConnection);
}

TGetRecordCount_Thread::~TGetRecordCount_Thread()
{
    // Waits for counts already queued, then closes the connection on the worker's thread.
    // Destroying this object from that same thread would deadlock.
    QMetaObject::invokeMethod(m_worker, &Worker::shutdown, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void TGetRecordCount_Thread::request(const QString &sql)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, sql] { worker->run(sql); }, Qt::QueuedConnection);
}

#include "record_count_thread.moc"
