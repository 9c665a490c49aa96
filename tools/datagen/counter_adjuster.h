#pragma once

#include "work_plan.h"

namespace fb {
class Transaction;
}

// After a load with keys given by the generator, moves the database's own
// counters past what is there, so that the program's next key, incoming number,
// outgoing number and document number follow the data set instead of colliding
// with it; the working year becomes the data set's last year.
class CounterAdjuster
{
public:
    explicit CounterAdjuster(fb::Transaction &write) : m_write(write) {}

    void adjust(const WorkPlan &plan, int lastOutgoingNumber);

private:
    void raiseGenerator(const QString &generator, const QString &table, const QString &key);

    fb::Transaction &m_write;
};
