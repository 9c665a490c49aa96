#pragma once

#include "db/database.h"

#include <QMutex>

#include <memory>
#include <vector>

namespace web {

// Attachments shared by the worker threads: a request borrows one, uses it on its own
// thread and gives it back. One that failed is dropped, so a lost server costs one
// failed request per attachment and the next request attaches again.
class ConnectionPool
{
public:
    explicit ConnectionPool(fb::ConnectionParams params) : m_params(std::move(params)) {}

    class Lease
    {
    public:
        Lease(ConnectionPool &pool, std::unique_ptr<fb::Database> db) : m_pool(pool), m_db(std::move(db)) {}
        ~Lease() { m_pool.giveBack(std::move(m_db), m_failed); }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        fb::Database &db() { return *m_db; }
        void markFailed() { m_failed = true; }

    private:
        ConnectionPool &m_pool;
        std::unique_ptr<fb::Database> m_db;
        bool m_failed = false;
    };

    // Attaches when no idle attachment is left; throws fb::Error when that fails.
    std::unique_ptr<Lease> borrow();

    // Runs fn(db) on a borrowed attachment; an error drops the attachment and goes on.
    template<typename Fn>
    auto run(Fn &&fn)
    {
        auto lease = borrow();
        try {
            return fn(lease->db());
        } catch (...) {
            lease->markFailed();
            throw;
        }
    }

private:
    void giveBack(std::unique_ptr<fb::Database> db, bool failed);

    const fb::ConnectionParams m_params;
    QMutex m_mutex;
    std::vector<std::unique_ptr<fb::Database>> m_idle;
};

} // namespace web
