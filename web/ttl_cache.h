#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

namespace web {

// Answers kept for a few seconds, so that a popular search reaches the database once
// however many visitors ask for it. Bounded in entries; 0 seconds keeps nothing.
template<typename Value>
class TtlCache
{
public:
    TtlCache(int seconds, int maxEntries) : m_ms(qint64(seconds) * 1000), m_maxEntries(maxEntries) {}

    std::optional<Value> get(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(key);
        if (it == m_entries.constEnd() || it->expires.hasExpired())
            return std::nullopt;
        return it->value;
    }

    void put(const QString &key, const Value &value)
    {
        if (m_ms <= 0)
            return;
        QMutexLocker lock(&m_mutex);
        if (m_entries.size() >= m_maxEntries && !m_entries.contains(key))
            makeRoom();
        m_entries.insert(key, Entry{value, QDeadlineTimer(m_ms)});
    }

private:
    struct Entry
    {
        Value value;
        QDeadlineTimer expires;
    };

    void makeRoom()
    {
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->expires.hasExpired() ? m_entries.erase(it) : std::next(it);
        if (m_entries.size() >= m_maxEntries)
            m_entries.clear();
    }

    const qint64 m_ms;
    const int m_maxEntries;
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace web
