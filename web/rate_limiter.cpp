#include "rate_limiter.h"

#include <cmath>

namespace web {
namespace {
// Clients kept before idle ones are forgotten; bounds the memory a flood of addresses takes.
constexpr int kClientsKept = 10000;
} // namespace

RateLimiter::RateLimiter(int requestsPerMinute) : m_perMinute(requestsPerMinute)
{
    m_clock.start();
}

bool RateLimiter::admit(const QString &client, int *retryAfterSeconds)
{
    if (m_perMinute <= 0)
        return true;
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_clock.elapsed();
    if (m_buckets.size() >= kClientsKept && !m_buckets.contains(client))
        forgetIdleClients(now);
    auto it = m_buckets.find(client);
    if (it == m_buckets.end())
        it = m_buckets.insert(client, Bucket{double(m_perMinute), now});
    const double perMs = m_perMinute / 60000.0;
    it->tokens = std::min(double(m_perMinute), it->tokens + (now - it->lastMs) * perMs);
    it->lastMs = now;
    if (it->tokens >= 1.0) {
        it->tokens -= 1.0;
        return true;
    }
    if (retryAfterSeconds)
        *retryAfterSeconds = std::max(1, int(std::ceil((1.0 - it->tokens) / perMs / 1000.0)));
    return false;
}

// A client whose bucket has filled up again is no different from a new one.
void RateLimiter::forgetIdleClients(qint64 nowMs)
{
    const double perMs = m_perMinute / 60000.0;
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        if (it->tokens + (nowMs - it->lastMs) * perMs >= m_perMinute)
            it = m_buckets.erase(it);
        else
            ++it;
    }
    // Still full: the oldest state goes; at worst a client gets a fresh minute.
    if (m_buckets.size() >= kClientsKept)
        m_buckets.clear();
}

} // namespace web
