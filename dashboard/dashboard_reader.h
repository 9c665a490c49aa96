#pragma once

#include "dashboard_store.h"

#include "db/database.h"

#include <QObject>
#include <QThread>

#include <memory>

// Reads the board on an attachment of its own, in a thread of its own, so that the
// window never waits on the database. A newer request makes an older one's result be
// dropped; destroying the reader cancels the statement that runs and closes the
// attachment. Results come back as queued signals.
class DashboardReader : public QObject
{
    Q_OBJECT
public:
    explicit DashboardReader(const fb::ConnectionParams &params, QObject *parent = nullptr);
    ~DashboardReader() override;

    // Reads the board of a year as it stands on `today`; `ready` or `failed` answers.
    void read(int year, const QDate &today);

signals:
    void ready(const DashboardData &data);
    void failed(const QString &message);

private:
    struct Shared;
    class Worker;
    std::unique_ptr<Shared> m_shared;
    QThread m_thread;
    Worker *m_worker = nullptr;
};
