/*
 * Reuses the attachment returned last or opens a new one when none is idle, and on return keeps it
 * for the next borrower unless it failed or closed.
 */
#include "connection_pool.h"

namespace web {

std::unique_ptr<ConnectionPool::Lease> ConnectionPool::borrow()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<fb::Database> db = std::move(m_idle.back());
            m_idle.pop_back();
            return std::make_unique<Lease>(*this, std::move(db));
        }
    }
    // Opened after the lock is released, so a slow connect does not hold up other threads.
    auto db = std::make_unique<fb::Database>();
    db->open(m_params);
    return std::make_unique<Lease>(*this, std::move(db));
}

void ConnectionPool::giveBack(std::unique_ptr<fb::Database> db, bool failed)
{
    if (failed || !db->isOpen()) {
        // Called from Lease's destructor, which an exception must not leave.
        try {
            db->close();
        } catch (const fb::Error &) {
            // The attachment is gone already; nothing is left to release.
        }
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_idle.push_back(std::move(db));
}

} // namespace web
