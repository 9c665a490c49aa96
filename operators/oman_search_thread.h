#pragma once

#include "db/database.h"
#include "oman_info_store.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

// Runs the operator searches on an attachment of its own, in a thread of its
// own, so that the window never waits on the database. Rows come back in small
// batches by queued signals; a new search or stop() cancels the running one at
// once through its stop flag, without waiting for it.
class TChildThread : public QObject
{
    Q_OBJECT
public:
    explicit TChildThread(const fb::ConnectionParams &params, QObject *parent = nullptr);
    // Stops the running search and ends the thread; waits only for the row being read.
    ~TChildThread() override;

    // Cancels a running search and starts this one.
    void start(const OmanFindStatement &statement);
    void stop();
    bool isRunning() const { return m_running; }

signals:
    // Rows of the current search, in the statement's order.
    void rowsFound(const QList<OmanFoundRow> &rows);
    // The current search ended: all rows read, stopped, or failed (error not empty).
    void searchFinished(int count, bool stopped, const QString &error);

private:
    class Worker;
    void workerRows(quint64 generation, const QList<OmanFoundRow> &rows);
    void workerFinished(quint64 generation, int count, bool stopped, const QString &error);

    QThread m_thread;
    Worker *m_worker;
    std::shared_ptr<std::atomic_bool> m_stop;
    quint64 m_generation = 0;
    bool m_running = false;
};

Q_DECLARE_METATYPE(OmanFoundRow)
