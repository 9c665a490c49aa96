#pragma once

#include "db/database.h"

#include <QObject>
#include <QThread>

// Counts records on a connection of its own, in a thread of its own, so that a
// long count never freezes the window. Results come back as queued signals.
class TGetRecordCount_Thread : public QObject
{
    Q_OBJECT
public:
    explicit TGetRecordCount_Thread(const fb::ConnectionParams &params, QObject *parent = nullptr);
    ~TGetRecordCount_Thread() override;

    // Runs a statement whose first column of the first row is an integer.
    void request(const QString &sql);

signals:
    void statusChanged(const QString &status); // "Resume" or "suspend"
    void countReady(int count);
    void failed(const QString &message);

private:
    class Worker;
    QThread m_thread;
    Worker *m_worker;
};
