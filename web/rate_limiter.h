#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QString>

namespace web {

// Requests per client and minute, as a bucket that refills steadily: a client may
// send a short burst of a minute's worth and then one request per share of a minute.
class RateLimiter
{
public:
    // 0 requests per minute switches the limit off (a private test or benchmark run).
    explicit RateLimiter(int requestsPerMinute);

    // Whether the client may be answered now; otherwise the seconds it should wait.
    bool admit(const QString &client, int *retryAfterSeconds = nullptr);

private:
    struct Bucket
    {
        double tokens = 0;
        qint64 lastMs = 0;
    };
    void forgetIdleClients(qint64 nowMs);

    const int m_perMinute;
    QElapsedTimer m_clock;
    QMutex m_mutex;
    QHash<QString, Bucket> m_buckets;
};

} // namespace web
