/*
 * Runs counting queries on a separate thread with its own database connection, so that the
 * caller's thread does not wait for them. The outer object stays in the caller's thread and posts
 * open, run and shutdown calls to a Worker, which handles them one at a time in the order posted.
 * Results and errors come back as queued signals.
 */
#include "record_count_thread.h"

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
        // The connection is created here and not in the constructor, so that it is opened and used
        // on the worker's thread.
        try {
            m_db = std::make_unique<fb::Database>();
            m_db->open(m_params);
            m_tr = std::make_unique<fb::Transaction>(*m_db, fb::TransactionOptions::readOnlyCommitted());
        } catch (const fb::Error &e) {
            m_broken = true;
            emit failed(e.message());
        }
    }

    void run(const QString &sql)
    {
        // After a failure the worker stays finished, as a thread body that ended would.
        if (m_broken || !m_tr)
            return;
        emit statusChanged(QStringLiteral("Resume"));
        try {
            fb::Query q(*m_tr, sql);
            // A query without rows counts as 0.
            const int count = q.execFirst() ? q.value(0).toInt() : 0;
            emit countReady(count);
            m_tr->commit();
        } catch (const fb::Error &e) {
            m_broken = true;
            emit failed(e.message());
            return;
        }
        emit statusChanged(QStringLiteral("suspend"));
    }

    // The transaction goes first, because it refers to the connection.
    void shutdown()
    {
        m_tr.reset();
        m_db.reset();
    }

signals:
    void statusChanged(const QString &status);
    void countReady(int count);
    void failed(const QString &message);

private:
    fb::ConnectionParams m_params;
    // The connection is declared first so that it outlives its transaction.
    std::unique_ptr<fb::Database> m_db;
    std::unique_ptr<fb::Transaction> m_tr;
    bool m_broken = false;
};

TGetRecordCount_Thread::TGetRecordCount_Thread(const fb::ConnectionParams &params, QObject *parent)
    : QObject(parent)
    , m_worker(new Worker(params))
{
    // The worker has no parent, since Qt does not move an object with a parent to another thread.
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
    // Waits until requests already queued have run and the connection is closed on its own thread.
    // Destroying this object from the worker's thread would deadlock.
    QMetaObject::invokeMethod(m_worker, &Worker::shutdown, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void TGetRecordCount_Thread::request(const QString &sql)
{
    // The text is captured by value, as the call runs later. The constructor queued open() first,
    // so a request always follows it.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, sql] { worker->run(sql); }, Qt::QueuedConnection);
}

#include "record_count_thread.moc"
