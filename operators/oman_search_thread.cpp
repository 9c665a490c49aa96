/*
 * Runs operator searches in a background thread and hands the rows over in batches. start()
 * replaces the current search: it raises the old stop flag, makes a new flag and generation
 * number, and queues Worker::run. The worker's signals come back queued and carry that number, so
 * workerRows and workerFinished can drop whatever a replaced search still sends.
 */
#include "oman_search_thread.h"

#include "db/query.h"

#include <QElapsedTimer>

// Lives in m_thread and uses m_db there alone: the connection opens with the first search that
// gets that far and is kept for later ones.
class TChildThread::Worker : public QObject
{
    Q_OBJECT
public:
    explicit Worker(fb::ConnectionParams params) : m_params(std::move(params)) {}

    void run(quint64 generation, const OmanFindStatement &statement, const std::shared_ptr<std::atomic_bool> &stop)
    {
        // A search replaced or stopped while still queued ends here without touching the database.
        if (*stop) {
            emit finished(generation, 0, true, QString());
            return;
        }
        int count = 0;
        QList<OmanFoundRow> batch;
        try {
            if (!m_db) {
                m_db = std::make_unique<fb::Database>();
                m_db->open(m_params);
            }
            fb::ReadScope tr(*m_db, fb::TransactionOptions::readOnlyCommitted());
            fb::Query q(tr, statement.sql);
            for (auto it = statement.parameters.cbegin(); it != statement.parameters.cend(); ++it)
                q.bind(it.key(), it.value());
            q.exec();
            QElapsedTimer sinceSent;
            sinceSent.start();
            // The flag is looked at between rows, so a stop takes effect once the running exec or
            // next call has returned.
            while (!*stop && q.next()) {
                batch.append(omanFoundRow(q));
                ++count;
                // The first row at once, then a batch every few dozen milliseconds:
                // the window adds a batch in one go and stays responsive.
                if (count == 1 || sinceSent.elapsed() >= 40 || batch.size() >= 500) {
                    emit rows(generation, batch);
                    batch.clear();
                    sinceSent.restart();
                }
            }
            q.close();
        } catch (const fb::Error &e) {
            if (!batch.isEmpty())
                emit rows(generation, batch);
            emit finished(generation, count, false, e.message());
            // The query and the read scope were destroyed when the exception left the try block,
            // so the connection can be dropped; the next search opens a new one.
            if (e.isConnectionLost())
                m_db.reset();
            return;
        }
        if (!batch.isEmpty())
            emit rows(generation, batch);
        emit finished(generation, count, *stop, QString());
    }

    void shutdown() { m_db.reset(); }

signals:
    void rows(quint64 generation, const QList<OmanFoundRow> &rows);
    void finished(quint64 generation, int count, bool stopped, const QString &error);

private:
    fb::ConnectionParams m_params;
    std::unique_ptr<fb::Database> m_db;
};

TChildThread::TChildThread(const fb::ConnectionParams &params, QObject *parent)
    : QObject(parent)
    , m_worker(new Worker(params))
    , m_stop(std::make_shared<std::atomic_bool>(false))
{
    // Queued signals copy their arguments through the meta-type system, so these types are
    // registered before the connections are made.
    qRegisterMetaType<OmanFoundRow>();
    qRegisterMetaType<QList<OmanFoundRow>>();
    m_worker->moveToThread(&m_thread);
    // The worker has no parent, since an object with one cannot be moved to another thread; the
    // end of the thread deletes it.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &Worker::rows, this, &TChildThread::workerRows, Qt::QueuedConnection);
    connect(m_worker, &Worker::finished, this, &TChildThread::workerFinished, Qt::QueuedConnection);
    m_thread.start();
}

TChildThread::~TChildThread()
{
    *m_stop = true;
    // Posted after any search still queued: the attachment closes in its own
    // thread, then the thread ends.
    QMetaObject::invokeMethod(m_worker, &Worker::shutdown, Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_worker, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    // A QThread must not be destroyed while it is running.
    m_thread.wait();
}

void TChildThread::start(const OmanFindStatement &statement)
{
    *m_stop = true;
    // A new flag, not the old one lowered: the replaced search holds its own copy of the pointer
    // and would carry on if that flag went back to false.
    m_stop = std::make_shared<std::atomic_bool>(false);
    const quint64 generation = ++m_generation;
    m_running = true;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, generation, statement, stop = m_stop] { worker->run(generation, statement, stop); },
        Qt::QueuedConnection);
}

void TChildThread::stop()
{
    *m_stop = true;
}

void TChildThread::workerRows(quint64 generation, const QList<OmanFoundRow> &rows)
{
    // Rows of a search already replaced by another are dropped.
    if (generation == m_generation)
        emit rowsFound(rows);
}

void TChildThread::workerFinished(quint64 generation, int count, bool stopped, const QString &error)
{
    // The end of a replaced search must not clear m_running while its successor is at work.
    if (generation != m_generation)
        return;
    m_running = false;
    // A stop() called after the worker finished but before this signal arrived still counts as
    // stopped.
    emit searchFinished(count, stopped || *m_stop, error);
}

#include "oman_search_thread.moc"
