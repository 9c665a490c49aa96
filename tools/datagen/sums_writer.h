#pragma once

#include "data_size.h"
#include "work_plan.h"

#include <QList>

class BatchCommit;
class RandomSource;

// The annual sums: the default sum of each kind and year (DEFYTAX), the sums due
// on every document in force each year (DUTIES) and their payments (PAIMENTS):
// most paid on time, some late or in parts, a few never.
class SumsWriter
{
public:
    SumsWriter(BatchCommit &batch, const WorkPlan &plan, const QList<ObjectFacts> &objects);

    void write(RandomSource &rng);
    // The default annual sum of a kind of document in a year; 0 for kinds without one.
    static double annualSum(int docKind, int year, int firstYear);

private:
    BatchCommit &m_batch;
    const WorkPlan &m_plan;
    const QList<ObjectFacts> &m_objects;
};
