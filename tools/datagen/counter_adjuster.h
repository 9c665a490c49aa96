#pragma once

#include "work_plan.h"

namespace fb {
class Database;
class Transaction;
}

// After a load with keys given by the generator, moves the database's own
// counters past what is there, so that the program's next key, incoming number,
// outgoing number and document number follow the data set instead of colliding
// with it; the working year becomes the data set's last year.
class CounterAdjuster
{
public:
    explicit CounterAdjuster(fb::Database &db) : m_db(db) {}

    void adjust(const WorkPlan &plan, int lastOutgoingNumber);

private:
    static void raiseGenerator(fb::Transaction &tr, const QString &generator, const QString &table,
                               const QString &key);

    fb::Database &m_db;
};
